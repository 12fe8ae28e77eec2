// The contextual task bar over a 10,000 × 10,000 document with everything selected: one
// frame drawing the bar under the selection's bounds (found once, then kept until the
// selection changes) against the 16 ms frame budget, and beside it the peer: the same
// frame with the bounds searched again every frame. The counters print each time and
// its ratio to the budget.
#include <benchmark/benchmark.h>

#include <imgui.h>

#include <memory>

#include "app/app.h"
#include "app_frame.h"
#include "canvas/core_session.h"
#include "commands/core_startup.h"
#include "model/document.h"
#include "selection/mask_reads.h"
#include "tools/contextual_task_bar.h"

namespace orvane {
namespace {

constexpr int32_t kSide = 10000;
constexpr double kBudgetMs = 16.0;
const CanvasRect kCanvas{{48.f, 52.f}, {1000.f, 778.f}};

// A transparent 10,000² picture (no tiles) with Select All: 1,600 full mask tiles.
App app_with_large_selection() {
    App app = bench::windowless_english_app();
    Document doc = make_new_document("large", kSide, kSide, {0, 0, 0, 0}, 72.f);
    app.add_document(open_document_view(std::make_unique<CoreDocumentSession>(std::move(doc)), std::nullopt));
    DocView& v = *app.active_view();
    v.session->run_command("select.all");
    v.fit_on_screen(kCanvas.max.x - kCanvas.min.x, kCanvas.max.y - kCanvas.min.y);
    return app;
}

template <class Draw>
void measure(benchmark::State& state, Draw&& draw) {
    const ImVec2 at(kCanvas.min.x, kCanvas.min.y), size(kCanvas.max.x - kCanvas.min.x, kCanvas.max.y - kCanvas.min.y);
    bench::measure_window_frames(state, kBudgetMs, at, size, "##canvas", draw);
}

void BM_TaskBarOverA10000SquareSelection(benchmark::State& state) {
    bench::FrameContext context;
    App app = app_with_large_selection();
    measure(state, [&] { draw_contextual_task_bar(app, kCanvas); });
    if (app.task_bar.mode != TaskBarMode::Selection) state.SkipWithError("the bar is not in its selection mode");
}

void BM_TaskBarSearchingTheBoundsEveryFrame(benchmark::State& state) {
    bench::FrameContext context;
    App app = app_with_large_selection();
    const Document& doc = *app.active_view()->session->document();
    measure(state, [&] {
        benchmark::DoNotOptimize(mask_nonzero_bounds(*doc.selection, Rect{0, 0, kSide, kSide}));
        draw_contextual_task_bar(app, kCanvas);
    });
}

BENCHMARK(BM_TaskBarOverA10000SquareSelection)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_TaskBarSearchingTheBoundsEveryFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace orvane
