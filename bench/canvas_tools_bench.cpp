// The canvas tools' heavy moments. The move preview's image of a 6000 × 3000 layer at
// zoom 0.25 (a 1500-pixel side) and at zoom 4 (the 4096-pixel cap) beside `vips resize`
// of the same pixels to the same size, run as a child in the same iteration; and one
// frame of a live move of that layer (the layers re-rendered at the offset and the
// display textures rebuilt at zoom 0.25) against one frame of the preview (the offset
// stored and the texture's quad drawn). Counters give both times and their ratio. The
// machine may be shared: run with --benchmark_repetitions=3.
#include <benchmark/benchmark.h>

#include <imgui.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "canvas/canvas_picture.h"
#include "canvas/core_session.h"
#include "canvas/display_textures.h"
#include "canvas/move_preview.h"
#include "image/layer_transform.h"
#include "peer_run.h"
#include "photo_picture.h"
#include "ui/windowless_textures.h"

namespace orvane {
namespace {

constexpr int32_t kWidth = 6000, kHeight = 3000;

// A transparent document whose one layer is the photo picture.
const Document& document() {
    static const Document doc = [] {
        Document d = make_new_document("bench", kWidth, kHeight, {0, 0, 0, 0}, 72.f);
        *d.layers[0].tiles() = bench::photo_tiles(kWidth, kHeight);
        return d;
    }();
    return doc;
}

const std::string& document_v() {
    static const std::string path = bench::photo_image_file("tools", kWidth, kHeight, true);
    return path;
}

double seconds_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void preview_image_beside_vips(benchmark::State& state, uint32_t side) {
    if (document_v().empty()) {
        state.SkipWithError("vips could not convert the input (libvips-tools)");
        return;
    }
    const Document& doc = document();
    const LayerId layer = doc.layers[0].id;
    const std::string scale = std::to_string(double(side) / kWidth);
    double ours = 0, peer = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        auto image = render_move_preview_image(doc, layer, Rect{0, 0, kWidth, kHeight}, side);
        const double mine = seconds_since(t0);
        benchmark::DoNotOptimize(image);
        const double theirs =
            bench::time_vips({"resize", document_v(), (bench::temp_folder() / "resized.v").string(), scale});
        if (theirs < 0) {
            state.SkipWithError("vips did not run");
            return;
        }
        ours += mine;
        peer += theirs;
        state.SetIterationTime(mine);
    }
    const double n = double(state.iterations());
    state.counters["ours_ms"] = 1e3 * ours / n;
    state.counters["vips_ms"] = 1e3 * peer / n;
    state.counters["ratio_ours_to_vips"] = ours / peer;
}

void BM_MovePreviewImageAtZoomQuarter(benchmark::State& state) { preview_image_beside_vips(state, 1500); }
void BM_MovePreviewImageAtZoomFour(benchmark::State& state) { preview_image_beside_vips(state, 4096); }

// One live frame (the move shown in the layers, the textures rebuilt) against one preview
// frame (the offset stored, the quad drawn) of the same drag step.
void BM_LiveMoveFrameAgainstPreviewFrame(benchmark::State& state) {
    ImGuiContext* context = ImGui::CreateContext();
    ImGui::GetIO().DisplaySize = ImVec2(1600.f, 1000.f);
    DocView v = open_document_view(std::make_unique<CoreDocumentSession>(document().clone()), std::nullopt);
    v.zoom = 0.25f;
    EditSession& session = dynamic_cast<CoreDocumentSession&>(*v.session).session();
    auto host = std::make_shared<WindowlessTextureHost>();
    update_view_textures(v, host);
    if (!begin_layers_move(session).ok()) {
        state.SkipWithError("the move did not begin");
        ImGui::DestroyContext(context);
        return;
    }
    const LayerId layer = session.document.layers[0].id;
    const auto image = render_move_preview_image(session.document, layer, Rect{0, 0, kWidth, kHeight}, 1500);
    MovePreview preview;
    preview.texture = platform::OwnedTexture(host, host->create(image->width, image->height, image->rgba.data(), {}));
    preview.layer = layer;
    preview.width = kWidth;
    preview.height = kHeight;
    double live = 0, previewed = 0;
    int32_t step = 0;
    for (auto _ : state) {
        ++step;
        auto t0 = std::chrono::steady_clock::now();
        if (preview_layers_move(session, step, step).ok()) v.mark_changed();
        update_view_textures(v, host);
        const double live_frame = seconds_since(t0);

        t0 = std::chrono::steady_clock::now();
        preview.offset_x = preview.offset_y = step;
        ImDrawList painter(ImGui::GetDrawListSharedData());
        painter._ResetForNewFrame();
        painter.PushClipRectFullScreen();
        draw_move_preview(v, painter, ImVec2(0.f, 0.f), preview);
        update_view_textures(v, host);  // nothing is dirty: the composite stays as it was
        const double preview_frame = seconds_since(t0);
        live += live_frame;
        previewed += preview_frame;
        state.SetIterationTime(live_frame);
    }
    const double n = double(state.iterations());
    state.counters["live_ms"] = 1e3 * live / n;
    state.counters["preview_ms"] = 1e3 * previewed / n;
    state.counters["ratio_live_to_preview"] = live / previewed;
    ImGui::DestroyContext(context);
}

BENCHMARK(BM_MovePreviewImageAtZoomQuarter)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_MovePreviewImageAtZoomFour)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_LiveMoveFrameAgainstPreviewFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace
}  // namespace orvane
