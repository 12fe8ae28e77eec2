// Opening a 24-megapixel PNG (6000 × 4000 RGB, 8 bits) as a document: decoding and the
// conversion into float tiles; and decoding alone. Beside `vips copy in.png out.v` on the
// same file in the same iteration (ratio printed), on one thread and on all; the machine
// may be shared: run with --benchmark_repetitions=3 and read the medians.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <filesystem>
#include <fstream>
#include <vector>

#include "io/flat/image_decode.h"
#include "io/flat/png_file.h"
#include "io/flat/raster_open.h"
#include "base/parallel.h"
#include "peer_run.h"

namespace {

constexpr uint32_t kWidth = 6000, kHeight = 4000;

const std::filesystem::path& fixture() {
    static const std::filesystem::path path = [] {
        std::vector<uint8_t> rgb(size_t(kWidth) * kHeight * 3);
        for (uint32_t y = 0; y < kHeight; ++y)
            for (uint32_t x = 0; x < kWidth; ++x) {
                uint8_t* p = &rgb[(size_t(y) * kWidth + x) * 3];
                p[0] = uint8_t(x ^ y), p[1] = uint8_t(x / 24), p[2] = uint8_t((x * 7 + y * 3) >> 4);
            }
        orvane::PngEncodeInput in;
        in.width = kWidth;
        in.height = kHeight;
        in.channels = 3;
        in.samples8 = rgb;
        const auto bytes = orvane::encode_png(in);
        const auto p = std::filesystem::temp_directory_path() / "orvane-png-bench-24mp.png";
        std::ofstream f(p, std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes->data()), std::streamsize(bytes->size()));
        return p;
    }();
    return path;
}

void BM_OpenPng24Mp(benchmark::State& state) {
    const auto& path = fixture();
    for (auto _ : state) {
        auto doc = orvane::open_raster_image(path);
        benchmark::DoNotOptimize(doc.ok());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
}
BENCHMARK(BM_OpenPng24Mp)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenPng24MpBesideVipsCopy(benchmark::State& state) {
    const auto workers = size_t(state.range(0));
    std::optional<orvane::ScopedPoolSize> pool;
    if (workers > 0) pool.emplace(workers);
    const auto& path = fixture();
    const std::string copy = (orvane::bench::temp_folder() / "png-copy.v").string();
    using Clock = std::chrono::steady_clock;
    double ours = 0, peer = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        auto doc = orvane::open_raster_image(path);
        const auto t1 = Clock::now();
        const bool opened = doc.ok();
        doc = orvane::CoreError::message("released");  // the tiles go before the peer runs
        const double vips = orvane::bench::time_vips({"copy", path.string(), copy});
        if (!opened || vips < 0) {
            state.SkipWithError("open or vips copy failed (libvips-tools)");
            return;
        }
        ours += std::chrono::duration<double>(t1 - t0).count();
        peer += vips;
    }
    orvane::bench::report_beside_vips(state, ours, peer);
}
BENCHMARK(BM_OpenPng24MpBesideVipsCopy)
    ->ArgNames({"workers"})
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_DecodePng24Mp(benchmark::State& state) {
    const auto& path = fixture();
    for (auto _ : state) {
        auto img = orvane::decode_image_file(path);
        benchmark::DoNotOptimize(img.ok());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
}
BENCHMARK(BM_DecodePng24Mp)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
