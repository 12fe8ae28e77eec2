// Median and Maximum of radius 5 on one 6000 × 4000 float RGBA layer, each beside
// libvips' `vips rank` with the same 11 × 11 window (index 60 is the median of its 121
// values, 120 the maximum; the CLI has no median of its own) on the same pixels, read
// from a .v file. Each iteration times both; the counters give the two times and
// their ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "filters/rank_filter_ops.h"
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

// The same pixels as libvips' own format, so that its time is the filter's, not TIFF's.
const std::string& layer_v() {
    static const std::string path = bench::photo_image_file("rank-layer", kWidth, kHeight, true);
    return path;
}

void run_beside_vips(benchmark::State& state, const ParamMap& params,
                     ApplyOpResult (*filter)(const TileMap&, const MaskTiles*, const ParamMap&, const OpContext&),
                     const char* vips_index) {
    const TileMap& tiles = layer();
    const std::string& in = layer_v();
    if (in.empty()) {
        state.SkipWithError("vips could not convert the input (libvips-tools)");
        return;
    }
    OpContext context;
    context.rect = Rect{0, 0, kWidth, kHeight};
    double ours = 0, peer = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        ApplyOpResult out = filter(tiles, nullptr, params, context);
        const auto t1 = std::chrono::steady_clock::now();
        if (!out.ok()) {
            state.SkipWithError("the filter failed");
            return;
        }
        benchmark::DoNotOptimize(&out.value());
        const double seconds = bench::time_vips({"rank", in, (bench::temp_folder() / "rank-out.v").string(), "11", "11", vips_index});
        if (seconds < 0) {
            state.SkipWithError("vips rank did not run");
            return;
        }
        const double mine = std::chrono::duration<double>(t1 - t0).count();
        ours += mine;
        peer += seconds;
        state.SetIterationTime(mine);
    }
    const double n = double(state.iterations());
    state.counters["ours_ms"] = 1e3 * ours / n;
    state.counters["vips_rank_ms"] = 1e3 * peer / n;
    state.counters["ratio_ours_to_vips"] = ours / peer;
}

void BM_MedianRadius5(benchmark::State& state) {
    run_beside_vips(state, {{"radius", 5.f}}, median_tiles, "60");
}
BENCHMARK(BM_MedianRadius5)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

void BM_MaximumRadius5(benchmark::State& state) {
    run_beside_vips(state, {{"radius", 5.f}, {"shape", 0.f}}, maximum_tiles, "120");
}
BENCHMARK(BM_MaximumRadius5)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

}  // namespace
}  // namespace orvane
