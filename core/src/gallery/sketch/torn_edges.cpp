/*
 * Adds hash noise to the floored grey, smooths it with a box mean and maps its distance from the
 * balance level to an amount between the foreground, at 0, and the background, at 1. Smoothness
 * sets the first noise and the box; contrast sets the steepness and a second noise added just
 * before the cut. Both noises are hashed from the pixel's position, offset by the rect's origin,
 * so they do not depend on the order in which rows run.
 */
#include "gallery/sketch/torn_edges.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

#include "base/parallel.h"
#include "gallery/gallery_hash.h"
#include "gallery/gallery_planes.h"
#include "gallery/sketch/sketch_grey.h"
#include "gallery/sketch/sketch_mix.h"

namespace orvane {
namespace {

constexpr uint32_t kToneSeed = 0x92D383EFu, kEdgeSeed = 0x5DEE370Eu;

// Linear between the points; the segment is the first whose right end reaches c.
double piecewise(std::span<const std::pair<double, double>> points, double c) {
    // Stops at the last segment, so points needs at least two entries, in rising order.
    size_t s = 1;
    while (s + 1 < points.size() && c > points[s].first) ++s;
    const auto [x0, y0] = points[s - 1];
    const auto [x1, y1] = points[s];
    return y0 + (c - x0) * (y1 - y0) / std::max(x1 - x0, 1e-9);
}

}  // namespace

// Contrast 7.5 lies halfway between 5 and 10 and gives 11.15.
double torn_edges_gain(double contrast) {
    static constexpr std::pair<double, double> kPoints[] = {{1, 2.22},   {5, 6.54},  {10, 15.76}, {13, 23.65},
                                                            {17, 49.78}, {20, 60.0}, {25, 80.0}};
    return piecewise(kPoints, std::clamp(contrast, 1.0, 25.0));
}

double torn_edges_spread(double contrast) {
    if (contrast <= 19.0) return 0.0;
    static constexpr std::pair<double, double> kPoints[] = {{19, 0.0},  {20, 75.3},  {21, 75.9}, {22, 81.0},
                                                            {23, 90.0}, {24, 105.0}, {25, 125.0}};
    return piecewise(kPoints, std::min(contrast, 25.0));
}

GalleryPixels apply_torn_edges(const GalleryBuffer& buffer, double balance, uint32_t smoothness, double contrast,
                               const OpContext& context) {
    const Rect& r = buffer.rect;
    const std::vector<float> grey = floored_grey_plane(buffer);
    // The cube makes the noise fade fast: smoothness 1 gives an amplitude of 200, 8 gives 25 and
    // 15 gives 0.
    const double rough = std::max((15.0 - double(smoothness)) / 14.0, 0.0);
    const double amplitude = 200.0 * rough * rough * rough;
    std::vector<double> tone(grey.size());
    stoppable_for_index(size_t(r.height), [&](size_t row) {
        for (int32_t x = 0; x < r.width; ++x) {
            const size_t i = row * size_t(r.width) + size_t(x);
            const float n = coord_hash_unit(r.x + x, r.y + int32_t(row), kToneSeed);
            tone[i] = double(grey[i]) + (2.0 * double(n) - 1.0) * amplitude;
        }
    });
    // The test comes first because 16 - smoothness is unsigned and would wrap. Smoothness 1 gives
    // a window of 15; 15 gives 1, which needs no pass.
    const int32_t window = smoothness > 16 ? 0 : int32_t(16 - smoothness);
    if (window >= 2) tone = box_mean_f64(tone, r.width, r.height, window);

    const double gain = torn_edges_gain(contrast), spread = torn_edges_spread(contrast);
    const double level = 5.0 * balance - 2.0;
    std::vector<float> amount(tone.size());
    stoppable_for_index(size_t(r.height), [&](size_t row) {
        for (int32_t x = 0; x < r.width; ++x) {
            const size_t i = row * size_t(r.width) + size_t(x);
            const double u = double(coord_hash_unit(r.x + x, r.y + int32_t(row), kEdgeSeed));
            // The inner term works out to u, so this noise only pushes towards the background, by
            // up to spread levels. Without it a tone equal to level lands on 128.
            const double e = std::round(((tone[i] - level) + spread * ((2.0 * u - 1.0) * 0.5 + 0.5)) * gain + 128.0);
            amount[i] = float(std::clamp(e, 0.0, 255.0)) / 255.f;
        }
    });
    return mix_two_colours(buffer, amount, context.foreground, context.background);
}

}  // namespace orvane
