#pragma once
// Adding layers above the active one, duplicating layers and renaming the active layer,
// each one undo step. A failed command records nothing and keeps the active layer.
#include <cstdint>
#include <optional>
#include <string>

#include "base/layer_id.h"
#include "base/result.h"
#include "model/edit_session.h"
#include "model/layer.h"
#include "pixels/tile_map.h"

namespace orvane {

// The history label of an inserted layer: "Add " and its name.
std::string add_layer_label(const std::string& layer_name);

// Puts the layer directly above the active tree layer, in its list (at the top of the
// root list when no tree layer is active: a mask or quick-mask layer counts as none),
// labelled "Add " + its name; the layer becomes active.
Result<LayerId> insert_layer_above_active(EditSession& session, Layer layer);

// The grey tiles of the mask an adjustment or fill layer gets from the selection over a
// canvas of this size; none without a selection (the mask then reveals all). Reads only
// what it is given, so it may run beside the frames.
std::optional<TileMap> selection_mask_tiles(const std::optional<MaskTiles>& selection, uint32_t width,
                                            uint32_t height);

// The adjustment and fill layers' insertion: the layer gets a "Layer Mask" of those tiles
// (revealing all without them), goes in above the active layer as one step named "New " +
// `kind_label` + " Layer", and its mask becomes the active layer.
Result<LayerId> insert_layer_with_selection_mask(EditSession& session, Layer layer, const std::string& kind_label,
                                                 std::optional<TileMap> mask_tiles);

// An empty raster layer of that name with the next id, inserted above the active layer.
Result<LayerId> add_new_layer(EditSession& session, std::string name);

// A deep copy (tiles shared) with fresh ids for it, its descendants in pre-order and
// every mask layer in it; with `rename`, its name gets " copy" (descendants keep theirs).
Layer copy_layer_with_fresh_ids(Document& doc, const Layer& source, bool rename);

// "Add <name> copy": the active layer copied with the rename, above itself.
Result<LayerId> duplicate_active_layer(EditSession& session);

// "Duplicate Layer": the layer copied under its own name, out of its link group, above
// the active layer; a copy named "Background" becomes "Layer N" (N = layers in the
// tree + 1) with its locks cleared.
Result<LayerId> duplicate_layer_command(EditSession& session, const Layer& source);

// "Rename Layer", recorded even when the name is empty or unchanged.
Status rename_active_layer(EditSession& session, std::string name);

// The active layer's id when it is not a group (mask and quick-mask layers are raster
// layers); a group is the is-a-group error.
Result<LayerId> active_raster_layer_id(const EditSession& session);

}  // namespace orvane
