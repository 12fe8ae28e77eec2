#pragma once
// The frame the neighbourhood filters share: which rectangle they read, how they read it
// and how their result goes back into the layer through the selection.
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "base/rect.h"
#include "base/result.h"
#include "model/param_map.h"
#include "model/param_value.h"  // edge_mode_param
#include "ops/op_kernel.h"
#include "pixels/blur/buffer_sampling.h"
#include "pixels/tile_map.h"

namespace orvane {

// The value of a parameter; a key the map lacks reads as 0.
float param_or_zero(const ParamMap& params, std::string_view key);

// The layer's tile bounds inside `bounds`; `bounds` itself when the layer has no tiles
// there.
Rect filter_content_rect(const TileMap& tiles, const Rect& bounds);

// The context with its rectangle narrowed to the selected pixels inside it; unchanged
// without a selection or when nothing inside it is selected.
OpContext narrow_to_selection_bounds(const MaskTiles* selection, const OpContext& context);


// The layer with `rect` replaced by the premultiplied buffer, merged with the layer's
// previous pixels through the selection.
TileMap merge_filtered_rect(const TileMap& tiles, const Rect& rect, std::span<const float> premultiplied,
                            const MaskTiles* selection);
// The same for a buffer over `buffer_rect` of which only `keep` goes into the layer.
TileMap merge_filtered_rect(const TileMap& tiles, const Rect& buffer_rect, std::span<const float> premultiplied,
                            const Rect& keep, const MaskTiles* selection);

}  // namespace orvane
