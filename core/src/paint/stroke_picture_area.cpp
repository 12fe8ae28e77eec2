/*
 * Bounds the part of the canvas a stroke can change, by walking from the painted layer up through
 * its parents and adding up their style reaches. They add because a group's style works on what
 * the styles inside it have drawn. An empty optional means no bound is known; an empty rectangle
 * means nothing on the canvas changes.
 */
#include "paint/stroke_picture_area.h"

#include <algorithm>
#include <cstdint>

#include "composite/effect_region.h"
#include "ops/layer_style/style_visibility.h"

namespace orvane {
namespace {

// How far around a change of a layer's content its drawn style changes the picture; none
// without a bound.
std::optional<int32_t> style_reach(const Layer& layer) {
    if (!layer.style) return 0;
    const std::optional<LayerStyle> drawn = visible_style(*layer.style);
    if (!drawn) return 0;
    const std::optional<int32_t> outside = effect_content_reach(*drawn);
    if (!outside) return std::nullopt;
    return std::max(*outside, interior_effect_reach(*drawn));
}

}  // namespace

std::optional<Rect> stroke_picture_area(const Document& doc, LayerId layer, const Rect& dabs) {
    std::optional<LayerId> at = layer;
    if (!doc.locate_layer(layer)) at = doc.find_mask_owner(layer);
    if (!at || !doc.locate_layer(*at)) return std::nullopt;
    int64_t reach = 0;
    while (at) {
        const Layer* l = doc.find_layer(*at);
        if (!l || l->smart) return std::nullopt;
        const std::optional<int32_t> r = style_reach(*l);
        if (!r) return std::nullopt;
        reach += *r;
        at = doc.locate_layer(*at)->parent;
    }
    // Tested before growing, which would turn an empty box into a real one, but after the walk, so
    // an unbounded style still gives none.
    if (dabs.empty()) return dabs;
    const Rect canvas{0, 0, int32_t(doc.width), int32_t(doc.height)};
    // Worked in 64 bits so that large reaches cannot overflow. Dabs from x = 5 to 15 with reach 30
    // on a canvas 40 wide span −25 to 45, held to 0 to 40.
    const int64_t x0 = dabs.x - reach, y0 = dabs.y - reach, x1 = int64_t(dabs.right()) + reach,
                  y1 = int64_t(dabs.bottom()) + reach;
    const int64_t cx0 = std::max<int64_t>(x0, 0), cy0 = std::max<int64_t>(y0, 0);
    const int64_t cx1 = std::min<int64_t>(x1, canvas.width), cy1 = std::min<int64_t>(y1, canvas.height);
    if (cx1 <= cx0 || cy1 <= cy0) return Rect{};
    return Rect{int32_t(cx0), int32_t(cy0), int32_t(cx1 - cx0), int32_t(cy1 - cy0)};
}

}  // namespace orvane
