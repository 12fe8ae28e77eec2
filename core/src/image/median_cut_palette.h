#pragma once
// The palettes of Indexed Color: median cut over colour samples, its thinning of the
// samples, and the fixed Uniform and Web palettes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvane {

using ColourSample = std::array<float, 3>;

// Every `step`-th sample from the first (step 0 counts as 1).
std::vector<ColourSample> subsample_colors(const std::vector<ColourSample>& samples, size_t step);

// Splits the box of the largest sqrt(count) × widest-channel range at the median of that
// channel until there are `target` boxes (or nothing more can be split); the palette is
// the mean colour of every non-empty box, in box order.
std::vector<ColourSample> median_cut_palette(const std::vector<ColourSample>& samples, size_t target);

// The mean colour of each non-empty box.
std::vector<ColourSample> box_mean_colors(const std::vector<std::vector<ColourSample>>& boxes);

// q = max(floor(cbrt(count)), 2) levels per channel, red slowest and blue fastest.
std::vector<ColourSample> uniform_palette(uint32_t count);
// The 216 colours of six levels per channel, red slowest.
std::vector<ColourSample> web_palette();

}  // namespace orvane
