/*
 * Scatters hashed fibres into a map the size of the work rectangle, then rewrites the value of
 * each buffer pixel inside it. The new value comes from a 4 × 4 window of the value plane, lifted
 * by the fibre map and then shifted by brightness and stretched by contrast. The window reads a
 * separate value plane, so rows can run in parallel while the output is written.
 */
#include "gallery/sketch/water_paper.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/numeric.h"
#include "base/parallel.h"
#include "gallery/gallery_colour.h"
#include "gallery/gallery_hash.h"
#include "gallery/gallery_planes.h"

namespace orvane {
namespace {

// key is a fibre length. Over a large rectangle, a and b come out as roughly the mean and the
// standard deviation of the fibre map, before its border ramp.
struct FibreRow {
    float key, a, b;
};
constexpr std::array<FibreRow, 12> kFibreRows = {{{3, 3.6f, 6.27f},
                                                  {4, 1.16f, 2.82f},
                                                  {5, 0.95f, 2.42f},
                                                  {6, 0.72f, 2.04f},
                                                  {7, 0.23f, 1.49f},
                                                  {8, 0.09f, 1.21f},
                                                  {10, 1.34f, 1.87f},
                                                  {12, 0.96f, 1.44f},
                                                  {15, 1.57f, 1.65f},
                                                  {20, 1.56f, 1.43f},
                                                  {30, 1.5f, 1.19f},
                                                  {50, 1.63f, 0.94f}}};
// Fibre gain at window levels 0, 32, 64, 96 and 128: dark areas are lifted more.
constexpr std::array<float, 5> kGains = {3.9f, 2.75f, 1.67f, 1.16f, 1.0f};

// The fibre's random number of one salt, in [0, 1].
float fibre_unit(uint32_t fibre, uint32_t salt) {
    // Depends on nothing but the fibre's number and the salt, so the same size and length give the
    // same map again.
    return float(mix32((fibre * 0x9E3779B1u) ^ salt)) * 0x1p-32f;
}

}  // namespace

// Contrast 25 gives 0.5, 50 gives 1 and 75 gives 2. The inner limits keep the factor above zero
// and the divisor away from it.
float water_paper_contrast(float contrast) {
    return contrast <= 50.f ? std::max(contrast, 4.f) / 50.f : 50.f / std::max(100.f - contrast, 0.5f);
}

std::vector<float> water_paper_fibres(int32_t w, int32_t h, float k) {
    std::vector<float> map(size_t(w) * size_t(h), 0.f);
    size_t c = 0;
    while (c + 2 < kFibreRows.size() && k >= kFibreRows[c + 1].key) ++c;
    const FibreRow& lo = kFibreRows[c];
    const FibreRow& hi = kFibreRows[c + 1];
    // Lengths outside the table take its end rows; 25 falls halfway between 20 and 30 and gives a
    // = 1.53, b = 1.31.
    const float mu = std::clamp((k - lo.key) / (hi.key - lo.key), 0.f, 1.f);
    const float a = lo.a + mu * (hi.a - lo.a), b = lo.b + mu * (hi.b - lo.b);
    const float ratio = a / b;
    // With a mean length of k and two lines per fibre on average, this covers a pixel about 2 ×
    // ratio² times. Length 20 on 1000 × 1000 pixels gives about 59,500 fibres.
    const int32_t count = saturate_cast<int32_t>(
        double(std::ceil(float(w) * float(h) * (2.f * (ratio * ratio)) / (2.f * k))));
    const float mean_strength = -(b * b) / (2.f * a);
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t f = uint32_t(i);
        // The logarithm and mean_strength are both negative, so q is a positive, exponentially
        // spread strength with mean b² / 2a.
        const float q = std::log(1.f - fibre_unit(f, 0x0E39ED30u)) * mean_strength;
        const float length = (fibre_unit(f, 0x02604606u) + 0.5f) * k;
        const bool vertical = fibre_unit(f, 0x93A31963u) >= 0.5f;
        const int32_t along = vertical ? h : w, across = vertical ? w : h;
        // Starts run from a full length before the edge up to the far edge, so fibres can be cut
        // off at both ends.
        const int32_t s0 = saturate_cast<int32_t>(double((float(along) + length) * fibre_unit(f, 0x840C30BFu) - length));
        const int32_t first = std::max(s0, 0);
        const int32_t last = std::min(along, std::max(0, saturate_cast<int32_t>(double(std::ceil(float(s0) + length)))));
        // Lanes are four lines wide: a triple fibre fills the first three, a single one the
        // fourth, so each line is equally likely to be hit.
        const int32_t z = 4 * int32_t(std::floor(float((across >> 2) + 1) * fibre_unit(f, 0x1648D314u)));
        const bool triple = fibre_unit(f, 0x98748D8Du) >= 0.5f;
        for (int32_t line = triple ? z : z + 3; line <= z + (triple ? 2 : 3); ++line) {
            // The last lane can hang over the edge: with 10 lines it starts at 8.
            if (line >= across) break;
            for (int32_t s = first; s < last; ++s)
                map[vertical ? size_t(s) * size_t(w) + size_t(line) : size_t(line) * size_t(w) + size_t(s)] += q;
        }
    }
    // A ramp along W's border.
    const float reach = 0.7f * k, depth = 0.05f * k + 2.f;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            // Length 20 adds 3 at the border, 1.5 seven pixels in and nothing from 14 on.
            const int32_t edge = std::min({x, y, w - 1 - x, h - 1 - y});
            map[size_t(y) * size_t(w) + size_t(x)] += std::max(0.f, 1.f - float(edge) / reach) * depth;
        }
    return map;
}

GalleryPixels apply_water_paper(const GalleryBuffer& buffer, const Rect& work, float fiber_length,
                                float brightness, float contrast) {
    GalleryPixels out = copy_gallery_pixels(buffer);
    const Rect& r = buffer.rect;
    if (work.width <= 0 || work.height <= 0) return out;
    const std::vector<uint8_t> value = value_plane_u8(buffer);
    const std::vector<float> fibres = water_paper_fibres(work.width, work.height, fiber_length);
    const float offset = (brightness - 50.f) * 2.55f, gamma = water_paper_contrast(contrast);
    // Shifts W's coordinates to the buffer's. The map stays indexed by W, so the fibres keep their
    // place whichever part of W the buffer covers.
    const int32_t dx = work.x - r.x, dy = work.y - r.y;
    stoppable_for_index(size_t(work.height), [&](size_t wy) {
        const int32_t y = dy + int32_t(wy);
        if (y < 0 || y >= r.height) return;
        for (int32_t wx = 0; wx < work.width; ++wx) {
            const int32_t x = dx + wx;
            if (x < 0 || x >= r.width) continue;
            // The window reaches one pixel up and left, two down and right.
            int32_t lo = 255, hi = 0, sum = 0;
            for (int32_t j = -1; j <= 2; ++j)
                for (int32_t i = -1; i <= 2; ++i) {
                    const int32_t v = value[size_t(std::clamp(y + j, 0, r.height - 1)) * size_t(r.width) +
                                            size_t(std::clamp(x + i, 0, r.width - 1))];
                    lo = std::min(lo, v), hi = std::max(hi, v), sum += v;
                }
            const float spread = float(hi - lo);
            // Contrast inside the window darkens its mean, a spread of 100 by 10 levels, but not
            // below its darkest sample.
            const float m = std::max(float(sum) * 0.0625f - spread * spread / 1000.f, float(lo));
            // The cap keeps step at 3 or less, so step + 1 stays inside kGains. A level of 48
            // gives 1.5 and a gain of 2.21.
            const float kappa = std::min(m * 0.03125f, 3.999f);
            const int32_t step = int32_t(kappa);
            const float gain = kGains[size_t(step)] + (kappa - float(step)) * (kGains[size_t(step) + 1] - kGains[size_t(step)]);
            const float p = fibres[wy * size_t(work.width) + size_t(wx)];
            // The square term holds bright levels back, 255 to 191.25, before the fibres lift
            // them. Contrast then stretches around 128, and the clamp makes the result fit a byte.
            const float level = std::clamp(std::round((m - m * m / 1020.f + gain * p + offset - 128.f) * gamma + 128.f), 0.f, 255.f);
            float* px = out.data() + 4 * (size_t(y) * size_t(r.width) + size_t(x));
            const float a = px[3];
            // The colour is unpremultiplied for the value swap and multiplied by the untouched
            // alpha again below.
            const Rgb8i colour = replace_hsv_value({straight_byte(px[0], a), straight_byte(px[1], a), straight_byte(px[2], a)},
                                                   uint32_t(level));
            for (int ch = 0; ch < 3; ++ch) px[ch] = float(colour[size_t(ch)]) / 255.f * a;
        }
    });
    return out;
}

}  // namespace orvane
