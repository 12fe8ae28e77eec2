#pragma once
// What an operation runs: its kernel, one of a few shapes, and what the caller hands it.
#include <cstddef>
#include <functional>
#include <variant>

#include "base/rect.h"
#include "base/result.h"
#include "model/param_map.h"
#include "pixels/rgb.h"
#include "pixels/tile_bands.h"
#include "pixels/tile_map.h"

namespace orvane {

// Where and with which colours an operation runs.
struct OpContext {
    Rect rect;
    Rgb foreground;
    Rgb background{1.f, 1.f, 1.f};
};

// The new tile map, or the reason the operation did not run (nothing is changed then).
using ApplyOpResult = Result<TileMap>;

// Per pixel: updates `count` straight-alpha RGBA pixels in place (one whole tile at a
// time). apply_op runs it through the selection-weighted pixel walk
// (map_layer_pixels_in_selection), so it must treat every pixel alone.
using PixelKernel =
    std::function<void(float* rgba, size_t count, const ParamMap& params, const OpContext& context)>;

// Whole map: for operations that read beyond one pixel; it honours the selection itself.
using TileMapKernel = std::function<ApplyOpResult(const TileMap& tiles, const MaskTiles* selection,
                                                  const ParamMap& params, const OpContext& context)>;

// Whole map, handed the caller's parameter map as it is, unresolved: for an operation
// whose keys its description cannot list (the Filter Gallery's stack: the effects and
// each effect's own keys).
struct GivenParamsKernel {
    TileMapKernel run;
};

// A description only (the vocabulary of a dialog): apply_op refuses it ("operation <id>
// has no implementation").
struct NoKernel {};

using OpKernel = std::variant<NoKernel, PixelKernel, TileMapKernel, GivenParamsKernel>;

// A whole-map kernel's result made a row of tiles at a time and handed to the sink, the
// parts together exactly the map its kernel returns (transparent tiles left out), so a
// caller need not hold the whole result at once.
using BandKernel = std::function<Status(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                                        const OpContext& context, const TileBandSink& sink)>;

}  // namespace orvane
