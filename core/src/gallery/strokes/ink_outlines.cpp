// Ink Outlines: value strokes along both diagonals (the rising one weighted by the bright
// neighbours), sharpened, then stretched between two percentiles of the selected pixels
// of the buffer's inset; the stretched value recolours the pixel.
#include <array>
#include <cmath>

#include "base/parallel.h"
#include "gallery/gallery_channel_planes.h"
#include "gallery/strokes/stroke_filters.h"
#include "gallery/strokes/stroke_kernels.h"
#include "selection/mask_reads.h"

namespace orvane {
namespace {

constexpr int32_t kBright = 106;

// The first level whose running count exceeds k; 255 when none does.
int32_t level_exceeding(const std::array<uint64_t, 256>& histogram, uint64_t k) {
    // Strictly greater makes k a zero-based position in sorted order: k = 0 finds the lowest
    // occupied level, k = 10 the level of the 11th smallest sample.
    uint64_t run = 0;
    for (int32_t b = 0; b < 256; ++b) {
        run += histogram[size_t(b)];
        if (run > k) return b;
    }
    return 255;
}

}  // namespace

// Counts the bright pixels among the nine around each position and blends the two diagonal medians
// by that count. Under a raised stop flag rows may stay 0, so the caller has to check the flag
// before using the map.
std::vector<int32_t> ink_outline_strokes(std::span<const int32_t> value, int32_t w, int32_t h, uint32_t length) {
    const int32_t L = int32_t(length);
    std::vector<int32_t> stroke(value.size());
    stoppable_row_chunks(h, 4, [&](int32_t y0, int32_t y1) {
        // One buffer per chunk of rows: the median reorders it, so chunks running side by side
        // must not share it, while pixels within a chunk reuse its storage.
        std::vector<int32_t> scratch;
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = 0; x < w; ++x) {
                int32_t j = 0;
                for (int32_t dy = -1; dy <= 1; ++dy)
                    for (int32_t dx = -1; dx <= 1; ++dx) j += clamped_at(value, w, h, x + dx, y + dy) >= kBright;
                // The rising line starts below and to the left and climbs; the falling one on the
                // next line starts above. For L = 5 they cover rows y + 2 … y − 2 and y − 2 … y +
                // 2 over the same columns. A median whose weight would be 0 is not computed.
                const int32_t a = j > 0 ? stroke_lower_median(value, w, h, x, y, L, (L - 1) / 2, -1, scratch) : 0;
                const int32_t b = j < 9 ? stroke_lower_median(value, w, h, x, y, L, -(L / 2), 1, scratch) : 0;
                // Rounded average over ninths: j = 3, a = 120 and b = 60 give (360 + 360 + 4) / 9
                // = 80.
                stroke[size_t(y) * size_t(w) + size_t(x)] = (j * a + (9 - j) * b + 4) / 9;
            }
    });
    return stroke;
}

std::vector<float> apply_ink_outlines(const GalleryBuffer& buffer, uint32_t inset, const MaskTiles* selection,
                                      uint32_t length, double dark, double light) {
    const Rect& r = buffer.rect;
    const int32_t w = r.width, h = r.height;
    const auto quads = rgba_quads_u8(buffer.pixels);
    std::vector<int32_t> value(quads.size());
    stoppable_row_chunks(h, 16, [&](int32_t y0, int32_t y1) {
        for (size_t i = size_t(y0) * size_t(w); i < size_t(y1) * size_t(w); ++i)
            value[i] = std::max({quads[i][0], quads[i][1], quads[i][2]});
    });
    if (stop_raised()) return {};

    const std::vector<int32_t> stroke = ink_outline_strokes(value, w, h, length);
    std::vector<int32_t> sharp(stroke.size());
    stoppable_row_chunks(h, 16, [&](int32_t y0, int32_t y1) {
        // The span is named because clamped_at deduces its element type from a span and would not
        // deduce it from a vector.
        const std::span<const int32_t> s = stroke;
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = 0; x < w; ++x)
                sharp[size_t(y) * size_t(w) + size_t(x)] =
                    std::clamp(5 * s[size_t(y) * size_t(w) + size_t(x)] - clamped_at(s, w, h, x - 1, y) -
                                   clamped_at(s, w, h, x + 1, y) - clamped_at(s, w, h, x, y - 1) -
                                   clamped_at(s, w, h, x, y + 1),
                               0, 255);
    });

    // Skipped rows above leave the strokes and their sharpening unset.
    if (stop_raised()) return {};

    // The histogram of the inset, selected pixels only: counts per band of rows on the
    // pool, added in band order.
    const int64_t m = inset;
    // An inset that eats the whole height gives zero rows and no bands. With h = 100 and m = 20
    // there are 60 rows in four bands, the last one covering the 12 rows 68 … 79.
    const int64_t first_row = m, rows = std::max<int64_t>(int64_t(h) - 2 * m, 0);
    constexpr int64_t kBandRows = 16;
    // Each band owns its counters, so the workers need no locking, and integer sums come out the
    // same however the bands are scheduled.
    std::vector<std::array<uint64_t, 256>> band_counts(size_t((rows + kBandRows - 1) / kBandRows));
    stoppable_for_index(band_counts.size(), [&](size_t b) {
        std::array<uint64_t, 256>& counts = band_counts[b];
        counts.fill(0);
        const int64_t y0 = first_row + int64_t(b) * kBandRows, y1 = std::min(first_row + rows, y0 + kBandRows);
        for (int64_t y = y0; y < y1; ++y)
            for (int64_t x = m; x < int64_t(w) - m; ++x) {
                // The mask is addressed in document coordinates, hence the added origin. A partly
                // selected pixel counts as one whole pixel, and without a selection the entire
                // inset counts.
                if (selection && !(mask_value_at(*selection, r.x + int32_t(x), r.y + int32_t(y)) > 0.f)) continue;
                ++counts[size_t(sharp[size_t(y) * size_t(w) + size_t(x)])];
            }
    });
    if (stop_raised()) return {};
    std::array<uint64_t, 256> histogram{};
    uint64_t n = 0;
    for (const auto& counts : band_counts)
        for (size_t b = 0; b < 256; ++b) {
            histogram[b] += counts[b];
            n += counts[b];
        }
    // Capping at n − 1 keeps level_exceeding able to find a level at 100 percent. With no counted
    // pixels both ends become 255 and every value below becomes 0.
    const uint64_t last = n == 0 ? 0 : n - 1;
    const auto share = [&](double percent) {
        return std::min(last, uint64_t(std::floor(percent * double(n) / 100.0)));
    };
    // For n = 200 and dark = light = 5 the positions are 10 and 190, so lo is the 11th smallest
    // value and hi the 191st.
    const int32_t lo = level_exceeding(histogram, share(dark)), hi = level_exceeding(histogram, share(100.0 - light));

    return write_straight_colours(buffer, [&](size_t i) {
        int32_t t = 0;
        // The stretch applies to all pixels, including those left out of the histogram, so the
        // clamp is needed. With lo = 40, hi = 240 and a sharpened value of 90 the result is
        // floor(63.75 + 0.5) = 64.
        if (hi > lo) t = int32_t(std::clamp(std::floor(double(sharp[i] - lo) * 255.0 / double(hi - lo) + 0.5), 0.0, 255.0));
        return replace_hsv_value({quads[i][0], quads[i][1], quads[i][2]}, uint32_t(t));
    });
}

}  // namespace orvane
