/*
 * Resamples a tile map to a new size, either through weighted filters or by copying the nearest
 * pixel. For the filtered route, each axis turns its scale into a kernel, and the kernel into one
 * weight list per output index. The source is then read into a dense buffer, filtered along rows
 * into a buffer of destination width and source height, and filtered along columns into the final
 * size. The lists are only read once the parallel passes start, and each job writes just its own
 * row, so no locking is needed. The nearest-neighbour copy uses none of this and works straight
 * from tile to tile.
 */
#include "pixels/resample_raster.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "base/numeric.h"
#include "base/parallel.h"
#include "pixels/blur/blur_dense_buffer.h"
#include "pixels/tile_region_ops.h"

namespace orvane {
namespace {

CoreError too_large() { return CoreError::message("the area is too large to process"); }

// A knot of a curve: C is `c` at a reduction of `r` octaves. Within an array `r` must strictly
// rise, because piecewise_c divides by the distance between neighbours.
struct CurvePoint {
    float r, c;
};
// C of the Bicubic Sharper and Smoother kernels against the reduction in octaves.
constexpr std::array<CurvePoint, 6> kSharperC{{{0.f, 1.f}, {0.68f, 1.6f}, {1.f, 1.8f}, {1.58f, 2.1f}, {2.f, 2.2f}, {3.f, 2.4f}}};
constexpr std::array<CurvePoint, 5> kSmootherC{{{0.f, 0.62f}, {0.68f, 0.8f}, {1.f, 0.9f}, {1.58f, 1.f}, {3.f, 1.f}}};

// Linear interpolation between the two knots around r. With kSharperC, r = 0.34 lies halfway
// between 0 and 0.68, so C is 1 + 0.6 × 0.5 = 1.3.
template <size_t N>
float piecewise_c(const std::array<CurvePoint, N>& curve, float r) {
    size_t seg = 0;
    // The search stops at the last but one knot so that seg + 1 exists; an r past the end is held
    // at the last knot's C by the clamp below.
    for (size_t i = 0; i + 1 < N; ++i)
        if (curve[i].r <= r) seg = i;
    const CurvePoint p0 = curve[seg], p1 = curve[seg + 1];
    const float span = p1.r - p0.r;
    const float t = std::clamp(r - p0.r, 0.f, span) / span;
    return p0.c + (p1.c - p0.c) * t;
}

// Mitchell–Netravali weight of distance x ≥ 0.
float cubic_weight(float x, float b, float c) {
    if (x < 1.f)
        return ((12.f - 9.f * b - 6.f * c) * x * x * x + (-18.f + 12.f * b + 6.f * c) * x * x + (6.f - 2.f * b)) / 6.f;
    if (x < 2.f)
        return ((-b - 6.f * c) * x * x * x + (6.f * b + 30.f * c) * x * x + (-12.f * b - 48.f * c) * x +
                (8.f * b + 24.f * c)) /
               6.f;
    return 0.f;
}

// Box averaging of the tent at half size or less: each source index goes to the output
// whose span holds its right edge.
std::vector<ResampleContributors> area_contributors(size_t source_count, int64_t dest_origin, int64_t source_origin,
                                                    size_t dest_count, float scale) {
    std::vector<ResampleContributors> lists(dest_count);
    for (size_t i = 0; i < source_count; ++i) {
        // The right edge, scaled and rounded up, names the output. At scale 0.5 with both origins
        // 0, sources 0 and 1 have edges 0.5 and 1.0 and go to output 0; source 2, at 1.5, goes to
        // output 1.
        const double edge = std::ceil(float(double(source_origin) + double(i) + 1.0) * scale);
        const int64_t o = int64_t(edge) - 1 - dest_origin;
        if (o < 0 || o >= int64_t(dest_count)) continue;
        lists[size_t(o)].indices.push_back(i);
    }
    for (ResampleContributors& list : lists) {
        if (list.indices.empty()) {
            list.indices.push_back(0);
            list.weights.push_back(1.f);
            continue;
        }
        // Equal shares that add up to 1, so a flat area keeps its value.
        list.weights.assign(list.indices.size(), 1.f / float(list.indices.size()));
    }
    return lists;
}

// 8-bit exact data stays on the 1/255 grid through the intermediate pass.
bool on_8bit_grid(const std::vector<float>& buffer) {
    // The comparison is negated so that a NaN or an infinity counts as off the grid. One such
    // sample turns rounding off for the whole picture.
    for (const float v : buffer) {
        const float s = v * 255.f;
        if (!(std::fabs(s - std::round(s)) < 0.001f)) return false;
    }
    return true;
}

}  // namespace

// The order of the tests matters: methods 0 and 1 take the enlarging kernel at scale 1 or more and
// reach the sharper curve only when reducing. Enlarging gives r = 0, the first knot of either
// curve; scale 0.5 gives r = 1, so C is 1.8 for the sharper and 0.9 for the smoother curve.
ResampleKernel resample_kernel_params(uint32_t method, float scale) {
    const float r = std::log2(std::max(1.f / scale, 1.f));
    if ((method == 0 || method == 1) && scale >= 1.f) return ResampleKernel{-0.36f, 0.9f, 0.94f, false};
    if (method == 0 || method == 1 || method == 3) return ResampleKernel{0.04f, piecewise_c(kSharperC, r), 0.96f, false};
    if (method == 2) return ResampleKernel{0.02f, piecewise_c(kSmootherC, r), 0.87f, false};
    if (method == 6) return ResampleKernel{0.f, 0.f, 1.f, true};
    // Value 5 ends up here too and is filtered as a cubic; a true nearest-neighbour copy comes
    // only from resample_tiles_to_size.
    return ResampleKernel{0.f, 0.75f, 1.f, false};
}

std::vector<ResampleContributors> resample_contributors(size_t source_count, int64_t dest_origin, int64_t source_origin,
                                                        size_t dest_count, float scale, const ResampleKernel& kernel) {
    if (kernel.tent && scale <= 0.5f)
        return area_contributors(source_count, dest_origin, source_origin, dest_count, scale);
    // When reducing, a cubic is stretched by 1 / scale so that it covers all the samples that
    // shrink into one output. At scale 0.5 and width 1 the support is 4 source samples on each
    // side. The tent is never stretched, as strong reductions have already gone to
    // area_contributors.
    const float k = kernel.tent ? 1.f : std::min(scale, 1.f);
    const float support = kernel.tent ? 1.f : 2.f / (kernel.width * k);
    const int64_t last = int64_t(source_count) - 1;
    std::vector<ResampleContributors> lists(dest_count);
    for (size_t o = 0; o < dest_count; ++o) {
        ResampleContributors& list = lists[o];
        // The output's centre in source index space, where sample j is centred on j itself. At
        // scale 0.5 with origins 0, output 0 has centre 0.5, and a support of 4 takes in j = −3 …
        // 4.
        const float centre = float(double(dest_origin) + double(o) + 0.5) / scale - float(source_origin) - 0.5f;
        const int64_t j0 = int64_t(std::ceil(centre - support)), j1 = int64_t(std::floor(centre + support));
        float sum = 0.f;
        for (int64_t j = j0; j <= j1; ++j) {
            float x = std::fabs(float(j) - centre) * k;
            float w;
            if (kernel.tent) {
                w = std::max(1.f - x, 0.f);
            } else {
                x = x * kernel.width;
                w = cubic_weight(x, kernel.b, kernel.c);
            }
            if (w == 0.f) continue;
            // The weight belongs to the unclamped position, so near a border the edge index can
            // appear several times in a list, once for each position beyond it.
            list.indices.push_back(size_t(std::clamp<int64_t>(j, 0, last)));
            list.weights.push_back(w);
            sum += w;
        }
        // Dividing by the sum keeps flat areas flat, whatever the kernel's own total is. A sum
        // near zero is left alone, since dividing by it would blow the weights up.
        if (std::fabs(sum) > 1e-9f)
            for (float& w : list.weights) w /= sum;
    }
    return lists;
}

Result<TileMap> resample_raster(const TileMap& tiles, const Rect& source_rect, const Rect& dest_rect, float scale_x,
                                float scale_y, uint32_t method) {
    const size_t sw = size_t(source_rect.width), sh = size_t(source_rect.height);
    const size_t dw = size_t(dest_rect.width), dh = size_t(dest_rect.height);
    // Both work buffers are checked before any list or buffer is allocated. The middle one has its
    // own check because destination width by source height can exceed the final size.
    if (!dense_buffer_floats(Rect{0, 0, dest_rect.width, source_rect.height}, 4) ||
        !dense_buffer_floats(dest_rect, 4))
        return too_large();
    const ResampleKernel kx = resample_kernel_params(method, scale_x);
    const ResampleKernel ky = resample_kernel_params(method, scale_y);
    const std::vector<ResampleContributors> columns =
        resample_contributors(sw, dest_rect.x, source_rect.x, dw, scale_x, kx);
    const std::vector<ResampleContributors> rows = resample_contributors(sh, dest_rect.y, source_rect.y, dh, scale_y, ky);

    Result<std::vector<float>> read = read_tiles_to_buffer(tiles, source_rect);
    if (!read) return read.error();
    std::vector<float> source = std::move(*read);
    const bool round_8bit = (method < 2 && scale_x >= 1.f) ? false : on_8bit_grid(source);

    std::vector<float> middle(sh * dw * 4);
    parallel_for_index(sh, [&](size_t y) {
        const float* src = source.data() + y * sw * 4;
        float* dst = middle.data() + y * dw * 4;
        for (size_t o = 0; o < dw; ++o) {
            const ResampleContributors& list = columns[o];
            float acc[4] = {0.f, 0.f, 0.f, 0.f};
            for (size_t i = 0; i < list.indices.size(); ++i) {
                const float* p = src + list.indices[i] * 4;
                const float w = list.weights[i];
                for (int ch = 0; ch < 4; ++ch) acc[ch] = acc[ch] + w * p[ch];
            }
            // Only the row pass rounds; the column pass keeps its fractions. A value of 0.3
            // becomes 76.5, then 77 / 255 or 76 / 255 depending on the float product.
            if (round_8bit)
                for (float& v : acc) v = std::round(std::clamp(v, 0.f, 1.f) * 255.f) / 255.f;
            std::memcpy(dst + o * 4, acc, sizeof acc);
        }
    });
    source = {};

    std::vector<float> out(dh * dw * 4);
    parallel_for_index(dh, [&](size_t o) {
        const ResampleContributors& list = rows[o];
        float* dst = out.data() + o * dw * 4;
        for (size_t x = 0; x < dw; ++x) {
            float acc[4] = {0.f, 0.f, 0.f, 0.f};
            for (size_t i = 0; i < list.indices.size(); ++i) {
                const float* p = middle.data() + (list.indices[i] * dw + x) * 4;
                const float w = list.weights[i];
                for (int ch = 0; ch < 4; ++ch) acc[ch] = acc[ch] + w * p[ch];
            }
            // Negative kernel lobes can overshoot. Alpha is clamped first and then bounds the
            // colour, because a premultiplied channel must not exceed its alpha: colour 0.9 with
            // alpha 0.8 is stored as 0.8.
            const float a = std::clamp(acc[3], 0.f, 1.f);
            for (int ch = 0; ch < 3; ++ch) dst[x * 4 + ch] = std::clamp(acc[ch], 0.f, a);
            dst[x * 4 + 3] = a;
        }
    });
    return TileMap::from_dense_rect(dest_rect, out);
}

TileMap resample_tiles_to_size(const TileMap& tiles, const Rect& dest_rect, float scale_x, float scale_y) {
    TileMap out;
    if (dest_rect.empty()) return out;
    for (const TileCoord c : tile_coords_of_rect(dest_rect)) {
        const Rect part = tile_overlap(c, dest_rect);
        float* dst = nullptr;
        for (int64_t y = part.y; y < part.bottom(); ++y) {
            // The centre of the output pixel is mapped back: at scale 2, y = 3 gives 3.5 / 2 =
            // 1.75, hence source row 1.
            const int32_t sy = to_i32(std::floor((float(y) + 0.5f) / scale_y));
            for (int64_t x = part.x; x < part.right(); ++x) {
                const int32_t sx = to_i32(std::floor((float(x) + 0.5f) / scale_x));
                const Rgba p = tiles.read_pixel(sx, sy);
                if (!(p.a > 0.f)) continue;
                // The tile is created at its first covered pixel, so a tile that receives none
                // never enters the result.
                if (!dst) dst = out.tile_mut(c.tx, c.ty);
                float* q = dst + (size_t(in_tile(int32_t(y))) * kTileSize + size_t(in_tile(int32_t(x)))) * 4;
                q[0] = p.r, q[1] = p.g, q[2] = p.b, q[3] = p.a;
            }
        }
    }
    return out;
}

}  // namespace orvane
