// Opening a 24-megapixel PNG (6000 × 4000 RGB, 8 bits) as a document: decoding and the
// conversion into float tiles; and decoding alone.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "io/flat/image_decode.h"
#include "io/flat/png_file.h"
#include "io/flat/raster_open.h"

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
