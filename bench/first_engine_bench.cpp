// The first filter engine on one 6000 × 4000 float RGBA layer, each filter beside a peer
// doing the nearest work on the same pixels: Reduce Noise beside `vips rank 13 13 84`,
// Facet beside `vips rank 3 3 4`, Surface Blur (radius 10) beside OpenCV's
// bilateralFilter (d 21), and Smart Blur (radius 10), Radial Blur (spin 10) and Oil
// Paint beside ImageMagick's -selective-blur, -rotational-blur 10 and -paint 4. Each
// iteration times both; the counters give the two times and their ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "filters/first_engine/first_engine.h"
#include "peer_run.h"
#include "photo_picture.h"

namespace orvane {
namespace {

constexpr int32_t kWidth = 6000;
constexpr int32_t kHeight = 4000;

const TileMap& layer() {
    static const TileMap tiles = bench::photo_tiles(kWidth, kHeight);
    return tiles;
}

const std::string& layer_file(bool as_vips) {
    static const std::string tif = bench::photo_image_file("first-engine", kWidth, kHeight, false);
    static const std::string v = [] {
        const auto path = bench::temp_folder() / "first-engine.v";
        return bench::time_vips({"copy", tif, path.string()}) < 0 ? std::string() : path.string();
    }();
    return as_vips ? v : tif;
}

// Runs the engine's filter and the peer once per iteration; `peer` gives the peer's
// seconds, negative when it did not run.
void run_beside(benchmark::State& state, std::string_view id, const ParamMap& params, const char* peer_name,
                const std::function<double()>& peer) {
    const TileMap& tiles = layer();
    OpContext context;
    context.rect = Rect{0, 0, kWidth, kHeight};
    const TileMapKernel* kernel = find_first_engine_filter(id);
    if (!kernel) {
        state.SkipWithError("the engine does not serve the id");
        return;
    }
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        ApplyOpResult out = (*kernel)(tiles, nullptr, params, context);
        const auto t1 = std::chrono::steady_clock::now();
        if (!out.ok()) {
            state.SkipWithError("the filter failed");
            return;
        }
        benchmark::DoNotOptimize(&out.value());
        const double seconds = peer();
        if (seconds < 0) {
            state.SkipWithError("the peer did not run");
            return;
        }
        const double mine = std::chrono::duration<double>(t1 - t0).count();
        ours += mine;
        theirs += seconds;
        state.SetIterationTime(mine);
    }
    const double n = double(state.iterations());
    state.counters["ours_ms"] = 1e3 * ours / n;
    state.counters[std::string(peer_name) + "_ms"] = 1e3 * theirs / n;
    state.counters[std::string("ratio_ours_to_") + peer_name] = ours / theirs;
}

std::string out_path(const char* name) { return (bench::temp_folder() / name).string(); }

// The wall time of one run of a command-line peer.
std::function<double()> program(std::vector<std::string> args) {
    return [args] { return bench::time_program(args); };
}

void BM_ReduceNoiseDefaults(benchmark::State& state) {
    run_beside(state, "filter.noise.reduce", {{"strength", 6.f}, {"preserve", 60.f}, {"color", 45.f}, {"sharpen", 25.f}},
               "vips_rank", program({"vips", "rank", layer_file(true), out_path("reduce.v"), "13", "13", "84"}));
}
BENCHMARK(BM_ReduceNoiseDefaults)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_Facet(benchmark::State& state) {
    run_beside(state, "filter.pixelate.facet", {}, "vips_rank",
               program({"vips", "rank", layer_file(true), out_path("facet.v"), "3", "3", "4"}));
}
BENCHMARK(BM_Facet)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_SurfaceBlurRadius10(benchmark::State& state) {
    const std::string script =
        "import sys, time, cv2\n"
        "a = cv2.imread(sys.argv[1], cv2.IMREAD_UNCHANGED)[:, :, :3].copy()\n"
        "t0 = time.perf_counter()\n"
        "cv2.bilateralFilter(a, 21, 0.1, 10)\n"
        "print(time.perf_counter() - t0)\n";
    // The script times the filter alone: Python's start-up and the TIFF read stay out.
    const std::vector<std::string> args{"/usr/bin/python3", "-c", script, layer_file(false)};
    run_beside(state, "filter.blur.surface", {{"radius", 10.f}, {"threshold", 15.f}}, "opencv_bilateral",
               [args] { return bench::time_reported_by_program(args, bench::temp_folder() / "bilateral.txt"); });
}
BENCHMARK(BM_SurfaceBlurRadius10)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_SmartBlurRadius10(benchmark::State& state) {
    run_beside(state, "filter.blur.smart", {{"radius", 10.f}, {"threshold", 25.f}, {"quality", 1.f}}, "convert",
               program({"/usr/bin/convert", layer_file(false), "-selective-blur", "0x10+10%", out_path("smart.miff")}));
}
BENCHMARK(BM_SmartBlurRadius10)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_RadialBlurSpin10(benchmark::State& state) {
    run_beside(state, "filter.blur.radial", {{"amount", 10.f}, {"quality", 1.f}, {"cx", 50.f}, {"cy", 50.f}}, "convert",
               program({"/usr/bin/convert", layer_file(false), "-rotational-blur", "10", out_path("radial.miff")}));
}
BENCHMARK(BM_RadialBlurSpin10)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_OilPaint(benchmark::State& state) {
    run_beside(state, "filter.stylize.oil_paint", {{"stylization", 4.f}, {"cleanliness", 5.f}, {"shine", 1.f}}, "convert",
               program({"/usr/bin/convert", layer_file(false), "-paint", "4", out_path("paint.miff")}));
}
BENCHMARK(BM_OilPaint)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace
}  // namespace orvane
