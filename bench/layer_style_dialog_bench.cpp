// One frame of the Layer Style dialog's live preview on a 4000 × 3000 layer (the dialog's
// edit composed onto the layer, then the document composited with the shadow and stroke)
// beside the style's render alone on the same pixels (render_layer_effects). The counter
// ratio_preview_to_render gives the frame's time over the render's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "commands/core_startup.h"
#include "commands/layer_style_dialog.h"
#include "composite/compositor.h"
#include "composite/effect_renderer.h"
#include "model/edit_session.h"

namespace orvane {
namespace {

constexpr int32_t kWidth = 4000, kHeight = 3000;

// A block inset 400 px from each side, the rest transparent, so the shadow shows.
Document block_document() {
    Document doc;
    doc.width = uint32_t(kWidth);
    doc.height = uint32_t(kHeight);
    Layer layer = doc.new_raster_layer("Layer 1");
    TileMap tiles;
    for (int32_t y = 400; y < kHeight - 400; ++y)
        for (int32_t x = 400; x < kWidth - 400; ++x) tiles.write_pixel(x, y, Rgba{0.8f, 0.3f, 0.2f, 1.f});
    layer.content = std::move(tiles);
    doc.layers.push_back(std::move(layer));
    return doc;
}

// The dialog's request: a drop shadow of size 10 and a 3-px stroke switched on.
LayerStyleDialogState shadow_and_stroke_edit() {
    LayerStyleDialogState edit;
    edit.entries.push_back({"layer.style.drop_shadow", ParamMap{{"size", 10.f}}, true});
    edit.entries.push_back({"layer.style.stroke", ParamMap{{"size", 3.f}}, true});
    return edit;
}

void BM_LayerStylePreviewFrameBesideRender(benchmark::State& state) {
    start_core(CoreServices{});  // the effects' parameter lists
    EditSession session(block_document());
    if (!begin_layer_style_dialog(session).ok()) return state.SkipWithError("no layer to style");
    const LayerStyleDialogState edit = shadow_and_stroke_edit();
    if (!preview_layer_style(session, edit).ok()) return state.SkipWithError("preview failed");
    const LayerStyle style = *session.document.layers[0].style;
    const TileMap& tiles = *session.document.layers[0].tiles();
    const Rect rect{0, 0, kWidth, kHeight};
    std::vector<Rgba> destination(size_t(kWidth) * size_t(kHeight));
    double preview_ms = 0.0, render_ms = 0.0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        if (!preview_layer_style(session, edit).ok()) return state.SkipWithError("preview failed");
        DenseBuffer frame = composite_visible_layers(session.document, rect);
        benchmark::DoNotOptimize(frame.pixels.data());
        preview_ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        t0 = std::chrono::steady_clock::now();
        std::fill(destination.begin(), destination.end(), Rgba{});
        render_layer_effects(tiles, nullptr, nullptr, style, 1.f, BlendMode::Normal, 1.f, false, true, destination, rect);
        benchmark::DoNotOptimize(destination.data());
        render_ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    const double n = double(state.iterations());
    state.counters["preview_ms"] = preview_ms / n;
    state.counters["render_ms"] = render_ms / n;
    state.counters["ratio_preview_to_render"] = render_ms > 0.0 ? preview_ms / render_ms : 0.0;
}
BENCHMARK(BM_LayerStylePreviewFrameBesideRender)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
}  // namespace orvane
