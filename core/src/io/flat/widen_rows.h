#pragma once
// The opener's widening of decoded samples into straight RGBA floats, a run of pixels at a
// time: value / 255 (8-bit) or / 65535 (16-bit); grey fills red, green and blue; alpha is
// 1 where the layout has none. A Highway vector kernel (the instruction set chosen at run
// time) gives exactly the bytes of the per-sample form.
#include <cstddef>
#include <cstdint>

namespace orvane {

// `channels`: 1 grey, 2 grey and alpha, 3 RGB, 4 RGBA. `rgba` receives 4 × count floats.
void widen_u8_pixels(const uint8_t* samples, size_t count, uint32_t channels, float* rgba);
void widen_u16_pixels(const uint16_t* samples, size_t count, uint32_t channels, float* rgba);

// The per-sample form the vector kernel is checked against.
void widen_u8_pixels_scalar(const uint8_t* samples, size_t count, uint32_t channels, float* rgba);
void widen_u16_pixels_scalar(const uint16_t* samples, size_t count, uint32_t channels, float* rgba);

// The instruction set the kernel dispatches to now and those it was compiled for.
int64_t widen_rows_vector_target();
int64_t widen_rows_compiled_targets();

}  // namespace orvane
