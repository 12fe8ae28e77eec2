#pragma once
// Underpainting's last step on a row as a vector kernel (underpainting_lift_hwy.cpp), compiled
// for several instruction sets and chosen at run time: each lane computes what the scalar
// step computes, in its order and with no fused operation, so every target gives its bits.
#include <cstddef>
#include <cstdint>

namespace orvane {

// For each of `count` premultiplied RGBA pixels and each channel c < 3: p = picked[c][i],
// d = soft[c][i] − p, k = min(|d| / 24, 1), v = clamp(p + k·d + k·relief[i], 0, 255), and the
// channel becomes round(v · 0.8 + p · 0.2) / 255 × alpha (rounded half away from zero).
void lift_underpainting_row_kernel(const uint8_t* const picked[3], const float* const soft[3], const float* relief,
                                   float* rgba, size_t count);

}  // namespace orvane
