/*
 * Compares two box means of the pixels' largest channel to get an edge strength, derives a single
 * gain from a histogram of those strengths, and subtracts the scaled edge from the posterised
 * value. The selection and the margin decide only which pixels enter the histogram; the final pass
 * recolours pixels outside them too.
 */
#include "gallery/artistic/poster_edges.h"

#include <algorithm>
#include <cmath>

#include "base/parallel.h"
#include "gallery/artistic/artistic_pixels.h"
#include "gallery/gallery_planes.h"
#include "selection/mask_reads.h"

namespace orvane {

uint32_t poster_edges_gain_bin(const uint64_t (&bins)[256], uint64_t counted, double intensity) {
    const double share = double(counted) * intensity / 100.0;
    uint64_t sum = 0;
    for (uint32_t b = 255; b >= 1; --b) {
        sum += bins[b];
        // With 1000 counted and intensity 2 the share is 20: if bins 61 to 255 hold 15 and bin 60
        // holds 10, the result is 60. With nothing counted, 0 > 0 fails throughout and the result
        // is 1, which keeps the gain finite.
        if (double(sum) > share) return b;
    }
    return 1;
}

GalleryPixels apply_poster_edges(const GalleryBuffer& buffer, const MaskTiles* selection,
                                 const PosterEdgesSettings& settings) {
    const int32_t w = buffer.rect.width, h = buffer.rect.height;
    if (w <= 0 || h <= 0) return {buffer.pixels.begin(), buffer.pixels.end()};
    const std::vector<Rgb8i> colours = straight_colours(buffer);
    std::vector<uint32_t> value(colours.size());
    for (size_t i = 0; i < colours.size(); ++i) value[i] = uint32_t(std::max({colours[i][0], colours[i][1], colours[i][2]}));
    const std::vector<uint32_t> small = box_mean_u32(value, w, h, 1, 1);
    const uint32_t a = settings.thickness;
    // The window is thickness + 5 wide: thickness 3 takes 4 before and 3 after.
    const std::vector<uint32_t> wide = box_mean_u32(small, w, h, a / 2 + a % 2 + 2, a / 2 + 2);
    std::vector<uint32_t> edge(colours.size());
    // Only the darker side of an edge gets a strength; the test also keeps the unsigned difference
    // from wrapping.
    for (size_t i = 0; i < edge.size(); ++i) edge[i] = wide[i] > small[i] ? wide[i] - small[i] : 0;

    uint64_t bins[256] = {};
    uint64_t counted = 0;
    const int64_t m = settings.inset;
    for (int64_t y = m; y < int64_t(h) - m; ++y)
        for (int64_t x = m; x < int64_t(w) - m; ++x) {
            if (selection && !(mask_value_at(*selection, buffer.rect.x + int32_t(x), buffer.rect.y + int32_t(y)) > 0.f))
                continue;
            ++bins[std::min<uint32_t>(edge[size_t(y) * size_t(w) + size_t(x)], 255)];
            ++counted;
        }
    const double gain = 255.0 / double(poster_edges_gain_bin(bins, counted, settings.intensity));
    // Runs from 128 down to 2; the cap keeps the shift from reaching 0, which the pixels are
    // divided by.
    const uint32_t step = 128u >> std::min<uint32_t>(settings.posterization, 6);

    std::vector<Rgb8i> out(colours.size());
    stoppable_for_index(size_t(h), [&](size_t y) {
        for (size_t i = y * size_t(w); i < (y + 1) * size_t(w); ++i) {
            const double levels = std::floor(double(small[i]) / double(step) + 0.5);
            const uint32_t posterised = std::min<uint32_t>(step * uint32_t(levels), 255);
            // With step 32 a mean of 100 posterises to 96; an edge of 10 at gain 4.25 takes off
            // 42.5, which rounds to 54.
            const double v = std::max(0.0, std::floor(double(posterised) - double(edge[i]) * gain + 0.5));
            out[i] = replace_hsv_value(colours[i], uint32_t(v));
        }
    });
    return write_straight_colours(buffer, out);
}

}  // namespace orvane
