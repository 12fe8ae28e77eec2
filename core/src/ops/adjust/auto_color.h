#pragma once
// Auto Color's analysis: neutral dark and light points from brightness-sorted statistics,
// target levels that clip only a small share of pixels, and a midtone gamma per channel
// from the near-neutral samples.
#include <array>
#include <cstdint>

#include "pixels/tile_map.h"

namespace orvane {

// Per channel (red, green, blue): low and high on the 0 … 255 scale and the gamma.
struct AutoColorLevels {
    std::array<float, 3> low{0.f, 0.f, 0.f}, high{255.f, 255.f, 255.f}, gamma{1.f, 1.f, 1.f};
    bool identity() const;
};

// One record per brightness s = R + G + B of 8-bit levels (0 … 765).
struct BrightnessBin {
    double count = 0;
    std::array<double, 3> sum{};
};
using BrightnessBins = std::array<BrightnessBin, 766>;

struct NeutralPoint {
    std::array<double, 3> level{};
    uint64_t dropped = 0;
};

// The neutral dark point of the sets of all pixels, of those with chroma ≤ 70 and of those
// with chroma ≤ 8 (a small outlier cluster at the dark end is cleared from all three), for
// `total` counted pixels.
NeutralPoint neutral_dark_point(BrightnessBins& all, BrightnessBins& c70, BrightnessBins& c8, double total);

// The analysis of the pixels with alpha above 0 (selection value at least 0.5), tiles in
// sorted order so that the thinned sample list is the same on every run.
AutoColorLevels auto_color_levels(const TileMap& tiles, const MaskTiles* selection);

}  // namespace orvane
