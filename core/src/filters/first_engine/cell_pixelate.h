#pragma once
// Crystallize and Pointillize: cells around two jittered seeds per grid square, fixed to
// document coordinates. Crystallize fills each cell with the colour at its seed;
// Pointillize paints a dot of jittered colour around each seed over the background.
#include <array>
#include <span>

#include "base/rect.h"
#include "ops/op_kernel.h"

namespace orvane {

// Pointillize's dot radius as a fraction of the cell: piecewise linear through (4, 0.36),
// (5, 0.40), (6, 0.40), (8, 0.43), (12, 0.43), (15, 0.46), (20, 0.48); 0.43 below 4,
// 0.48 above 20.
float pointillize_dot_fraction(float cell);

// What the colour of a cell needs: the read buffer and its rectangle, the mode, the dot
// radius (fraction × cell) and the background colour.
struct CellColourContext {
    std::span<const float> buffer;
    Rect rect;
    bool pointillize = false;
    float dot_radius = 0.f;
    Rgb background;
};

// The colour of the cell whose seed is at (sx, sy) for a point at distance d from it.
std::array<float, 4> pixelate_cell_color(const CellColourContext& c, float sx, float sy, float d);

ApplyOpResult crystallize_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                                const OpContext& context);
ApplyOpResult pointillize_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                                const OpContext& context);

}  // namespace orvane
