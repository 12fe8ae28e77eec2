#pragma once
// Halftone Pattern: the smoothed grey moved by a screen of rings, dots or lines anchored
// on the work rectangle, stretched between two cuts of its range.
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "base/rect.h"
#include "gallery/gallery_buffer.h"
#include "ops/op_kernel.h"

namespace orvane {

// The screen's paper amount (about 0 … 1) at document (x, y): size 1 … 12, pattern 0
// Circle, 1 Dot, anything else Line.
float halftone_pattern_value(int32_t size, int32_t pattern, int32_t x, int32_t y, const Rect& work);

// Each value e of a row-major plane over `rows` moved by the screen at its document
// position: ((2v − 1) / 3 + 1) · e, between 2/3 (v = 0) and 4/3 (v = 1) of itself.
std::vector<float> halftone_modulated_values(std::span<const float> values, const Rect& rows, int32_t size,
                                             int32_t pattern, const Rect& work);

// The contrast cuts (low, high) of a non-empty sample of screened greys: the ranks
// trunc(n · contrast / 100) (at most n / 2) from each end of the sample sorted; reorders it.
std::pair<float, float> halftone_contrast_cuts(std::vector<float>& sample, float contrast);

// inset m: the rows and columns that close to the buffer's edges stay out of the contrast
// sample, as do pixels outside W; contrast k the percentage cut from each end.
GalleryPixels apply_halftone_pattern(const GalleryBuffer& buffer, int32_t inset, int32_t size, float contrast,
                                     int32_t pattern, const Rect& work, const OpContext& context);

}  // namespace orvane
