/*
 * Produces one-channel planes from other planes or from a buffer's pixels. The box and Gaussian
 * passes split a square window into two: a row pass fills a scratch plane and a column pass reads
 * it, so the row pass has to finish first. The box variants differ in number type, in where they
 * divide and in the order they add, and each of these can change the result's bits. The disc is
 * not separable and works from per-row prefix sums instead. Loop bodies write only their own row
 * or column, so they share no mutable state.
 */
#include "gallery/gallery_planes.h"

#include <algorithm>
#include <cmath>

#include "base/numeric.h"
#include "base/parallel.h"
#include "base/recycled_memory.h"
#include "gallery/gallery_colour.h"
#include "gallery/plane_sums_kernel.h"

namespace orvane {
namespace {

// Repeats the edge: with n = 10, position -3 gives 0 and 12 gives 9. The position is 64-bit so
// that a coordinate plus a large radius cannot overflow before the clamp. It needs n ≥ 1.
int32_t clamp_index(int64_t i, int32_t n) { return int32_t(std::clamp<int64_t>(i, 0, int64_t(n) - 1)); }

// Widens before multiplying, as y × width can pass the int32 range on a large plane.
size_t at(int32_t x, int32_t y, int32_t width) { return size_t(y) * size_t(width) + size_t(x); }

}  // namespace

// Slides one sum along each row, then adds whole rows of those sums. Unsigned wrapping does no
// harm while sliding, because adding and subtracting modulo 2³² still lands on the window's true
// sum if that fits. With entries up to 255 a side of 4104 still fits: 4104² × 255 = 4294918080.
std::vector<uint32_t> box_mean_u32(std::span<const uint32_t> plane, int32_t width, int32_t height,
                                   uint32_t before, uint32_t after) {
    // As in box_mean_f64, the row sums need no zero fill.
    std::vector<uint32_t, UnsetRecyclingAllocator<uint32_t>> rows(plane.size());
    // The column pass adds into this plane, so unlike the scratch rows it has to start at zero.
    std::vector<uint32_t> out(plane.size(), 0);
    stoppable_for_index(size_t(height), [&](size_t yi) {
        const int32_t y = int32_t(yi);
        const uint32_t* src = plane.data() + at(0, y, width);
        uint32_t sum = 0;
        for (int64_t i = -int64_t(before); i <= int64_t(after); ++i) sum += src[clamp_index(i, width)];
        for (int32_t x = 0; x < width; ++x) {
            rows[at(x, y, width)] = sum;
            // The sum is stored before it slides. With before = after = 1 at x = 0 the window
            // holds columns 0, 0, 1; adding column 2 and removing the clamped column -1, which is
            // 0, leaves 0, 1, 2 for x = 1.
            sum += src[clamp_index(int64_t(x) + after + 1, width)];
            sum -= src[clamp_index(int64_t(x) - before, width)];
        }
    });
    // Computed in 64 bits: in 32 bits a side of 65536 would square to 0 and the division below
    // would fail.
    const uint64_t side = uint64_t(before) + after + 1;
    const uint64_t area = side * side;
    // The column sums a whole row at a time (they wrap alike in any order).
    stoppable_for_index(size_t(height), [&](size_t yi) {
        const int32_t y = int32_t(yi);
        uint32_t* sum = out.data() + at(0, y, width);
        for (int64_t j = -int64_t(before); j <= int64_t(after); ++j) {
            const uint32_t* src = rows.data() + at(0, clamp_index(y + j, height), width);
            for (int32_t x = 0; x < width; ++x) sum[x] += src[x];
        }
        // The only division, made after both sums, so a remainder is dropped once: a 3 × 3 sum of
        // 17 gives 1. Dividing the row sums as well would lose more.
        for (int32_t x = 0; x < width; ++x) sum[x] = uint32_t(uint64_t(sum[x]) / area);
    });
    return out;
}

// Sums each window afresh instead of sliding, so rounding errors do not build up along a row; the
// price is n additions per entry and axis. An even n reaches one further back than forward: n = 4
// gives before = 2 and after = 1.
std::vector<double> box_mean_f64(std::span<const double> plane, int32_t width, int32_t height, int32_t n) {
    n = std::max(n, 1);
    const int32_t before = n / 2, after = n - 1 - n / 2;
    // The row pass writes every row before the column pass reads any, or leaves the column
    // pass nothing to start. Both add each window in the same order, the row pass's columns
    // clear of the edges a whole row span at a time.
    std::vector<double, UnsetRecyclingAllocator<double>> rows(plane.size());
    std::vector<double> out(plane.size());
    const double divisor = double(n);
    stoppable_for_index(size_t(height), [&](size_t yi) {
        const int32_t y = int32_t(yi);
        const double* src = plane.data() + at(0, y, width);
        double* row = rows.data() + at(0, y, width);
        const auto edge_sum = [&](int32_t x) {
            // Negative zero is the start that changes nothing: a window of -0 entries sums to -0,
            // where a start of +0 would turn it into +0.
            double sum = -0.0;
            for (int32_t i = -before; i <= after; ++i) sum += src[clamp_index(int64_t(x) + i, width)];
            row[x] = sum / divisor;
        };
        // Columns from before up to inner_end have their whole window inside the row. With n = 4
        // and width 10 these are columns 2 to 8, leaving 0, 1 and 9 to edge_sum. If the window is
        // wider than the row, the max makes this span empty.
        const int32_t inner_end = std::max(before, width - after);
        for (int32_t x = 0; x < std::min(before, width); ++x) edge_sum(x);
        if (inner_end > before) {
            std::vector<const double*> taps(static_cast<size_t>(n));
            // Tap i starts at column i, so the kernel's first output, column before, covers
            // columns 0 to n - 1, and each later output moves all taps on by one.
            for (int32_t i = 0; i < n; ++i) taps[size_t(i)] = src + i;
            sum_rows_f64_kernel(taps.data(), size_t(n), size_t(inner_end - before), divisor, row + before);
        }
        for (int32_t x = std::max(before, inner_end); x < width; ++x) edge_sum(x);
    });
    stoppable_for_index(size_t(height), [&](size_t yi) {
        const int32_t y = int32_t(yi);
        std::vector<const double*> taps(static_cast<size_t>(n));
        // Near the top and bottom several taps point to the same row: for n = 4 and y = 0 they are
        // rows 0, 0, 0, 1.
        for (int32_t j = -before; j <= after; ++j)
            taps[size_t(j + before)] = rows.data() + at(0, clamp_index(int64_t(y) + j, height), width);
        sum_rows_f64_kernel(taps.data(), size_t(n), size_t(width), divisor, out.data() + at(0, y, width));
    });
    return out;
}

namespace {

// The column pass both box means share: float sums of the clamped rows, divided in float.
std::vector<float> box_mean_columns(const std::vector<float>& rows, int32_t width, int32_t height, int64_t reach) {
    std::vector<float> out(rows.size());
    const float divisor = float(2 * reach + 1);
    stoppable_for_index(size_t(height), [&](size_t yi) {
        const int32_t y = int32_t(yi);
        // One row pointer per window position, made inside the loop body so that rows running at
        // the same time do not share it.
        std::vector<const float*> taps(size_t(2 * reach + 1));
        for (int64_t j = -reach; j <= reach; ++j) taps[size_t(j + reach)] = rows.data() + at(0, clamp_index(y + j, height), width);
        sum_rows_f32_kernel(taps.data(), taps.size(), size_t(width), divisor, out.data() + at(0, y, width));
    });
    return out;
}

}  // namespace

// Differs from box_mean_plane in two places that affect the bits: the row sum becomes a float
// before it is divided, and each slide adds one ready-made difference. Merging the two functions
// would change results.
std::vector<float> box_mean_f32(std::span<const float> plane, int32_t width, int32_t height, uint32_t r) {
    std::vector<float> rows(plane.size());
    // Signed 64-bit, so that -reach is negative and 2 × reach + 1 cannot overflow for any uint32
    // radius.
    const int64_t reach = r;
    const float divisor = float(2 * reach + 1);
    stoppable_for_index(size_t(height), [&](size_t yi) {
        const int32_t y = int32_t(yi);
        const float* src = plane.data() + at(0, y, width);
        double sum = -0.0;
        for (int64_t i = -reach; i <= reach; ++i) sum += double(src[clamp_index(i, width)]);
        for (int32_t x = 0; x < width; ++x) {
            rows[at(x, y, width)] = float(sum) / divisor;
            // The difference is taken first and added in one step; adding and then subtracting can
            // round differently.
            sum += double(src[clamp_index(x + reach + 1, width)]) - double(src[clamp_index(x - reach, width)]);
        }
    });
    return box_mean_columns(rows, width, height, reach);
}

// Keeps the row mean in double through the division and narrows only the quotient. The column pass
// then divides by the side again, in float, which completes the division by the window's area.
std::vector<float> box_mean_plane(std::span<const float> plane, int32_t width, int32_t height, uint32_t r) {
    std::vector<float> rows(plane.size());
    const int64_t reach = r;
    const double side = double(2 * reach + 1);
    stoppable_for_index(size_t(height), [&](size_t yi) {
        const int32_t y = int32_t(yi);
        const float* src = plane.data() + at(0, y, width);
        double sum = 0.0;
        for (int64_t i = -reach; i <= reach; ++i) sum += src[clamp_index(i, width)];
        for (int32_t x = 0; x < width; ++x) {
            rows[at(x, y, width)] = float(sum / side);
            // Entering sample first, leaving sample second, as separate additions. The order is
            // part of the result, since every addition to the running sum may round.
            sum += src[clamp_index(x + reach + 1, width)];
            sum -= src[clamp_index(x - reach, width)];
        }
    });
    return box_mean_columns(rows, width, height, reach);
}

// Bands can be computed in any order or size, because each call rebuilds the row means it needs
// from the byte plane and keeps nothing between calls. The caller owns out, which receives row y0
// at its start.
void box_mean_band_u8(std::span<const uint8_t> plane, int32_t width, int32_t height, uint32_t r, int32_t y0, int32_t y1,
                      float* out) {
    if (width <= 0 || y1 <= y0) return;
    const int64_t reach = r;
    // The rows that the band's windows touch, edges included. For y0 = 10, y1 = 20, r = 3 and
    // height 21 that is rows 7 to 20, so 14 rows are kept.
    const int32_t first = clamp_index(int64_t(y0) - reach, height), last = clamp_index(int64_t(y1) - 1 + reach, height);
    std::vector<float, UnsetRecyclingAllocator<float>> rows(size_t(last - first + 1) * size_t(width));
    // Whole-number sums, so the double running sum of box_mean_plane is exact and this one
    // gives its bits.
    const double side = double(2 * reach + 1);
    for (int32_t y = first; y <= last; ++y) {
        const uint8_t* src = plane.data() + at(0, y, width);
        float* row = rows.data() + size_t(y - first) * size_t(width);
        int64_t sum = 0;
        for (int64_t i = -reach; i <= reach; ++i) sum += src[clamp_index(i, width)];
        for (int32_t x = 0; x < width; ++x) {
            row[x] = float(double(sum) / side);
            sum += int64_t(src[clamp_index(x + reach + 1, width)]) - int64_t(src[clamp_index(x - reach, width)]);
        }
    }
    std::vector<const float*> taps(size_t(2 * reach + 1));
    for (int32_t y = y0; y < y1; ++y) {
        // The clamped row always lies between first and last, as both were clamped in the same way
        // from the outermost positions; subtracting first turns it into a scratch row.
        for (int64_t j = -reach; j <= reach; ++j)
            taps[size_t(j + reach)] = rows.data() + size_t(clamp_index(y + j, height) - first) * size_t(width);
        sum_rows_f32_kernel(taps.data(), taps.size(), size_t(width), float(2 * reach + 1), out + size_t(y - y0) * size_t(width));
    }
}

// Takes every disc row as a difference of two prefix sums, so the cost per pixel grows with the
// number of disc rows and not with the disc's area.
std::vector<float> disc_mean_plane(std::span<const float> plane, int32_t width, int32_t height, float r) {
    const int32_t n = std::max(0, saturate_cast<int32_t>(double(r)));
    std::vector<int32_t> half(size_t(2 * int64_t(n) + 1));
    double area = 0.0;
    for (int32_t dy = -n; dy <= n; ++dy) {
        const double rest = std::max(double(r) * double(r) - double(dy) * double(dy), 0.0);
        // The half-width of the disc row at dy. For r = 2.5 the rows dy = -2 to 2 get 1, 2, 2, 2,
        // 1, which is 3 + 5 + 5 + 5 + 3 = 21 positions in area.
        const int32_t h = saturate_cast<int32_t>(std::sqrt(rest));
        half[size_t(dy + n)] = h;
        area += double(2 * int64_t(h) + 1);
    }
    // One more column than the plane: p[x] is the sum of the entries before x, so columns a to b
    // sum to p[b + 1] - p[a] with no special case at a = 0.
    std::vector<double> prefix(size_t(height) * (size_t(width) + 1));
    stoppable_for_index(size_t(height), [&](size_t y) {
        double* p = prefix.data() + y * (size_t(width) + 1);
        p[0] = 0.0;
        for (int32_t x = 0; x < width; ++x) p[x + 1] = p[x] + plane[at(x, int32_t(y), width)];
    });
    std::vector<float> out(plane.size());
    stoppable_for_index(size_t(height), [&](size_t yi) {
        const int32_t y = int32_t(yi);
        for (int32_t x = 0; x < width; ++x) {
            double total = 0.0;
            for (int32_t dy = -n; dy <= n; ++dy) {
                const int32_t row = clamp_index(int64_t(y) + dy, height);
                const double* p = prefix.data() + size_t(row) * (size_t(width) + 1);
                const int64_t h = half[size_t(dy + n)];
                const int64_t lo = int64_t(x) - h, hi = int64_t(x) + h;
                // The part inside the plane comes from the prefix sums and the part beyond repeats
                // the edge value. With width 10, x = 1 and h = 3 the span is -2 to 4: p[5] - p[0]
                // gives columns 0 to 4, and column 0 is added twice more, making 7 samples.
                double sum = p[std::min<int64_t>(hi, width - 1) + 1] - p[std::max<int64_t>(lo, 0)];
                if (lo < 0) sum += double(-lo) * plane[at(0, row, width)];
                if (hi > width - 1) sum += double(hi - (width - 1)) * plane[at(width - 1, row, width)];
                total += sum;
            }
            out[at(x, y, width)] = float(total / area);
        }
    });
    return out;
}

// Scans each window in full, so the time grows with the row length times the window length.
// Cutting the window at the ends gives the same extreme as repeating the edge would.
void running_extreme_1d(std::span<float> row, int32_t before, int32_t after, bool maximum) {
    // Windows must read the values from before the pass. For 9, 1, 1 with before = 1 and after = 0
    // the maximum is 9, 9, 1; reading back from row would spread the 9 to the end.
    const std::vector<float> copy(row.begin(), row.end());
    const int64_t n = int64_t(copy.size());
    for (int64_t i = 0; i < n; ++i) {
        const int64_t first = std::max<int64_t>(i - before, 0), last = std::min<int64_t>(i + after, n - 1);
        float best = copy[size_t(first)];
        for (int64_t k = first + 1; k <= last; ++k) {
            const float v = copy[size_t(k)];
            if (maximum ? v > best : v < best) best = v;
        }
        row[size_t(i)] = best;
    }
}

// The extreme of the row extremes is the extreme of the whole rectangle, so two one-dimensional
// passes are enough. The row pass works in place in out.
std::vector<float> extreme_filter_plane(std::span<const float> plane, int32_t width, int32_t height,
                                        int32_t before, int32_t after, bool maximum) {
    std::vector<float> out(plane.begin(), plane.end());
    stoppable_for_index(size_t(height), [&](size_t y) {
        running_extreme_1d(std::span<float>(out.data() + y * size_t(width), size_t(width)), before, after, maximum);
    });
    stoppable_for_index(size_t(width), [&](size_t x) {
        // Columns are not contiguous, so each is copied out, filtered and written back; parallel
        // bodies touch different entries of out.
        std::vector<float> column(static_cast<size_t>(height));
        for (int32_t y = 0; y < height; ++y) column[size_t(y)] = out[at(int32_t(x), y, width)];
        running_extreme_1d(column, before, after, maximum);
        for (int32_t y = 0; y < height; ++y) out[at(int32_t(x), y, width)] = column[size_t(y)];
    });
    return out;
}

std::vector<float> gauss7_blur_plane(std::span<const float> plane, int32_t width, int32_t height) {
    float weights[7];
    float total = 0.f;
    for (int32_t i = -3; i <= 3; ++i) {
        // The weights are not normalised here. They add up to about 2.506, and each pass divides
        // by that total, so a flat plane keeps its level up to rounding.
        weights[i + 3] = std::exp(-float(i * i) / 2.f);
        total += weights[i + 3];
    }
    std::vector<float> rows(plane.size()), out(plane.size());
    stoppable_for_index(size_t(height), [&](size_t yi) {
        const int32_t y = int32_t(yi);
        for (int32_t x = 0; x < width; ++x) {
            float sum = 0.f;
            for (int32_t i = -3; i <= 3; ++i) sum += weights[i + 3] * plane[at(clamp_index(int64_t(x) + i, width), y, width)];
            rows[at(x, y, width)] = sum / total;
        }
    });
    stoppable_for_index(size_t(height), [&](size_t yi) {
        const int32_t y = int32_t(yi);
        for (int32_t x = 0; x < width; ++x) {
            float sum = 0.f;
            for (int32_t i = -3; i <= 3; ++i) sum += weights[i + 3] * rows[at(x, clamp_index(int64_t(y) + i, height), width)];
            out[at(x, y, width)] = sum / total;
        }
    });
    return out;
}

void floor_plane_f64(std::span<double> plane) {
    stoppable_for_each_index(plane.size(), [&](size_t i) { plane[i] = std::floor(plane[i]); });
}

void floor_lifted_plane_f64(std::span<double> plane, double lift) {
    // The lift comes before the floor: with a lift of 0.5, 2.5 becomes 3 and -2.5 becomes -2.
    stoppable_for_each_index(plane.size(), [&](size_t i) { plane[i] = std::floor(plane[i] + lift); });
}

void floor_plane(std::span<float> plane) {
    stoppable_row_chunks(int32_t(std::min<size_t>(plane.size(), size_t(INT32_MAX))), 1 << 16, [&](int32_t a, int32_t b) {
        // The small lift keeps values that rounding left just under a whole number from dropping a
        // level: 4.9995 gives 5, while 4.99 still gives 4.
        for (int32_t i = a; i < b; ++i) plane[size_t(i)] = std::floor(plane[size_t(i)] + 0.001f);
    });
}

std::vector<uint32_t> grey_plane_u32(const GalleryBuffer& buffer) {
    std::vector<uint32_t> out(buffer.pixel_count());
    stoppable_for_each_index(out.size(), [&](size_t i) {
        const float* p = buffer.pixels.data() + 4 * i;
        const uint32_t s = uint32_t(straight_byte(p[0], p[3]) + straight_byte(p[1], p[3]) + straight_byte(p[2], p[3]));
        // Adding 2 before the integer division rounds up: a sum of 4 gives 2, a sum of 3 gives 1,
        // and the largest sum, 765, gives 255.
        out[i] = (s + 2) / 3;
    });
    return out;
}

std::vector<uint8_t> value_plane_u8(const GalleryBuffer& buffer) {
    std::vector<uint8_t> out(buffer.pixel_count());
    stoppable_for_each_index(out.size(), [&](size_t i) {
        const float* p = buffer.pixels.data() + 4 * i;
        out[i] = uint8_t(std::max({straight_byte(p[0], p[3]), straight_byte(p[1], p[3]), straight_byte(p[2], p[3])}));
    });
    return out;
}

}  // namespace orvane
