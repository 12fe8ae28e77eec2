/*
 * Blurs along sloped lines by resampling a block of pixels so that the lines lie level, averaging
 * them with running sums, and resampling the averages back. The entry function settles the sample
 * count, the block size and whether values are held to 8-bit levels, then hands each block to the
 * band function. Blocks share only read-only input and fill separate rectangles of the result, so
 * their order does not matter.
 */
#include "pixels/neighbourhood/motion_blur_lines.h"

#include <algorithm>
#include <cmath>

#include "base/parallel.h"
#include "pixels/blur/blur_passes.h"
#include "pixels/distort/cubic_weights.h"

namespace orvane {

namespace {

// Shared by all work items and not changed once they start. src is a view, so the caller's pixels
// must outlive the pass.
struct BandInput {
    std::span<const float> src;
    int32_t columns = 0;
    int32_t rows = 0;
    int32_t band_width = 0;
    bool quantised = false;
    MotionBlurLines line;
};

// Nearest of the 256 levels, halves going up: 0.5 is 127.5 levels and becomes 128 / 255.
inline float to_grid(float v) { return std::clamp(std::round(v * 255.f), 0.f, 255.f) / 255.f; }

// The band's pixels, rows y0 … y1 − 1 of columns x0 … x1 − 1, (y1 − y0) × (x1 − x0) × 4
// floats. Each output row reads only the lines through its own taps, so a band of rows
// averages only those lines: the pixels are those of the whole-height band.
std::vector<float> motion_blur_band(const BandInput& in, int32_t x0, int32_t y0, int32_t y1) {
    const MotionBlurLines& ln = in.line;
    const int32_t n = std::max(ln.samples, 1);
    // An even count leans towards higher columns: n = 4 gives h1 = 1 and h2 = 2, so column x
    // averages x − 1 … x + 2.
    const int32_t h1 = (n - 1) / 2, h2 = n - 1 - h1;
    const int32_t x1 = std::min(x0 + in.band_width, in.columns);
    const int32_t bw = x1 - x0;
    const int32_t ext_first = x0 - h1;
    const int32_t ext_count = bw + h1 + h2;
    const int32_t rows = in.rows;
    const int32_t band_rows = y1 - y0;

    std::vector<CubicSample> forward(static_cast<size_t>(ext_count));
    std::vector<int32_t> source_column(static_cast<size_t>(ext_count));
    for (int32_t j = 0; j < ext_count; ++j) {
        // The clamped column sets both the shear and the pixel read, so columns past the usable
        // range repeat the same sheared value. The second clamp only keeps the read inside the
        // buffer.
        const int32_t c = std::clamp(ext_first + j, ln.first_column, ln.last_column);
        forward[size_t(j)] = cubic_weights(-(double(c) + ln.origin + 0.5) * ln.slope);
        source_column[size_t(j)] = std::clamp(c, 0, in.columns - 1);
    }
    std::vector<CubicSample> back(static_cast<size_t>(bw));
    int32_t lo = 0, hi = 0;
    for (int32_t i = 0; i < bw; ++i) {
        back[size_t(i)] = cubic_weights((double(x0 + i) + ln.origin + 0.5) * ln.slope);
        lo = i == 0 ? back[0].first : std::min(lo, back[size_t(i)].first);
        hi = i == 0 ? back[0].first : std::max(hi, back[size_t(i)].first);
    }
    const int64_t line_first = int64_t(y0) + lo;
    // The last row's fourth tap lies 3 lines past its first, hence the 3. With lo = −2, hi = 1 and
    // 64 rows, 70 lines are averaged.
    const int64_t line_count = int64_t(hi) - lo + 3 + band_rows;

    // Averages of every line at the band's columns.
    std::vector<float> averages(size_t(line_count) * size_t(bw) * 4);
    // The extra leading entry stays 0 on every line, so a window starting at the first column
    // needs no special case.
    std::vector<double> sums(size_t(ext_count + 1) * 4);
    std::vector<float> sheared(size_t(ext_count) * 4);
    for (int64_t l = 0; l < line_count; ++l) {
        const int64_t line = line_first + l;
        for (int32_t j = 0; j < ext_count; ++j) {
            const CubicSample& t = forward[size_t(j)];
            float v[4] = {0.f, 0.f, 0.f, 0.f};
            for (int32_t k = 0; k < 4; ++k) {
                const int64_t row = std::clamp<int64_t>(line + t.first + k, 0, rows - 1);
                const float* p = in.src.data() + (size_t(row) * size_t(in.columns) + size_t(source_column[size_t(j)])) * 4;
                for (int c = 0; c < 4; ++c) v[c] += t.weights[size_t(k)] * p[c];
            }
            for (int c = 0; c < 4; ++c) {
                const float s = in.quantised ? to_grid(v[c]) : v[c];
                sheared[size_t(j) * 4 + size_t(c)] = s;
                sums[size_t(j + 1) * 4 + size_t(c)] = sums[size_t(j) * 4 + size_t(c)] + double(s);
            }
        }
        float* avg = averages.data() + size_t(l) * size_t(bw) * 4;
        for (int32_t i = 0; i < bw; ++i)
            for (int c = 0; c < 4; ++c) {
                // One sample is its own average (no running-sum rounding).
                float a = n == 1 ? sheared[size_t(i) * 4 + size_t(c)]
                                 : float((sums[size_t(i + n) * 4 + size_t(c)] - sums[size_t(i) * 4 + size_t(c)]) /
                                         double(n));
                if (in.quantised) {
                    // Exactly 10.5 levels gives ceil(9.999) = 10 when halving down, 11 otherwise.
                    // The extra 0.001 also sends values a hair above the half down.
                    const float levels = ln.half_down ? std::ceil(a * 255.f - 0.501f) : std::round(a * 255.f);
                    a = std::clamp(levels, 0.f, 255.f) / 255.f;
                }
                avg[size_t(i) * 4 + size_t(c)] = a;
            }
    }

    std::vector<float> out(size_t(band_rows) * size_t(bw) * 4);
    for (int32_t i = 0; i < bw; ++i) {
        const CubicSample& t = back[size_t(i)];
        for (int32_t y = y0; y < y1; ++y) {
            float v[4] = {0.f, 0.f, 0.f, 0.f};
            for (int32_t k = 0; k < 4; ++k) {
                // Never negative, as line_first was built from the smallest first tap.
                const int64_t l = int64_t(y) + t.first + k - line_first;
                const float* a = averages.data() + (size_t(l) * size_t(bw) + size_t(i)) * 4;
                for (int c = 0; c < 4; ++c) v[c] += t.weights[size_t(k)] * a[c];
            }
            float* dst = out.data() + (size_t(y - y0) * size_t(bw) + size_t(i)) * 4;
            // Alpha is clamped first because it is the ceiling for colour: premultiplied colour
            // may not exceed it.
            const float alpha = std::clamp(v[3], 0.f, 1.f);
            for (int c = 0; c < 3; ++c) dst[c] = std::clamp(v[c], 0.f, alpha);
            dst[3] = alpha;
        }
    }
    return out;
}

}  // namespace

UnsetFloats motion_blur_lines(std::span<const float> premultiplied, int32_t columns, int32_t rows,
                              const MotionBlurLines& line) {
    if (columns <= 0 || rows <= 0 || premultiplied.size() < size_t(columns) * size_t(rows) * 4)
        return UnsetFloats(premultiplied.begin(), premultiplied.end());
    BandInput in;
    in.src = premultiplied;
    in.columns = columns;
    in.rows = rows;
    in.line = line;
    in.line.samples = std::max(line.samples, 1);
    // Keeps the n − 1 extra columns around a full band to at most twice its width: n = 1001 gives
    // bands of 500.
    in.band_width = in.line.samples / 2 >= 257 ? in.line.samples / 2 : 256;
    in.quantised = is_on_8bit_grid(premultiplied);
    const size_t bands = size_t((int64_t(columns) + in.band_width - 1) / in.band_width);
    // Bands of bounded height, so that a raised stop flag is seen soon; each averages the
    // lines its taps reach besides its own rows (about |slope| × band width more), kept
    // under half again of its own.
    const double spread = std::ceil(std::fabs(in.line.slope) * double(in.band_width)) + 4.0;
    // Slope 0.5 over 256 columns gives a spread of 132 and so 264 rows, if the image has them;
    // slope 0 falls back to 64.
    const int32_t band_rows = line.band_rows > 0 ? std::min(line.band_rows, rows)
                                                 : int32_t(std::min(std::max(2.0 * spread, 64.0), double(rows)));
    const size_t row_bands = size_t((int64_t(rows) + band_rows - 1) / band_rows);
    UnsetFloats out(size_t(columns) * size_t(rows) * 4);
    stoppable_for_index(bands * row_bands, [&](size_t k) {
        // Column bands vary fastest: with 3 of them, k = 7 is column band 1 of row band 2.
        const int32_t x0 = int32_t(k % bands) * in.band_width;
        const int32_t y0 = int32_t(k / bands) * band_rows, y1 = std::min(rows, y0 + band_rows);
        const std::vector<float> band = motion_blur_band(in, x0, y0, y1);
        // Must equal the width motion_blur_band works out for itself, since it is the row stride
        // of the returned block.
        const int32_t bw = std::min(in.band_width, columns - x0);
        for (int32_t y = y0; y < y1; ++y)
            std::copy_n(band.data() + size_t(y - y0) * size_t(bw) * 4, size_t(bw) * 4,
                        out.data() + (size_t(y) * size_t(columns) + size_t(x0)) * 4);
    });
    return out;
}

}  // namespace orvane
