#pragma once
// The entry point through which layers and filters run an operation by id. The
// operation engine registers itself here at start-up; without an engine every id fails.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "model/param_map.h"
#include "base/rect.h"
#include "base/result.h"
#include "pixels/rgb.h"
#include "pixels/tile_map.h"

namespace orvane {

struct OpContext {
    Rect rect;
    Rgb foreground;
    Rgb background{1.f, 1.f, 1.f};
};

// The new tile map, or the reason the operation did not run (nothing is changed then).
using ApplyOpResult = Result<TileMap>;

using OpEngine = std::function<ApplyOpResult(std::string_view op_id, const TileMap& tiles,
                                             const MaskTiles* selection, const ParamMap& params,
                                             const OpContext& context)>;

// Installs (or, with an empty function, removes) the operation engine.
void set_op_engine(OpEngine engine);

ApplyOpResult apply_op(std::string_view op_id, const TileMap& tiles, const MaskTiles* selection,
                       const ParamMap& params, const OpContext& context);

}  // namespace orvane
