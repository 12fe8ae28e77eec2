// The Layers tab on 1,000 layers of a 2000 × 1500 document (100 of them with three
// effects): one dock frame drawing the tab (rows built, drawn, pictures already made),
// and the refresh of the layers' pictures after one edit of one layer. Each is set
// against the 16 ms frame budget; the counters print the time and the ratio.
#include <benchmark/benchmark.h>

#include <imgui.h>

#include <chrono>
#include <memory>
#include <string>

#include "app/app.h"
#include "app_frame.h"
#include "canvas/core_session.h"
#include "commands/core_startup.h"
#include "model/layer_style.h"
#include "panels/dock_tab_groups.h"
#include "panels/layer_thumbnails.h"
#include "settings/settings.h"
#include "ui/windowless_textures.h"

namespace orvane {
namespace {

constexpr int32_t kWidth = 2000, kHeight = 1500;
constexpr size_t kLayers = 1000;
constexpr double kBudgetMs = 16.0;

// Every layer holds a small painted square somewhere on the canvas.
App app_with_many_layers() {
    App app = bench::windowless_english_app();
    Document doc = make_new_document("layers", kWidth, kHeight, {1, 1, 1, 1}, 72.f);
    for (size_t i = 1; i < kLayers; ++i) {
        Layer l = doc.new_raster_layer("Layer " + std::to_string(i + 1));
        const int32_t x = int32_t((i * 37) % (kWidth - 40)), y = int32_t((i * 53) % (kHeight - 40));
        for (int32_t dy = 0; dy < 32; ++dy)
            for (int32_t dx = 0; dx < 32; ++dx) l.tiles()->write_pixel(x + dx, y + dy, Rgba{0.8f, 0.2f, 0.1f, 1.f});
        if (i % 10 == 0) {
            l.style = LayerStyle{};
            l.style->drop_shadow = Shadow{};
            l.style->inner_shadow = Shadow{};
            l.style->outer_glow = Glow{};
        }
        doc.layers.push_back(std::move(l));
    }
    app.add_document(open_document_view(std::make_unique<CoreDocumentSession>(std::move(doc)), std::nullopt));
    app.canvas.textures = std::make_shared<WindowlessTextureHost>();
    return app;
}

double dock_frame_ms(App& app) {
    const auto t0 = std::chrono::steady_clock::now();
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(1010.f, 0.f));
    ImGui::SetNextWindowSize(ImVec2(270.f, 800.f));
    ImGui::Begin("##panel_column", nullptr, ImGuiWindowFlags_NoDecoration);
    ui::draw_dock_tab_groups(app);
    ImGui::End();
    ImGui::Render();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void report(benchmark::State& state, double total_ms, size_t runs) {
    const double ms = total_ms / double(runs ? runs : 1);
    state.counters["ms"] = ms;
    state.counters["budget_ratio"] = ms / kBudgetMs;
}

void BM_LayersTabFrame(benchmark::State& state) {
    bench::FrameContext context;
    App app = app_with_many_layers();
    dock_frame_ms(app);  // the pictures are made once before the timed frames
    double total = 0.0;
    size_t runs = 0;
    for (auto _ : state) {
        total += dock_frame_ms(app);
        ++runs;
    }
    report(state, total, runs);
}

void BM_ThumbnailsAfterOneEdit(benchmark::State& state) {
    App app = app_with_many_layers();
    DocView& view = *app.active_view();
    refresh_layer_thumbnails(view, app.canvas.textures);
    Document& doc = dynamic_cast<CoreDocumentSession&>(*view.session).session().document;
    double total = 0.0;
    size_t runs = 0;
    int32_t x = 0;
    for (auto _ : state) {
        doc.layers[500].tiles()->write_pixel(x++ % kWidth, 10, Rgba{0.f, 0.f, 1.f, 1.f});
        view.mark_changed();
        const auto t0 = std::chrono::steady_clock::now();
        refresh_layer_thumbnails(view, app.canvas.textures);
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        ++runs;
    }
    report(state, total, runs);
}

BENCHMARK(BM_LayersTabFrame)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ThumbnailsAfterOneEdit)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace orvane
