#pragma once
// The rank filters of a premultiplied RGBA buffer: median (with the Dust & Scratches
// threshold), square maximum and square minimum, each on straight channel planes.
#include <cstdint>
#include <span>
#include <vector>

namespace orvane {

enum class RankMode : uint8_t { Median = 0, Maximum = 1, Minimum = 2 };

// A new premultiplied buffer of the same size. The radius counts as at least 1. A plane
// whose values are all equal is copied unchanged. A threshold above 0 (levels, median
// only) keeps every pixel whose colour the filter would move by no more than it. Under a
// raised stop flag it may end early, even with an empty buffer: the caller checks
// stop_raised() before using it.
std::vector<float> rank_filter_planes(std::span<const float> premultiplied, int32_t width, int32_t height,
                                      int32_t r, RankMode mode, float threshold);

}  // namespace orvane
