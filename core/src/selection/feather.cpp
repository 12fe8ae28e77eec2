#include "selection/feather.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <span>
#include <vector>

#include "base/numeric.h"
#include "base/parallel.h"
#include "base/recycled_memory.h"
#include "pixels/blur/blur_rows_kernel.h"
#include "pixels/blur/blur_dense_buffer.h"
#include "pixels/tile_map_bounds.h"
#include "selection/mask_reads.h"

namespace orvane {
namespace {

constexpr int32_t kRowsPerTask = 16;

// The normalised half kernel k[0 … ⌈3σ⌉] of the Gaussian.
std::vector<float> gaussian_half_kernel(float sigma) {
    const int64_t r = to_i32(std::ceil(3.f * sigma));
    std::vector<float> k(size_t(r) + 1);
    for (int64_t i = 0; i <= r; ++i) k[size_t(i)] = std::exp(-float(i * i) / (2.f * sigma * sigma));
    float tail = 0.f;
    for (int64_t i = 1; i <= r; ++i) tail += k[size_t(i)];
    const float s = k[0] + 2.f * tail;
    for (float& v : k) v /= s;
    return k;
}

// The whole kernel k[r] … k[0] … k[r] of a half kernel.
std::vector<float> whole_kernel(const std::vector<float>& half) {
    const size_t r = half.size() - 1;
    std::vector<float> whole(2 * r + 1);
    for (size_t l = 0; l <= 2 * r; ++l) whole[l] = half[l < r ? r - l : l - r];
    return whole;
}

// Every element is the sum over j = −r … r, in that order, of k[|j|] × the input j steps
// along the line, starting from 0, terms beyond the line's ends left out. Where every term
// lies inside the line the vector kernels add them (tap order, no fused operations); the
// elements near the ends add theirs one by one.
void gaussian_rows(std::span<const float> in, std::span<float> out, size_t w, size_t h, const std::vector<float>& k) {
    const int64_t r = int64_t(k.size()) - 1, n = int64_t(w);
    const std::vector<float> whole = whole_kernel(k);
    const int64_t inner_first = std::min(r, n), inner_end = std::max(inner_first, n - r);
    parallel_row_chunks(int32_t(h), kRowsPerTask, [&](int32_t y0, int32_t y1) {
        for (int32_t y = y0; y < y1; ++y) {
            const float* src = in.data() + size_t(y) * w;
            float* dst = out.data() + size_t(y) * w;
            auto edge = [&](int64_t i) {
                float acc = 0.f;
                for (int64_t j = std::max(-r, -i); j <= std::min(r, n - 1 - i); ++j) acc += k[size_t(std::llabs(j))] * src[i + j];
                dst[i] = acc;
            };
            for (int64_t i = 0; i < inner_first; ++i) edge(i);
            if (inner_end > inner_first)
                kernel_row_interior_kernel(src, dst, size_t(inner_first), size_t(inner_end), whole.data(), whole.size(), 1);
            for (int64_t i = inner_end; i < n; ++i) edge(i);
        }
    });
}

void gaussian_columns(std::span<const float> in, std::span<float> out, size_t w, size_t h, const std::vector<float>& k) {
    const int64_t r = int64_t(k.size()) - 1, n = int64_t(h);
    const std::vector<float> whole = whole_kernel(k);
    parallel_row_chunks(int32_t(h), kRowsPerTask, [&](int32_t y0, int32_t y1) {
        for (int64_t i = y0; i < y1; ++i) {
            float* dst = out.data() + size_t(i) * w;
            if (i >= r && i + r < n) {
                kernel_column_row_kernel(in.data(), dst, w, i, n, whole.data(), whole.size());
                continue;
            }
            std::fill_n(dst, w, 0.f);
            for (int64_t j = std::max(-r, -i); j <= std::min(r, n - 1 - i); ++j) {
                const float kj = k[size_t(std::llabs(j))];
                const float* src = in.data() + size_t(i + j) * w;
                for (size_t x = 0; x < w; ++x) dst[x] += kj * src[x];
            }
        }
    });
}

// The mean over i − q … i + q with zeros beyond the ends, always divided by 2q + 1, from
// a running sum along each row.
void box_rows(std::span<const float> in, std::span<float> out, size_t w, size_t h, int64_t q) {
    const double inv = 1.0 / double(2 * q + 1);
    const int64_t n = int64_t(w);
    parallel_row_chunks(int32_t(h), kRowsPerTask, [&](int32_t y0, int32_t y1) {
        for (int32_t y = y0; y < y1; ++y) {
            const float* src = in.data() + size_t(y) * w;
            float* dst = out.data() + size_t(y) * w;
            double sum = 0.0;
            for (int64_t i = 0; i < std::min(n, q + 1); ++i) sum += src[i];
            for (int64_t i = 0; i < n; ++i) {
                dst[i] = float(inv * sum);
                if (i + q + 1 < n) sum += src[i + q + 1];
                if (i >= q) sum -= src[i - q];
            }
        }
    });
}

// The same along the columns, a band of columns at a time with one running sum each.
void box_columns(std::span<const float> in, std::span<float> out, size_t w, size_t h, int64_t q) {
    const double inv = 1.0 / double(2 * q + 1);
    const int64_t n = int64_t(h);
    constexpr size_t kBand = 256;
    const size_t bands = (w + kBand - 1) / kBand;
    parallel_for_index(bands, [&](size_t b) {
        const size_t x0 = b * kBand, x1 = std::min(w, x0 + kBand), bw = x1 - x0;
        std::vector<double> sum(bw, 0.0);
        for (int64_t i = 0; i < std::min(n, q + 1); ++i)
            for (size_t x = 0; x < bw; ++x) sum[x] += in[size_t(i) * w + x0 + x];
        for (int64_t i = 0; i < n; ++i) {
            float* dst = out.data() + size_t(i) * w + x0;
            for (size_t x = 0; x < bw; ++x) dst[x] = float(inv * sum[x]);
            if (i + q + 1 < n) {
                const float* add = in.data() + size_t(i + q + 1) * w + x0;
                for (size_t x = 0; x < bw; ++x) sum[x] += add[x];
            }
            if (i >= q) {
                const float* sub = in.data() + size_t(i - q) * w + x0;
                for (size_t x = 0; x < bw; ++x) sum[x] -= sub[x];
            }
        }
    });
}

// The Gaussian (σ ≤ 32) or three pairs of box passes (σ > 32) over a work buffer.
void feather_blur(std::span<float> b, size_t w, size_t h, float sigma) {
    // Every pass writes its whole output before it is read.
    UnsetFloats t;
    t.resize(b.size());
    if (sigma <= 32.f) {
        const std::vector<float> k = gaussian_half_kernel(sigma);
        gaussian_rows(b, t, w, h, k);
        gaussian_columns(t, b, w, h, k);
        return;
    }
    const int64_t q = std::max<int64_t>(1, round_to_i32((std::sqrt(sigma * sigma * 12.f / 3.f + 1.f) - 1.f) * 0.5f));
    for (int pass = 0; pass < 3; ++pass) {
        box_rows(b, t, w, h, q);
        box_columns(t, b, w, h, q);
    }
}

}  // namespace

Result<MaskTiles> feather_mask(const MaskTiles& mask, float sigma) {
    const auto bounds = tile_map_bounds(mask);
    if (!bounds) return MaskTiles{};
    if (!(sigma > 0.f)) return mask;
    const auto work = grow_rect_checked(*bounds, int64_t(to_i32(std::ceil(4.f * sigma))) + 1);
    const auto floats = work ? dense_buffer_floats(*work, 1) : std::nullopt;
    if (!floats) return CoreError::message("the area is too large to process");
    UnsetFloats b;
    b.resize(*floats);
    mask_read_rect_into(mask, *work, b);
    feather_blur(b, size_t(work->width), size_t(work->height), sigma);
    return mask_from_buffer(*work, b);
}

Result<MaskTiles> apply_tool_feather(const MaskTiles& mask, float radius) {
    if (!(radius > 0.f)) return mask;
    return feather_mask(mask, std::sqrt(radius * radius + 0.15f));
}

}  // namespace orvane
