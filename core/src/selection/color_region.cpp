#include "selection/color_region.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "selection/mask_reads.h"

namespace orvane {
namespace {

// The largest channel difference; a NaN difference is left out of the maximum.
float chebyshev(const Rgba& p, const Rgba& s) {
    float d = 0.f;
    for (const float v : {std::fabs(p.r - s.r), std::fabs(p.g - s.g), std::fabs(p.b - s.b), std::fabs(p.a - s.a)})
        if (v > d) d = v;
    return d;
}

// Work buffer over the bounds, 1 marking a selected pixel.
struct Region {
    Rect b;
    std::vector<float> v;
    float& at(int32_t x, int32_t y) { return v[size_t(y - b.y) * size_t(b.width) + size_t(x - b.x)]; }
};

// The hard region (steps of the plain members); `Sample` reads one pixel.
template <class Sample>
Region hard_region(const Sample& sample, const Rect& bounds, int32_t sx, int32_t sy, const Rgba& seed, float tol,
                   bool contiguous) {
    Region reg{bounds, std::vector<float>(size_t(bounds.width) * size_t(bounds.height), 0.f)};
    auto matches = [&](int32_t x, int32_t y) { return chebyshev(sample(x, y), seed) <= tol; };
    const int64_t right_end = bounds.right(), bottom_end = bounds.bottom();
    if (!contiguous) {
        for (int32_t y = bounds.y; y < bottom_end; ++y)
            for (int32_t x = bounds.x; x < right_end; ++x)
                if (matches(x, y)) reg.at(x, y) = 1.f;
        return reg;
    }
    std::vector<std::pair<int32_t, int32_t>> stack{{sx, sy}};
    while (!stack.empty()) {
        const auto [px, py] = stack.back();
        stack.pop_back();
        if (reg.at(px, py) > 0.f || !matches(px, py)) continue;
        int32_t left = px, right = px;
        while (left > bounds.x && reg.at(left - 1, py) == 0.f && matches(left - 1, py)) --left;
        while (int64_t(right) + 1 < right_end && reg.at(right + 1, py) == 0.f && matches(right + 1, py)) ++right;
        float* row = &reg.at(left, py);
        std::fill(row, row + (right - left + 1), 1.f);
        for (const int64_t ny : {int64_t(py) - 1, int64_t(py) + 1}) {
            if (ny < bounds.y || ny >= bottom_end) continue;
            const int32_t yy = int32_t(ny);
            int32_t m = left;
            while (m <= right) {
                if (reg.at(m, yy) == 0.f && matches(m, yy)) {
                    stack.emplace_back(m, yy);
                    while (m <= right && reg.at(m, yy) == 0.f && matches(m, yy)) ++m;
                }
                ++m;
            }
        }
    }
    return reg;
}

// The anti-aliased ring around the hard mask.
template <class Sample>
MaskTiles with_ring(const Sample& sample, const Rect& bounds, const MaskTiles& hard, const Rgba& seed, float tol) {
    const float band = std::max(1.25f * tol, 0.007843138f);
    std::vector<float> buf = mask_values_in_rect(hard, bounds);
    const int32_t w = bounds.width, h = bounds.height;
    for (int32_t j = 0; j < h; ++j)
        for (int32_t i = 0; i < w; ++i) {
            float& v = buf[size_t(j) * size_t(w) + size_t(i)];
            if (v > 0.f) continue;
            bool touches = false;
            for (int32_t dy = -1; dy <= 1 && !touches; ++dy)
                for (int32_t dx = -1; dx <= 1 && !touches; ++dx)
                    touches = mask_full_at(hard, bounds.x, bounds.y, w, h, i + dx, j + dy);
            if (!touches) continue;
            const float d = chebyshev(sample(bounds.x + i, bounds.y + j), seed);
            v = std::clamp(1.f - (d - tol) / band, 0.f, 1.f);
        }
    return mask_from_buffer(bounds, buf);
}

template <class Sample>
MaskTiles region_mask(const Sample& sample, const Rect& bounds, int32_t x, int32_t y, const Rgba* given_seed,
                      float tol, bool contiguous, bool antialiased) {
    if (!bounds.contains(x, y)) return MaskTiles{};
    const Rgba seed = given_seed ? *given_seed : sample(x, y);
    Region reg = hard_region(sample, bounds, x, y, seed, tol, contiguous);
    MaskTiles hard = mask_from_buffer(bounds, reg.v);
    if (!antialiased) return hard;
    reg.v.clear();
    reg.v.shrink_to_fit();
    return with_ring(sample, bounds, hard, seed, tol);
}

// The layer sampler, caching the tile of the last lookup.
struct LayerSampler {
    const TileMap& tiles;
    mutable int32_t tx = 0, ty = 0;
    mutable const float* tile = nullptr;
    mutable bool valid = false;
    Rgba operator()(int32_t x, int32_t y) const {
        const int32_t kx = tile_of(x), ky = tile_of(y);
        if (!valid || kx != tx || ky != ty) {
            tile = tiles.tile(kx, ky);
            tx = kx, ty = ky, valid = true;
        }
        if (!tile) return Rgba{0.f, 0.f, 0.f, 0.f};
        const float* p = tile + 4 * (size_t(in_tile(y)) * kTileSize + size_t(in_tile(x)));
        return Rgba{p[0], p[1], p[2], p[3]};
    }
};

struct MergedSampler {
    const DenseBuffer& image;
    Rgba operator()(int32_t x, int32_t y) const { return image.pixel_at(x, y); }
};

}  // namespace

MaskTiles color_region_mask(const PixelSampler& sample, const Rect& bounds, int32_t x, int32_t y, float tolerance,
                            bool contiguous) {
    return region_mask(sample, bounds, x, y, nullptr, tolerance, contiguous, false);
}

MaskTiles color_region_mask_antialiased(const PixelSampler& sample, const Rect& bounds, int32_t x, int32_t y,
                                        float tolerance, bool contiguous) {
    return region_mask(sample, bounds, x, y, nullptr, tolerance, contiguous, true);
}

MaskTiles color_region_mask_layer(const TileMap& tiles, const Rect& bounds, int32_t x, int32_t y, float tolerance,
                                  bool contiguous) {
    return region_mask(LayerSampler{tiles}, bounds, x, y, nullptr, tolerance, contiguous, false);
}

MaskTiles color_region_mask_merged(const DenseBuffer& image, const Rect& bounds, int32_t x, int32_t y, float tolerance,
                                   bool contiguous) {
    return region_mask(MergedSampler{image}, bounds, x, y, nullptr, tolerance, contiguous, false);
}

MaskTiles color_region_mask_view(const PixelSampler& sample, const Rect& bounds, int32_t x, int32_t y,
                                 const Rgba& seed, float tolerance, bool contiguous) {
    return region_mask(sample, bounds, x, y, &seed, tolerance, contiguous, false);
}

MaskTiles color_region_mask_antialiased_view(const PixelSampler& sample, const Rect& bounds, int32_t x, int32_t y,
                                             const Rgba& seed, float tolerance, bool contiguous) {
    return region_mask(sample, bounds, x, y, &seed, tolerance, contiguous, true);
}

}  // namespace orvane
