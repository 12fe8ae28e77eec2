// The editor shell's two hot paths. A frame that works out every entry of every menu
// (labels, check marks, enabled states, at every depth) on a document of 1000 layers,
// beside the same frame with no menu open; and one live-preview update of an open Levels
// dialog on a 6000 × 4000 layer, beside `vips linear` of the same (shared photo-like) picture in
// vips' own format. Counters give each one's milliseconds and their ratio. The machine may be
// shared: run with --benchmark_repetitions=3.
#include <benchmark/benchmark.h>

#include <imgui.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "canvas/core_session.h"
#include "commands/core_startup.h"
#include "ops/op_registry.h"
#include "peer_run.h"
#include "photo_picture.h"
#include "settings/settings.h"
#include "shell/menu_bar.h"
#include "shell/menu_rows.h"

namespace orvane {
namespace {

constexpr int32_t kWidth = 6000, kHeight = 4000;
constexpr size_t kLayers = 1000;

// A windowless toolkit context with its font atlas built, for whole frames.
struct FrameContext {
    FrameContext() {
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(1440.f, 900.f);
        io.DeltaTime = 1.f / 60.f;
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    }
    ~FrameContext() { ImGui::DestroyContext(); }
};

App app_with_many_layers() {
    Settings settings = default_settings();
    settings.test_run = true;
    settings.lang = "en";
    App app = App::make(settings, true);
    Document doc = make_new_document("layers", 64, 48, {1, 1, 1, 1}, 72.f);
    for (size_t i = 1; i < kLayers; ++i) doc.layers.push_back(doc.new_raster_layer("Layer " + std::to_string(i + 1)));
    app.add_document(open_document_view(std::make_unique<CoreDocumentSession>(std::move(doc)), std::nullopt));
    return app;
}

// Every submenu's rows, as opening it would work them out.
size_t evaluate_submenus(const App& app, const std::vector<MenuEntry>& entries) {
    size_t rows = 0;
    for (const MenuEntry& e : entries)
        if (const Submenu* sub = e.submenu()) {
            rows += menu_rows(app, sub->entries).size();
            rows += evaluate_submenus(app, sub->entries);
        }
    return rows;
}

double timed_frame(App& app, bool menus) {
    const auto t0 = std::chrono::steady_clock::now();
    ImGui::NewFrame();
    ImGui::Begin("frame");
    if (menus) {
        std::optional<std::string> clicked;
        for (const CommandMenu& m : app.menu.menus) {
            ui::draw_menu_entries(app, m.entries, clicked);
            benchmark::DoNotOptimize(evaluate_submenus(app, m.entries));
        }
    }
    ImGui::End();
    ImGui::Render();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_FrameEvaluatingEveryMenuEntry(benchmark::State& state) {
    start_core(CoreServices{});
    FrameContext context;
    App app = app_with_many_layers();
    double with_menus = 0, without = 0;
    for (auto _ : state) {
        const double mine = timed_frame(app, true);
        without += timed_frame(app, false);
        with_menus += mine;
        state.SetIterationTime(mine);
    }
    const double n = double(state.iterations());
    state.counters["menus_ms"] = 1e3 * with_menus / n;
    state.counters["no_menu_ms"] = 1e3 * without / n;
    state.counters["ratio_menus_to_no_menu"] = without > 0 ? with_menus / without : 0.0;
}

Document big_picture() {
    Document d;
    d.name = "big";
    d.width = kWidth;
    d.height = kHeight;
    Layer layer = d.new_raster_layer("Layer 1");
    *layer.tiles() = bench::photo_tiles(kWidth, kHeight);
    d.layers.push_back(std::move(layer));
    return d;
}

void BM_LevelsPreviewUpdate(benchmark::State& state) {
    start_core(CoreServices{});
    const std::optional<OpSpec> levels = find_op_spec("image.adjust.levels");
    if (!levels) return state.SkipWithError("no Levels description");
    static const std::string vips_in = bench::photo_image_file("levels", kWidth, kHeight, true);
    if (vips_in.empty()) return state.SkipWithError("vips could not convert the input (libvips-tools)");
    CoreDocumentSession session(big_picture());
    session.session().active_layer = session.session().document.layers[0].id;
    // Input black 10 and white 240 on every channel: a gain and an offset, as `vips linear`.
    const ParamMap params = resolve_op_params(levels->params, {{"in_black", 10.f}, {"in_white", 240.f}});
    const double gain = 255.0 / 230.0, offset = -10.0 / 230.0;
    const std::string out = (bench::temp_folder() / "levels_out.v").string();
    double mine = 0, theirs = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const CommandOutcome done = session.preview_operation("image.adjust.levels", params);
        const double ours = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (done.kind != CommandOutcome::Kind::Done) return state.SkipWithError("the Levels preview did not run");
        const double peer =
            bench::time_vips({"linear", "--", vips_in, out, std::to_string(gain), std::to_string(offset)});  // "--": the offset is negative
        if (peer < 0) return state.SkipWithError("vips did not run");
        mine += ours;
        theirs += peer;
        state.SetIterationTime(ours);
    }
    session.end_operation_preview();
    const double n = double(state.iterations());
    state.counters["ours_ms"] = 1e3 * mine / n;
    state.counters["vips_ms"] = 1e3 * theirs / n;
    state.counters["ratio_ours_to_vips"] = theirs > 0 ? mine / theirs : 0.0;
}

BENCHMARK(BM_FrameEvaluatingEveryMenuEntry)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
BENCHMARK(BM_LevelsPreviewUpdate)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace
}  // namespace orvane
