#pragma once
// The slices of a document: the cells its guides cut it into, in reading order.
#include <cstdint>
#include <vector>

#include "model/document.h"

namespace orvane {

struct SliceRect {
    float x0 = 0.f, y0 = 0.f, x1 = 0.f, y1 = 0.f;  // document pixels
    friend bool operator==(const SliceRect&, const SliceRect&) = default;
};

// Rows from the top, cells from the left within a row. Guides outside the document cut
// nothing; a cell thinner than one pixel either way is left out (and takes no number).
std::vector<SliceRect> slice_rects_from_guides(const std::vector<Guide>& guides, uint32_t width, uint32_t height);

}  // namespace orvane
