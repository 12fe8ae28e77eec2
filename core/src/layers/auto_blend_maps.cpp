#include "layers/auto_blend_maps.h"

#include <cmath>
#include <new>

#include "base/parallel.h"
#include "pixels/blur/blur_dense_buffer.h"
#include "pixels/blur/blur_passes.h"
#include "pixels/tile_region_ops.h"

namespace orvane {
namespace {

constexpr int32_t kRowChunk = 16;

CoreError too_large() { return CoreError::message("the area is too large to process"); }

// Zero-filled floats, or none when the allocation fails.
std::optional<std::vector<float>> zero_floats(size_t n) {
    try {
        return std::vector<float>(n, 0.f);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

float luminance(const float* p) { return (0.299f * p[0] + 0.587f * p[1]) + 0.114f * p[2]; }

}  // namespace

std::optional<size_t> auto_blend_buffer_floats(int64_t width, int64_t height) {
    if (width <= 0 || height <= 0) return size_t(0);
    const uint64_t w = uint64_t(width), h = uint64_t(height);
    if (w > kMaxDenseBufferFloats / 4 || h > kMaxDenseBufferFloats / 4 / w) return std::nullopt;
    return size_t(w * h * 4);
}

Result<std::vector<float>> auto_blend_focus_map(const TileMap& layer, int32_t width, int32_t height) {
    const auto floats = auto_blend_buffer_floats(width, height);
    if (!floats) return too_large();
    const size_t n = *floats / 4, w = size_t(width);
    auto focus = zero_floats(n);
    auto lum = zero_floats(n);
    if (!focus || !lum) return too_large();
    if (n == 0) return std::move(*focus);
    std::vector<uint8_t> defined(n, 0);
    const Rect canvas{0, 0, width, height};
    // L(p) is defined where the pixel exists and its alpha is at least 0.5.
    for (const auto& [c, tile] : layer.tiles()) {
        const Rect o = tile_overlap(c, canvas);
        if (o.empty()) continue;
        for (int32_t y = o.y; y < o.y + o.height; ++y)
            for (int32_t x = o.x; x < o.x + o.width; ++x) {
                const float* p = tile->floats() + (size_t(in_tile(y)) * kTileSize + size_t(in_tile(x))) * 4;
                if (!(p[3] >= 0.5f)) continue;
                const size_t i = size_t(y) * w + size_t(x);
                (*lum)[i] = luminance(p);
                defined[i] = 1;
            }
    }
    const float* L = lum->data();
    parallel_row_chunks(height, kRowChunk, [&](int32_t y0, int32_t y1) {
        for (int32_t y = y0; y < y1; ++y) {
            const int32_t up = y == 0 ? 0 : y - 1, down = std::min(y + 1, height - 1);
            for (int32_t x = 0; x < width; ++x) {
                const int32_t left = x == 0 ? 0 : x - 1, right = std::min(x + 1, width - 1);
                const size_t at[5] = {size_t(y) * w + size_t(x), size_t(y) * w + size_t(left),
                                      size_t(y) * w + size_t(right), size_t(up) * w + size_t(x),
                                      size_t(down) * w + size_t(x)};
                bool all = true;
                for (size_t k : at) all = all && defined[k];
                (*focus)[at[0]] =
                    all ? std::fabs(4.f * L[at[0]] - L[at[1]] - L[at[2]] - L[at[3]] - L[at[4]]) : -1.f;
            }
        }
    });
    return std::move(*focus);
}

Result<std::vector<TileMap>> auto_blend_masks(size_t count, std::span<const size_t> labels, int32_t width,
                                              int32_t height) {
    const auto floats = auto_blend_buffer_floats(width, height);
    if (!floats) return too_large();
    std::vector<TileMap> masks;
    for (size_t s = 0; s < count; ++s) {
        if (*floats == 0) {
            masks.emplace_back();
            continue;
        }
        const size_t n = *floats / 4;
        auto buf = zero_floats(*floats);
        if (!buf) return too_large();
        for (size_t i = 0; i < n; ++i) {
            const float v = i < labels.size() && labels[i] == s ? 1.f : 0.f;
            float* p = buf->data() + i * 4;
            p[0] = v;
            p[1] = v;
            p[2] = v;
            p[3] = 1.f;
        }
        box_blur_buffer(*buf, width, height, 2.f, 2);
        std::vector<Rgba> grey;
        try {
            grey.resize(n);
        } catch (const std::bad_alloc&) {
            return too_large();
        }
        for (size_t i = 0; i < n; ++i) {
            const float m = (*buf)[i * 4];
            grey[i] = Rgba{m, m, m, 1.f};
        }
        masks.emplace_back(TileMap::from_pixel_rows(Rect{0, 0, width, height}, grey));
    }
    return masks;
}

}  // namespace orvane
