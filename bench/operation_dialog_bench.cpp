// The operation dialog's costly frames. The preview pane's render of its 206 × 206
// window of an 8000 × 6000 document of ten layers beside compositing that rectangle
// alone (`ratio_ours_to_composite`), and a frame whose keys did not change beside that
// render (`ratio_unchanged_to_render`); one frame of the Lens Correction page with every
// lens of the database listed, set against the 16 ms frame budget.
#include <benchmark/benchmark.h>

#include <imgui.h>

#include <chrono>
#include <memory>
#include <string>

#include "canvas/core_session.h"
#include "commands/core_startup.h"
#include "composite/compositor.h"
#include "dialogs/lens_page.h"
#include "dialogs/op_dialog_record.h"
#include "dialogs/operation_page.h"
#include "dialogs/preview_pane.h"
#include "filters/lens/lens_database.h"
#include "model/edit_session.h"
#include "ops/op_registry.h"
#include "ui/windowless_textures.h"

namespace orvane {
namespace {

constexpr uint32_t kWidth = 8000, kHeight = 6000;
constexpr size_t kLayers = 10;
constexpr double kBudgetMs = 16.0;

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// Ten layers, each holding a half-transparent 1024-px square around the middle.
EditSession ten_layer_session() {
    // A transparent background keeps the layers sparse: only the squares hold tiles.
    Document doc = make_new_document("bench", kWidth, kHeight, {0.f, 0.f, 0.f, 0.f}, 72.f);
    for (size_t i = 0; i < kLayers; ++i) {
        Layer l = doc.new_raster_layer("Layer " + std::to_string(i + 1));
        const int32_t x0 = int32_t(kWidth / 2) - 512 + int32_t(i) * 7, y0 = int32_t(kHeight / 2) - 512 + int32_t(i) * 5;
        const Rgba colour{0.1f * float(i), 0.5f, 1.f - 0.1f * float(i), 0.5f};
        for (int32_t y = y0; y < y0 + 1024; ++y)
            for (int32_t x = x0; x < x0 + 1024; ++x) l.tiles()->write_pixel(x, y, colour);
        doc.layers.push_back(std::move(l));
    }
    return EditSession(std::move(doc));
}

PreviewPane centred_pane() {
    PreviewPane pane;
    pane.size = {kPreviewPaneSide, kPreviewPaneSide};
    pane.centre = {float(kWidth) * 0.5f, float(kHeight) * 0.5f};
    return pane;
}

void BM_PreviewPaneRender(benchmark::State& state) {
    start_core(CoreServices{});
    EditSession session = ten_layer_session();
    const auto textures = std::make_shared<WindowlessTextureHost>();
    PreviewPane pane = centred_pane();
    const auto rect = preview_pane_rect(pane, kWidth, kHeight);
    uint64_t counter = 0;
    double ours = 0.0, composite = 0.0, unchanged = 0.0;
    size_t runs = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        render_preview_pane(pane, session, ++counter, textures);  // a new change counter: rendered
        ours += ms_since(t0);
        t0 = Clock::now();
        render_preview_pane(pane, session, counter, textures);  // the same keys: nothing to do
        unchanged += ms_since(t0);
        t0 = Clock::now();
        const DenseBuffer flat = composite_visible_layers(session.document, Rect{rect[0], rect[1], rect[2], rect[3]});
        benchmark::DoNotOptimize(flat.pixels.data());
        composite += ms_since(t0);
        ++runs;
    }
    const double n = double(runs ? runs : 1);
    state.counters["ours_ms"] = ours / n;
    state.counters["composite_ms"] = composite / n;
    state.counters["unchanged_ms"] = unchanged / n;
    state.counters["ratio_ours_to_composite"] = ours / composite;
    state.counters["ratio_unchanged_to_render"] = unchanged / ours;
}

struct FrameContext {
    FrameContext() {
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(1280.f, 800.f);
        io.DeltaTime = 1.f / 60.f;
        io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    }
    ~FrameContext() { ImGui::DestroyContext(); }
};

double lens_frame_ms(OpDialog& dialog) {
    const auto t0 = Clock::now();
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(300.f, 20.f));
    ImGui::SetNextWindowSize(ImVec2(400.f, 760.f));
    ImGui::Begin("##lens page", nullptr, ImGuiWindowFlags_NoDecoration);
    draw_operation_params(dialog);
    ImGui::End();
    ImGui::Render();
    return ms_since(t0);
}

void BM_LensPageFrameWithEveryLens(benchmark::State& state) {
    start_core(CoreServices{});
    FrameContext context;
    const std::optional<OpSpec> spec = find_op_spec("filter.lens_correction");
    if (!spec) {
        state.SkipWithError("no Lens Correction");
        return;
    }
    OpDialog dialog = collect_dialog_param_values(*spec, {});
    (void)lens_database();  // built once before the timed frames, as on the tab's first frame
    lens_frame_ms(dialog);
    double total = 0.0;
    size_t runs = 0;
    for (auto _ : state) {
        total += lens_frame_ms(dialog);
        ++runs;
    }
    const double ms = total / double(runs ? runs : 1);
    state.counters["listed"] = double(lens_profile_choices(lens_database(), *dialog.lens_page, dialog.values).size());
    state.counters["ms"] = ms;
    state.counters["budget_ratio"] = ms / kBudgetMs;
}

BENCHMARK(BM_PreviewPaneRender)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_LensPageFrameWithEveryLens)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace
}  // namespace orvane
