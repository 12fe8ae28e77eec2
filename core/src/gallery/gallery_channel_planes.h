#pragma once
// The straight-colour planes the gallery filters read from their premultiplied buffer:
// each colour divided by alpha, times 255, rounded half away from zero (0 where alpha
// ≤ 0), clamped to 0 … 255 unless a plane says otherwise. The planes are made
// on the pool and stop as the passes of gallery_planes.h do: after a raised flag, check
// stop_raised().
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "base/recycled_memory.h"

namespace orvane {

// One channel (0 … 2) of a run of pixels as bytes.
std::vector<uint8_t> channel_plane_u8(std::span<const float> pixels, int channel);
// Red, green and blue as bytes.
std::array<std::vector<uint8_t>, 3> channel_planes_u8(std::span<const float> pixels);
// Red, green and blue as bytes side by side per pixel, in recycled memory.
using ColourTriples = std::vector<std::array<uint8_t, 3>, UnsetRecyclingAllocator<std::array<uint8_t, 3>>>;
ColourTriples colour_triples_u8(std::span<const float> pixels);
// Red, green and blue as signed integers.
std::array<std::vector<int32_t>, 3> channel_planes_i32(std::span<const float> pixels);
// One channel rounded but not clamped, as floats (index 3: alpha × 255).
std::vector<float> channel_plane_rounded(std::span<const float> pixels, int channel);
// Per pixel R, G, B and alpha × 255, rounded and clamped (all 0 where alpha ≤ 0).
std::vector<std::array<int32_t, 4>> rgba_quads_u8(std::span<const float> pixels);
// Every value rounded half away from zero and clamped to 0 … 255, in place.
void round_clamp_plane(std::span<float> plane);

}  // namespace orvane
