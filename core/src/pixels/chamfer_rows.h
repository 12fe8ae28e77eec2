#pragma once
// The part of a chamfer distance sweep's row that reads only the two rows swept before it:
// each cell of [x0, x1) takes the least of itself and, in this order, the knight steps two
// rows back (x − 1, x + 1), the knight steps one row back (x − 2, x + 2), the diagonals one
// row back (x − 1, x + 1) and the cell above, each plus its step's length; a value is taken
// only where it is below the cell's (so NaN is never taken). A vector row kernel
// (chamfer_rows_hwy.cpp) with the bits of the cell-by-cell loop on every target.
#include <cstddef>

namespace orvane {

struct ChamferSteps {
    float edge, diagonal, knight;
};

void chamfer_relax_from_rows(float* row, const float* above, const float* two_above, size_t x0, size_t x1,
                             const ChamferSteps& steps);

}  // namespace orvane
