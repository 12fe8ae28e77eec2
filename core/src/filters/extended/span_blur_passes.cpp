/*
 * Evaluates horizontal kernel pieces as differences of prefix sums, and adds grain to finished
 * pixels. The fractional path needs build_row_prefix_sums first, which consumes the pixel buffer
 * and leaves a structure that many output rows can read at once. The whole-cell path works from
 * the plain buffer and builds its prefix sums per call. Both gather one output row in double
 * precision and divide at the end, so the caller must pass a divisor that matches the kernel and
 * is not zero.
 */
#include "filters/extended/span_blur_passes.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/parallel.h"
#include "pixels/unit_hash.h"

namespace orvane {

double RowPrefixSums::prefix(int32_t y, int32_t k, size_t c) const {
    if (k <= 0) return 0.0;
    const size_t row = size_t(y) * size_t(width);
    // Uses the block of pixel k − 1, not of k, so that k = width stays inside the row. For k = 65
    // the block is 1: its base holds pixels 0 … 63 and the running sum at 64 adds the last one.
    const size_t b = size_t(k - 1) / 64;
    return bases[size_t(y) * (blocks() + 1) * 4 + b * 4 + c] + double(running[(row + size_t(k - 1)) * 4 + c]);
}

double RowPrefixSums::value(int32_t y, int32_t k, size_t c) const {
    const size_t row = size_t(y) * size_t(width);
    const double here = running[(row + size_t(k)) * 4 + c];
    // Running sums restart here, so the entry is the pixel itself; subtracting its neighbour would
    // mix two blocks.
    if (k % 64 == 0) return here;
    return here - double(running[(row + size_t(k - 1)) * 4 + c]);
}

void integral_image_rows(std::span<float> row, std::span<double> bases, int32_t width) {
    double totals[4] = {0, 0, 0, 0};
    const size_t blocks = (size_t(width) + 63) / 64;
    for (size_t b = 0; b < blocks; ++b) {
        for (size_t c = 0; c < 4; ++c) bases[b * 4 + c] = totals[c];
        // Restarting the float sum limits its rounding error to 64 additions, while the double
        // totals carry the long sum.
        float running[4] = {0.f, 0.f, 0.f, 0.f};
        const size_t end = std::min(size_t(width), b * 64 + 64);
        for (size_t x = b * 64; x < end; ++x)
            for (size_t c = 0; c < 4; ++c) {
                // Read before the slot is overwritten, since the double total needs the original
                // value and not the running sum.
                const float v = row[x * 4 + c];
                running[c] += v;
                row[x * 4 + c] = running[c];
                totals[c] += double(v);
            }
    }
    for (size_t c = 0; c < 4; ++c) bases[blocks * 4 + c] = totals[c];
}

RowPrefixSums build_row_prefix_sums(std::vector<float> buffer, int32_t width, int32_t height) {
    RowPrefixSums s;
    s.width = std::max(width, 0);
    s.height = std::max(height, 0);
    // The pixels are overwritten in place, so after this the originals can be had just through
    // value(), with float rounding.
    s.running = std::move(buffer);
    const size_t per_row = (s.blocks() + 1) * 4;
    s.bases.assign(per_row * size_t(s.height), 0.0);
    const size_t stride = size_t(s.width) * 4;
    parallel_for_index(size_t(s.height), [&](size_t y) {
        integral_image_rows(std::span<float>(s.running).subspan(y * stride, stride),
                            std::span<double>(s.bases).subspan(y * per_row, per_row), s.width);
    });
    return s;
}

void fractional_box_blur_rows(const RowPrefixSums& source, std::span<const KernelSpan> spans, double total,
                              int32_t y, std::span<float> out) {
    const int32_t w = source.width, h = source.height;
    if (w <= 0 || h <= 0) return;
    std::vector<double> acc(size_t(w) * 4, 0.0);
    for (const KernelSpan& span : spans) {
        const int32_t sy = int32_t(std::clamp<int64_t>(int64_t(y) + span.dy, 0, h - 1));
        // A span is the row's integral up to its right edge minus the integral up to its left
        // edge.
        const std::pair<float, double> edges[2] = {{span.right, double(span.weight)}, {span.left, -double(span.weight)}};
        for (const auto& [edge, weight] : edges) {
            // Edges count from the pixel's centre, prefix sums from its left side, hence the half
            // pixel. A span −1.5 … 1.5 at x = 10 gives positions 12 and 9, and prefix(12) −
            // prefix(9) is pixels 9, 10 and 11.
            const float t0 = edge + 0.5f;
            const double m = std::floor(double(t0));
            const float f = float(double(t0) - m);
            for (int32_t x = 0; x < w; ++x) {
                // Kept in double until the range is checked, so a far edge cannot overflow the
                // integer.
                const double kd = m + x;
                if (kd < 0) continue;
                int32_t k;
                float frac = f;
                if (kd >= w) {
                    k = w;
                    // At the row's end there is no pixel k to take a fraction of; value() would
                    // read beyond the row.
                    frac = 0.f;
                } else {
                    k = int32_t(kd);
                }
                for (size_t c = 0; c < 4; ++c) {
                    double add = 0.0;
                    if (k > 0) add += weight * source.prefix(sy, k, c);
                    if (frac > 0.f) add += weight * double(frac) * source.value(sy, k, c);
                    acc[size_t(x) * 4 + c] += add;
                }
            }
        }
    }
    const size_t n = std::min(out.size(), acc.size());
    for (size_t i = 0; i < n; ++i) out[i] = float(acc[i] / total);
}

void box_mean_from_integral(std::span<const float> source, int32_t width, int32_t height,
                            std::span<const KernelRun> runs, uint64_t cells, int32_t y, std::span<float> out) {
    if (width <= 0 || height <= 0) return;
    const size_t w = size_t(width);
    std::vector<double> acc(w * 4, 0.0), prefix((w + 1) * 4, 0.0);
    int32_t built = std::numeric_limits<int32_t>::min();
    const float* row = nullptr;
    for (const KernelRun& run : runs) {
        // Neighbouring runs with the same dy share one prefix row, so runs sorted by row cost one
        // rebuild per kernel row. Unsorted runs give the same sums but rebuild more often. The
        // null test covers a dy equal to the starting marker.
        if (run.dy != built || !row) {
            const int64_t sy = std::clamp<int64_t>(int64_t(y) + run.dy, 0, height - 1);
            row = source.data() + size_t(sy) * w * 4;
            for (size_t x = 0; x < w; ++x)
                for (size_t c = 0; c < 4; ++c) prefix[(x + 1) * 4 + c] = prefix[x * 4 + c] + double(row[x * 4 + c]);
            built = run.dy;
        }
        const int64_t len = int64_t(run.last) - run.first + 1;
        for (int64_t x = 0; x < int64_t(w); ++x) {
            const int64_t a = x + run.first, b = x + run.last;
            const size_t hi = size_t(std::clamp<int64_t>(b + 1, 0, int64_t(w)));
            const size_t lo = size_t(std::clamp<int64_t>(a, 0, int64_t(w)));
            for (size_t c = 0; c < 4; ++c) {
                double s = prefix[hi * 4 + c] - prefix[lo * 4 + c];
                // Cells beyond an edge repeat the edge pixel. With width 10, x = 1 and run −3 … 3,
                // the prefix part sums pixels 0 … 4 and pixel 0 is added twice more, 7 cells in
                // all. The minimum with len covers a run lying wholly outside.
                if (a < 0) s += double(row[c]) * double(std::min(len, -a));
                if (b > int64_t(w) - 1) s += double(row[(w - 1) * 4 + c]) * double(std::min(len, b - (int64_t(w) - 1)));
                acc[size_t(x) * 4 + c] += s;
            }
        }
    }
    const double count = double(cells);
    for (size_t x = 0; x < w && x * 4 + 3 < out.size(); ++x) {
        float* p = out.data() + x * 4;
        for (size_t c = 0; c < 4; ++c) p[c] = float(acc[x * 4 + c] / count);
        // Limited to alpha after dividing; an alpha that is not a number limits nothing.
        if (p[3] == p[3])
            for (size_t c = 0; c < 3; ++c) p[c] = std::min(p[c], p[3]);
    }
}

float lens_blur_noise(const LensGrain& grain, int32_t x, int32_t y, uint32_t ch) {
    const uint32_t ux = uint32_t(x), uy = uint32_t(y);
    double v;
    if (!grain.gaussian) {
        const uint32_t k = (ch * 0xCB1AB31Fu + 0x5467AD99u) ^ (ux * 0x8DA6B343u) ^ (uy * 0xD8163841u);
        const double g = double(grain.amount);
        // With amount 3, a hash of 0 gives −3, 0.5 gives 0 and 0.99 gives 3, so the noise comes in
        // whole levels.
        v = std::floor((2.0 * g + 1.0) * double(unit_hash(k))) - g;
    } else {
        static constexpr uint32_t kK[6] = {0x1707E053u, 0xE2229372u, 0xAD3D4691u, 0x7857F9B0u, 0x4372ACCFu, 0x0E8D5FEEu};
        const uint32_t c = (ux * 0x8DA6B343u) ^ (uy * 0xD8163841u);
        const uint32_t a = ch * 0xC2A032BAu;
        float sum = 0.f;
        // Six hashes under different keys are summed, and subtracting 3 centres the sum when they
        // average one half.
        for (uint32_t k : kK) sum += unit_hash((a + k) ^ c);
        v = std::round(double((sum - 3.f) * grain.sigma));
    }
    return float((v * 0.99610895 - (v > 0 ? 0.02 : 0.0)) / 255.0);
}

void lens_blur_grain_pass(float* pixel, int32_t doc_x, int32_t doc_y, const LensGrain& grain) {
    const float a = std::clamp(pixel[3], 0.f, 1.f);
    pixel[3] = a;
    // The amount gates the Gaussian grain too, although that kind takes its strength from sigma.
    // Hashing document coordinates makes the grain independent of the order in which pixels are
    // processed.
    if (grain.amount > 0 && a > 0.f) {
        const float red = lens_blur_noise(grain, doc_x, doc_y, 0) * a;
        pixel[0] += red;
        if (grain.mono) {
            pixel[1] += red;
            pixel[2] += red;
        } else {
            pixel[1] += lens_blur_noise(grain, doc_x, doc_y, 1) * a;
            pixel[2] += lens_blur_noise(grain, doc_x, doc_y, 2) * a;
        }
    }
    // Alpha was clamped first, so the upper bound is not below 0.
    for (size_t c = 0; c < 3; ++c) pixel[c] = std::clamp(pixel[c] - 0.0019215686f * a, 0.f, a);
}

}  // namespace orvane
