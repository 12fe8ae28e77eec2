#pragma once
// The integer forms of the separable blend modes, reproducing 8-bit arithmetic exactly.
#include <cstdint>

#include "pixels/blend/blend_mode.h"
#include "pixels/rgb.h"

namespace orvane {

// a backdrop, x source, both 0 … 255. Modes without an integer form give the rounded float
// result.
int32_t blend_channel_8bit(BlendMode mode, int32_t a, int32_t x);

// Soft Light's lifted backdrop for x ≥ 128, round(255 · lift(a / 255)), a 0 … 255.
int32_t soft_light_lifted_8bit(int32_t a);

// blend_channel_8bit on each channel's 8-bit value, scaled back to 0 … 1.
Rgb blend_channels_8bit(BlendMode mode, const Rgb& backdrop, const Rgb& source);

}  // namespace orvane
