#pragma once
// How the canvas lies against the picture a session opened with: the exact flips and
// quarter turns made since, and whether any other change of the canvas's geometry (crop,
// canvas size, image size) came between, after which no turn of that picture lines up.
#include <cstdint>
#include <vector>

namespace orvane {

struct CanvasPlacement {
    // The opened picture's pixel at centred coordinates (u, v) now lies at
    // (xx·u + xy·v, yx·u + yy·v); each entry is −1, 0 or 1.
    int8_t xx = 1, xy = 0, yx = 0, yy = 1;
    bool reshaped = false;
    friend bool operator==(const CanvasPlacement&, const CanvasPlacement&) = default;

    // Left or right a quarter turn from the opened picture: its width and height swapped.
    bool crosswise() const { return xy != 0; }
};

// The placement after one more flip or turn, in flip_rotate_raster's kinds (0 flip
// horizontal, 1 flip vertical, 2 rotate 180°, 3 rotate 90° clockwise, 4 counter-clockwise).
CanvasPlacement turned_placement(const CanvasPlacement& placement, uint8_t kind);

// The kinds that, applied in order to the opened picture, bring it to this placement: at
// most a clockwise quarter turn and then one flip; none for the opened placement.
std::vector<uint8_t> placement_turn_kinds(const CanvasPlacement& placement);

}  // namespace orvane
