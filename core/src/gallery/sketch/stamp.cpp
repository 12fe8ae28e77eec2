/*
 * Reduces the picture to one grey plane, makes a rank-filtered copy, blurs one or both with a disc
 * and turns the distance to a threshold into an ink amount for mix_two_colours. Smoothness steers
 * the path: up to 10 only the plain grey is blurred, from 20 only the rank copy, and in between
 * the two blurs are mixed. A stop seen between the passes gives an empty result.
 */
#include "gallery/sketch/stamp.h"

#include <algorithm>
#include <cmath>

#include "base/cancel_flag.h"
#include "gallery/gallery_channel_planes.h"
#include "gallery/gallery_planes.h"
#include "gallery/gallery_rank.h"
#include "gallery/sketch/sketch_mix.h"

namespace orvane {

// Never falls as d grows: 1 gives 0, 11 gives 49, 12 gives 51 and 46 gives 119, then it climbs
// steeply to 256 from 50 on.
int32_t stamp_threshold(int32_t d) {
    if (d <= 11) return std::max(5 * d - 6, 0);
    if (d <= 46) return 2 * d + 27;
    if (d == 47) return 124;
    if (d == 48) return 149;
    if (d == 49) return 199;
    return 256;
}

GalleryPixels apply_stamp(const GalleryBuffer& buffer, int32_t balance, float smoothness,
                          const OpContext& context) {
    const int32_t w = buffer.rect.width, h = buffer.rect.height;
    std::vector<float> grey = channel_plane_rounded(buffer.pixels, 0);
    const std::vector<float> green = channel_plane_rounded(buffer.pixels, 1);
    const std::vector<float> blue = channel_plane_rounded(buffer.pixels, 2);
    std::vector<uint8_t> bytes(grey.size());
    for (size_t i = 0; i < grey.size(); ++i) {
        grey[i] = std::ceil((grey[i] + green[i] + blue[i]) / 3.f);
        bytes[i] = uint8_t(std::trunc(std::clamp(grey[i], 0.f, 255.f)));
    }
    const std::vector<uint8_t> rank_bytes = rank_filter_u8(bytes, w, h, 5, 4);
    if (stop_raised()) return {};
    const std::vector<float> rank(rank_bytes.begin(), rank_bytes.end());

    const float sigma = smoothness;
    const float k = std::max(8.f - sigma, 2.f);
    // The share of the plain grey: smoothness 15 gives 0.5.
    const float u = std::clamp((20.f - sigma) / 10.f, 0.f, 1.f);
    const float radius = sigma <= 20.f ? 11.f : (sigma - 20.f) * 0.8f + 12.f;
    const float gain = 78.f / sigma;

    std::vector<float> blurred;
    if (u >= 1.f) {
        blurred = disc_mean_plane(grey, w, h, radius);
    } else if (u <= 0.f) {
        blurred = disc_mean_plane(rank, w, h, radius);
    } else {
        blurred = disc_mean_plane(rank, w, h, radius);
        const std::vector<float> plain = disc_mean_plane(grey, w, h, radius);
        if (stop_raised()) return {};
        for (size_t i = 0; i < blurred.size(); ++i) blurred[i] = blurred[i] * (1.f - u) + plain[i] * u;
    }

    if (stop_raised()) return {};
    const int32_t threshold = stamp_threshold(balance);
    for (size_t i = 0; i < blurred.size(); ++i) {
        // The small addition keeps a mean of 99.9995 from dropping to 99.
        float c = std::floor(blurred[i] + 0.001f);
        const float r = rank[i];
        // Where the blur overshoots the rank map the ink darkens.
        if (c > r) c = c * (1.f - u) + (r - (c - r) * k) * u;
        // The amount is a half at c = threshold + 0.5, on a ramp smoothness / 78 levels wide.
        blurred[i] = threshold > 255 ? 1.f : std::clamp((float(threshold) + 0.5f - c) * gain + 0.5f, 0.f, 1.f);
    }
    return mix_two_colours(buffer, blurred, context.background, context.foreground);
}

}  // namespace orvane
