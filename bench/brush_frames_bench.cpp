// What each frame of a 1440 × 900 window at 100 % spends while a Brush stroke crosses a
// painter's 24-megapixel stack (painter_stack.h with the photo as an 8-bit file opens: an
// inverted copy with a drop shadow, painted on, and a Levels adjustment layer over both):
// twelve pointer moves, one a frame as a window gets them, then the release, then frames
// until the canvas shows the document exactly and no job is left. For each: the longest
// frame on the GUI thread (the stroke's step and the textures, `gui_frame_ms`), the longest
// while the stroke is under way (`stroke_frame_ms`), the release's frame and the frames after
// it (`end_frame_ms`), the time from the release to the exact picture (`exact_ms`), and the
// stroke's area composited and turned into texels alone (`area_alone_ms`).
// `main:1` runs the build before's path on the same build: the release makes the whole
// picture stale, and a frame draws every small change itself, whatever the time it takes.
// `--write-document FILE` saves that stack as a native package (for a windowed run) and ends.
// `BM_LevelsOnBytes`: Levels (input black 20, gamma 1.4) on the 8-bit photo, through its
// tables (`table:1`) and through its gamma worked out per value as before (`table:0`).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "canvas/beside_frames.h"
#include "canvas/display_textures.h"
#include "commands/core_startup.h"
#include "live_window.h"
#include "native_document_file.h"
#include "ops/adjust/tone_param_lists.h"
#include "ops/adjust/tone_pixels.h"
#include "model/param_spec.h"
#include "ops/apply_op.h"
#include "ops/op_registry.h"
#include "painter_stack.h"
#include "pixels/tile_pixel_walk.h"
#include "tools/paint_strokes.h"

namespace orvane {
namespace {

using bench::Clock;
using bench::median;
using bench::ms_since;

}  // namespace

const Document& byte_stack() {
    static const Document doc = [] {
        start_core(CoreServices{});
        return bench::painter_stack_document(true);
    }();
    return doc;
}

namespace {

struct StrokeFigures {
    double stroke_frame_ms = 0, end_frame_ms = 0, exact_ms = 0;
};

// Every chunk on screen drawn exactly, nothing waiting beside the frames.
bool exact(bench::LiveWindow& w) {
    if (w.view().texture_job || !w.visible_current()) return false;
    return !waits_beside_frames(w.view());
}

// One window frame: `work` (the tool's part), then the textures within their share.
template <class Work>
double frame(bench::LiveWindow& w, Work&& work) {
    const auto t0 = Clock::now();
    work();
    w.textures_frame();
    const double ms = ms_since(t0);
    bench::frame_gap();
    return ms;
}

StrokeFigures stroke_frames(bench::LiveWindow& w, bool main_path) {
    const Rect v = w.visible();
    const ViewPoint from{float(v.x) + 120.f, float(v.y) + 140.f}, to{float(v.right()) - 120.f, float(v.bottom()) - 140.f};
    StrokeFigures f;
    f.stroke_frame_ms = frame(w, [&] { (void)begin_paint_stroke(w.app, "brush", from); });
    for (int k = 1; k <= 12; ++k) {
        const float t = float(k) / 12.f;
        const ViewPoint at{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
        f.stroke_frame_ms = std::max(f.stroke_frame_ms, frame(w, [&] { paint_stroke_step(w.app, at); }));
    }
    const auto released = Clock::now();
    f.end_frame_ms = frame(w, [&] {
        (void)finish_paint_stroke(w.app);
        if (main_path) w.view().mark_changed();  // as the build before did at the release
    });
    while (!exact(w)) f.end_frame_ms = std::max(f.end_frame_ms, frame(w, [] {}));
    f.exact_ms = ms_since(released);
    return f;
}

// The stroke's area of the stack composited and turned into texels, alone.
double area_alone_ms(bench::LiveWindow& w) {
    const Rect v = w.visible();
    const Rect area{v.x + 60, v.y + 80, v.width - 120, v.height - 160};
    const auto t0 = Clock::now();
    const DisplayImage image = render_view_rect(w.view(), w.session().document, area, 0);
    benchmark::DoNotOptimize(image.rgba.data());
    return ms_since(t0);
}

void BM_StackBrushStrokeFrames(benchmark::State& state) {
    const bool main_path = state.range(0) != 0;
    const float size = float(state.range(1));
    const double load_start = bench::load_average();
    bench::LiveWindow w(byte_stack().clone(), byte_stack().layers[1].id);
    w.app.set_active_tool("brush");
    w.app.tool_options.brush = {size, 1.f};
    w.view().zoom = 1.f;
    w.view().pan = {-2400.f, -1600.f};
    w.settle();
    set_small_pieces_allowance(!main_path);
    std::vector<double> gui, during, end, exact_ms, alone;
    for (auto _ : state) {
        const StrokeFigures f = stroke_frames(w, main_path);
        gui.push_back(std::max(f.stroke_frame_ms, f.end_frame_ms));
        during.push_back(f.stroke_frame_ms);
        end.push_back(f.end_frame_ms);
        exact_ms.push_back(f.exact_ms);
        w.settle();
        alone.push_back(area_alone_ms(w));
    }
    set_small_pieces_allowance(true);
    state.counters["gui_frame_ms"] = median(gui);
    state.counters["stroke_frame_ms"] = median(during);
    state.counters["end_frame_ms"] = median(end);
    state.counters["exact_ms"] = median(exact_ms);
    state.counters["area_alone_ms"] = median(alone);
    state.counters["ratio_gui_frame_to_area_alone"] = median(gui) / median(alone);
    state.counters["load_start"] = load_start;
    state.counters["load_end"] = bench::load_average();
}
BENCHMARK(BM_StackBrushStrokeFrames)
    ->ArgNames({"main", "size"})
    ->ArgsProduct({{0, 1}, {100, 300}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

void BM_LevelsOnBytes(benchmark::State& state) {
    const bool table = state.range(0) != 0;
    const TileMap& photo = *byte_stack().layers[0].tiles();
    const std::optional<OpSpec> spec = find_op_spec("image.adjust.levels");
    if (!spec || !byte_stack().layers[2].adjustment) return state.SkipWithError("no Levels layer");
    const std::array<LevelsChannel, 4> rows =
        levels_channel_rows(resolve_op_params(spec->params, byte_stack().layers[2].adjustment->params));
    const LevelsTables tables = levels_tables(rows);
    for (auto _ : state) {
        TileMap out = map_layer_pixels_in_selection(photo, nullptr, [&](float* rgba, size_t count) {
            for (size_t p = 0; p < count * 4; p += 4)
                for (size_t c = 0; c < 3; ++c)
                    rgba[p + c] = table ? levels_channel_value(tables, c, rgba[p + c])
                                        : levels_channel_value(rows, c, rgba[p + c]);
        });
        benchmark::DoNotOptimize(&out);
    }
    state.counters["load"] = bench::load_average();
}
BENCHMARK(BM_LevelsOnBytes)->ArgName("table")->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
}  // namespace orvane

int main(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--write-document") == 0)
            return orvane::bench::write_native_document(orvane::byte_stack(), argv[i + 1]) ? 0 : 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
