#pragma once
// Rank filters of 256-level planes by a sliding histogram: the value of one rank among
// the k × k window from k div 2 before to k − 1 − k div 2 after each pixel, positions
// clamped to the plane (edge values counting several times). Rows stop as the plane
// passes of gallery_planes.h do: after a raised stop flag, check stop_raised() first.
#include <cstdint>
#include <span>
#include <vector>

namespace orvane {

// Rank r (0-based, ascending; r < k², larger ranks count as k² − 1) of each byte window.
std::vector<uint8_t> rank_filter_u8(std::span<const uint8_t> plane, int32_t width, int32_t height, int32_t k,
                                    int32_t r);

// Per pixel rank hi where pick_high is set and rank lo elsewhere, of the same windows.
std::vector<uint8_t> picked_rank_filter_u8(std::span<const uint8_t> plane, std::span<const uint8_t> pick_high,
                                           int32_t width, int32_t height, int32_t k, int32_t lo, int32_t hi);

// The same on a float plane of 0 … 255 values, each counted in the level trunc(v): values
// above 255 count in 255, values below 0 and NaN in 0; the result is the level.
std::vector<float> rank_filter_f32(std::span<const float> plane, int32_t width, int32_t height, int32_t k,
                                   int32_t r);

// The median of the s × s window: side 0 or 1 returns the plane; an odd side the middle
// value, an even side the lower of the two middle values.
std::vector<float> median_plane(std::span<const float> plane, int32_t width, int32_t height, int32_t s);

}  // namespace orvane
