// How soon a filter's preview ends once a newer value raises its stop flag, beside the
// same filter run to its end on the same 6000 × 4000 layer (the peer: the work a stale
// preview would otherwise finish before the newer value starts). Each iteration runs the
// filter once whole, then once more on a thread of its own with a stop flag raised after
// a tenth of the whole run; `stop_ms` is the time from raising the flag to the return.
// BM_EveryFilterWhole prints every filter's whole run (and its stop time) on a smaller
// layer to standard error: the survey that finds the slow previews.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "base/cancel_flag.h"
#include "commands/core_startup.h"
#include "ops/apply_op.h"
#include "ops/op_table.h"
#include "photo_picture.h"

namespace orvane {
namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

struct StopRun {
    double whole = 0;  // seconds of the run to its end
    double stop = 0;   // seconds from raising the flag to the return
    bool ok = false;   // the whole run succeeded
    bool stopped = false;  // the stopped run reported it
};

StopRun time_stop(std::string_view id, const TileMap& tiles, int32_t width, int32_t height, double at = 0.1);

StopRun time_stop(std::string_view id, const TileMap& tiles, int32_t width, int32_t height, double at) {
    OpContext context;
    context.rect = Rect{0, 0, width, height};
    StopRun r;
    const auto t0 = Clock::now();
    {
        ApplyOpResult whole = apply_op(id, tiles, nullptr, ParamMap{}, context);
        r.whole = seconds_since(t0);
        r.ok = whole.ok();
    }
    if (!r.ok) return r;
    std::atomic<bool> flag{false};
    std::atomic<bool> done{false};
    std::thread runner([&] {
        const CancelScope scope(flag);
        ApplyOpResult out = apply_op(id, tiles, nullptr, ParamMap{}, context);
        r.stopped = !out.ok() && out.error().is_stopped();
        done.store(true);
    });
    std::this_thread::sleep_for(std::chrono::duration<double>(r.whole * at));
    const auto raised = Clock::now();
    flag.store(true);
    runner.join();
    r.stop = seconds_since(raised);
    return r;
}

void start() {
    static const bool started = [] {
        start_core(CoreServices{});
        return true;
    }();
    (void)started;
}

// The filters whose previews take longest on the whole layer (BM_EveryFilterWhole).
void BM_StopBesideWholeRun(benchmark::State& state, const char* id) {
    start();
    constexpr int32_t kWidth = 6000, kHeight = 4000;
    static const TileMap tiles = bench::photo_tiles(kWidth, kHeight);
    double whole = 0, stop = 0;
    bool stopped = true;
    for (auto _ : state) {
        const StopRun r = time_stop(id, tiles, kWidth, kHeight);
        if (!r.ok) {
            state.SkipWithError("the filter failed");
            return;
        }
        whole += r.whole;
        stop += r.stop;
        stopped = stopped && r.stopped;
        state.SetIterationTime(r.stop);
    }
    const double n = double(state.iterations());
    state.counters["stop_ms"] = 1e3 * stop / n;
    state.counters["whole_run_ms"] = 1e3 * whole / n;
    state.counters["ratio_stop_to_whole_run"] = stop / whole;
    state.counters["reported_stopped"] = stopped ? 1 : 0;
}

// Arguments: the layer's width and height.
// The flag raised at each tenth of the run in turn, from 5 % to 95 %: where in its passes
// a filter is slowest to see it (`worst_stop_ms`, each point printed to standard error).
void BM_StopAlongTheRun(benchmark::State& state, const char* id) {
    start();
    constexpr int32_t kWidth = 6000, kHeight = 4000;
    static const TileMap tiles = bench::photo_tiles(kWidth, kHeight);
    double worst = 0, total = 0, whole = 0;
    int points = 0;
    for (auto _ : state) {
        for (int k = 0; k < 10; ++k) {
            const double at = 0.05 + 0.1 * k;
            const StopRun r = time_stop(id, tiles, kWidth, kHeight, at);
            if (!r.ok) {
                state.SkipWithError("the filter failed");
                return;
            }
            std::fprintf(stderr, "%-40s flag at %2.0f %%  stop %8.1f ms%s\n", id, 100 * at, 1e3 * r.stop,
                         r.stopped ? "" : "  (ran to its end)");
            worst = std::max(worst, r.stop);
            total += r.stop;
            whole += r.whole;
            ++points;
        }
        state.SetIterationTime(total);
    }
    state.counters["worst_stop_ms"] = 1e3 * worst;
    state.counters["mean_stop_ms"] = 1e3 * total / points;
    state.counters["whole_run_ms"] = 1e3 * whole / points;
}

void BM_EveryFilterWhole(benchmark::State& state) {
    start();
    const auto width = int32_t(state.range(0)), height = int32_t(state.range(1));
    const TileMap tiles = bench::photo_tiles(width, height);
    for (auto _ : state) {
        for (const OpEntry& e : op_table()) {
            if (!e.runs() || !e.described() || std::holds_alternative<PixelKernel>(e.kernel)) continue;
            if (e.id.rfind("filter.", 0) != 0 && e.id.rfind("gallery.", 0) != 0) continue;
            const StopRun r = time_stop(e.id, tiles, width, height);
            std::fprintf(stderr, "%-48s whole %9.1f ms  stop %8.1f ms  %s\n", e.id.c_str(), 1e3 * r.whole,
                         1e3 * r.stop, !r.ok ? "failed" : r.stopped ? "stopped" : "ran to its end");
        }
    }
}

}  // namespace

// The whole-layer survey runs for many minutes: pick it by name (`EveryFilterWhole/6000/4000`).
BENCHMARK(BM_EveryFilterWhole)->Args({1500, 1000})->Args({6000, 4000})->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StopBesideWholeRun, RadialBlur, "filter.blur.radial")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StopBesideWholeRun, SmartBlur, "filter.blur.smart")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StopBesideWholeRun, OilPaint, "filter.stylize.oil_paint")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StopBesideWholeRun, DryBrush, "filter.artistic.dry_brush")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StopBesideWholeRun, PathBlur, "filter.blur_gallery.path")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
// Filters whose time lies in the shared plane passes, rank windows, distortion source and
// tile walks.
BENCHMARK_CAPTURE(BM_StopBesideWholeRun, Cutout, "filter.artistic.cutout")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StopBesideWholeRun, Chrome, "filter.sketch.chrome")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StopBesideWholeRun, PlasticWrap, "filter.artistic.plastic_wrap")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StopBesideWholeRun, Sponge, "filter.artistic.sponge")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StopBesideWholeRun, Reticulation, "filter.sketch.reticulation")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StopBesideWholeRun, SprayedStrokes, "filter.brush_strokes.sprayed_strokes")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StopBesideWholeRun, AccentedEdges, "filter.brush_strokes.accented_edges")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StopBesideWholeRun, Twirl, "filter.distort.twirl")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StopBesideWholeRun, Displace, "filter.distort.displace")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StopBesideWholeRun, LensFlare, "filter.render.lens_flare")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StopBesideWholeRun, ColorHalftone, "filter.pixelate.color_halftone")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StopBesideWholeRun, Median, "filter.noise.median")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StopBesideWholeRun, Minimum, "filter.other.minimum")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StopBesideWholeRun, Spatter, "filter.brush_strokes.spatter")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StopBesideWholeRun, FieldBlur, "filter.blur_gallery.field")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StopBesideWholeRun, MotionBlur, "filter.blur.motion")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StopBesideWholeRun, MosaicTiles, "filter.texture.mosaic_tiles")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StopBesideWholeRun, InkOutlines, "filter.brush_strokes.ink_outlines")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// Each tenth of the run (BM_StopAlongTheRun), one iteration each.
BENCHMARK_CAPTURE(BM_StopAlongTheRun, Cutout, "filter.artistic.cutout")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StopAlongTheRun, Chrome, "filter.sketch.chrome")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StopAlongTheRun, PlasticWrap, "filter.artistic.plastic_wrap")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StopAlongTheRun, AccentedEdges, "filter.brush_strokes.accented_edges")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StopAlongTheRun, Spatter, "filter.brush_strokes.spatter")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StopAlongTheRun, FieldBlur, "filter.blur_gallery.field")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StopAlongTheRun, MotionBlur, "filter.blur.motion")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StopAlongTheRun, MosaicTiles, "filter.texture.mosaic_tiles")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StopAlongTheRun, InkOutlines, "filter.brush_strokes.ink_outlines")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace orvane
