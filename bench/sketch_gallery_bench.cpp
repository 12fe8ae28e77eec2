// The sketch gallery filters on a 4096 × 4096 float RGBA photo-like layer: Halftone
// Pattern's contrast cuts (every screened grey of the layer, the two ranks it needs
// selected) beside numpy's sort of the same values, timed inside the script so its start-up
// and file reading stay out; the whole filter's time is printed beside it. Ratios are
// printed as counters.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "commands/core_startup.h"
#include "gallery/gallery_planes.h"
#include "gallery/sketch/halftone_pattern.h"
#include "ops/apply_op.h"
#include "peer_run.h"
#include "photo_picture.h"

namespace orvane {
namespace {

constexpr int32_t kSide = 4096;

double seconds_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The values Halftone Pattern sorts with its defaults (size 1, Dot) on the whole layer:
// the grey twice box-meaned, moved by the screen.
std::vector<float> halftone_sample() {
    std::vector<float> pixels(size_t(kSide) * kSide * 4);
    for (int32_t y = 0; y < kSide; ++y)
        for (int32_t x = 0; x < kSide; ++x) {
            float* p = &pixels[(size_t(y) * kSide + size_t(x)) * 4];
            for (int32_t c = 0; c < 3; ++c) p[c] = bench::photo_sample(x, y, c);
            p[3] = 1.f;
        }
    const Rect work{0, 0, kSide, kSide};
    const GalleryBuffer buffer{pixels, work};
    const std::vector<uint32_t> luma = grey_plane_u32(buffer);
    std::vector<float> grey(luma.begin(), luma.end());
    grey = box_mean_plane(grey, kSide, kSide, 1);
    grey = box_mean_plane(grey, kSide, kSide, 1);
    for (int32_t y = 0; y < kSide; ++y)
        for (int32_t x = 0; x < kSide; ++x) {
            const float s = halftone_pattern_value(1, 1, x, y, work);
            float& g = grey[size_t(y) * kSide + size_t(x)];
            g = g * (1.f + (2.f * s - 1.f) / 3.f);
        }
    return grey;
}

void BM_HalftoneSortBesideNumpy(benchmark::State& state) {
    start_core(CoreServices{});
    static const std::vector<float> sample = halftone_sample();
    const auto values = bench::temp_folder() / "halftone-sample.f32";
    {
        std::ofstream f(values, std::ios::binary);
        f.write(reinterpret_cast<const char*>(sample.data()), std::streamsize(sample.size() * sizeof(float)));
    }
    const std::string script =
        "import sys, time, numpy as np\n"
        "a = np.fromfile(sys.argv[1], dtype=np.float32)\n"
        "t0 = time.perf_counter()\n"
        "s = np.sort(a)\n"
        "print(time.perf_counter() - t0)\n";
    double ours = 0, peer = 0;
    for (auto _ : state) {
        std::vector<float> copy = sample;
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(halftone_contrast_cuts(copy, 5.f));
        const double mine = seconds_since(t0);
        benchmark::DoNotOptimize(copy.data());
        const double seconds = bench::time_reported_by_program(
            {"/usr/bin/python3", "-c", script, values.string()}, bench::temp_folder() / "halftone-numpy.txt");
        if (seconds < 0) return state.SkipWithError("numpy did not run (python3-numpy)");
        ours += mine;
        peer += seconds;
        state.SetIterationTime(mine);
    }
    const double n = double(state.iterations());
    state.counters["values"] = double(sample.size());
    state.counters["ours_ms"] = 1e3 * ours / n;
    state.counters["numpy_sort_ms"] = 1e3 * peer / n;
    state.counters["ratio_ours_to_numpy"] = ours / peer;

    // The whole filter on the same layer, so the sort's share shows.
    static const TileMap tiles = bench::photo_tiles(kSide, kSide);
    const OpContext context{{0, 0, kSide, kSide}, {0.f, 0.f, 0.f}, {1.f, 1.f, 1.f}};
    const auto t0 = std::chrono::steady_clock::now();
    ApplyOpResult out = apply_op("filter.sketch.halftone_pattern", tiles, nullptr, {}, context);
    const double filter = seconds_since(t0);
    if (!out.ok()) return state.SkipWithError("Halftone Pattern failed");
    benchmark::DoNotOptimize(&out.value());
    state.counters["halftone_filter_ms"] = 1e3 * filter;
    state.counters["ratio_sort_to_filter"] = (ours / n) / filter;
}
BENCHMARK(BM_HalftoneSortBesideNumpy)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace
}  // namespace orvane
