#pragma once
// A layer's pixel mask: added by keyword, applied into the pixels, deleted, inverted,
// switched off and on, linked and unlinked, given density and feather and loaded as the
// selection. Each acts on the target layer (a mask layer standing for its owner) and
// records one history entry; a failed command records nothing and keeps the active layer.
#include <optional>
#include <string_view>

#include "base/layer_id.h"
#include "base/result.h"
#include "model/edit_session.h"

namespace orvane {

// A density or feather drag of the Properties panel in progress: the layer and the
// values its mask had before the drag (kept in the session as a tool state).
struct MaskPropertyEdit {
    LayerId layer;
    float density = 1.f;
    float feather = 0.f;
};

// "nothing selected".
CoreError nothing_selected_error();

// "Add Layer Mask": "reveal_all", "hide_all", "reveal_selection", "hide_selection" or
// "from_transparency" (any other word reveals all). The selection keywords deselect in
// the same entry. The new mask layer becomes active; its id is the answer.
Result<LayerId> add_layer_mask(EditSession& session, std::string_view keyword);
// "Apply Layer Mask": the layer's alpha times the mask (enabled or not), the mask gone;
// the owner becomes active.
Status apply_layer_mask(EditSession& session);

// The two commands taken apart, so their pixels may be made on another thread from a
// copy of the document: the command's checks on the session (the target's id), the
// tiles from a document, and the entry recorded, in a row the same as the command.
struct NewMaskTiles {
    TileMap tiles;
    float default_value = 1.f;
};
Result<LayerId> check_mask_addition(const EditSession& session, std::string_view keyword);
// Whether the keyword makes the mask from the selection (and deselects).
bool adds_mask_by_selection(std::string_view keyword);
Result<NewMaskTiles> new_mask_tiles(const Document& doc, LayerId target, std::string_view keyword);
Result<LayerId> record_mask_addition(EditSession& session, LayerId target, std::string_view keyword,
                                     NewMaskTiles made);
Result<LayerId> check_mask_application(const EditSession& session);
Result<TileMap> pixels_through_mask(const Document& doc, LayerId target);
Status record_mask_application(EditSession& session, LayerId target, TileMap pixels);

// "Delete Layer Mask"; the owner becomes active.
Status delete_layer_mask(EditSession& session);
// "Invert": every mask value v becomes 1 − v, the default value too.
Status invert_layer_mask(EditSession& session);
// "Disable Layer Mask" / "Enable Layer Mask".
Status toggle_layer_mask(EditSession& session);
// "Unlink Layer Mask" / "Link Layer Mask".
Status toggle_layer_mask_link(EditSession& session);
// Density 0 … 1 and feather 0 … 1000 px. Without commit the values go straight into the
// mask (a drag); with commit the drag becomes one "Mask Feather" or "Mask Density" entry
// whose undo restores the values from before the drag (none when nothing changed).
Status set_mask_density_feather(EditSession& session, float density, float feather, bool commit);
// The mask's values over the canvas become the selection ("Select"), or nothing is
// selected ("Deselect") when every value is 0.
Status mask_to_selection(EditSession& session);

// The mask's values over the canvas as a selection (feather and density applied); none
// when no value is above 0.
std::optional<MaskTiles> mask_values_as_selection(const LayerMask& mask, uint32_t width, uint32_t height);

}  // namespace orvane
