#pragma once
// Torn Edges: a noisy, smoothed grey thresholded into ragged paper edges with soft
// transitions between the foreground and the background colour.
#include <cstdint>
#include <vector>

#include "gallery/gallery_buffer.h"
#include "ops/op_kernel.h"

namespace orvane {

// The gain K and the second noise's spread N of a contrast (clamped to 1 … 25).
double torn_edges_gain(double contrast);
double torn_edges_spread(double contrast);

// balance 0 … 50, smoothness 1 … 15, contrast 1 … 25.
GalleryPixels apply_torn_edges(const GalleryBuffer& buffer, double balance, uint32_t smoothness, double contrast,
                               const OpContext& context);

}  // namespace orvane
