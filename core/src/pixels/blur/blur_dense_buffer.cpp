#include "pixels/blur/blur_dense_buffer.h"

#include <algorithm>
#include <limits>

#include "pixels/tile_region_ops.h"

namespace orvane {

std::optional<size_t> dense_buffer_floats(const Rect& r, size_t channels) {
    if (r.empty()) return size_t(0);
    const size_t pixels = size_t(r.width) * size_t(r.height);  // < 2^62, cannot overflow
    if (pixels > kMaxDenseBufferFloats / channels) return std::nullopt;
    return pixels * channels;
}

std::optional<Rect> grow_rect_checked(const Rect& r, int64_t margin) {
    constexpr int64_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    const int64_t x = int64_t(r.x) - margin, y = int64_t(r.y) - margin;
    const int64_t w = int64_t(r.width) + 2 * margin, h = int64_t(r.height) + 2 * margin;
    if (x < lo || y < lo || w > hi || h > hi || x + w > hi + 1 || y + h > hi + 1) return std::nullopt;
    return Rect{int32_t(x), int32_t(y), int32_t(w), int32_t(h)};
}

Result<std::vector<float>> read_tiles_to_buffer(const TileMap& map, const Rect& r) {
    const auto floats = dense_buffer_floats(r, 4);
    if (!floats) return CoreError::message("the area is too large to process");
    std::vector<float> buf(*floats, 0.f);
    if (*floats == 0) return buf;
    const auto range = *tile_range_of_rect(r);
    const size_t stride = size_t(r.width) * 4;
    // Walk the tiles the map holds rather than every tile of the rectangle: a large
    // rectangle over a sparse map costs only its zero fill.
    for (const auto& [c, tile] : map.tiles()) {
        if (!range.contains(c)) continue;
        const Rect o = tile_overlap(c, r);
        const float* t = tile->floats();
        for (int32_t y = o.y; y < o.y + o.height; ++y) {
            const float* src = t + (size_t(in_tile(y)) * kTileSize + size_t(in_tile(o.x))) * 4;
            float* dst = buf.data() + size_t(int64_t(y) - r.y) * stride + size_t(int64_t(o.x) - r.x) * 4;
            for (int32_t i = 0; i < o.width; ++i) {
                const float a = src[i * 4 + 3];
                dst[i * 4 + 0] = src[i * 4 + 0] * a;
                dst[i * 4 + 1] = src[i * 4 + 1] * a;
                dst[i * 4 + 2] = src[i * 4 + 2] * a;
                dst[i * 4 + 3] = a;
            }
        }
    }
    return buf;
}

std::vector<size_t> fill_outside_clamp_rect(std::span<float> buffer, const Rect& buffer_rect,
                                            const std::optional<Rect>& clamp) {
    std::vector<size_t> filled;
    if (!clamp || clamp->empty() || buffer_rect.empty()) return filled;
    const size_t need = size_t(buffer_rect.width) * size_t(buffer_rect.height) * 4;
    if (buffer.size() < need) return filled;
    const Rect& c = *clamp;
    const size_t stride = size_t(buffer_rect.width) * 4;
    for (int64_t py = buffer_rect.y; py < buffer_rect.bottom(); ++py) {
        for (int64_t px = buffer_rect.x; px < buffer_rect.right(); ++px) {
            const bool outside = px < c.x || px >= c.right() || py < c.y || py >= c.bottom();
            if (!outside) continue;
            const size_t i = size_t(py - buffer_rect.y) * stride + size_t(px - buffer_rect.x) * 4;
            if (buffer[i + 3] > 0.f) continue;
            const int64_t sx = std::clamp<int64_t>(px, c.x, c.right() - 1);
            const int64_t sy = std::clamp<int64_t>(py, c.y, c.bottom() - 1);
            if (sx < buffer_rect.x || sx >= buffer_rect.right() || sy < buffer_rect.y || sy >= buffer_rect.bottom())
                continue;
            const size_t s = size_t(sy - buffer_rect.y) * stride + size_t(sx - buffer_rect.x) * 4;
            std::copy_n(buffer.data() + s, 4, buffer.data() + i);
            filled.push_back(i);
        }
    }
    return filled;
}

}  // namespace orvane
