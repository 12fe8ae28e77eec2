#pragma once
// The shared frame of the distortions: the work rectangle read once into 64-bit values on
// the 0 … 255 scale, the bilinear sampler every row kernel uses, and the driver that runs
// a row kernel over every output row on the pool.
#include <cstdint>
#include <functional>
#include <vector>

#include "base/rect.h"
#include "base/result.h"
#include "pixels/tile_map.h"

namespace orvane {

struct DistortSource {
    int32_t width = 0;
    int32_t height = 0;
    // width × height × 4 premultiplied values times 255, rounded when quantised.
    std::vector<double> values;
    // Every value of the rectangle was on the 8-bit grid.
    bool quantised = false;

    // The four channels at source point (sx, sy) (pixel centres at +0.5), clamped to the
    // rectangle and interpolated bilinearly; a quantised source interpolates in whole
    // levels with halves rounded toward zero. Writes premultiplied 0 … 1 floats.
    void sample(double sx, double sy, float* out) const;
    // The same at pixel-index position (ix, iy): pixel (i, j) itself at whole numbers.
    void sample_at_index(double ix, double iy, float* out) const;
};

// The source of a premultiplied buffer of width × height pixels. Under a raised stop flag
// rows not begun stay zero: the caller checks stop_raised() before sampling it.
DistortSource make_distort_source(const std::vector<float>& premultiplied, int32_t width, int32_t height);

// Writes output row y (width × 4 premultiplied floats) of the distortion.
using DistortRowKernel = std::function<void(const DistortSource& source, int32_t y, float* row)>;

// The layer with `rect` replaced by the distorted pixels: the rectangle is read, every
// output row (zero-filled first) computed by the kernel on the pool, and the result put
// back into a copy of the layer. Fails when the rectangle is too large to read, and with
// CoreError::stopped() once the stop flag is raised while rows remain.
Result<TileMap> distort_tiles_by_rows(const TileMap& tiles, const Rect& rect, const DistortRowKernel& kernel);

}  // namespace orvane
