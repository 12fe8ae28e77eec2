#pragma once
// A 24-megapixel document of ten layers of the kinds that make the canvas slow to follow an
// edit: a photo background, a group of three, a Dissolve layer, layers with a drop shadow
// and a stroke, an outer glow and an inner shadow, and plain partial layers.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "canvas/core_session.h"
#include "model/document.h"
#include "model/layer_style.h"
#include "photo_picture.h"

namespace orvane::bench {

inline constexpr int32_t kStyledWidth = 6000, kStyledHeight = 4000;

// A rectangle of one colour, written a tile row at a time.
inline void fill_block(TileMap& tiles, int32_t x0, int32_t y0, int32_t w, int32_t h, Rgba colour) {
    for (int32_t y = y0; y < y0 + h; ++y)
        for (int32_t x = x0; x < x0 + w; ++x) tiles.write_pixel(x, y, colour);
}

// An ellipse inside the box, soft-edged over two pixels.
inline void fill_ellipse(TileMap& tiles, int32_t x0, int32_t y0, int32_t w, int32_t h, Rgba colour) {
    const float cx = float(x0) + float(w) * 0.5f, cy = float(y0) + float(h) * 0.5f;
    const float rx = float(w) * 0.5f, ry = float(h) * 0.5f;
    for (int32_t y = y0; y < y0 + h; ++y)
        for (int32_t x = x0; x < x0 + w; ++x) {
            const float dx = (float(x) + 0.5f - cx) / rx, dy = (float(y) + 0.5f - cy) / ry;
            const float d = (1.f - std::sqrt(dx * dx + dy * dy)) * std::min(rx, ry) * 0.5f;
            if (d <= 0.f) continue;
            Rgba c = colour;
            c.a *= std::min(d, 1.f);
            tiles.write_pixel(x, y, c);
        }
}

inline Layer block_layer(Document& doc, const std::string& name, int32_t x, int32_t y, int32_t w, int32_t h,
                         Rgba colour, bool round) {
    Layer l = doc.new_raster_layer(name);
    if (round)
        fill_ellipse(*l.tiles(), x, y, w, h, colour);
    else
        fill_block(*l.tiles(), x, y, w, h, colour);
    return l;
}

// The drop shadow (size 10) and 3-px stroke of the layer style benchmarks.
inline LayerStyle shadow_and_stroke_style() {
    LayerStyle style;
    style.drop_shadow = Shadow{};
    style.drop_shadow->size = 10.f;
    style.stroke = Stroke{};
    return style;
}

inline Document styled_document() {
    Document doc = make_new_document("styled", uint32_t(kStyledWidth), uint32_t(kStyledHeight), {1.f, 1.f, 1.f, 1.f},
                                     72.f);
    doc.layers.clear();
    Layer background = doc.new_raster_layer("Background");
    background.content = photo_tiles(kStyledWidth, kStyledHeight);
    doc.layers.push_back(std::move(background));

    doc.layers.push_back(block_layer(doc, "Shapes", 300, 300, 1800, 1200, {0.9f, 0.8f, 0.1f, 0.6f}, false));
    Layer dissolve = block_layer(doc, "Dissolve", 1500, 900, 3000, 2200, {0.1f, 0.3f, 0.9f, 1.f}, true);
    dissolve.props.blend_mode = BlendMode::Dissolve;
    dissolve.props.opacity = 0.6f;
    doc.layers.push_back(std::move(dissolve));

    Layer styled = block_layer(doc, "Styled", 3600, 400, 1900, 1500, {0.8f, 0.3f, 0.2f, 1.f}, false);
    styled.style = shadow_and_stroke_style();
    doc.layers.push_back(std::move(styled));

    Layer group = doc.new_group_layer("Group");
    LayerChildren& children = *group.children();
    Layer multiply = block_layer(doc, "Multiply", 400, 2300, 2000, 1400, {0.6f, 0.9f, 0.5f, 1.f}, false);
    multiply.props.blend_mode = BlendMode::Multiply;
    children.push_back(std::move(multiply));
    Layer glow = block_layer(doc, "Glow", 900, 2600, 1200, 900, {0.9f, 0.2f, 0.7f, 1.f}, true);
    glow.style = LayerStyle{};
    glow.style->outer_glow = Glow{};
    glow.style->outer_glow->size = 20.f;
    children.push_back(std::move(glow));
    Layer screen = block_layer(doc, "Screen", 2600, 2500, 1500, 1200, {0.2f, 0.7f, 0.9f, 0.8f}, false);
    screen.props.blend_mode = BlendMode::Screen;
    children.push_back(std::move(screen));
    doc.layers.push_back(std::move(group));

    Layer inner = block_layer(doc, "Inner", 4300, 2200, 1400, 1400, {0.95f, 0.95f, 0.9f, 1.f}, true);
    inner.style = LayerStyle{};
    inner.style->inner_shadow = Shadow{};
    inner.style->inner_shadow->size = 15.f;
    doc.layers.push_back(std::move(inner));
    Layer overlay = block_layer(doc, "Overlay", 0, 1800, 6000, 500, {0.5f, 0.2f, 0.1f, 1.f}, false);
    overlay.props.blend_mode = BlendMode::Overlay;
    overlay.props.opacity = 0.5f;
    doc.layers.push_back(std::move(overlay));
    doc.layers.push_back(block_layer(doc, "Top", 2800, 100, 700, 3800, {0.2f, 0.2f, 0.2f, 0.4f}, false));
    return doc;
}

}  // namespace orvane::bench
