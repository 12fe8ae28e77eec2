#pragma once
// The separable resampler of Image Size: per-axis weight lists built once from a cubic or
// tent kernel, a row pass into an intermediate buffer, then a column pass, both on the
// pool, on colour premultiplied by alpha; and the nearest-neighbour pass beside it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/rect.h"
#include "base/result.h"
#include "pixels/tile_map.h"

namespace orvane {

// The Image Size "resample" choice, in its list order; values above 6 filter like
// BicubicSmoothGradients.
enum class ResampleMethod : uint32_t {
    Automatic = 0,
    PreserveDetails = 1,
    BicubicSmoother = 2,
    BicubicSharper = 3,
    BicubicSmoothGradients = 4,
    NearestNeighbor = 5,
    Bilinear = 6,
};

// The kernel of one axis: a cubic of (b, c) stretched by `width`, or the tent.
struct ResampleKernel {
    float b = 0.f;
    float c = 0.75f;
    float width = 1.f;
    bool tent = false;
};

// The source samples of one output index and their weights.
struct ResampleContributors {
    std::vector<size_t> indices;  // relative to the source rectangle's first column or row
    std::vector<float> weights;
};

// The kernel of `method` for one axis at `scale` (destination / source; above 1 enlarges).
ResampleKernel resample_kernel_params(uint32_t method, float scale);

// The weight lists of one axis, `dest_count` of them: source origin and count, destination
// origin and count, the axis scale. Indices beyond the source repeat its edge.
std::vector<ResampleContributors> resample_contributors(size_t source_count, int64_t dest_origin, int64_t source_origin,
                                                        size_t dest_count, float scale, const ResampleKernel& kernel);

// `source_rect` of `tiles` resampled to `dest_rect` (both non-empty) by `method`; only
// tiles that receive a pixel of alpha above 0 exist. Fails with "the area is too large to
// process" when a work buffer passes the dense-buffer limit.
Result<TileMap> resample_raster(const TileMap& tiles, const Rect& source_rect, const Rect& dest_rect, float scale_x,
                                float scale_y, uint32_t method);

// The nearest-neighbour pass: every pixel (X, Y) of `dest_rect` copies the source pixel at
// (floor((X + 0.5) / scale_x), floor((Y + 0.5) / scale_y)) when its alpha is above 0. Runs
// on the calling thread.
TileMap resample_tiles_to_size(const TileMap& tiles, const Rect& dest_rect, float scale_x, float scale_y);

}  // namespace orvane
