#pragma once
// Displace: every pixel moved by the two channels of a displacement map (128: no shift),
// a built-in map made for the canvas or a map loaded from a file.
#include <cstdint>
#include <vector>

#include "ops/op_kernel.h"
#include "pixels/distort/distort_source.h"
#include "pixels/small_kernels.h"

namespace orvane {

// A map as the pass reads it: width × height pixels (at least 1 each), row by row.
struct DisplaceMapView {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<DisplaceBytes> cells;  // horizontal value first, then vertical
    bool stretch = false;               // stretched over the canvas, else tiled
};

struct DisplaceRows {
    DisplaceMapView map;
    double h = 0;  // horizontal shift per map unit, in pixels
    double v = 0;
    bool wrap = true;
};

// Output row y of the displacement over the source (the canvas), four floats a pixel.
void displace_row(const DistortSource& source, const DisplaceRows& p, int32_t y, float* row);

// The layer displaced by `map` over the canvas (the context rectangle), through the
// selection; h and v are the percentages of the parameters.
ApplyOpResult displace_layer(const TileMap& tiles, const MaskTiles* selection, const OpContext& context,
                             DisplaceMapView map, float h, float v, bool wrap);

// "filter.distort.displace": the map chosen by `map`, `fit`, `size`, then displace_layer
// with `h`, `v` and `edges`. A loaded map that is gone: "that displacement map is no
// longer loaded", nothing changed.
ApplyOpResult displace_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                             const OpContext& context);

}  // namespace orvane
