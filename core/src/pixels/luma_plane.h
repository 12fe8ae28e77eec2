#pragma once
// The luma of every pixel of a dense RGBA buffer: 0.299 r + 0.587 g + 0.114 b in 32-bit
// floats, summed left to right, so every filter that reads brightness reads the same.
#include <span>
#include <vector>

namespace orvane {

// One value per pixel of `rgba` (four floats each), from its colour as stored.
std::vector<float> luma_plane(std::span<const float> rgba);

inline float luma_of_rgb(float r, float g, float b) { return 0.299f * r + 0.587f * g + 0.114f * b; }

}  // namespace orvane
