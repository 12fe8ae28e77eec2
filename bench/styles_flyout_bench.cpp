// The Styles flyout: its first frame, which renders the 21 built-in previews and ten
// imports (88 × 88 each) once, and a steady frame that only looks them up, each against
// the 16 ms budget; beside it the Shapes flyout's steady frame, the other grid of cells.
// The counters print the times and the ratios.
#include <benchmark/benchmark.h>

#include <imgui.h>

#include <chrono>
#include <memory>
#include <string>

#include "app/app.h"
#include "app_frame.h"
#include "panels/shapes_panel.h"
#include "panels/styles_panel.h"
#include "presets/builtin_style_presets.h"
#include "ui/windowless_textures.h"

namespace orvane {
namespace {

constexpr double kBudgetMs = 16.0;
constexpr int kImports = 10;

// Each import reuses the style text of the built-in at the same index, so "Imported 3" carries the
// text of built-in 3. The loop indexes that list unchecked, so kImports must not exceed the number
// of built-ins.
App app_with_imports() {
    App app = bench::windowless_english_app();
    app.canvas.textures = std::make_shared<WindowlessTextureHost>();
    for (int i = 0; i < kImports; ++i)
        app.run.settings.imported_styles.emplace_back("Imported " + std::to_string(i),
                                                      std::string(builtin_style_presets()[size_t(i)].style_text));
    return app;
}

// Times one whole toolkit frame, from NewFrame to Render, with the panel alone in an undecorated
// window of fixed place and size. It needs a live ImGui context, which is why each benchmark
// declares its FrameContext first.
double flyout_frame_ms(App& app, Panel& panel, float height) {
    const auto t0 = std::chrono::steady_clock::now();
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(900.f, 40.f));
    ImGui::SetNextWindowSize(ImVec2(260.f, height));
    ImGui::Begin("##flyout", nullptr, ImGuiWindowFlags_NoDecoration);
    panel.draw(app);
    ImGui::End();
    ImGui::Render();
    // Nothing here runs the commands a panel queues, so they are dropped each frame and cannot
    // pile up over the 200 steady ones.
    app.input.pending_commands.clear();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Averages over the frames: 40 ms over 200 runs gives ms = 0.2 and budget_ratio = 0.0125. With no
// runs the divisor is 1, so the result is 0 and not NaN.
void report(benchmark::State& state, double total, size_t runs) {
    const double ms = total / double(runs ? runs : 1);
    state.counters["ms"] = ms;
    state.counters["budget_ratio"] = ms / kBudgetMs;
}

// A new App and panel in each iteration keep previews from carrying over. The counters come from
// total, which holds only the time inside flyout_frame_ms.
void BM_StylesFlyoutFirstFrame(benchmark::State& state) {
    bench::FrameContext context;
    double total = 0.0;
    size_t runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        App app = app_with_imports();
        StylesPanel panel;
        state.ResumeTiming();
        total += flyout_frame_ms(app, panel, 324.f);
        ++runs;
        state.PauseTiming();
        // Empties the texture map while the app is still alive.
        app.thumbnail_textures.by_key.clear();
        state.ResumeTiming();
    }
    report(state, total, runs);
}

void BM_StylesFlyoutSteadyFrame(benchmark::State& state) {
    bench::FrameContext context;
    App app = app_with_imports();
    StylesPanel panel;
    flyout_frame_ms(app, panel, 324.f);  // the previews are made once
    double total = 0.0;
    size_t runs = 0;
    for (auto _ : state) {
        total += flyout_frame_ms(app, panel, 324.f);
        ++runs;
    }
    report(state, total, runs);
    app.thumbnail_textures.by_key.clear();
}

void BM_ShapesFlyoutSteadyFrame(benchmark::State& state) {
    bench::FrameContext context;
    App app = app_with_imports();
    ShapesPanel panel;
    // An untimed warm-up frame, so first-draw work stays out of the average.
    flyout_frame_ms(app, panel, 369.f);
    double total = 0.0;
    size_t runs = 0;
    for (auto _ : state) {
        total += flyout_frame_ms(app, panel, 369.f);
        ++runs;
    }
    report(state, total, runs);
    app.thumbnail_textures.by_key.clear();
}

BENCHMARK(BM_StylesFlyoutFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StylesFlyoutSteadyFrame)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_ShapesFlyoutSteadyFrame)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
}  // namespace orvane
