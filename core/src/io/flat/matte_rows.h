#pragma once
// The exporter's last step for formats without alpha: straight RGBA floats composited onto
// a grey matte and made 8-bit RGB, a run of pixels at a time. Each sample is
// export_sample8(matte · (1 − a) + c · a) with a clamped to 0 … 1 (NaN as 0); a Highway
// vector kernel (the instruction set chosen at run time) gives exactly those bytes.
#include <cstddef>
#include <cstdint>

namespace orvane {

// `rgba`: 4 × count floats; `rgb` receives 3 × count bytes.
void matte_rgb8_pixels(const float* rgba, size_t count, float matte, uint8_t* rgb);
// The per-sample form the vector kernel is checked against.
void matte_rgb8_pixels_scalar(const float* rgba, size_t count, float matte, uint8_t* rgb);

// A lone layer's own pixels made into the export's bytes in one pass: exactly what
// matte_rgb8_pixels gives of the pixels place_rows_onto_clear makes of them (the colour
// cleared where the alpha does not draw), without that placed copy.
void matte_placed_rgb8_pixels(const float* rgba, size_t count, float matte, uint8_t* rgb);

// The instruction set the kernel dispatches to now and those it was compiled for.
int64_t matte_rows_vector_target();
int64_t matte_rows_compiled_targets();

}  // namespace orvane
