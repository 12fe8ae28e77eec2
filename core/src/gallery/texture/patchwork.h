#pragma once
// Patchwork: the work rectangle as a quilt of small raised squares, each painted in its
// mean colour with a tone-mapped brightness, a per-cell jitter and a fixed relief profile.
#include <cstdint>
#include <vector>

#include "base/rect.h"
#include "gallery/gallery_buffer.h"

namespace orvane {

// The cell noise in −3 … 3 of cell (cx, cy) for a seed.
double patchwork_cell_noise(int32_t cx, int32_t cy, uint32_t seed);

// The relief strength of "relief" (0 … 25).
double patchwork_relief_strength(double relief);

// Square size 0 … 10 (cells of side size + 5), relief 0 … 25.
GalleryPixels apply_patchwork(const GalleryBuffer& buffer, const Rect& work, uint32_t square_size, float relief);

}  // namespace orvane
