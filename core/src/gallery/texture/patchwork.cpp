/*
 * Paints the quilt in two passes. The first averages the pixels of each cell that lie in both the
 * work rectangle and the buffer, and reduces them to a Cell record; the second recolours each of
 * those pixels from its cell's record and its place in the cell. In the first pass each task
 * writes only its own row of cells, and the second only reads them, so the first must finish
 * before it. Cells are counted from the work rectangle's corner, and alpha is left as it was.
 */
#include "gallery/texture/patchwork.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/parallel.h"

namespace orvane {
namespace {

// Both vectors hold side entries, indexed by the offset inside the cell. The multipliers serve
// columns and rows alike, while the relief is read by row only.
struct CellProfile {
    int32_t side;
    // A cell's target brightness shifts with the distance of this value from 188.3, the anchor of
    // side 15, so that side has no shift.
    double anchor;                    // Kc
    std::vector<double> multipliers;  // M
    std::vector<double> relief;       // A
};

const std::array<CellProfile, 11>& cell_profiles() {
    // Built once, on the first call. Entry i describes side i + 5, and apply_patchwork indexes by
    // that order.
    static const std::array<CellProfile, 11> kProfiles = {{
        {5, 209.1, {0.952, 0.952, 0.985, 1.000, 0.985}, {-0.099, 0.083, 0.126, -0.003, -0.145}},
        {6, 191.9, {1.000, 0.991, 0.841, 0.991, 1.000, 1.000}, {-0.027, -0.479, 0.001, 0.359, 0.027, 0.001}},
        {7, 194.3, {0.994, 0.985, 0.835, 0.984, 0.994, 1.000, 1.000}, {-0.046, -0.476, -0.001, 0.349, 0.045, 0.020, -0.020}},
        {8, 198.9, {0.989, 0.980, 0.981, 0.989, 0.996, 1.000, 1.000, 0.995}, {-0.044, -0.025, 0.025, 0.044, 0.033, 0.014, -0.013, -0.032}},
        {9, 190.0, {0.919, 0.919, 0.993, 0.997, 1.000, 1.000, 1.000, 0.997, 0.993}, {-0.220, 0.220, 0.232, 0.022, 0.010, 0.000, -0.011, -0.022, -0.233}},
        {10, 190.2, {0.993, 0.919, 0.919, 0.993, 0.996, 1.000, 1.000, 1.000, 1.000, 0.996}, {-0.233, -0.223, 0.219, 0.233, 0.023, 0.010, -0.001, -0.001, -0.011, -0.022}},
        {11, 190.9, {0.990, 0.917, 0.917, 0.990, 0.994, 0.997, 1.000, 1.000, 1.000, 0.997, 0.994}, {-0.232, -0.221, 0.220, 0.233, 0.022, 0.018, 0.008, 0.000, -0.008, -0.018, -0.022}},
        {12, 189.5, {0.996, 0.954, 0.878, 0.954, 0.996, 0.998, 1.000, 1.000, 1.000, 1.000, 1.000, 0.998}, {-0.131, -0.355, 0.001, 0.351, 0.132, 0.013, 0.006, 0.001, 0.001, 0.001, -0.005, -0.012}},
        {13, 190.5, {0.994, 0.952, 0.877, 0.953, 0.995, 0.997, 0.998, 1.000, 1.000, 1.000, 1.000, 0.998, 0.996}, {-0.132, -0.354, 0.001, 0.350, 0.131, 0.012, 0.011, 0.006, 0.001, 0.001, -0.005, -0.011, -0.013}},
        {14, 193.1, {0.995, 0.993, 0.952, 0.952, 0.993, 0.995, 0.997, 0.998, 1.000, 1.000, 1.000, 1.000, 0.998, 0.997}, {-0.012, -0.131, -0.123, 0.127, 0.132, 0.013, 0.012, 0.011, 0.005, 0.001, 0.001, -0.004, -0.009, -0.011}},
        {15, 188.3, {0.971, 0.917, 0.843, 0.917, 0.970, 0.997, 0.999, 1.000, 1.000, 1.000, 1.000, 1.000, 1.000, 0.999, 0.998}, {-0.239, -0.384, 0.000, 0.383, 0.240, 0.085, 0.008, 0.004, 0.001, 0.001, 0.001, 0.001, -0.003, -0.008, -0.084}},
    }};
    return kProfiles;
}

// Output brightness at peaks 0, 16, 32 and so on; the 17 nodes bound 16 segments.
constexpr std::array<double, 17> kTone = {14.0,  34.7,  60.6,  87.0,  112.6, 134.0, 155.5, 174.0, 190.6,
                                          206.0, 218.2, 229.0, 238.0, 244.7, 249.3, 252.2, 253.5};

// A square's record is kept in floats, as are the sums it is made from.
struct Cell {
    // Straight colour on the 0 … 255 scale.
    std::array<float, 3> mean{};
    // The largest channel of the mean, and the divisor when the cell is painted; 0 makes the cell
    // black.
    float peak = 0.f;    // l
    // The brightness reached where both multipliers are 1 and the relief is 0.
    float target = 0.f;  // w
    // Levels that a relief entry of 1 adds at strength 1, before the cell's own variation.
    float scale = 0.f;   // S
};

}  // namespace

double patchwork_cell_noise(int32_t cx, int32_t cy, uint32_t seed) {
    // The unsigned casts make the products wrap in a defined way, also for negative cell numbers.
    const uint32_t g = (uint32_t(cx) * 0x9E3779B1u) ^ (uint32_t(cy) * 0x85EBCA77u) ^ seed;
    const uint32_t h1 = g ^ (g >> 15), p1 = h1 * 0x2C1B3C6Du, h2 = p1 ^ (p1 >> 12), p2 = h2 * 0x297A2D39u;
    const uint32_t h3 = p2 ^ (p2 >> 15);
    // Three 10-bit numbers are summed, so results near 0 are more frequent than those near -3 or
    // 3, which need all three at the same end.
    const uint32_t a = h3 & 1023u, b = (h3 >> 10) & 1023u, c = (p2 >> 20) & 1023u;
    return 2.0 * (double(a + b + c) / 1023.0 - 1.5);
}

double patchwork_relief_strength(double r) {
    // Neighbouring segments share their end points, so the strength has no jumps: r = 12 gives 1 +
    // 4 * 1.47 / 8 = 1.735. Values above 25 continue the last segment.
    const auto line = [&](double x0, double y0, double x1, double y1) { return y0 + (r - x0) * (y1 - y0) / (x1 - x0); };
    if (r >= 16.0) return line(16.0, 2.47, 25.0, 4.2);
    if (r >= 8.0) return line(8.0, 1.0, 16.0, 2.47);
    if (r >= 4.0) return line(4.0, 0.6, 8.0, 1.0);
    if (r >= 1.0) return line(1.0, 0.2, 4.0, 0.6);
    return line(0.0, 0.0, 1.0, 0.2);
}

GalleryPixels apply_patchwork(const GalleryBuffer& buffer, const Rect& work, uint32_t square_size, float relief) {
    GalleryPixels out = copy_gallery_pixels(buffer);
    if (work.width <= 0 || work.height <= 0) return out;
    const CellProfile& profile = cell_profiles()[std::min<uint32_t>(square_size, 10)];
    const int32_t n = profile.side;
    // Rounding up keeps a partial cell at the right and bottom: a width of 103 with n = 10 makes
    // 11 columns, the last 3 pixels wide.
    const int32_t cols = (work.width + n - 1) / n, rows = (work.height + n - 1) / n;
    const Rect& b = buffer.rect;
    const Rect inside = Rect::intersection(work, b);
    std::vector<Cell> cells(size_t(cols) * size_t(rows));

    // Each cell row sums its own pixels in row-major order.
    stoppable_for_index(size_t(rows), [&](size_t cy) {
        std::vector<std::array<float, 4>> sums(static_cast<size_t>(cols));
        // A cell row outside the buffer gets y1 <= y0, so its loop does not run and its sums stay
        // 0.
        const int32_t y0 = std::max(work.y + int32_t(cy) * n, inside.y);
        const int32_t y1 = std::min(work.y + int32_t(cy + 1) * n, inside.y + inside.height);
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = inside.x; x < inside.x + inside.width; ++x) {
                const float* p = buffer.pixels.data() + 4 * (size_t(y - b.y) * size_t(b.width) + size_t(x - b.x));
                auto& s = sums[size_t((x - work.x) / n)];
                // A transparent pixel adds no colour but is counted below, so it darkens the mean:
                // a cell half opaque at 255 and half transparent averages 127.5.
                if (p[3] > 0.f)
                    for (size_t c = 0; c < 3; ++c) s[c] += p[c] / p[3] * 255.f;
                s[3] += 1.f;
            }
        for (int32_t cx = 0; cx < cols; ++cx) {
            Cell& cell = cells[cy * size_t(cols) + size_t(cx)];
            const auto& s = sums[size_t(cx)];
            // The lower limit of 1 avoids 0 / 0 for a cell without pixels in the buffer.
            for (size_t c = 0; c < 3; ++c) cell.mean[c] = s[c] / std::max(s[3], 1.f);
            const double l = std::max({cell.mean[0], cell.mean[1], cell.mean[2]});
            // The limit just below 16 keeps k + 1 inside kTone. A peak of 200 gives m = 12.5,
            // halfway between 238.0 and 244.7, so the tone is 241.35.
            const double m = std::clamp(l * 0.0625, 0.0, 15.999);
            const size_t k = size_t(m);
            const double tone = kTone[k] + (m - double(k)) * (kTone[k + 1] - kTone[k]);
            // Bright cells vary less: the factor is 4.6 up to a peak of 100 and 1.9 at 200.
            const double jitter = std::max(4.6 - 0.027 * std::max(l - 100.0, 0.0), 0.4);
            cell.peak = float(l);
            // The smaller ratio weights the anchor shift, which is strongest for tones around 188
            // and fades towards black and white.
            cell.target = float(std::clamp(tone + std::min(tone / 188.3, (255.0 - tone) / 63.6) * (profile.anchor - 188.3) +
                                               jitter * patchwork_cell_noise(cx, int32_t(cy), 0x48180AB7u),
                                           0.0, 255.0));
            cell.scale = float((0.3175 * l + 4.0) * profile.anchor / 44.6);
        }
    });

    const double strength = patchwork_relief_strength(relief);
    stoppable_row_chunks(inside.height, 16, [&](int32_t r0, int32_t r1) {
        for (int32_t y = inside.y + r0; y < inside.y + r1; ++y)
            for (int32_t x = inside.x; x < inside.x + inside.width; ++x) {
                const int32_t cx = (x - work.x) / n, cy = (y - work.y) / n;
                const int32_t rx = (x - work.x) % n, ry = (y - work.y) % n;
                const Cell& cell = cells[size_t(cy) * size_t(cols) + size_t(cx)];
                double e = 0.0;
                if (cell.peak > 0.f) {
                    const double a = profile.relief[size_t(ry)];
                    // The factor lies between 0.4 and 1.6 and is the same for all rows of a cell
                    // whose relief has the same sign. Separate seeds let the raised and the
                    // lowered rows of a cell vary independently.
                    const double f = 1.0 + 0.2 * patchwork_cell_noise(cx, cy, a > 0.0 ? 0x0ACAB8F4u : 0xCD7D6731u);
                    const double v = std::round(std::clamp(
                        f * a * double(cell.scale) * strength +
                            (profile.multipliers[size_t(rx)] + profile.multipliers[size_t(ry)] - 1.0) * double(cell.target),
                        0.0, 255.0));
                    // Scaling the mean by this ratio brings its largest channel to v and keeps the
                    // hue: a mean of (200, 100, 50) with v = 220 gives e = 1.1 and (220, 110, 55).
                    e = v / double(cell.peak);
                }
                float* p = out.data() + 4 * (size_t(y - b.y) * size_t(b.width) + size_t(x - b.x));
                const float alpha = p[3];
                for (size_t c = 0; c < 3; ++c)
                    p[c] = float(std::min(std::round(double(cell.mean[c]) * e) / 255.0, 1.0)) * alpha;
            }
    });
    return out;
}

}  // namespace orvane
