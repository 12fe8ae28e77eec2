#pragma once
// Glass: the picture seen through a pane of textured glass. The texture is a height field
// tiled over the document; every pixel is fetched from a position moved by the refraction
// of its slope, the sources held inside the target rectangle.
#include <cstdint>
#include <vector>

#include "base/rect.h"
#include "gallery/gallery_buffer.h"
#include "gallery/gallery_texture.h"

namespace orvane {

// The movement along one axis of a pixel over each texture cell, and (smoothness 2 and
// up) the band of source coordinates near the target's leading edge along that axis.
struct GlassAxisMap {
    std::vector<int32_t> offsets;  // texture width × height, row-major
    int32_t band_length = 0;       // rows of the band along the axis (0: none)
    int32_t band_across = 0;       // its entries per row: texture cells across the axis
    std::vector<int32_t> band;     // coordinates from the leading edge, row by row
};

// The texture's heights smoothed once by the wrapping s × s box, floored.
std::vector<float> smooth_glass_texture(const std::vector<float>& heights, int32_t width, int32_t height, int32_t s);

// The refraction offsets of one axis (0 x, 1 y) for distortion 0 … 20.
std::vector<int32_t> glass_refraction_offsets(const std::vector<float>& heights, int32_t width, int32_t height,
                                              uint32_t distortion, int axis);

GlassAxisMap glass_axis_map(const std::vector<float>& heights, int32_t width, int32_t height, uint32_t distortion,
                            int32_t smoothness, const Rect& target, int axis);

GalleryPixels apply_glass(const GalleryBuffer& buffer, const GalleryTexture& texture, uint32_t distortion,
                          uint32_t smoothness, bool invert, const Rect& target);

}  // namespace orvane
