/*
 * Averages the pixels' largest channel along a short diagonal band, darkens that average towards
 * the band's minimum, then adds light from a noise field and from a ramp between two histogram
 * levels. Noise and levels are prepared for the whole work rectangle first, because the final pass
 * reads both at each pixel. That pass takes values and colours from planes made beforehand and
 * writes only to the output copy, so its rows do not depend on each other.
 */
#include "gallery/artistic/smudge_stick.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/parallel.h"
#include "gallery/artistic/artistic_pixels.h"
#include "gallery/gallery_hash.h"

namespace orvane {
namespace {

// One entry per stroke length 0 … 10, in both tables; the length is capped at 10 before it is used
// as an index.
constexpr std::array<double, 11> kHighlightBase = {4.58, 7.32, 5.92, 5.07, 6.49, 5.62, 6.91, 6.25, 5.51, 6.49, 5.91};
constexpr std::array<double, 11> kHighlightSpread = {4.6, 4.89, 4.12, 3.59, 3.72, 3.27, 3.38, 3.08, 2.83, 2.86, 2.65};

// (−ln u)^1.5 of the hashed field position, u in (0, 1].
float smudge_noise_value(uint32_t x, uint32_t y) {
    const uint32_t h = mix32((x * 0x9E3779B1u) ^ (y * 0x85EBCA77u) ^ 0x2E9DE7C5u);
    // Adding 1 keeps u above 0, where the logarithm would be infinite: hash 0 gives 2^−32.
    const float u = float((double(h) + 1.0) * 0x1p-32);
    return std::pow(-std::log(u), 1.5f);
}

// The first level whose running count reaches `need`, or `none`.
uint32_t level_reaching(const std::array<uint64_t, 256>& bins, double need, uint32_t none) {
    uint64_t running = 0;
    for (uint32_t b = 0; b < 256; ++b) {
        running += bins[b];
        if (double(running) >= need) return b;
    }
    return none;
}

}  // namespace

SmudgeShares smudge_shares(double area) {
    // Area 10 gives 0.275, so the shares become 0.325 and 0.675.
    const double a = 0.0275 * area;
    return {0.6 - a, 0.95 - a};
}

GalleryPixels apply_smudge_stick(const GalleryBuffer& buffer, const SmudgeStickSettings& s) {
    const int32_t bw = buffer.rect.width, bh = buffer.rect.height;
    GalleryPixels out = copy_gallery_pixels(buffer);
    const Rect work = Rect::intersection(s.work, buffer.rect);
    if (bw <= 0 || bh <= 0 || work.empty()) return out;
    const std::vector<Rgb8i> colours = straight_colours(buffer);
    std::vector<uint8_t> value(colours.size());
    for (size_t i = 0; i < colours.size(); ++i) value[i] = uint8_t(std::max({colours[i][0], colours[i][1], colours[i][2]}));

    const int32_t L = int32_t(std::min<uint32_t>(s.length, 10));
    // The stroke covers L + 3 rows around the pixel: L = 2 gives −2 … 2, L = 1 gives −2 … 1. The
    // padding exceeds the farthest k + d, so noise reads need no clamping.
    const int32_t g = (-L - 3) / 2, e = L + g + 2, pad = L + 4;
    const double n = 3.0 * double(L + 3);
    const double pull = std::max(0.55 - 0.075 * L, 0.4);
    const double px = kHighlightBase[size_t(L)], scale = kHighlightSpread[size_t(L)] / std::sqrt(4.233 / n);
    const int32_t w = work.width, h = work.height, ox = work.x - buffer.rect.x, oy = work.y - buffer.rect.y;
    const int32_t fw = w + 2 * pad;
    std::vector<float> noise(size_t(fw) * size_t(h + 2 * pad));
    stoppable_for_index(size_t(h + 2 * pad), [&](size_t y) {
        for (int32_t x = 0; x < fw; ++x) noise[y * size_t(fw) + size_t(x)] = smudge_noise_value(uint32_t(x), uint32_t(y));
    });

    std::array<uint64_t, 256> bins{};
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) ++bins[value[size_t(y + oy) * size_t(bw) + size_t(x + ox)]];
    const double area_count = double(w) * double(h);
    const SmudgeShares shares = smudge_shares(s.area);
    // At least one pixel is asked for, since a need of 0 would be met at level 0 even if that bin
    // is empty. Capping lo at 254 and holding hi above it keeps the later division by hi − lo away
    // from zero.
    const uint32_t lo = std::min<uint32_t>(level_reaching(bins, std::max(1.0, std::ceil(shares.lo * area_count)), 254), 254);
    const uint32_t hi =
        std::max(level_reaching(bins, std::max(1.0, std::ceil(shares.hi * area_count)), 255), lo + 1);

    stoppable_for_index(size_t(h), [&](size_t yi) {
        const int32_t y = int32_t(yi);
        for (int32_t x = 0; x < w; ++x) {
            double sum = 0.0, noise_sum = 0.0, least = 255.0;
            for (int32_t k = g; k <= e; ++k) {
                const int32_t row = std::clamp(y + oy + k, 0, bh - 1);
                for (int32_t d = -1; d <= 1; ++d) {
                    // The column advances with the row, which makes the band diagonal. Clamping is
                    // to the buffer, not to the work rectangle, so strokes near its border also
                    // pick up pixels outside it.
                    const double v = value[size_t(row) * size_t(bw) + size_t(std::clamp(x + ox + k + d, 0, bw - 1))];
                    sum += v;
                    least = std::min(least, v);
                    noise_sum += double(noise[size_t(y + pad + k) * size_t(fw) + size_t(x + pad + k + d)]);
                }
            }
            const double mean = sum / n;
            const double smudged = mean + (least - mean) * pull;
            // For uniform u, (−ln u)^1.5 averages about 1.329, so the noise swings the strength
            // around px; the floor at 0 means it can only add light.
            const double strength = std::max(0.0, px + (noise_sum / n - 1.329) * scale);
            const double r = std::clamp((smudged - double(lo)) / double(hi - lo), 0.0, 1.0);
            // Mean 120, least 80 and pull 0.4 give a smudged value of 104. With lo = 90, hi = 190,
            // intensity 5 and strength 6 this is 83.2 + 0.14 × 127.5 + 6 = 107.05, so 107.
            const double v = std::clamp(std::round(0.8 * smudged + r * 25.5 * double(s.intensity) + strength), 0.0, 255.0);
            const size_t i = size_t(y + oy) * size_t(bw) + size_t(x + ox);
            const Rgb8i colour = replace_hsv_value(colours[i], uint32_t(v));
            float* p = out.data() + 4 * i;
            for (size_t c = 0; c < 3; ++c) p[c] = float(colour[c]) / 255.f * p[3];
        }
    });
    return out;
}

}  // namespace orvane
