#include "composite/effect_plane.h"

#include <algorithm>
#include <cmath>

#include "base/numeric.h"
#include "base/parallel.h"
#include "pixels/blur/blur_rows_kernel.h"
#include "pixels/chamfer_rows.h"
#include "pixels/plane_arithmetic.h"

namespace orvane {
namespace {

constexpr float kEdge = 1.f;
constexpr float kDiagonal = 1.4142135f;
constexpr float kKnight = 2.236068f;
// The longest tent radius taken literally; a larger size has no meaning on a plane.
constexpr double kMaxTentTaps = double(1 << 24);
// Rows or columns one task of the tent's passes takes (at most the kernel's 128).
constexpr size_t kColumnGroup = 64;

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

// The tent of a whole size n ≥ 9 as two box passes per direction, each a moving window
// out(i) = inv × Σ in(i + o) whose float sum runs along the line (tent_box_columns_kernel).
EffectPlane tent_by_box_sums(const EffectPlane& in, size_t n) {
    if (in.width == 0 || in.height == 0) return in;
    const int64_t nn = int64_t(n), h = nn / 2;
    const float inv = 1.f / float(n);
    const size_t w = in.width, ht = in.height;
    // Rows a block at a time, turned into columns so that the same kernel runs them side by
    // side: each row still gets its own line's sums in its own order.
    EffectPlane rows = same_size(in);
    const size_t row_groups = (ht + kColumnGroup - 1) / kColumnGroup;
    parallel_for_index(row_groups, [&](size_t group) {
        const size_t y0 = group * kColumnGroup, n = std::min(kColumnGroup, ht - y0);
        UnsetFloats turned(w * n), between(w * n);
        for (size_t k = 0; k < n; ++k) {
            const float* src = &in.values[(y0 + k) * w];
            for (size_t x = 0; x < w; ++x) turned[x * n + k] = src[x];
        }
        tent_box_columns_kernel(turned.data(), n, between.data(), n, int64_t(w), n, -h, nn - 1 - h, inv);
        tent_box_columns_kernel(between.data(), n, turned.data(), n, int64_t(w), n, -(nn - 1 - h), h, inv);
        for (size_t k = 0; k < n; ++k) {
            float* dst = &rows.values[(y0 + k) * w];
            for (size_t x = 0; x < w; ++x) dst[x] = turned[x * n + k];
        }
    });
    // Columns a block at a time, the same two passes run side by side on vector lanes.
    EffectPlane out = same_size(in);
    const size_t groups = (w + kColumnGroup - 1) / kColumnGroup;
    parallel_for_index(groups, [&](size_t group) {
        const size_t x0 = group * kColumnGroup, n = std::min(kColumnGroup, w - x0);
        UnsetFloats between(ht * n);
        tent_box_columns_kernel(rows.values.data() + x0, w, between.data(), n, int64_t(ht), n, -h, nn - 1 - h, inv);
        tent_box_columns_kernel(between.data(), n, out.values.data() + x0, w, int64_t(ht), n, -(nn - 1 - h), h, inv);
    });
    return out;
}

// Rows and columns of one block of a chamfer sweep.
constexpr size_t kSweepBlockRows = 64;
constexpr size_t kSweepBlockColumns = 256;

void relax(float& c, float v) {
    // v only where it is below c (NaN never), without a branch: std::min takes its second
    // argument only where it is below the first.
    c = std::min(c, v);
}

// One sweep of the 5 × 5 chamfer over the field g (the plane padded by 2 unreached cells
// on every side): forward runs the rows top to bottom and each row left to right, the
// backward sweep the mirror image. A cell takes the minimum of itself and its neighbours
// in the two rows already swept, then of its predecessor in the row.
//
// The sweep runs in blocks on the pool. In sweep order (row v, position u along the row)
// block (r, b) holds the rows v of band r = v / kSweepBlockRows at the positions
// b × kSweepBlockColumns − 2v … (b + 1) × kSweepBlockColumns − 2v − 1: the block edges
// lean back two positions per row, as far as the stencil reaches, so every value a cell
// reads comes from its own block or from blocks (r, b − 1), (r − 1, b) and (r − 1, b − 1).
// Blocks with the same r + b therefore run together, after every block of smaller sum,
// and each cell sees exactly the values the one-row-after-another sweep gives it.
void chamfer_sweep(std::vector<float, RecyclingAllocator<float>>& g, size_t width, size_t height, bool forward) {
    if (width == 0 || height == 0) return;
    const size_t pw = width + 4;
    const std::ptrdiff_t back_row = forward ? -std::ptrdiff_t(pw) : std::ptrdiff_t(pw);
    const size_t bands = (height + kSweepBlockRows - 1) / kSweepBlockRows;
    const size_t blocks = (width + 2 * height + kSweepBlockColumns - 1) / kSweepBlockColumns + 1;
    auto run_block = [&](size_t band, size_t block) {
        const size_t v1 = std::min(height, (band + 1) * kSweepBlockRows);
        for (size_t v = band * kSweepBlockRows; v < v1; ++v) {
            // Positions [u0, u1) of this row, in sweep order.
            const int64_t lean = 2 * int64_t(v);
            const int64_t u0 = std::max<int64_t>(0, int64_t(block * kSweepBlockColumns) - lean);
            const int64_t u1 = std::min<int64_t>(int64_t(width), int64_t((block + 1) * kSweepBlockColumns) - lean);
            if (u0 >= u1) continue;
            // The same positions as padded columns [x0, x1).
            const size_t x0 = forward ? size_t(u0) + 2 : width + 2 - size_t(u1);
            const size_t x1 = forward ? size_t(u1) + 2 : width + 2 - size_t(u0);
            float* row = &g[(forward ? v + 2 : height + 1 - v) * pw];
            const float* p1 = row + back_row;
            const float* p2 = p1 + back_row;
            chamfer_relax_from_rows(row, p1, p2, x0, x1, ChamferSteps{kEdge, kDiagonal, kKnight});
            if (forward)
                for (size_t x = x0; x < x1; ++x) relax(row[x], row[x - 1] + kEdge);
            else
                for (size_t x = x1; x-- > x0;) relax(row[x], row[x + 1] + kEdge);
        }
    };
    for (size_t level = 0; level + 1 < bands + blocks; ++level) {
        const size_t first = level >= bands ? level - bands + 1 : 0;
        const size_t last = std::min(level, blocks - 1);
        parallel_for_index(last + 1 - first, [&](size_t k) {
            const size_t block = first + k;
            run_block(level - block, block);
        });
    }
}

// Seeds 0 on the shape (value ≥ 0.5) and unreached elsewhere, NaN counting as outside.
EffectPlane shape_seeds(const EffectPlane& p) {
    EffectPlane s = same_size(p);
    for_each_plane_row(p.height, [&](size_t y) {
        for (size_t i = y * p.width; i < (y + 1) * p.width; ++i)
            s.values[i] = distance_seed(p.values[i], 0.5f);
    });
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
    for_each_plane_row(plane.height, [&](size_t y) {
        for (size_t i = y * plane.width; i < (y + 1) * plane.width; ++i)
            out.values[i] = grow_coverage_value(plane.values[i], dist.values[i], d);
    });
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
    for_each_plane_row(out.height, [&](size_t y) {
        for (size_t i = y * out.width; i < (y + 1) * out.width; ++i) {
            out.values[i] = glow_falloff_value(out.values[i], spread * size, (1.f - spread) * size + 1.f);
        }
    });
    return out;
}

EffectPlane distance_transform_chamfer(size_t width, size_t height, EffectPlane seeds) {
    const size_t pw = width + 4, ph = height + 4;
    std::vector<float, RecyclingAllocator<float>> g(pw * ph, kUnreachedDistance);
    for_each_plane_row(height, [&](size_t y) {
        for (size_t x = 0; x < width; ++x) {
            const size_t i = y * width + x;
            g[(y + 2) * pw + x + 2] = i < seeds.values.size() ? seeds.values[i] : kUnreachedDistance;
        }
    });
    chamfer_sweep(g, width, height, true);
    chamfer_sweep(g, width, height, false);
    // The seeds' storage takes the result when it has the plane's size.
    EffectPlane out = std::move(seeds);
    out.width = width;
    out.height = height;
    if (out.values.size() != width * height) out.values.assign(width * height, 0.f);
    for_each_plane_row(height, [&](size_t y) { std::copy_n(&g[(y + 2) * pw + 2], width, &out.values[y * width]); });
    return out;
}

EffectPlane coverage_distance_plane(const EffectPlane& plane, size_t full_left_out) {
    constexpr float kLower[5] = {0.0001f, 0.25f, 0.5f, 0.75f, 0.9999f};
    constexpr float kUpper[5] = {0.25f, 0.5f, 0.75f, 0.9999f, 2.f};
    double sum[5] = {0, 0, 0, 0, 0};
    size_t count[5] = {0, 0, 0, 0, 0};
    // The bands are adjacent (each lower limit is the previous upper one), so a value lies
    // in the first band whose upper limit it is below, if in any.
    for (float v : plane.values) {
        if (!(v >= kLower[0]) || !(v < kUpper[4])) continue;
        int k = 0;
        while (!(v < kUpper[k])) ++k;
        sum[k] += double(v);
        ++count[k];
    }
    // The top band's values are multiples of 2^-24 below 2, so its sum is exact in any
    // order while it stays below 2^29: the left-out ones may come last.
    sum[4] += double(full_left_out);
    count[4] += full_left_out;
    std::array<float, 5> band;
    for (int k = 0; k < 5; ++k) band[k] = count[k] == 0 ? kUnreachedDistance : 1.f - float(sum[k] / double(count[k]));
    EffectPlane seeds = same_size(plane, kUnreachedDistance);
    for_each_plane_row(plane.height, [&](size_t y) {
        coverage_band_seed_row(&plane.values[y * plane.width], plane.width, band, &seeds.values[y * plane.width]);
    });
    return distance_transform_chamfer(plane.width, plane.height, std::move(seeds));
}

}  // namespace orvane
