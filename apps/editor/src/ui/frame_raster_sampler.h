#pragma once
// How the software frame rasteriser reads a texture for one triangle: the mip levels GL
// would blend and their nearest or bilinear filter fixed once per triangle, then samples
// taken along the triangle's rows without looking anything up again. The arithmetic is
// GL's, in doubles, in one fixed order.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "base/numeric.h"
#include "ui/frame_raster.h"
#include "ui/frame_span_rows.h"

namespace orvane::frame_raster {

// A byte as the rasteriser's unit value: the float byte / 255, widened.
inline const std::array<double, 256>& unit_values() {
    static const std::array<double, 256> table = [] {
        std::array<double, 256> t{};
        for (int i = 0; i < 256; ++i) t[size_t(i)] = double(float(i) / 255.f);
        return t;
    }();
    return table;
}

inline int64_t wrap_index(int64_t i, uint32_t size, bool repeat) {
    if (uint64_t(i) < size) return i;  // inside: the same under either wrap
    if (repeat) return floor_mod(i, size);
    return std::clamp<int64_t>(i, 0, int64_t(size) - 1);
}

inline int64_t floor_index(double v) { return saturate_cast<int64_t>(std::floor(v)); }

// One level's texels as the sampler reads them: four bytes a texel, or a white texture's
// alpha byte.
struct TexelPlane {
    uint32_t width = 0;
    uint32_t height = 0;
    const uint8_t* texels = nullptr;
    bool white = false;

    // Byte k (R, G, B, A) of texel i.
    uint8_t byte(size_t i, size_t k) const {
        if (white) return k == 3 ? texels[i] : uint8_t(255);
        return texels[i * 4 + k];
    }
};

inline TexelPlane plane_of(const StoredTexture& t, size_t level) {
    if (!t.alpha.empty()) return {t.width, t.height, t.alpha.data(), true};
    if (level == 0 || t.mips.empty()) return {t.width, t.height, t.rgba.data()};
    const TextureLevel& m = t.mips[std::min(level, t.mips.size()) - 1];
    return {m.width, m.height, m.rgba.data()};
}

// How one triangle samples its texture (chosen as GL chooses, see choose_level).
struct LevelChoice {
    bool nearest = false;
    size_t level_a = 0, level_b = 0;  // the mip levels blended, b weighted by `blend`
    double blend = 0;
};

class TriangleSampler {
public:
    TriangleSampler(const StoredTexture& t, const LevelChoice& choice)
        : a_(plane_of(t, choice.level_a)), b_(plane_of(t, choice.level_b)), repeat_(t.options.repeat),
          nearest_(choice.nearest), blend_(choice.blend) {}

    std::array<double, 4> at(double u, double v) const {
        const auto a = sample(a_, u, v);
        if (blend_ == 0) return a;
        const auto b = sample(b_, u, v);
        std::array<double, 4> out{};
        for (size_t k = 0; k < 4; ++k) out[k] = a[k] * (1 - blend_) + b[k] * blend_;
        return out;
    }

    // The sampler as sample_span takes it, when its levels are small enough for the vector
    // kernel's offsets.
    std::optional<SpanSampling> span_sampling() const {
        for (const TexelPlane* t : {&a_, &b_})
            if (t->width == 0 || t->height == 0 || !t->texels || uint64_t(t->width) * t->height >= (uint64_t(1) << 29))
                return std::nullopt;
        return SpanSampling{{a_.width, a_.height, a_.texels, a_.white},
                            {b_.width, b_.height, b_.texels, b_.white},
                            blend_,
                            nearest_,
                            repeat_};
    }

private:
    size_t texel_at(const TexelPlane& t, int64_t x, int64_t y) const {
        return size_t(wrap_index(y, t.height, repeat_)) * t.width + size_t(wrap_index(x, t.width, repeat_));
    }

    std::array<double, 4> sample(const TexelPlane& t, double u, double v) const {
        const auto& unit = unit_values();
        const double tu = u * double(t.width), tv = v * double(t.height);
        if (nearest_) {
            const size_t p = texel_at(t, floor_index(tu), floor_index(tv));
            return {unit[t.byte(p, 0)], unit[t.byte(p, 1)], unit[t.byte(p, 2)], unit[t.byte(p, 3)]};
        }
        const double x = tu - 0.5, y = tv - 0.5;
        const double fx0 = std::floor(x), fy0 = std::floor(y);
        const double fx = x - fx0, fy = y - fy0;
        const int64_t ix = saturate_cast<int64_t>(fx0), iy = saturate_cast<int64_t>(fy0);
        // The two columns and rows wrapped once, not once per texel.
        const size_t c0 = size_t(wrap_index(ix, t.width, repeat_));
        const size_t c1 = size_t(wrap_index(ix + 1, t.width, repeat_));
        const size_t r0 = size_t(wrap_index(iy, t.height, repeat_)) * t.width;
        const size_t r1 = size_t(wrap_index(iy + 1, t.height, repeat_)) * t.width;
        const size_t a = r0 + c0, b = r0 + c1, c = r1 + c0, d = r1 + c1;
        const double wa = (1 - fx) * (1 - fy), wb = fx * (1 - fy), wc = (1 - fx) * fy, wd = fx * fy;
        std::array<double, 4> out{};
        for (size_t k = 0; k < 4; ++k)
            out[k] = unit[t.byte(a, k)] * wa + unit[t.byte(b, k)] * wb + unit[t.byte(c, k)] * wc + unit[t.byte(d, k)] * wd;
        return out;
    }

    TexelPlane a_, b_;
    bool repeat_;
    bool nearest_;
    double blend_;
};

}  // namespace orvane::frame_raster
