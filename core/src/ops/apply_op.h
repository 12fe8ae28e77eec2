#pragma once
// The entry point through which layers and filters run an operation by id: the
// operation table's entry, its parameters resolved against its OpSpec, then its kernel.
#include <string_view>

#include "model/param_map.h"
#include "ops/op_kernel.h"
#include "pixels/tile_map.h"

namespace orvane {

// "unknown operation <id>" when the table has no entry of that id, "operation <id> has
// no implementation" when it has only its description; the kernel's own error when it
// fails.
ApplyOpResult apply_op(std::string_view op_id, const TileMap& tiles, const MaskTiles* selection,
                       const ParamMap& params, const OpContext& context);

}  // namespace orvane
