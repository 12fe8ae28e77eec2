// Select > Color Range on a 6000 × 4000 picture beside `vips colourspace lab`, the Lab
// conversion every sampled-colour measure starts from, on vips' own format of the same
// pixels. Each iteration times both; the counters give each one's milliseconds and their
// ratio (peer 0 when it did not run). Families and tones skip Lab: their time only.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <string>

#include "commands/core_startup.h"
#include "model/document.h"
#include "model/edit_session.h"
#include "ops/dialog_command_runner.h"
#include "peer_run.h"

namespace orvane {
namespace {

// Measures one selection command on a generated picture under three sets of parameters, two of
// them raced against vips. The picture and its vips copy come from the same per-pixel function and
// are built once, on first use, then shared by later runs. Each benchmark only picks parameters
// and hands them to race, which times the command on a new session and then, if asked, the peer.
constexpr int32_t kWidth = 6000, kHeight = 4000;

void pixel_at(int32_t x, int32_t y, float* p) {
    // Red and green step through the 256 eight-bit levels, while blue swings smoothly between 0.1
    // and 0.9. At (100, 100) red is 400 % 256 = 144, stored as 144 / 255.
    p[0] = float((x * 3 + y) % 256) / 255.f;
    p[1] = float((y * 5) % 256) / 255.f;
    p[2] = 0.5f + 0.4f * std::sin(float(x) * 0.01f) * std::cos(float(y) * 0.013f);
    p[3] = 1.f;
}

const Document& picture() {
    static const Document doc = [] {
        Document d;
        d.width = kWidth;
        d.height = kHeight;
        Layer layer = d.new_raster_layer("Layer 1");
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x) {
                float p[4];
                pixel_at(x, y, p);
                layer.tiles()->write_pixel(x, y, {p[0], p[1], p[2], p[3]});
            }
        d.layers.push_back(std::move(layer));
        return d;
    }();
    return doc;
}

const std::filesystem::path& vips_picture() {
    static const std::filesystem::path v = bench::float_rgba_image("color_range", kWidth, kHeight, pixel_at, true);
    return v;
}

void race(benchmark::State& state, const ParamMap& params, bool with_peer) {
    start_core(CoreServices{});
    double mine = 0, theirs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh clone for each iteration keeps one run's selection out of the next; it is made
        // while the framework's clock is stopped.
        EditSession session(picture().clone());
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        const Status done = run_dialog_command(session, "select.color_range", params);
        const auto t1 = std::chrono::steady_clock::now();
        state.PauseTiming();
        if (!done.ok()) state.SkipWithError(done.error().text().c_str());
        mine += std::chrono::duration<double>(t1 - t0).count();
        // The vips picture is an argument, so on first use it is written before time_vips starts.
        // A negative time counts as 0, and if no run succeeds the ratio below is 0 instead of a
        // division by zero.
        if (with_peer)
            theirs += std::max(bench::time_vips({"colourspace", vips_picture().string(),
                                                 (bench::temp_folder() / "lab.v").string(), "lab"}),
                               0.0);
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["ours_ms"] = 1e3 * mine / n;
    if (with_peer) {
        state.counters["peer_ms"] = 1e3 * theirs / n;
        state.counters["ratio_ours_to_peer"] = theirs > 0 ? mine / theirs : 0.0;
    }
}

void BM_ColorRangeSampled(benchmark::State& state) {
    race(state, {{"samples", 1}, {"s0_r", 0.6f}, {"s0_g", 0.3f}, {"s0_b", 0.5f}, {"s0_x", 100}, {"s0_y", 100}},
         true);
}

void BM_ColorRangeLocalized(benchmark::State& state) {
    // The two samples lie far apart, one near the top left corner and one at the exact centre.
    race(state,
         {{"samples", 2}, {"localized", 1}, {"range", 60}, {"s0_r", 0.6f}, {"s0_g", 0.3f}, {"s0_b", 0.5f},
          {"s0_x", 100}, {"s0_y", 100}, {"s1_r", 0.2f}, {"s1_g", 0.8f}, {"s1_b", 0.5f}, {"s1_x", 3000},
          {"s1_y", 2000}},
         true);
}

// With false, no vips picture is needed and the peer counters are left out instead of reading 0.
void BM_ColorRangeHighlights(benchmark::State& state) { race(state, {{"source", 7}}, false); }

BENCHMARK(BM_ColorRangeSampled)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ColorRangeLocalized)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ColorRangeHighlights)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
}  // namespace orvane
