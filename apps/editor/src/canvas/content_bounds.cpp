/*
 * Merges the pixel bounds of the layers a move acts on, as resolve_move_targets names them, and
 * gives none for another kind of session or when that call fails.
 */
#include "canvas/content_bounds.h"

#include "canvas/core_session.h"
#include "layers/move_targets.h"

namespace orvane {

std::optional<Rect> raster_content_bounds(const Layer& layer) {
    const TileMap* tiles = layer.is_raster() ? layer.tiles() : nullptr;
    return tiles ? tiles->alpha_bounds() : std::nullopt;
}

std::optional<Rect> joint_content_bounds(const DocView& view) {
    const auto* core = dynamic_cast<const CoreDocumentSession*>(view.session.get());
    if (!core) return std::nullopt;
    const Result<std::vector<LayerId>> targets = resolve_move_targets(core->session());
    if (!targets.ok()) return std::nullopt;
    std::optional<Rect> joint;
    for (LayerId id : *targets) {
        const Layer* layer = core->session().document.find_layer(id);
        const std::optional<Rect> b = layer ? raster_content_bounds(*layer) : std::nullopt;
        if (!b) continue;
        // The first bounds found start the union, so skipped layers cannot pull it towards an
        // empty rectangle.
        joint = joint ? Rect::bounding(*joint, *b) : *b;
    }
    return joint;
}

}  // namespace orvane
