#include "io/flat/png_row_filter.h"

#include <cassert>
#include <cstdlib>
#include <limits>

namespace orvane {

namespace {

// A filtered byte read as a signed value, its magnitude (0 … 128).
inline unsigned magnitude(uint8_t v) { return v < 128 ? v : 256u - v; }

inline uint8_t paeth(int a, int b, int c) {
    const int p = b - c;
    const int q = a - c;
    const int pa = std::abs(p), pb = std::abs(q), pc = std::abs(p + q);
    return uint8_t(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// Rows are walked in blocks of this many bytes: loops of a fixed length the compiler
// can vectorise, with the early stop of the sums checked between blocks.
constexpr size_t kBlock = 64;

// Byte i of the filtered row; `predict(a, b, c)` takes the byte one pixel to the left
// (a), the byte above (b) and the byte above that left one (c), zero before the row.
template <class Predict>
inline uint8_t filtered_at(const uint8_t* row, const uint8_t* above, size_t bpp, size_t i, Predict&& predict) {
    if (i < bpp) return uint8_t(row[i] - predict(0, int(above[i]), 0));
    return uint8_t(row[i] - predict(int(row[i - bpp]), int(above[i]), int(above[i - bpp])));
}

// The sum of magnitudes of the filtered row; may stop once it passes `limit`, since a
// filter that is already worse cannot be chosen.
template <class Predict>
size_t filtered_sum(std::span<const uint8_t> row, std::span<const uint8_t> above, size_t bpp, size_t limit,
                    Predict&& predict) {
    const uint8_t* r = row.data();
    const uint8_t* u = above.data();
    const size_t n = row.size();
    const size_t head = bpp < n ? bpp : n;
    size_t sum = 0;
    size_t i = 0;
    for (; i < head; ++i) sum += magnitude(filtered_at(r, u, bpp, i, predict));
    for (; i + kBlock <= n && sum <= limit; i += kBlock) {
        unsigned block = 0;
        for (size_t k = 0; k < kBlock; ++k) {
            const size_t j = i + k;
            block += magnitude(uint8_t(r[j] - predict(int(r[j - bpp]), int(u[j]), int(u[j - bpp]))));
        }
        sum += block;
    }
    for (; i < n && sum <= limit; ++i) sum += magnitude(filtered_at(r, u, bpp, i, predict));
    return sum;
}

template <class Predict>
void write_filtered(std::span<const uint8_t> row, std::span<const uint8_t> above, size_t bpp, Predict&& predict,
                    uint8_t* __restrict out) {
    const uint8_t* __restrict r = row.data();
    const uint8_t* __restrict u = above.data();
    const size_t n = row.size();
    const size_t head = bpp < n ? bpp : n;
    size_t i = 0;
    for (; i < head; ++i) out[i] = filtered_at(r, u, bpp, i, predict);
    for (; i + kBlock <= n; i += kBlock)
        for (size_t k = 0; k < kBlock; ++k) {
            const size_t j = i + k;
            out[j] = uint8_t(r[j] - predict(int(r[j - bpp]), int(u[j]), int(u[j - bpp])));
        }
    for (; i < n; ++i) out[i] = filtered_at(r, u, bpp, i, predict);
}

const auto kPredictNone = [](int, int, int) { return 0; };
const auto kPredictSub = [](int a, int, int) { return a; };
const auto kPredictUp = [](int, int b, int) { return b; };
const auto kPredictAverage = [](int a, int b, int) { return (a + b) >> 1; };
const auto kPredictPaeth = [](int a, int b, int c) { return int(paeth(a, b, c)); };

}  // namespace

uint8_t png_filters_for_size(uint8_t wanted, uint32_t width, uint32_t height) {
    uint8_t filters = wanted;
    if (height == 1) filters &= uint8_t(~(kPngFilterUp | kPngFilterAverage | kPngFilterPaeth));
    if (width == 1) filters &= uint8_t(~(kPngFilterSub | kPngFilterAverage | kPngFilterPaeth));
    return filters == 0 ? kPngFilterNone : filters;
}

void png_filter_row(std::span<const uint8_t> row, std::span<const uint8_t> above, size_t bpp, uint8_t filters,
                    std::span<uint8_t> out) {
    assert(bpp >= 1 && above.size() >= row.size() && out.size() >= row.size() + 1 && filters != 0);
    // The candidates in the order libpng tries them (type byte = position).
    enum Type : uint8_t { None = 0, Sub = 1, Up = 2, Average = 3, Paeth = 4 };
    const uint8_t masks[5] = {kPngFilterNone, kPngFilterSub, kPngFilterUp, kPngFilterAverage, kPngFilterPaeth};
    Type best = None;
    bool found = false;
    // With one filter allowed there is nothing to compare.
    if ((filters & (filters - 1)) == 0) {
        for (uint8_t t = 0; t < 5; ++t)
            if (filters == masks[t]) best = Type(t);
        found = true;
    }
    size_t least = std::numeric_limits<size_t>::max();
    const auto consider = [&](Type t, size_t sum) {
        if (sum < least) least = sum, best = t;
    };
    if (!found) {
        if (filters & kPngFilterNone) consider(None, filtered_sum(row, above, bpp, least, kPredictNone));
        if (filters & kPngFilterSub) consider(Sub, filtered_sum(row, above, bpp, least, kPredictSub));
        if (filters & kPngFilterUp) consider(Up, filtered_sum(row, above, bpp, least, kPredictUp));
        if (filters & kPngFilterAverage) consider(Average, filtered_sum(row, above, bpp, least, kPredictAverage));
        if (filters & kPngFilterPaeth) consider(Paeth, filtered_sum(row, above, bpp, least, kPredictPaeth));
    }
    out[0] = best;
    uint8_t* dst = out.data() + 1;
    switch (best) {
        case None: write_filtered(row, above, bpp, kPredictNone, dst); break;
        case Sub: write_filtered(row, above, bpp, kPredictSub, dst); break;
        case Up: write_filtered(row, above, bpp, kPredictUp, dst); break;
        case Average: write_filtered(row, above, bpp, kPredictAverage, dst); break;
        case Paeth: write_filtered(row, above, bpp, kPredictPaeth, dst); break;
    }
}

}  // namespace orvane
