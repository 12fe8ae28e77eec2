/*
 * Works out how much surrounding canvas a partial composite needs, and cuts the wanted part back
 * out of the larger result. The reach is the maximum over the whole layer tree, so one
 * far-reaching style widens the area for all layers.
 */
#include "composite/composite_part.h"

#include <algorithm>
#include <cstring>

#include "ops/layer_style/style_visibility.h"

namespace orvane {

int32_t interior_effect_reach_of_tree(const LayerChildren& layers) {
    int32_t reach = 0;
    for (const Layer& layer : layers) {
        if (layer.style)
            if (const std::optional<LayerStyle> drawn = visible_style(*layer.style))
                reach = std::max(reach, interior_effect_reach(*drawn));
        // Groups contribute their own style above and their children here.
        if (layer.is_group()) reach = std::max(reach, interior_effect_reach_of_tree(*layer.children()));
    }
    return reach;
}

std::optional<Rect> interior_effect_context(const Document& doc, const Rect& rect) {
    if (rect.width <= 0 || rect.height <= 0) return std::nullopt;
    const int64_t reach = interior_effect_reach_of_tree(doc.layers);
    if (reach == 0) return std::nullopt;
    const int64_t x0 = rect.x, y0 = rect.y, x1 = rect.right(), y1 = rect.bottom();
    // Grows by the reach but stops at the canvas edge, unless `rect` already lies past it. With
    // reach 20, x = 50 goes to 30, x = 5 to 0, and x = -8 stays.
    const int64_t gx0 = std::max(x0 - reach, std::min<int64_t>(x0, 0));
    const int64_t gy0 = std::max(y0 - reach, std::min<int64_t>(y0, 0));
    const int64_t gx1 = std::min(x1 + reach, std::max<int64_t>(x1, doc.width));
    const int64_t gy1 = std::min(y1 + reach, std::max<int64_t>(y1, doc.height));
    if (gx0 == x0 && gy0 == y0 && gx1 == x1 && gy1 == y1) return std::nullopt;
    return Rect{int32_t(gx0), int32_t(gy0), int32_t(gx1 - gx0), int32_t(gy1 - gy0)};
}

DenseBuffer cut_buffer(const DenseBuffer& whole, const Rect& rect) {
    DenseBuffer part = zeroed_buffer(rect);
    const Rect& g = whole.rect;
    // An uncovered `rect` or a short pixel buffer yields transparent pixels. The test must come
    // first, since the offsets below are cast to unsigned.
    if (rect.x < g.x || rect.y < g.y || rect.right() > g.right() || rect.bottom() > g.bottom() ||
        whole.pixels.size() < size_t(g.width) * size_t(g.height))
        return part;
    const size_t w = size_t(rect.width), dx = size_t(rect.x - g.x), dy = size_t(rect.y - g.y);
    for (size_t r = 0; r < size_t(rect.height); ++r)
        std::memcpy(&part.pixels[r * w], &whole.pixels[(r + dy) * size_t(g.width) + dx], w * sizeof(Rgba));
    return part;
}

}  // namespace orvane
