#include "composite/composite_part.h"

#include <algorithm>
#include <cstring>

#include "composite/compositor.h"
#include "ops/layer_style/style_visibility.h"

namespace orvane {

int32_t interior_effect_reach_of_tree(const LayerChildren& layers) {
    int32_t reach = 0;
    for (const Layer& layer : layers) {
        if (const std::optional<LayerStyle> drawn = visible_style(layer.style))
            reach = std::max(reach, interior_effect_reach(*drawn));
        if (layer.is_group()) reach = std::max(reach, interior_effect_reach_of_tree(*layer.children()));
    }
    return reach;
}

DenseBuffer composite_visible_part(const Document& doc, const Rect& rect) {
    const int64_t reach = interior_effect_reach_of_tree(doc.layers);
    if (reach == 0 || rect.width <= 0 || rect.height <= 0) return composite_visible_layers(doc, rect);
    const int64_t x0 = rect.x, y0 = rect.y, x1 = rect.right(), y1 = rect.bottom();
    const int64_t gx0 = std::max(x0 - reach, std::min<int64_t>(x0, 0));
    const int64_t gy0 = std::max(y0 - reach, std::min<int64_t>(y0, 0));
    const int64_t gx1 = std::min(x1 + reach, std::max<int64_t>(x1, doc.width));
    const int64_t gy1 = std::min(y1 + reach, std::max<int64_t>(y1, doc.height));
    const Rect grown{int32_t(gx0), int32_t(gy0), int32_t(gx1 - gx0), int32_t(gy1 - gy0)};
    if (grown.x == rect.x && grown.y == rect.y && grown.width == rect.width && grown.height == rect.height)
        return composite_visible_layers(doc, rect);
    const DenseBuffer whole = composite_visible_layers(doc, grown);
    DenseBuffer part = zeroed_buffer(rect);
    if (whole.pixels.size() < size_t(grown.width) * size_t(grown.height)) return part;
    const size_t w = size_t(rect.width), dx = size_t(x0 - gx0), dy = size_t(y0 - gy0);
    for (size_t r = 0; r < size_t(rect.height); ++r)
        std::memcpy(&part.pixels[r * w], &whole.pixels[(r + dy) * size_t(grown.width) + dx], w * sizeof(Rgba));
    return part;
}

}  // namespace orvane
