// The operation engine on one 6000 × 4000 float RGBA layer: Gaussian Blur of radius 10, 50
// and 125 (clamped to the canvas, as the engine runs it, band by band) beside `vips gaussblur in out r
// --precision float`, and the per-pixel walk with Desaturate beside `vips colourspace in
// out b-w`. vips runs as a child process on the same pixels, written once as a float TIFF
// and converted into vips' own format (.v), which it maps rather than decodes. Each iteration times both; the counter
// ratio_ours_to_vips is ours divided by the peer's. Run with --benchmark_repetitions=3 on
// a quiet machine and read the medians.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "ops/adjust/desaturate_pixel_pass.h"
#include "pixels/blur/blur_filters.h"
#include "peer_run.h"

namespace orvane {
namespace {

constexpr int32_t kWidth = 6000;
constexpr int32_t kHeight = 4000;

float sample(int32_t x, int32_t y, int c) {
    return float((x * (3 + c) + y * (5 + 2 * c)) % 997) / 996.f;
}

const TileMap& layer() {
    static const TileMap tiles = [] {
        TileMap t;
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x)
                t.write_pixel(x, y, Rgba{sample(x, y, 0), sample(x, y, 1), sample(x, y, 2), 0.5f + 0.5f * sample(x, y, 3)});
        return t;
    }();
    return tiles;
}

const std::filesystem::path& layer_file() {
    static const std::filesystem::path path = bench::float_rgba_image(
        "engine-layer", kWidth, kHeight,
        [](int32_t x, int32_t y, float* s) {
            const Rgba p = layer().read_pixel(x, y);
            s[0] = p.r;
            s[1] = p.g;
            s[2] = p.b;
            s[3] = p.a;
        },
        true);
    return path;
}

// Times `ours` and then the vips command on every iteration.
template <class F>
void beside_vips(benchmark::State& state, F&& ours, const std::vector<std::string>& vips_args) {
    const std::filesystem::path& in = layer_file();
    (void)in;
    double mine = 0, peer = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        ours();
        const auto t1 = std::chrono::steady_clock::now();
        const double seconds = bench::time_vips(vips_args);
        if (seconds < 0) {
            state.SkipWithError("vips did not run");
            return;
        }
        mine += std::chrono::duration<double>(t1 - t0).count();
        peer += seconds;
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    state.counters["ours_ms"] = 1000.0 * mine / double(state.iterations());
    state.counters["vips_ms"] = 1000.0 * peer / double(state.iterations());
    state.counters["ratio_ours_to_vips"] = mine / peer;
}

// Argument: the radius.
void BM_GaussianRadius(benchmark::State& state) {
    const std::string out = (bench::temp_folder() / "engine-blurred.v").string();
    const auto radius = float(state.range(0));
    beside_vips(
        state,
        [radius] {
            auto blurred = gaussian_blur_tiles(layer(), radius, nullptr, Rect{0, 0, kWidth, kHeight});
            benchmark::DoNotOptimize(&blurred);
        },
        {"gaussblur", layer_file().string(), out, std::to_string(state.range(0)), "--precision", "float"});
}
BENCHMARK(BM_GaussianRadius)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
// The radius a painter types while the preview runs, band by band: the medians of five.
BENCHMARK(BM_GaussianRadius)
    ->Arg(125)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_DesaturateWalk(benchmark::State& state) {
    const std::string out = (bench::temp_folder() / "engine-grey.v").string();
    beside_vips(
        state,
        [] {
            TileMap grey = desaturate_pixel_pass(layer(), nullptr);
            benchmark::DoNotOptimize(&grey);
        },
        {"colourspace", layer_file().string(), out, "b-w"});
}
BENCHMARK(BM_DesaturateWalk)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace
}  // namespace orvane
