/*
 * Changes the width of a dense picture along paths of low contrast. Each round turns the pixels
 * into an energy map, finds the cheapest top-to-bottom path by dynamic programming and takes that
 * path out of every row. Narrowing keeps the shrunken picture, while widening shrinks a scratch
 * copy just to learn which input pixels to double. Energy is recomputed every round because a
 * removal brings new neighbours together.
 */
#include "pixels/seam_carving.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orvane {
namespace {

constexpr float kFloatMax = std::numeric_limits<float>::max();

// The constant share of alpha makes the outline of dark shapes count: opaque black weighs 0.3 and
// a fully transparent pixel 0, so the border between them still has energy.
float seam_weight(const Rgba& p) { return p.a * 0.3f + p.a * (0.299f * p.r + 0.587f * p.g + 0.114f * p.b); }

// The smaller value, a NaN passed over in favour of the other.
float min_skipping_nan(float a, float b) {
    if (std::isnan(a)) return b;
    if (std::isnan(b)) return a;
    return std::min(a, b);
}

// `image` without the seam's pixel in each row (and the same for `columns` when given).
template <class T>
std::vector<T> without_seam(const std::vector<T>& values, uint32_t width, uint32_t height,
                            const std::vector<uint32_t>& seam) {
    // Needs one seam entry per row, each below `width`. A row that lost no pixel would shift all
    // the rows after it.
    std::vector<T> out;
    out.reserve(size_t(width - 1) * height);
    for (uint32_t y = 0; y < height; ++y) {
        const size_t row = size_t(y) * width;
        for (uint32_t x = 0; x < width; ++x)
            if (x != seam[y]) out.push_back(values[row + x]);
    }
    return out;
}

// Adds k columns, at most w − 1, so a larger target is not reached in one call: width 4 with
// target 10 gives 7. A picture one column wide comes back unchanged.
RgbaImage widened(const RgbaImage& input, uint32_t target) {
    const uint32_t w = input.width, h = input.height;
    const uint32_t k = std::min(w - 1, target - w);
    if (k == 0) return input;
    RgbaImage work = input;
    std::vector<uint32_t> columns(size_t(w) * h);
    // The input column of each pixel still in `work`, cut in step with it. After input column 1 is
    // removed from 0, 1, 2, position 1 stands for input column 2.
    for (size_t i = 0; i < columns.size(); ++i) columns[i] = uint32_t(i % w);
    std::vector<uint8_t> copies(size_t(w) * h, 0);
    for (uint32_t n = 0; n < k; ++n) {
        const std::vector<uint32_t> seam = find_min_seam(seam_energy_map(work), work.width, h);
        for (uint32_t y = 0; y < h; ++y) {
            // Looked up before `columns` is cut, while seam positions still match it. A removed
            // column cannot be met again in its row, so k rounds mark k different pixels per row
            // and all rows grow alike.
            uint8_t& count = copies[size_t(y) * w + columns[size_t(y) * work.width + seam[y]]];
            if (count < 255) ++count;
        }
        work.pixels = without_seam(work.pixels, work.width, h, seam);
        columns = without_seam(columns, work.width, h, seam);
        // The width drops only after both cuts, which need the old row length.
        --work.width;
    }
    RgbaImage out;
    out.width = w + k;
    out.height = h;
    out.pixels.reserve(size_t(out.width) * h);
    for (uint32_t y = 0; y < h; ++y) {
        const Rgba* row = input.pixels.data() + size_t(y) * w;
        size_t written = 0;
        for (uint32_t x = 0; x < w && written < out.width; ++x) {
            const Rgba& p = row[x];
            out.pixels.push_back(p);
            ++written;
            // The last column has no right neighbour and is averaged with itself, which gives a
            // plain copy.
            const Rgba& q = x + 1 < w ? row[x + 1] : p;
            const Rgba mean{(p.r + q.r) * 0.5f, (p.g + q.g) * 0.5f, (p.b + q.b) * 0.5f, (p.a + q.a) * 0.5f};
            for (uint8_t c = 0; c < copies[size_t(y) * w + x] && written < out.width; ++c, ++written)
                out.pixels.push_back(mean);
        }
        for (; written < out.width; ++written) out.pixels.push_back(out.pixels.back());
    }
    return out;
}

}  // namespace

std::vector<float> seam_energy_map(const RgbaImage& image) {
    const uint32_t w = image.width, h = image.height;
    std::vector<float> f(image.pixels.size());
    for (size_t i = 0; i < f.size(); ++i) f[i] = seam_weight(image.pixels[i]);
    std::vector<float> energy(f.size());
    for (uint32_t y = 0; y < h; ++y) {
        // At a border the missing neighbour is replaced by the pixel itself, so the difference
        // spans one step instead of two; in a single row or column it is 0.
        const uint32_t up = y == 0 ? 0 : y - 1, down = y + 1 < h ? y + 1 : y;
        for (uint32_t x = 0; x < w; ++x) {
            const uint32_t left = x == 0 ? 0 : x - 1, right = x + 1 < w ? x + 1 : x;
            const float horizontal = std::fabs(f[size_t(y) * w + left] - f[size_t(y) * w + right]);
            const float vertical = std::fabs(f[size_t(up) * w + x] - f[size_t(down) * w + x]);
            energy[size_t(y) * w + x] = horizontal + vertical;
        }
    }
    return energy;
}

// Going down, each cell adds the cheapest of the up to three cells above it; the path is then
// traced back up from the cheapest bottom cell. For rows 1 4 2 and 3 1 5 the bottom costs are 4 2
// 7, so the seam ends in column 1 and came from column 0. `energy` must hold width × height
// values.
std::vector<uint32_t> find_min_seam(const std::vector<float>& energy, uint32_t width, uint32_t height) {
    std::vector<uint32_t> seam(height, 0);
    if (width == 0 || height == 0) return seam;
    std::vector<float> cost(energy);
    for (uint32_t y = 1; y < height; ++y) {
        const float* above = cost.data() + size_t(y - 1) * width;
        float* row = cost.data() + size_t(y) * width;
        for (uint32_t x = 0; x < width; ++x) {
            float best = above[x];
            if (x > 0) best = min_skipping_nan(best, above[x - 1]);
            if (x + 1 < width) best = min_skipping_nan(best, above[x + 1]);
            // With a single column, the running sum is capped at the largest float, so an overflow
            // does not become infinity.
            row[x] = width == 1 ? std::min(row[x] + best, kFloatMax) : row[x] + best;
        }
    }
    const float* bottom = cost.data() + size_t(height - 1) * width;
    uint32_t c = 0;
    for (uint32_t x = 1; x < width; ++x)
        if (bottom[x] < bottom[c]) c = x;
    seam[height - 1] = c;
    for (uint32_t y = height - 1; y > 0; --y) {
        const float* above = cost.data() + size_t(y - 1) * width;
        // The centre is the starting choice and a side must be strictly cheaper to replace it; the
        // right is compared with the winner so far.
        uint32_t choice = c;
        if (c > 0 && above[c - 1] < above[choice]) choice = c - 1;
        if (c + 1 < width && above[c + 1] < above[choice]) choice = c + 1;
        c = choice;
        seam[y - 1] = c;
    }
    return seam;
}

RgbaImage remove_seams(RgbaImage image, uint32_t target) {
    if (target > image.width) return widened(image, target);
    // At least one column is left, even for target 0.
    while (image.width > target && image.width > 1) {
        const std::vector<uint32_t> seam = find_min_seam(seam_energy_map(image), image.width, image.height);
        image.pixels = without_seam(image.pixels, image.width, image.height, seam);
        --image.width;
    }
    return image;
}

// Calling this before and after remove_seams changes the height instead of the width.
RgbaImage transpose_rgba(const RgbaImage& image) {
    RgbaImage out;
    out.width = image.height;
    out.height = image.width;
    out.pixels.resize(image.pixels.size());
    for (uint32_t y = 0; y < image.height; ++y)
        for (uint32_t x = 0; x < image.width; ++x)
            out.pixels[size_t(x) * out.width + y] = image.pixels[size_t(y) * image.width + x];
    return out;
}

}  // namespace orvane
