#pragma once
// The one entry through which layers, adjustment layers, smart filters and the filter
// gallery run an operation by id: the operation table's entry, its parameters resolved
// against the entry's OpSpec, then its kernel.
#include <string_view>

#include "model/param_map.h"
#include "ops/op_kernel.h"
#include "pixels/tile_map.h"

namespace orvane {

// "unknown operation <id>" when the table has no entry of that id. A kernel that takes
// the given parameters (the Filter Gallery's stack) gets the map as it is; otherwise the
// parameters are resolved against the entry's OpSpec (keeping "legacy_pivot" of the given
// map) and its kernel runs (a per-pixel kernel through map_layer_pixels_in_selection);
// an entry without a kernel (a description only): "operation <id> has no
// implementation". Errors of kernels pass unchanged.
ApplyOpResult apply_op(std::string_view op_id, const TileMap& tiles, const MaskTiles* selection,
                       const ParamMap& params, const OpContext& context);

// Whether the operation's result can be made a row of tiles at a time: an entry given a
// band form (set_op_band_kernel, or set_op_bands_per_pixel for a per-pixel kernel).
bool op_makes_bands(std::string_view op_id);
// Gives a per-pixel entry the band form its kernel has: each row of tiles mapped alone
// (a kernel set later drops it). "operation <id> has no per-pixel kernel" for the others.
Status set_op_bands_per_pixel(std::string_view op_id);
// apply_op's result handed to `sink` a row of tiles at a time, top first, without its
// transparent tiles: the parts together are apply_op's map less those tiles. Once the
// thread's stop flag is raised the rows still to come may be skipped; the caller checks
// the flag. "operation <id> has no band form" for the others.
Status apply_op_to_bands(std::string_view op_id, const TileMap& tiles, const MaskTiles* selection,
                         const ParamMap& params, const OpContext& context, const TileBandSink& sink);

}  // namespace orvane
