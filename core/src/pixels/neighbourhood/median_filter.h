#pragma once
// The median of the square window of every value of one plane, found from level counts
// so that the work per value does not grow with the window's area.
#include <cstdint>
#include <span>
#include <vector>

namespace orvane {

// Each value replaced by the median of the (2r + 1)² window around it, edge values
// repeating outwards. Values are quantised to 256 levels when every one lies on the 8-bit
// grid, else to 1024, and the result is a level divided by the top level. Under a raised
// stop flag the bands not begun stay zero: the caller checks stop_raised() before reading.
std::vector<float> median_filter_buffer(std::span<const float> plane, int32_t width, int32_t height, int32_t r);

}  // namespace orvane
