#pragma once
// A dense premultiplied RGBA buffer as four planes of straight values (red, green, blue,
// alpha), the form the rank filters work on, and the way back to premultiplied pixels.
// Under a raised stop flag the passes leave the chunks not begun at zero: the caller
// checks stop_raised() before reading what they made.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "pixels/blur/buffer_sampling.h"

namespace orvane {

struct ChannelPlanes {
    int32_t width = 0;
    int32_t height = 0;
    // Red, green, blue (colour divided by alpha) and alpha; all four 0 where alpha ≤ 0.
    std::array<std::vector<float>, 4> planes;
};

// Splits width × height premultiplied pixels (four floats each) into planes.
ChannelPlanes split_channel_planes(std::span<const float> premultiplied, int32_t width, int32_t height);

// True when every value equals the first (an empty plane counts as constant).
bool plane_is_constant(std::span<const float> plane);

// Premultiplied pixels (R·A, G·A, B·A, A) from filtered planes. With a threshold t > 0 a
// pixel whose filtered colour lies within t + 0.001 levels (0 … 255 scale) of its
// unfiltered colour in each of R, G and B keeps its unfiltered values, alpha included.
std::vector<float> recombine_rank_planes(const ChannelPlanes& filtered, float threshold,
                                         const ChannelPlanes& unfiltered);
// The same without a threshold.
std::vector<float> recombine_planes(const ChannelPlanes& filtered);

// The four channels of a W × H RGBA buffer with rows and columns exchanged (H × W).
// (One plane: transpose_plane of buffer_sampling.h.)
std::vector<float> transpose_buffer(std::span<const float> rgba, int32_t width, int32_t height);

}  // namespace orvane
