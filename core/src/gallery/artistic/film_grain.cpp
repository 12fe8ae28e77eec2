/*
 * Adds grain and a highlight to each pixel's value, its largest channel. A serial pass builds a
 * histogram of the values, film_grain_shares and film_grain_levels turn it into two levels, and
 * film_grain_highlight ramps between them. A pass on the pool then combines the parts and
 * overwrites the colours in place, so the histogram must come first.
 */
#include "gallery/artistic/film_grain.h"

#include <algorithm>
#include <cmath>

#include "base/parallel.h"
#include "gallery/artistic/artistic_pixels.h"
#include "gallery/gallery_hash.h"
#include "selection/mask_reads.h"

namespace orvane {

// Area 0 gives 6000 and 9500, area 10 gives 3250 and 6750; a larger area moves both levels down.
FilmGrainShares film_grain_shares(double area) {
    const double q = std::clamp(std::round(6000.0 - 275.0 * area), 0.0, 10000.0);
    return {q, q < 6500.0 ? q + 3500.0 : 10000.0};
}

FilmGrainLevels film_grain_levels(const uint64_t (&bins)[256], uint64_t counted, const FilmGrainShares& shares) {
    FilmGrainLevels levels;
    bool lower_found = false, upper_found = false;
    uint64_t cumulative = 0;
    const double n = double(counted);
    for (uint32_t b = 0; b < 256; ++b) {
        cumulative += bins[b];
        // Multiplying both sides avoids dividing by the count. With nothing counted, lower stays
        // 255 and upper becomes 0, and the highlight is then 0 for 8-bit values.
        const double c = double(cumulative) * 10000.0;
        if (!lower_found && c > n * shares.lower) levels.lower = b, lower_found = true;
        if (!upper_found && c >= n * shares.upper) levels.upper = b, upper_found = true;
    }
    return levels;
}

double film_grain_highlight(double v, const FilmGrainLevels& levels) {
    const double lower = levels.lower, upper = levels.upper;
    // Without a span between the levels the ramp would divide by zero, so it becomes a hard step.
    // Levels 100 and 200 turn 150 into 128.
    if (upper <= lower) return v > lower ? 255.0 : 0.0;
    return std::floor(std::min(upper - lower, std::max(v - lower, 0.0)) * 255.0 / (upper - lower) + 0.5);
}

GalleryPixels apply_film_grain(const GalleryBuffer& buffer, const MaskTiles* selection, double grain, double area,
                               double intensity) {
    const int32_t w = buffer.rect.width, h = buffer.rect.height;
    if (w <= 0 || h <= 0) return {buffer.pixels.begin(), buffer.pixels.end()};
    std::vector<Rgb8i> colours = straight_colours(buffer);
    uint64_t bins[256] = {};
    uint64_t counted = 0;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            // The selection limits only what is counted; the grain loop below changes every pixel
            // of the buffer.
            if (selection && !(mask_value_at(*selection, buffer.rect.x + x, buffer.rect.y + y) > 0.f)) continue;
            const Rgb8i& c = colours[size_t(y) * size_t(w) + size_t(x)];
            ++bins[std::max({c[0], c[1], c[2]})];
            ++counted;
        }
    const FilmGrainLevels levels = film_grain_levels(bins, counted, film_grain_shares(area));
    stoppable_row_chunks(h, 16, [&](int32_t y0, int32_t y1) {
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = 0; x < w; ++x) {
                Rgb8i& c = colours[size_t(y) * size_t(w) + size_t(x)];
                const double v = std::max({c[0], c[1], c[2]});
                const double base = std::round(v * (20.0 - grain) / 20.0);
                // The hash takes the position with the rectangle's origin added, so the grain does
                // not shift when the buffer covers another part of the picture.
                const double level = std::floor(double(coord_hash_unit(buffer.rect.x + x, buffer.rect.y + y, 0x3AB5C552u)) * 256.0);
                // Halves round down here: level 50 at grain 5 gives 12.5 and becomes 12.
                const double noise = std::ceil(level * grain / 20.0 - 0.5);
                const double highlight = film_grain_highlight(v, levels);
                const double value =
                    std::clamp(std::round(std::floor(highlight * intensity / 10.0 + 0.5) + base + noise), 0.0, 255.0);
                c = replace_hsv_value(c, uint32_t(value));
            }
    });
    return write_straight_colours(buffer, colours);
}

}  // namespace orvane
