/*
 * Swaps the eraser for a plain brush in the background colour when the target is the background
 * layer, a mask or a side layer. Changes go into a copy, so the other brush settings carry over.
 */
#include "paint/eraser_target.h"

namespace orvane {

BrushParams brush_for_target_layer(const EditSession& session, LayerId target, const BrushParams& brush) {
    if (brush.kind != BrushToolKind::Eraser) return brush;
    const Document& doc = session.document;
    const bool background_like = doc.is_background_layer(target) || doc.find_mask_owner(target).has_value() ||
                                 doc.side_layer_owner(target).has_value();
    if (!background_like) return brush;
    BrushParams painting = brush;
    painting.kind = BrushToolKind::Brush;
    painting.foreground = {session.background.r, session.background.g, session.background.b};
    return painting;
}

}  // namespace orvane
