// Every Filter Gallery filter at its defaults on a 6000 × 4000 photo-like layer, each beside
// `vips rank` of a 5 × 5 window (the median, index 12) of the same picture's colour as an
// 8-bit 3-band file, on the same cores (pin both with taskset: the pool and vips take
// the process's cores). One benchmark per filter id (BM_Gallery/<id>), one filter run and one
// vips run a iteration; the counters give both times and their ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "commands/core_startup.h"
#include "gallery/gallery_engine.h"
#include "ops/apply_op.h"
#include "peer_run.h"
#include "photo_picture.h"

namespace orvane {
namespace {

constexpr int32_t kWidth = 6000, kHeight = 4000;

const TileMap& photo_layer() {
    static const TileMap tiles = bench::photo_tiles(kWidth, kHeight);
    return tiles;
}

// The photo's colour rounded to bytes, as vips' own 3-band 8-bit format; empty when vips
// failed.
const std::string& photo_rgb_file() {
    static const std::string path = [] {
        std::vector<float> samples(size_t(kWidth) * kHeight * 3);
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x)
                for (int32_t c = 0; c < 3; ++c)
                    samples[3 * (size_t(y) * kWidth + size_t(x)) + size_t(c)] = std::round(bench::photo_sample(x, y, c) * 255.f);
        const auto tif = bench::temp_folder() / "gallery-photo.tif";
        bench::write_float_tiff(tif, kWidth, kHeight, 3, samples);
        const auto v = bench::temp_folder() / "gallery-photo.v";
        return bench::time_vips({"cast", tif.string(), v.string(), "uchar"}) < 0 ? std::string() : v.string();
    }();
    return path;
}

void BM_Gallery(benchmark::State& state, std::string id) {
    start_core(CoreServices{});
    const TileMap& tiles = photo_layer();
    const std::string& in = photo_rgb_file();
    if (in.empty()) return state.SkipWithError("vips could not convert the input (libvips-tools)");
    const OpContext context{{0, 0, kWidth, kHeight}, {0.f, 0.f, 0.f}, {1.f, 1.f, 1.f}};
    double ours = 0, peer = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        ApplyOpResult out = apply_op(id, tiles, nullptr, {}, context);
        const double mine = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (!out.ok()) return state.SkipWithError(("the filter failed: " + out.error().english_message()).c_str());
        benchmark::DoNotOptimize(&out.value());
        const double seconds = bench::time_vips({"rank", in, (bench::temp_folder() / "gallery-rank.v").string(), "5", "5", "12"});
        if (seconds < 0) return state.SkipWithError("vips rank did not run");
        ours += mine;
        peer += seconds;
        state.SetIterationTime(mine);
    }
    bench::report_beside_vips(state, ours, peer);
}

const bool registered = [] {
    for (std::string_view id : gallery_filter_ids())
        benchmark::RegisterBenchmark(("BM_Gallery/" + std::string(id)).c_str(), BM_Gallery, std::string(id))
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(1);
    return true;
}();

}  // namespace
}  // namespace orvane
