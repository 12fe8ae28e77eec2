/*
 * Paints a sample stroke with the real brush engine and returns it as a picture. The parameters
 * are taken from the App first; the painting then needs only those and a width, and works on a
 * local document that ends with the call. A failure at any step is returned to the caller as an
 * error.
 */
#include "app/brush_preview.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "app/app.h"
#include "app/brush_in_use.h"
#include "composite/thumbnails.h"
#include "layers/brush_library.h"
#include "model/document.h"
#include "paint/brush_stroke.h"

namespace orvane {

namespace {

constexpr uint32_t kMinWidth = 60;
constexpr float kMargin = 16.f;
constexpr int kSamples = 60;
constexpr float kWave = 0.22f;  // of the strip's height, each side of the middle row

}  // namespace

BrushParams brush_preview_params(const App& app) {
    BrushParams p;
    p.dynamics = current_brush_dynamics(app);
    // A tip number the library no longer has leaves `p.tip` at its default, so the preview still
    // paints.
    if (app.tool_input.sampled_tip)
        if (std::optional<SampledBrush> tip = brush_library_get(*app.tool_input.sampled_tip))
            p.tip = std::make_shared<const SampledBrush>(std::move(*tip));
    // Only the preview is capped: a 100 px brush is shown at 37.8 px, a 20 px one at 20.
    p.size = std::min(app.tool_options.brush[0], kBrushPreviewMaxSize);
    p.hardness = app.tool_options.brush[1];
    p.spacing = app.tools.brush_spacing;
    p.opacity = p.flow = 1.f;
    p.smoothing = 0.f;
    p.foreground = {0.f, 0.f, 0.f};
    p.background = p.dynamics.background;
    p.kind = BrushToolKind::Brush;
    return p;
}

Result<ThumbnailImage> paint_brush_preview(const BrushParams& params, uint32_t width) {
    width = std::max(width, kMinWidth);
    const auto height = uint32_t(kBrushPreviewHeight);
    Document doc;
    doc.name = "preview";
    doc.width = width;
    doc.height = height;
    Layer layer = doc.new_raster_layer("stroke");
    // The id is kept because the layer itself is moved into the document on the next line.
    const LayerId id = layer.id;
    if (Status placed = doc.insert_layer(LayerPlace{}, std::move(layer)); !placed.ok()) return placed.error();
    const float middle = kBrushPreviewHeight * 0.5f;
    Result<BrushStroke> stroke = BrushStroke::begin(doc, id, params, StrokeSample{kMargin, middle, 1.f});
    if (!stroke.ok()) return stroke.error();
    for (int i = 1; i <= kSamples; ++i) {
        const float t = float(i) / float(kSamples);
        const float x = kMargin + (float(width) - 2.f * kMargin) * t;
        // Rows grow downwards, so the minus sends the first half of the wave up: at i = 15 the
        // sine is 1 and y is 42 − 84 × 0.22 = 23.52; at i = 45 it is 60.48.
        const float y = middle - std::sin(2.f * std::numbers::pi_v<float> * t) * kBrushPreviewHeight * kWave;
        const float pressure = 1.f - float(i) / 75.f;
        if (Result<Rect> painted = stroke.value().add_point(doc, StrokeSample{x, y, pressure}); !painted.ok())
            return painted.error();
    }
    std::optional<ThumbnailImage> picture = render_layer_content_preview(doc, id, std::max(width, height));
    if (!picture) return CoreError::message("the brush preview could not be rendered");
    return std::move(*picture);
}

}  // namespace orvane
