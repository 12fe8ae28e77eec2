// A quarter turn of a 6000 × 4000 float RGBA layer (flip_rotate_raster) beside libvips'
// `vips rot in out d90` run as a child on the same pixels, written as a float TIFF; the
// peer's time includes reading the TIFF and writing its own format. The counter
// ratio_ours_to_vips gives our time over the peer's.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "image/flip_rotate_raster.h"
#include "peer_run.h"

namespace orvane {
namespace {

// Turns one synthetic layer by our own routine and by a child process, and compares the summed
// times. pattern_pixel feeds both the tile map and the TIFF, so the two sides start from equal
// values without either being read back from the other. Both inputs are built before the loop and
// kept for the process, which leaves their cost out of the figures.
constexpr int32_t kWidth = 6000;
constexpr int32_t kHeight = 4000;

// The remainders run from 0 to the divisor, so every channel spans 0 to 1 inclusive. Pixel (300,
// 250) gives 49/250 = 0.196, 9/240 = 0.0375 and 6/16 = 0.375.
Rgba pattern_pixel(int32_t x, int32_t y) {
    return Rgba{float(x % 251) / 250.f, float(y % 241) / 240.f, float((x + y) % 17) / 16.f, 1.f};
}

const TileMap& layer() {
    static const TileMap tiles = [] {
        TileMap t;
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x) t.write_pixel(x, y, pattern_pixel(x, y));
        return t;
    }();
    return tiles;
}

std::filesystem::path temp_folder() {
    static const std::filesystem::path dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "orvane-rotate-bench-XXXXXX").string();
        // mkdtemp rewrites the six X characters in place, so it needs a writable buffer, and it
        // returns null on failure, in which case the plain temporary folder is used.
        const char* made = mkdtemp(pattern.data());
        return std::filesystem::path(made ? made : std::filesystem::temp_directory_path().string());
    }();
    return dir;
}

const std::filesystem::path& layer_tiff() {
    static const std::filesystem::path path = [] {
        std::vector<float> samples(size_t(kWidth) * kHeight * 4);
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x) {
                const Rgba p = pattern_pixel(x, y);
                // Samples are interleaved row by row, four floats a pixel, which makes the whole
                // buffer 384 MB; it is released once the file is written.
                float* s = &samples[(size_t(y) * kWidth + size_t(x)) * 4];
                s[0] = p.r, s[1] = p.g, s[2] = p.b, s[3] = p.a;
            }
        const std::filesystem::path p = temp_folder() / "layer.tif";
        bench::write_float_tiff(p, kWidth, kHeight, 4, samples);
        return p;
    }();
    return path;
}

void BM_QuarterTurnBesideVips(benchmark::State& state) {
    const TileMap& tiles = layer();
    const std::filesystem::path& in = layer_tiff();
    const std::string out = (temp_folder() / "turned.v").string();
    double ours = 0.0, peer = 0.0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        TileMap turned = flip_rotate_raster(tiles, kWidth, kHeight, 3);
        benchmark::DoNotOptimize(&turned);
        // The clock stops while the turned map is still alive, so freeing it is not counted.
        const auto t1 = std::chrono::steady_clock::now();
        ours += std::chrono::duration<double>(t1 - t0).count();
        const double seconds = bench::time_program({"vips", "rot", in.string(), out, "d90"});
        if (seconds < 0) {
            state.SkipWithError("vips rot did not run");
            return;
        }
        peer += seconds;
    }
    state.counters["ours_ms"] = 1e3 * ours / double(state.iterations());
    state.counters["vips_ms"] = 1e3 * peer / double(state.iterations());
    state.counters["ratio_ours_to_vips"] = ours / peer;
}
// Real time covers the whole loop body, the vips child included; the counters are what separate
// the two sides.
BENCHMARK(BM_QuarterTurnBesideVips)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
}  // namespace orvane
