// Seeding empty brush and pattern libraries with the built-in tips and patterns (goal:
// at most 0.2 s) beside NumPy evaluating the same value-noise grids, and sampling a
// six-stop gradient at 4096 × 4096 positions beside ImageMagick drawing a 4096 × 4096
// gradient. Each peer's time is one run of it as a child process, start-up included.
// The counters ratio_ours_to_numpy and ratio_ours_to_convert give our time over the peer's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "base/parallel.h"
#include "layers/brush_library.h"
#include "model/gradient_library.h"
#include "model/gradient_record.h"
#include "model/pattern_library.h"
#include "peer_run.h"
#include "presets/builtin_brush_tips.h"

namespace orvane {
namespace {

// The value-noise grids of the built-in content: four-octave sums on the 96 × 96 tips
// (Chalk, Charcoal, Sponge, Smoke) and 64 × 64 patterns (Canvas, Paper, Wood Grain,
// Clouds), and the single grids beside them, in the same generator and interpolation.
const char* kNumpyNoise = R"(import numpy as np
M = (1 << 64) - 1
def grid(seed, n):
    s = seed; out = np.empty(n * n, dtype=np.float32)
    for k in range(n * n):
        s = (s * 6364136223846793005 + 1442695040888963407) & M
        out[k] = (s >> 40) / 16777216.0
    return out.reshape(n, n)
def noise(seed, n, x, y):
    v = grid(seed, n); sx = (x % 1.0) * n; sy = (y % 1.0) * n
    i = np.floor(sx).astype(int) % n; j = np.floor(sy).astype(int) % n
    i1 = (i + 1) % n; j1 = (j + 1) % n
    fx = sx - np.trunc(sx); fy = sy - np.trunc(sy)
    wx = fx * fx * (3 - 2 * fx); wy = fy * fy * (3 - 2 * fy)
    top = v[j, i] + (v[j, i1] - v[j, i]) * wx; bottom = v[j1, i] + (v[j1, i1] - v[j1, i]) * wx
    return top + (bottom - top) * wy
def fbm(seed, x, y):
    return (noise(seed, 4, x, y) * 0.5 + noise(seed + 1, 8, x, y) * 0.25 + noise(seed + 2, 16, x, y) * 0.125
            + noise(seed + 3, 32, x, y) * 0.0625) / 0.9375
def coords(n):
    c = (np.arange(n, dtype=np.float32) + 0.5) / n
    return np.meshgrid(c, c)
u, v = coords(96)
total = sum(float(fbm(s, u, v).sum()) for s in (3, 5, 13, 29))
total += float(noise(7, 32, 0.5 + 0 * u, v).sum() + noise(9, 16, u, 0.5 + 0 * v).sum())
u, v = coords(64)
total += sum(float(fbm(s, u, v).sum()) for s in (43, 47, 53, 61))
total += float(noise(41, 8, u, v).sum() + noise(48, 32, u, v).sum() + noise(59, 64, u, v).sum())
print(total)
)";

void BM_SeedingEmptyLibrariesBesideNumpy(benchmark::State& state) {
    double ours = 0.0, peer = 0.0;
    for (auto _ : state) {
        replace_brush_library({});
        replace_library_patterns({});
        const auto t0 = std::chrono::steady_clock::now();
        ensure_brush_library();
        (void)brush_library_names();  // the tips are drawn on the library's first use
        const auto t1 = std::chrono::steady_clock::now();
        ours += std::chrono::duration<double>(t1 - t0).count();
        const double seconds = bench::time_program({"/usr/bin/python3", "-c", kNumpyNoise});
        if (seconds < 0) {
            state.SkipWithError("python3 with numpy did not run");
            return;
        }
        peer += seconds;
    }
    state.counters["ours_ms"] = 1e3 * ours / double(state.iterations());
    state.counters["numpy_ms"] = 1e3 * peer / double(state.iterations());
    state.counters["ratio_ours_to_numpy"] = ours / peer;
}
BENCHMARK(BM_SeedingEmptyLibrariesBesideNumpy)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_SampleSixStopGradientBesideConvert(benchmark::State& state) {
    constexpr uint32_t kSide = 4096;
    Gradient rainbow;
    for (const Gradient& g : default_gradient_library())
        if (g.name == "Rainbow") rainbow = g;  // six stops
    std::vector<float> out(size_t(kSide) * kSide * 4);
    const std::string target = "null:";
    double ours = 0.0, peer = 0.0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        parallel_for_index(kSide, [&](size_t row) {
            float* px = &out[row * kSide * 4];
            for (uint32_t c = 0; c < kSide; ++c) {
                const float x = float(size_t(c) + row * kSide) / float(size_t(kSide) * kSide - 1);
                const Rgba s = gradient_sample(rainbow, x, Rgb{0, 0, 0}, Rgb{1, 1, 1}, 0);
                px[4 * c] = s.r, px[4 * c + 1] = s.g, px[4 * c + 2] = s.b, px[4 * c + 3] = s.a;
            }
        });
        benchmark::DoNotOptimize(out.data());
        const auto t1 = std::chrono::steady_clock::now();
        ours += std::chrono::duration<double>(t1 - t0).count();
        const double seconds = bench::time_program({"convert", "-size", "4096x4096", "gradient:", target});
        if (seconds < 0) {
            state.SkipWithError("ImageMagick convert did not run");
            return;
        }
        peer += seconds;
    }
    state.counters["ours_ms"] = 1e3 * ours / double(state.iterations());
    state.counters["convert_ms"] = 1e3 * peer / double(state.iterations());
    state.counters["ratio_ours_to_convert"] = ours / peer;
}
BENCHMARK(BM_SampleSixStopGradientBesideConvert)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
}  // namespace orvane
