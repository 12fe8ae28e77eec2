#pragma once
// Graphic Pen: the grey with directional hash strokes added, thresholded at a quantile of
// the selected pixels' values into ink and paper.
#include <cstdint>
#include <vector>

#include "gallery/gallery_buffer.h"
#include "ops/op_kernel.h"
#include "pixels/tile_map.h"

namespace orvane {

// Strokes of length 1 … 15 sample this many hashes: max(round(0.3 (length − 1) + 1), 1).
int32_t graphic_pen_samples(uint32_t length);

// The threshold of the selected stroke values: the value of rank min(m − 1, trunc(m ×
// balance / 100)) capped at 128; 128 with none.
double graphic_pen_threshold(std::vector<double> selected, double balance);

// direction 0 Right Diagonal, 1 Horizontal, 2 Left Diagonal, 3 Vertical (others as 0);
// selection may be null.
GalleryPixels apply_graphic_pen(const GalleryBuffer& buffer, const MaskTiles* selection, uint32_t length,
                                double balance, uint32_t direction, const OpContext& context);

}  // namespace orvane
