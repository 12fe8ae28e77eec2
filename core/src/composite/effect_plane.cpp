#include "composite/effect_plane.h"

#include <algorithm>
#include <cmath>

#include "model/numeric.h"
#include "model/parallel.h"

namespace orvane {
namespace {

constexpr float kEdge = 1.f;
constexpr float kDiagonal = 1.4142135f;
constexpr float kKnight = 2.236068f;
// The longest tent radius taken literally; a larger size has no meaning on a plane.
constexpr double kMaxTentTaps = double(1 << 24);

EffectPlane same_size(const EffectPlane& p, float value = 0.f) { return filled_plane(p.width, p.height, value); }

// out(x, y) = Σ over offsets o = −(n−1) … n−1 of taps[|o|] × in(x + o, y), samples outside
// the plane dropped; `along_rows` false runs the same down the columns.
EffectPlane convolve(const EffectPlane& in, const std::vector<float>& taps, bool along_rows) {
    EffectPlane out = same_size(in);
    const int64_t w = int64_t(in.width), h = int64_t(in.height);
    const int64_t reach = int64_t(taps.size()) - 1;
    for_each_plane_row(in.height, [&](size_t yy) {
        const int64_t y = int64_t(yy);
        float* dst = &out.values[yy * in.width];
        for (int64_t o = -reach; o <= reach; ++o) {
            const float k = taps[size_t(o < 0 ? -o : o)];
            if (along_rows) {
                const float* src = &in.values[yy * in.width];
                const int64_t x0 = std::max<int64_t>(0, -o), x1 = std::min<int64_t>(w, w - o);
                for (int64_t x = x0; x < x1; ++x) dst[x] = dst[x] + k * src[x + o];
            } else {
                const int64_t sy = y + o;
                if (sy < 0 || sy >= h) continue;
                const float* src = &in.values[size_t(sy) * in.width];
                for (int64_t x = 0; x < w; ++x) dst[x] = dst[x] + k * src[x];
            }
        }
    });
    return out;
}

EffectPlane separable(const EffectPlane& in, const std::vector<float>& taps) {
    if (in.width == 0 || in.height == 0) return in;
    return convolve(convolve(in, taps, true), taps, false);
}

// One moving-window pass over a line: out(i) = inv × Σ in(i + o), o = lo … hi.
void box_pass(const std::vector<float>& in, std::vector<float>& out, int64_t lo, int64_t hi, float inv) {
    const int64_t len = int64_t(in.size());
    float sum = 0.f;
    for (int64_t j = std::max<int64_t>(lo, 0); j <= std::min<int64_t>(hi, len - 1); ++j) sum = sum + in[size_t(j)];
    for (int64_t i = 0; i < len; ++i) {
        out[size_t(i)] = inv * sum;
        const int64_t enter = i + 1 + hi, leave = i + lo;
        if (enter >= 0 && enter < len) sum = sum + in[size_t(enter)];
        if (leave >= 0 && leave < len) sum = sum - in[size_t(leave)];
    }
}

// The tent of a whole size n ≥ 9 as two box passes per direction.
EffectPlane tent_by_box_sums(const EffectPlane& in, size_t n) {
    if (in.width == 0 || in.height == 0) return in;
    const int64_t nn = int64_t(n), h = nn / 2;
    const float inv = 1.f / float(n);
    auto line = [&](std::vector<float>& a, std::vector<float>& b) {
        box_pass(a, b, -h, nn - 1 - h, inv);
        box_pass(b, a, -(nn - 1 - h), h, inv);
    };
    EffectPlane rows = same_size(in);
    parallel_for_index(in.height, [&](size_t y) {
        std::vector<float> a(in.values.begin() + std::ptrdiff_t(y * in.width),
                             in.values.begin() + std::ptrdiff_t((y + 1) * in.width));
        std::vector<float> b(in.width);
        line(a, b);
        std::copy(a.begin(), a.end(), rows.values.begin() + std::ptrdiff_t(y * in.width));
    });
    EffectPlane out = same_size(in);
    parallel_for_index(in.width, [&](size_t x) {
        std::vector<float> a(in.height), b(in.height);
        for (size_t y = 0; y < in.height; ++y) a[y] = rows.values[y * in.width + x];
        line(a, b);
        for (size_t y = 0; y < in.height; ++y) out.values[y * in.width + x] = a[y];
    });
    return out;
}

// Seeds 0 on the shape (value ≥ 0.5) and unreached elsewhere, NaN counting as outside.
EffectPlane shape_seeds(const EffectPlane& p) {
    EffectPlane s = same_size(p);
    for (size_t i = 0; i < p.values.size(); ++i) s.values[i] = p.values[i] >= 0.5f ? 0.f : kUnreachedDistance;
    return s;
}

}  // namespace

EffectPlane filled_plane(size_t width, size_t height, float value) {
    EffectPlane p;
    p.width = width;
    p.height = height;
    p.values.assign(width * height, value);
    return p;
}

EffectPlane offset_alpha_plane(const EffectPlane& plane, int32_t dx, int32_t dy) {
    EffectPlane out = same_size(plane);
    const int64_t w = int64_t(plane.width), h = int64_t(plane.height);
    const int64_t x0 = std::clamp<int64_t>(int64_t(dx), 0, w), x1 = std::clamp<int64_t>(w + dx, 0, w);
    for_each_plane_row(plane.height, [&](size_t row) {
        const int64_t y = int64_t(row), sy = y - dy;
        if (sy < 0 || sy >= h) return;
        for (int64_t x = x0; x < x1; ++x) out.values[size_t(y * w + x)] = plane.values[size_t(sy * w + (x - dx))];
    });
    return out;
}

EffectPlane grow_alpha_plane(const EffectPlane& plane, float d) {
    if (!(d > 0.f)) return plane;
    const EffectPlane dist = distance_transform_chamfer(plane.width, plane.height, shape_seeds(plane));
    EffectPlane out = same_size(plane);
    for (size_t i = 0; i < plane.values.size(); ++i) {
        const float g = std::clamp(d - dist.values[i] + 1.f, 0.f, 1.f);
        const float p = plane.values[i];
        out.values[i] = g > p ? g : p;
    }
    return out;
}

EffectPlane blur_alpha_plane(const EffectPlane& plane, float size) {
    if (size >= 1.f) return blur_alpha_plane_large(plane, size);
    if (!(size > 0.f)) return plane;
    const float sigma = size / 2.29999995f;
    const float w = std::exp(-1.f / (2.f * sigma * sigma));
    const float norm = 1.f + 2.f * w;
    return separable(plane, {1.f / norm, w / norm});
}

EffectPlane blur_alpha_plane_large(const EffectPlane& plane, float size) {
    if (!(size > 0.f)) return plane;
    const double taps_d = std::min<double>(std::ceil(double(size)), kMaxTentTaps);
    const size_t n = size_t(taps_d);
    if (n == 0) return plane;
    if (n >= 9 && std::floor(size) == size) return tent_by_box_sums(plane, n);
    // Offsets at or past the plane's longer side never meet a sample, but still weigh in
    // the normalisation.
    float total = 0.f;
    std::vector<float> taps;
    const size_t kept = std::min(n, std::max<size_t>(std::max(plane.width, plane.height), 1));
    taps.reserve(kept);
    for (size_t j = 0; j < n; ++j) {
        const float k = std::max(size - float(j), 0.f);
        total = total + (j == 0 ? k : 2.f * k);
        if (j < kept) taps.push_back(k);
    }
    for (float& k : taps) k = k / total;
    return separable(plane, taps);
}

EffectPlane smooth_alpha_plane_2x2(EffectPlane plane, bool smooth) {
    if (!smooth || plane.width == 0 || plane.height == 0) return plane;
    EffectPlane out = same_size(plane);
    const size_t w = plane.width, h = plane.height;
    for_each_plane_row(h, [&](size_t y) {
        const size_t y1 = std::min(y + 1, h - 1);
        for (size_t x = 0; x < w; ++x) {
            const size_t x1 = std::min(x + 1, w - 1);
            out.values[y * w + x] =
                (plane.at(x, y) * 0.6666666f + plane.at(x1, y) * 0.33333334f) * 0.6666666f +
                (plane.at(x, y1) * 0.6666666f + plane.at(x1, y1) * 0.33333334f) * 0.33333334f;
        }
    });
    return out;
}

EffectPlane precise_glow_plane(const EffectPlane& plane, float spread, float size) {
    EffectPlane out = distance_transform_chamfer(plane.width, plane.height, shape_seeds(plane));
    for (float& v : out.values) {
        const float e = std::max(v - spread * size, 0.f);
        v = 0.5f * std::max(1.f - e / ((1.f - spread) * size + 1.f), 0.f);
    }
    return out;
}

EffectPlane distance_transform_chamfer(size_t width, size_t height, EffectPlane seeds) {
    const size_t pw = width + 4, ph = height + 4;
    std::vector<float> g(pw * ph, kUnreachedDistance);
    for (size_t y = 0; y < height; ++y)
        for (size_t x = 0; x < width; ++x) {
            const size_t i = y * width + x;
            g[(y + 2) * pw + x + 2] = i < seeds.values.size() ? seeds.values[i] : kUnreachedDistance;
        }
    seeds.values.clear();
    seeds.values.shrink_to_fit();
    auto cell = [&](size_t x, size_t y) -> float& { return g[y * pw + x]; };
    auto relax = [](float& c, float v) {
        if (v < c) c = v;
    };
    for (size_t y = 2; y < height + 2; ++y) {
        for (size_t x = 2; x < width + 2; ++x) {
            float& c = cell(x, y);
            relax(c, cell(x - 1, y - 2) + kKnight);
            relax(c, cell(x + 1, y - 2) + kKnight);
            relax(c, cell(x - 2, y - 1) + kKnight);
            relax(c, cell(x + 2, y - 1) + kKnight);
            relax(c, cell(x - 1, y - 1) + kDiagonal);
            relax(c, cell(x + 1, y - 1) + kDiagonal);
            relax(c, cell(x, y - 1) + kEdge);
        }
        for (size_t x = 2; x < width + 2; ++x) relax(cell(x, y), cell(x - 1, y) + kEdge);
    }
    for (size_t y = height + 2; y-- > 2;) {
        for (size_t x = 2; x < width + 2; ++x) {
            float& c = cell(x, y);
            relax(c, cell(x - 1, y + 2) + kKnight);
            relax(c, cell(x + 1, y + 2) + kKnight);
            relax(c, cell(x - 2, y + 1) + kKnight);
            relax(c, cell(x + 2, y + 1) + kKnight);
            relax(c, cell(x - 1, y + 1) + kDiagonal);
            relax(c, cell(x + 1, y + 1) + kDiagonal);
            relax(c, cell(x, y + 1) + kEdge);
        }
        for (size_t x = width + 2; x-- > 2;) relax(cell(x, y), cell(x + 1, y) + kEdge);
    }
    EffectPlane out = filled_plane(width, height, 0.f);
    for (size_t y = 0; y < height; ++y)
        std::copy_n(&g[(y + 2) * pw + 2], width, &out.values[y * width]);
    return out;
}

EffectPlane coverage_distance_plane(const EffectPlane& plane) {
    constexpr float kLower[5] = {0.0001f, 0.25f, 0.5f, 0.75f, 0.9999f};
    constexpr float kUpper[5] = {0.25f, 0.5f, 0.75f, 0.9999f, 2.f};
    double sum[5] = {0, 0, 0, 0, 0};
    size_t count[5] = {0, 0, 0, 0, 0};
    for (float v : plane.values)
        for (int k = 0; k < 5; ++k)
            if (v >= kLower[k] && v < kUpper[k]) {
                sum[k] += double(v);
                ++count[k];
            }
    float band[5];
    for (int k = 0; k < 5; ++k) band[k] = count[k] == 0 ? kUnreachedDistance : 1.f - float(sum[k] / double(count[k]));
    EffectPlane seeds = same_size(plane, kUnreachedDistance);
    for (size_t i = 0; i < plane.values.size(); ++i) {
        const float v = plane.values[i];
        float s = kUnreachedDistance;
        for (int k = 0; k < 5; ++k)
            if (v >= kLower[k]) s = std::min(s, band[k]);
        seeds.values[i] = s;
    }
    return distance_transform_chamfer(plane.width, plane.height, std::move(seeds));
}

}  // namespace orvane
