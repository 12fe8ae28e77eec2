// The History flyout over a document with 1,000 undo steps: one frame drawing its rows
// (the list scrolled to the current step) against the 16 ms frame budget, and beside it
// the peer: the toolkit's own list of selectable lines over the same 1,001 texts in the
// same window. The counters print each time and its ratio to the budget.
#include <benchmark/benchmark.h>

#include <imgui.h>

#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "app_frame.h"
#include "canvas/core_session.h"
#include "commands/core_startup.h"
#include "panels/history_panel.h"
#include "settings/settings.h"

namespace orvane {
namespace {

constexpr size_t kSteps = 1000;
constexpr double kBudgetMs = 16.0;

// A small picture inverted 1,000 times: 1,000 steps in the undo list.
App app_with_long_history() {
    App app = bench::windowless_english_app();
    Document doc = make_new_document("history", 64, 64, {1, 1, 1, 1}, 72.f);
    app.add_document(open_document_view(std::make_unique<CoreDocumentSession>(std::move(doc)), std::nullopt));
    for (size_t i = 0; i < kSteps; ++i) app.active_view()->session->run_command("image.adjust.invert");
    return app;
}

template <class Draw>
void measure(benchmark::State& state, Draw&& draw) {
    bench::measure_window_frames(state, kBudgetMs, ImVec2(729.f, 52.f), ImVec2(250.f, 344.f), "##flyout", draw);
}

void BM_HistoryFlyoutWith1000Steps(benchmark::State& state) {
    bench::FrameContext context;
    App app = app_with_long_history();
    if (app.active_view()->session->undo_count() != kSteps) state.SkipWithError("the history is not 1,000 steps long");
    HistoryPanel panel;
    measure(state, [&] { panel.draw(app); });
}

void BM_ToolkitListOfTheSameRows(benchmark::State& state) {
    bench::FrameContext context;
    App app = app_with_long_history();
    const auto& core = dynamic_cast<const CoreDocumentSession&>(*app.active_view()->session);
    const std::vector<std::string> rows = history_row_texts("history", core.session());
    measure(state, [&] {
        ImGui::BeginChild("##rows", ImVec2(250.f, 312.f));
        for (size_t i = 0; i < rows.size(); ++i) {
            ImGui::PushID(int(i));
            ImGui::Selectable(rows[i].c_str(), i + 1 == rows.size());
            ImGui::PopID();
        }
        ImGui::EndChild();
    });
}

BENCHMARK(BM_HistoryFlyoutWith1000Steps)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_ToolkitListOfTheSameRows)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace
}  // namespace orvane
