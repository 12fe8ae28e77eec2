#pragma once
// Color Balance: the 3 × 3 settings (rows shadows, midtones, highlights; columns
// cyan–red, magenta–green, yellow–blue) read from the parameter map, the per-channel tone
// tables built from one column, and the pixel function that reads them.
#include <array>
#include <vector>

#include "model/param_map.h"
#include "pixels/pixel.h"

namespace orvane {

using ColorBalanceValues = std::array<std::array<float, 3>, 3>;

// Rows "shadows_…", "midtones_…", "highlights_…"; the row chosen by "tone" (0 … 2) from
// the plain keys "cyan_red", "magenta_green", "yellow_blue". With "preserve" the
// shadows row loses its largest value, the midtones row the mean of its largest and
// smallest, the highlights row its smallest.
ColorBalanceValues color_balance_values(const ParamMap& params);

// The gamma curve the tables bend with (the tone family's gamma with its toe).
using GammaCurve = float (*)(float x, float gamma);

struct ColorBalanceTables {
    std::vector<float> coarse;  // 256 entries, inputs i / 255, on the 8-bit grid
    std::vector<float> fine;    // 1025 entries, inputs i / 1024
};

// One colour axis from its shadows S, midtones M and highlights H values.
ColorBalanceTables color_balance_tables(float shadows, float midtones, float highlights, bool preserve,
                                        GammaCurve gamma);

// Per channel: the coarse entry on the 8-bit grid, else the fine table interpolated.
Rgba color_balance_pixel(const std::array<ColorBalanceTables, 3>& tables, const Rgba& p);

}  // namespace orvane
