#include "canvas/content_bounds.h"

#include "canvas/core_session.h"

namespace orvane {

std::optional<Rect> raster_content_bounds(const Layer& layer) {
    const TileMap* tiles = layer.is_raster() ? layer.tiles() : nullptr;
    return tiles ? tiles->alpha_bounds() : std::nullopt;
}

std::optional<Rect> joint_content_bounds(const DocView& view) {
    const auto* core = dynamic_cast<const CoreDocumentSession*>(view.session.get());
    if (!core || !core->session().active_layer) return std::nullopt;
    const Layer* layer = core->session().document.find_layer(*core->session().active_layer);
    return layer ? raster_content_bounds(*layer) : std::nullopt;
}

}  // namespace orvane
