#pragma once
// Compositing over runs of pixels of dense straight-alpha buffers. Each call handles one
// slice; callers split a buffer into slices and run them on the pool. When the two slices
// differ in length only the common length is processed.
#include <cstddef>
#include <span>

#include "pixels/blend/blend_mode.h"
#include "pixels/pixel.h"

namespace orvane {

// blend_pixel_over on every pixel pair with opacity = factor.
void blend_rows(std::span<Rgba> dst, std::span<const Rgba> src, BlendMode mode, float factor);

// blend_rows at Normal and factor 1 onto transparent pixels, which it writes without
// reading: the first plain layer of a composite is placed instead of cleared and blended.
void place_rows_onto_clear(std::span<Rgba> dst, std::span<const Rgba> src);

// blend_pixel_over on every pixel pair with opacity = coverage[i] · factor: a layer drawn
// through its masks. Only the length common to the three spans is processed.
void blend_rows_covered(std::span<Rgba> dst, std::span<const Rgba> src, std::span<const float> coverage,
                        BlendMode mode, float factor);

// blend_pixel_with_coverage on every pixel pair with weight = factor (alpha kept).
void blend_rows_masked(std::span<Rgba> dst, std::span<const Rgba> src, BlendMode mode,
                       float factor);

// Dissolve: a destination pixel becomes the opaque source colour where source alpha · factor
// exceeds the threshold of its buffer index, and is left alone elsewhere. `first_index` is the
// row-major index of dst[0] within the whole buffer, so that slices of one buffer give the
// pattern of the whole (x = index & 0xFFFF, y = index >> 16).
void dissolve_rows(std::span<Rgba> dst, std::span<const Rgba> src, float factor,
                   size_t first_index = 0);

}  // namespace orvane
