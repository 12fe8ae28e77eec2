// An operation dialog opened on the painter's 24-megapixel stack (painter_stack.h: the
// photo, its inverted copy with a drop shadow under a Levels layer, the copy previewed) at
// fit zoom in a 1440 × 900 window: the time from the opening to the frame that shows its
// first picture, made from the layers reduced to the canvas's level. The canvas keeps its
// layers reduced beside the frames, and the dialog starts from those (`kept_ms`); the peer
// is the same opening with the dialog kept from the canvas's reductions, so that it reduces
// every layer itself (`alone_ms`). Alternated pairs, medians, `ratio` = kept / alone.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "canvas/reduced_layers.h"
#include "commands/core_startup.h"
#include "dialogs/operation_dialog.h"
#include "live_window.h"
#include "ops/op_registry.h"
#include "painter_stack.h"

namespace orvane {
namespace {

using bench::Clock;
using bench::load_average;
using bench::median;
using bench::ms_since;

// Frames until the canvas is drawn exactly and its layers are kept reduced at its level.
void settle_with_reductions(bench::LiveWindow& w) {
    w.settle();
    const Document& doc = w.session().document;
    while (!w.view().reduced_layers || !w.view().reduced_layers->kept_document_at(doc, w.view().texture_level)) {
        w.textures_frame();
        bench::frame_gap();
    }
}

// One opening of `op`: milliseconds until its first picture shows; the dialog is then
// cancelled and the canvas settled again. With `kept` false the dialog's steps never see
// the canvas's reductions.
double first_picture_ms(bench::LiveWindow& w, const OpSpec& spec, const ParamMap& values, bool kept) {
    const auto t0 = Clock::now();
    w.app.prepare_filter_dialog(spec, values);
    auto* dialog = dynamic_cast<OperationDialog*>(w.app.dialogs.top());
    if (!dialog) return 0.0;
    double shown_ms = 0.0;
    for (;;) {
        std::shared_ptr<ReducedLayers> aside;
        if (!kept) aside = std::exchange(w.view().reduced_layers, nullptr);
        dialog->preview(w.app);
        if (!kept) w.view().reduced_layers = std::move(aside);
        w.textures_frame();
        if (dialog->shows_first_picture(w.view())) {
            shown_ms = ms_since(t0);
            break;
        }
        bench::frame_gap();
    }
    w.app.dialogs.answer(w.app, *dialog, DialogAnswer::Cancel);
    settle_with_reductions(w);
    return shown_ms;
}

struct OpeningCase {
    const char* op;
    ParamMap values;
};

void BM_DialogFirstPicture(benchmark::State& state, const OpeningCase& c) {
    start_core(CoreServices{});
    const std::optional<OpSpec> spec = find_op_spec(c.op);
    if (!spec) {
        state.SkipWithError("no entry");
        return;
    }
    Document doc = bench::painter_stack_document();
    const LayerId copy = doc.layers[1].id;
    bench::LiveWindow w(std::move(doc), copy);
    w.app.canvas.canvas_rect = std::array<float, 4>{0.f, 0.f, bench::kCanvasWidth, bench::kCanvasHeight};
    settle_with_reductions(w);
    const double load_start = load_average();
    std::vector<double> kept, alone;
    for (auto _ : state) {
        kept.push_back(first_picture_ms(w, *spec, c.values, true));
        alone.push_back(first_picture_ms(w, *spec, c.values, false));
    }
    state.counters["kept_ms"] = median(kept);
    state.counters["alone_ms"] = median(alone);
    state.counters["ratio"] = median(alone) > 0 ? median(kept) / median(alone) : 0.0;
    state.counters["load_start"] = load_start;
    state.counters["load_end"] = load_average();
}

BENCHMARK_CAPTURE(BM_DialogFirstPicture, levels,
                  OpeningCase{"image.adjust.levels", {{"in_black", 40.f}, {"rgb_in_black", 40.f}}})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_DialogFirstPicture, curves, OpeningCase{"image.adjust.curves", {{"p25", 100.f}}})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace orvane
