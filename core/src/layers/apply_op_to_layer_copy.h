#pragma once
// Running one operation of the operation engine over a layer's pixels inside the
// document's selection, without touching the document.
#include <optional>
#include <string_view>

#include "base/result.h"
#include "model/edit_session.h"
#include "model/param_map.h"
#include "ops/op_kernel.h"
#include "pixels/tile_bands.h"
#include "pixels/tile_map.h"

namespace orvane {

// The context of document work: the canvas (0, 0, width, height) and the session's
// foreground and background colours.
OpContext document_op_context(const EditSession& session);

// What the work below reads of the session, copied (tiles shared), so that it can also run
// apart from the session (a live preview on the pool).
struct LayerOpInputs {
    std::optional<MaskTiles> selection;
    OpContext context;
    bool flatten_onto_background = false;  // Offset uncovering a "Background" layer
};
LayerOpInputs layer_op_inputs(const EditSession& session, std::string_view op_id, const ParamMap& params);

// apply_op over `tiles` with the document's selection and document_op_context; then, for
// "filter.other.offset" set to transparent ("edges" 0) on the bottom root raster layer
// named "Background", every canvas pixel with alpha below 1 is made opaque over the
// background colour; last, tiles transparent everywhere are dropped. The engine's error
// passes unchanged.
Result<TileMap> apply_op_to_layer_copy(const EditSession& session, std::string_view op_id, const TileMap& tiles,
                                       const ParamMap& params);
Result<TileMap> apply_op_to_layer_copy(const LayerOpInputs& inputs, std::string_view op_id, const TileMap& tiles,
                                       const ParamMap& params);

// The same result handed over a row of tiles at a time (apply_op_to_bands), for an
// operation that makes bands and needs no flattening onto the background; false for the
// others, which only the whole map serves.
bool layer_copy_makes_bands(const LayerOpInputs& inputs, std::string_view op_id);
Status apply_op_to_layer_copy_in_bands(const LayerOpInputs& inputs, std::string_view op_id, const TileMap& tiles,
                                       const ParamMap& params, const TileBandSink& sink);

}  // namespace orvane
