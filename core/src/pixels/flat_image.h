#pragma once
// A flattened picture over a document rectangle: straight-alpha RGBA floats, row by row,
// four floats per pixel, no gaps between rows.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "pixels/pixel.h"
#include "base/rect.h"

namespace orvane {

struct FlatImage {
    Rect rect;
    std::vector<float> pixels;

    // Float index of the document pixel (x, y); callers pass positions inside `rect`.
    size_t index_of(int32_t x, int32_t y) const {
        return (size_t(int64_t(y) - rect.y) * size_t(rect.width) + size_t(int64_t(x) - rect.x)) * 4;
    }
    Rgba pixel_at(int32_t x, int32_t y) const {
        const float* p = pixels.data() + index_of(x, y);
        return Rgba{p[0], p[1], p[2], p[3]};
    }
    // (0.299 r + 0.587 g + 0.114 b) · a of the pixel at (x, y), x clamped to 0 … w − 1 and
    // y to 0 … h − 1 (w, h ≥ 1 and inside the image).
    float luma_alpha_clamped(int32_t w, int32_t h, int32_t x, int32_t y) const {
        const Rgba p = pixel_at(std::clamp(x, 0, w - 1), std::clamp(y, 0, h - 1));
        return (0.299f * p.r + 0.587f * p.g + 0.114f * p.b) * p.a;
    }
};

}  // namespace orvane
