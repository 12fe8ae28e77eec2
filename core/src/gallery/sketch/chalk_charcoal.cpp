/*
 * Sets a dark and a light threshold from the tone histogram of the whole buffer, then gives each
 * pixel a charcoal amount below the one and a chalk amount above the other. Noise summed along
 * opposite diagonals weakens those amounts to break them into strokes. The two amounts then mix
 * the colours, which are multiplied by the pixel's alpha again. Since the thresholds come from all
 * the pixels, a change to part of the buffer can alter the rest.
 */
#include "gallery/sketch/chalk_charcoal.h"

#include <algorithm>
#include <cmath>

#include "base/parallel.h"
#include "gallery/gallery_hash.h"
#include "gallery/sketch/two_colour_mix.h"

namespace orvane {
namespace {

constexpr uint32_t kCharcoalSeed = 0x515A82CEu, kChalkSeed = 0x8EBA5014u;
// The standard deviation of the mean of 24 and of 36 uniform 0 … 1 samples, 1 / √(12 × count).
// They must change with the sizes of the loops below.
constexpr float kMeanSpread24 = 0.05892554f, kMeanSpread36 = 0.0481125f;

// The mean of the straight channels × 255 (not rounded); 0 where clear.
float tone_of(const float* p) {
    if (!(p[3] > 0.f)) return 0.f;
    return (p[0] / p[3] + p[1] / p[3] + p[2] / p[3]) * 255.f / 3.f;
}

}  // namespace

float chalk_charcoal_level(float area) {
    static constexpr float kCurve[5][2] = {{0, 49}, {3, 74}, {6, 99}, {12, 140}, {20, 206}};
    // Picks the curve segment that holds the area. Area 4 falls between 3 and 6, a third of the
    // way along, giving about 82.3; areas past 20 stay at 206.
    const int s = area >= 12.f ? 3 : area >= 6.f ? 2 : area >= 3.f ? 1 : 0;
    const float u = kCurve[s][0], v = kCurve[s][1], U = kCurve[s + 1][0], V = kCurve[s + 1][1];
    const float t = std::clamp((area - u) / (U - u), 0.f, 1.f);
    return v + (V - v) * t;
}

double histogram_quantile(const std::array<uint64_t, 256>& bins, double q) {
    uint64_t before = 0;
    for (size_t k = 0; k < 256; ++k) {
        // Bin k spans k − 0.5 to k + 0.5 with its samples spread evenly. If bin 10 alone holds 4
        // samples, q = 1 gives 9.75. Empty bins are skipped, which also avoids a division by zero.
        if (bins[k] != 0 && q <= double(before + bins[k])) return (q - double(before)) / double(bins[k]) + double(k) - 0.5;
        before += bins[k];
    }
    return 255.0;
}

GalleryPixels apply_chalk_charcoal(const GalleryBuffer& buffer, float charcoal, float chalk, float pressure,
                                   const OpContext& context) {
    const Rect& r = buffer.rect;
    const size_t count = buffer.pixel_count();
    std::array<uint64_t, 256> bins{};
    for (size_t i = 0; i < count; ++i) {
        const float* p = buffer.pixels.data() + 4 * i;
        const float sum = p[3] > 0.f ? p[0] / p[3] + p[1] / p[3] + p[2] / p[3] : 0.f;
        // The sum of three channels times 85 is their mean times 255. Clear pixels count in bin 0,
        // so they pull the quantiles down.
        ++bins[size_t(std::clamp(std::round(sum * 85.f), 0.f, 255.f))];
    }
    const double n = double(count);
    const float p4 = float(histogram_quantile(bins, 0.04 * n)), p96 = float(histogram_quantile(bins, 0.96 * n));
    // The curve level becomes a share of the pixels: charcoal 6 gives 99.5 / 256, about 39% from
    // the dark end. Chalk takes its share from the light end.
    const float dark = float(histogram_quantile(bins, n * (double(chalk_charcoal_level(charcoal)) + 0.5) / 256.0));
    const float light = float(histogram_quantile(bins, n * (1.0 - (double(chalk_charcoal_level(chalk)) + 0.5) / 256.0)));
    const float gain = (pressure + 1.f) * 0.5f;

    GalleryPixels out = copy_gallery_pixels(buffer);
    stoppable_for_index(size_t(r.height), [&](size_t row) {
        const int32_t y = r.y + int32_t(row);
        for (int32_t col = 0; col < r.width; ++col) {
            const int32_t x = r.x + col;
            float* p = out.data() + 4 * (row * size_t(r.width) + size_t(col));
            const float tone = tone_of(p);
            const auto amount = [](float q) { return std::isnan(q) ? 0.f : std::clamp(q, 0.f, 1.f); };
            // Rises from 0 at the threshold to 1 at the 4% quantile. The divisor is at least 1, so
            // a flat image cannot divide by zero.
            float c = amount((dark - tone) / std::max(dark - p4, 1.f)) * gain;
            float k = amount((tone - light) / std::max(p96 - light, 1.f)) * gain;
            if (c > 0.f) {
                // Charcoal strokes fall from the upper left; they break where the band's noise is high.
                float sum = 0.f;
                // Stepping x and y together makes (x + 1, y + 1) share 20 of its 24 samples with
                // this pixel, so the noise changes slowly along the stroke.
                for (int32_t j = -3; j <= 2; ++j)
                    for (int32_t d = -2; d <= 1; ++d) sum += coord_hash_unit(x + j + d, y + j, kCharcoalSeed);
                const float z = (sum / 24.f - 0.5f) / kMeanSpread24;
                c *= z > 2.576f ? 0.5f : z > 0.706f ? 0.75f : 1.f;
            }
            if (k > 0.f) {
                // Chalk strokes rise from the lower left; they thin where the band's noise is low.
                float sum = 0.f;
                for (int32_t j = -4; j <= 4; ++j)
                    for (int32_t d = -2; d <= 1; ++d) sum += coord_hash_unit(x - j + d, y + j, kChalkSeed);
                const float z = (sum / 36.f - 0.5f) / kMeanSpread36;
                const float m = z > 0.84f ? 0.f : z > -0.47f ? 1.f : z > -1.64f ? 2.f : 3.f;
                k *= 1.f - m / 9.f;
            }
            // The cap comes after the noise, so high pressure can fill the gaps: 3 × 0.5 is still
            // 1.
            const std::array<float, 3> colour =
                two_colour_mix(context.background, context.foreground, std::min(k, 1.f), std::min(c, 1.f));
            const float a = p[3];
            for (int ch = 0; ch < 3; ++ch) p[ch] = colour[size_t(ch)] * a;
        }
    });
    return out;
}

}  // namespace orvane
