#pragma once
// The Brush's plain round dab over one tile in one call, row after row: each row's tip values
// (kept or worked out) raise the stroke's coverage, and the pixels that grew get the opaque
// paint colour blended over their start value in Normal mode at the paint's alpha, a vector
// at a time, with the vector forms of grow_stroke_coverage_row and blend_row_over_from_kernel.
// The pixels are those of the row-by-row walk through those two kernels, on every
// instruction set.
#include <array>
#include <cstddef>
#include <cstdint>

#include "paint/dab_rows.h"

namespace orvane {

// One row of the pass: tile columns [lo, hi), the tip's values from column lo on (null:
// worked out from the tip) and the row's start pixels (the whole tile row, never null).
// Left without initialisers: the stamper sets every field of the rows it passes.
struct BrushRowSpan {
    uint32_t lo, hi;
    const float* kept;
    const float* start;
};

struct BrushTilePass {
    RoundTip tip;
    int32_t x0 = 0;         // the canvas column of the tile's column 0
    int32_t j0 = 0;         // the canvas row of the first span
    float* coverage = nullptr;   // the stroke's coverage tile
    const float* selection = nullptr;  // the selection's tile, or null
    float* out = nullptr;        // the layer's tile
    float flow = 1.f, opacity = 1.f;
    std::array<float, 3> colour{0.f, 0.f, 0.f};
    const BrushRowSpan* rows = nullptr;  // rows j0, j0 + 1, …
    size_t row_count = 0;
};

void brush_tile_rows(const BrushTilePass& pass);

// The passes of dabs on one tile (the same coverage, selection and layer tile), in the order
// given, with the bits of the passes one after another: row after row, the row's passes raise
// its coverage in order, and each pixel that grew is blended once, at the alpha of the last
// pass that grew it (a grown pixel is its start pixel with the paint over it at its alpha,
// whatever grew it before). Overlapping dabs of one pointer move blend each pixel once rather
// than once per dab.
void brush_tile_rows_together(const BrushTilePass* passes, size_t count);

}  // namespace orvane
