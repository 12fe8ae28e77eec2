/*
 * Checks the selection, lets the callback paste, shifts the new layer over the selection, then
 * masks it and unlinks the mask, all inside one step group that is merged at the end. The mask
 * commands work on the active layer, so the new layer is made active again before each of them.
 */
#include "layers/paste_into.h"

#include <memory>
#include <optional>
#include <utility>

#include "layers/layer_masks.h"
#include "model/undo_steps_pixels.h"
#include "selection/mask_reads.h"

namespace orvane {
namespace {

// (x + w / 2, y + h / 2), the halves truncated toward zero.
std::pair<int32_t, int32_t> centre_of(const Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

}  // namespace

Result<LayerId> paste_into(EditSession& session, bool outside, const PasteAsLayer& paste) {
    if (!session.document.selection) return CoreError::message("nothing selected");
    // Copied because the paste may deselect; it is put back below before the mask is made from it.
    const MaskTiles kept = *session.document.selection;
    const Rect canvas{0, 0, int32_t(session.document.width), int32_t(session.document.height)};
    const std::optional<Rect> selected = mask_nonzero_bounds(kept, canvas);
    if (!selected) return CoreError::message("selection is empty");
    const char* label = outside ? "Paste Outside" : "Paste Into";

    EditSession::StepGroup steps(session);
    Result<LayerId> pasted = paste(session);
    if (!pasted) return pasted.error();
    const LayerId id = *pasted;
    Result<const TileMap*> tiles = session.document.layer_tiles(id);
    if (!tiles) return tiles.error();
    if (const std::optional<Rect> content = (*tiles)->alpha_bounds()) {
        // A selection at (10, 10, 20, 20) has its centre at (20, 20) and content at (0, 0, 5, 7)
        // at (2, 3), so the shift is (18, 17).
        const auto [sx, sy] = centre_of(*selected);
        const auto [cx, cy] = centre_of(*content);
        if (sx != cx || sy != cy)
            ORVANE_TRY(session.execute(std::make_unique<ReplaceLayerTiles>(id, (*tiles)->shifted(sx - cx, sy - cy), label)));
    }
    if (!session.document.selection) ORVANE_TRY(session.set_selection(kept));
    session.active_layer = id;
    Result<LayerId> mask = add_layer_mask(session, outside ? "hide_selection" : "reveal_selection");
    if (!mask) return mask.error();
    session.active_layer = id;
    // Unlinked, so moving the picture leaves the mask where it is.
    ORVANE_TRY(toggle_layer_mask_link(session));
    steps.merge(label);
    session.active_layer = id;
    return id;
}

}  // namespace orvane
