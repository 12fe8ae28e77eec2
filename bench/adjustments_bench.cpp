// Three adjustments on one 6000 × 4000 float RGBA layer (the shared photo picture) beside
// ImageMagick on the same pixels: Levels (input 10 % … 90 %, gamma 1.2) beside
// `convert -level 10%,90%,1.2`, Hue/Saturation (hue +18°, saturation +30) beside
// `convert -modulate 100,130,110`, and Auto Color beside `convert -auto-level`. convert
// runs as a child process reading the picture as a float TIFF and writing a float TIFF,
// so its time includes both files. Each iteration times both sides; the counter
// ratio_ours_to_convert is ours divided by the peer's. Run with --benchmark_repetitions=3
// on a quiet machine and read the medians.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "commands/core_startup.h"
#include "ops/apply_op.h"
#include "peer_run.h"
#include "photo_picture.h"

namespace orvane {
namespace {

constexpr int32_t kWidth = 6000;
constexpr int32_t kHeight = 4000;

const TileMap& picture() {
    static const TileMap tiles = bench::photo_tiles(kWidth, kHeight);
    return tiles;
}

const std::string& picture_file() {
    static const std::string path = bench::photo_image_file("adjustments-photo", kWidth, kHeight, false);
    return path;
}

// Times apply_op of the operation and then the convert command on every iteration.
void beside_convert(benchmark::State& state, const char* op_id, const ParamMap& params,
                    std::vector<std::string> convert_options) {
    static const bool started = [] {
        start_core(CoreServices{});
        return true;
    }();
    (void)started;
    const TileMap& tiles = picture();
    const OpContext context{{0, 0, kWidth, kHeight}, {0.f, 0.f, 0.f}, {1.f, 1.f, 1.f}};
    std::vector<std::string> args{"convert", picture_file()};
    args.insert(args.end(), convert_options.begin(), convert_options.end());
    args.push_back((bench::temp_folder() / "adjustments-out.tif").string());
    double mine = 0, peer = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        ApplyOpResult out = apply_op(op_id, tiles, nullptr, params, context);
        const auto t1 = std::chrono::steady_clock::now();
        if (!out.ok()) {
            state.SkipWithError(out.error().user_message().c_str());
            return;
        }
        benchmark::DoNotOptimize(out);
        const double seconds = bench::time_program(args);
        if (seconds < 0) {
            state.SkipWithError("ImageMagick convert did not run");
            return;
        }
        mine += std::chrono::duration<double>(t1 - t0).count();
        peer += seconds;
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    state.counters["ours_ms"] = 1000.0 * mine / double(state.iterations());
    state.counters["convert_ms"] = 1000.0 * peer / double(state.iterations());
    state.counters["ratio_ours_to_convert"] = mine / peer;
}

void BM_Levels(benchmark::State& state) {
    beside_convert(state, "image.adjust.levels",
                   {{"in_black", 25.5f}, {"gamma", 1.2f}, {"in_white", 229.5f}, {"out_black", 0.f}, {"out_white", 255.f}},
                   {"-level", "10%,90%,1.2"});
}
BENCHMARK(BM_Levels)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_HueSaturation(benchmark::State& state) {
    // -modulate's hue 110 turns the hue by (110 − 100) × 1.8 = 18°.
    beside_convert(state, "image.adjust.hue_saturation", {{"hue", 18.f}, {"saturation", 30.f}, {"lightness", 0.f}},
                   {"-modulate", "100,130,110"});
}
BENCHMARK(BM_HueSaturation)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AutoColor(benchmark::State& state) {
    beside_convert(state, "image.auto_color", {}, {"-auto-level"});
}
BENCHMARK(BM_AutoColor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace orvane
