/*
 * Turns the grey into a base level per pixel and then, with a density above 0, into grain drawn
 * around that level. The base comes from a median, a tone curve set by two percentiles of the
 * counted greys, and the band filter. The grain is position-hashed noise put through a blur and
 * the same band filter, divided by the filters' own gain, then scaled and shifted by statistics
 * looked up from the base level. The statistics therefore need the finished base plane, and the
 * percentiles need the counted greys sorted.
 */
#include "gallery/sketch/reticulation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

#include "base/parallel.h"
#include "gallery/gallery_channel_planes.h"
#include "gallery/gallery_planes.h"
#include "gallery/gallery_rank.h"
#include "gallery/sketch/sketch_grey.h"
#include "gallery/sketch/sketch_mix.h"
#include "selection/mask_reads.h"

namespace orvane {
namespace {

// The tone curve by stretched level; its two small dips are part of the look.
constexpr std::array<uint8_t, 256> kToneCurve = {
    0,   0,   2,   2,   5,   6,   7,   7,   8,   10,  10,  12,  13,  13,  14,  16,  16,  17,  19,  19,  20,  22,
    22,  23,  23,  24,  26,  26,  28,  28,  29,  29,  30,  31,  31,  34,  34,  36,  36,  37,  37,  38,  38,  40,
    41,  42,  42,  43,  43,  44,  46,  46,  48,  48,  49,  49,  50,  50,  50,  52,  53,  55,  55,  55,  56,  56,
    57,  59,  59,  59,  60,  60,  60,  63,  64,  64,  65,  65,  65,  66,  67,  67,  67,  69,  71,  71,  71,  72,
    72,  73,  73,  74,  74,  76,  77,  77,  77,  78,  79,  79,  79,  80,  80,  81,  83,  84,  84,  85,  85,  85,
    86,  86,  86,  87,  88,  89,  89,  90,  91,  92,  92,  92,  93,  94,  94,  95,  95,  96,  96,  97,  98,  99,
    100, 100, 100, 101, 101, 102, 102, 102, 103, 103, 104, 106, 106, 106, 107, 107, 108, 108, 108, 109, 109, 110,
    110, 111, 113, 113, 114, 114, 115, 115, 115, 116, 117, 118, 118, 119, 120, 120, 121, 121, 122, 122, 123, 124,
    124, 125, 125, 126, 127, 128, 128, 129, 130, 130, 131, 131, 132, 132, 133, 135, 136, 134, 136, 136, 137, 138,
    138, 138, 139, 140, 142, 142, 143, 143, 144, 144, 145, 145, 146, 147, 149, 149, 150, 150, 151, 151, 152, 152,
    154, 154, 154, 156, 157, 157, 158, 158, 160, 160, 161, 161, 163, 163, 164, 164, 166, 167, 167, 167, 170, 170,
    172, 170, 173, 173, 174, 174, 175, 175, 178, 178, 180, 180, 181, 185};

// Band weights for offsets −4 … 3; the divisor is the float just above 1.
constexpr std::array<float, 8> kBand = {0.28f, -0.62f, -1.f, 1.86f, 1.86f, -1.f, -0.62f, 0.24f};
constexpr float kBandDivisor = 1.0000001f;

// The last level equals the top of the tone curve; reticulation_statistics treats levels above it
// separately.
constexpr std::array<float, 13> kLevels = {0, 15, 30, 45, 60, 75, 90, 105, 120, 135, 150, 165, 185};
// The density points: square roots of 0, 3, 6, 12, 25, 32, 40, 50.
constexpr std::array<float, 8> kDensityPoints = {0.f,  1.7320508f, 2.4494898f, 3.4641016f,
                                                 5.f,  5.656854f,  6.3245554f, 7.0710678f};
// Grain mean and deviation by density row (3, 6, 12, 25, 32, 40, 50) and level.
constexpr float kMean[7][13] = {
    {11.7f, 26.1f, 44.3f, 59.1f, 73.9f, 89.2f, 102.1f, 117.f, 132.3f, 144.7f, 157.f, 169.7f, 185.7f},
    {20.3f, 37.4f, 55.9f, 71.f, 86.6f, 102.5f, 115.7f, 128.2f, 139.3f, 152.5f, 161.7f, 172.6f, 186.3f},
    {35.5f, 51.8f, 72.4f, 89.5f, 105.5f, 119.2f, 131.7f, 142.6f, 154.3f, 164.9f, 171.6f, 181.1f, 193.3f},
    {59.6f, 79.7f, 101.5f, 121.3f, 138.f, 149.7f, 160.9f, 170.5f, 181.f, 189.4f, 197.8f, 207.3f, 222.2f},
    {69.8f, 91.6f, 115.2f, 136.2f, 154.5f, 168.7f, 182.6f, 194.f, 205.5f, 214.6f, 223.f, 231.6f, 244.1f},
    {80.5f, 104.8f, 131.f, 154.4f, 175.8f, 194.9f, 214.6f, 231.5f, 248.f, 262.7f, 276.5f, 290.1f, 308.3f},
    {92.1f, 120.f, 150.6f, 178.4f, 205.7f, 233.7f, 264.8f, 293.6f, 322.4f, 351.2f, 380.f, 408.8f, 447.2f},
};
constexpr float kDeviation[7][13] = {
    {23.7f, 26.8f, 34.5f, 36.9f, 41.9f, 44.8f, 46.3f, 47.8f, 49.8f, 47.6f, 48.3f, 43.2f, 39.6f},
    {30.5f, 36.2f, 46.3f, 47.7f, 52.f, 58.6f, 60.7f, 61.2f, 61.f, 60.4f, 59.1f, 58.5f, 51.5f},
    {36.6f, 45.f, 51.f, 57.8f, 62.4f, 66.4f, 69.f, 70.5f, 69.8f, 69.2f, 69.1f, 67.5f, 64.1f},
    {43.f, 52.7f, 58.6f, 64.9f, 68.4f, 71.5f, 72.6f, 73.7f, 73.4f, 73.2f, 71.5f, 71.1f, 70.2f},
    {42.3f, 51.9f, 57.8f, 64.1f, 67.6f, 70.7f, 71.9f, 73.1f, 72.8f, 72.7f, 71.1f, 70.8f, 70.f},
    {38.1f, 47.6f, 53.8f, 60.7f, 65.1f, 69.2f, 71.5f, 73.8f, 74.7f, 75.7f, 75.1f, 75.8f, 76.4f},
    {4.5f, 7.2f, 8.f, 10.9f, 8.9f, 9.2f, 8.f, 8.f, 8.f, 8.f, 8.f, 8.f, 8.f},
};

// A uniform value in [0, 1) from a seed.
float hash_unit(uint32_t v) {
    v ^= v >> 13;
    v *= 0x5BD1E995u;
    // Shifting by 15 leaves 17 bits, so the mix stays below 2^24; a float holds such a value
    // exactly and the quotient stays under 1.
    return float((v & 0xFFFFFFu) ^ (v >> 15)) / 16777216.f;
}

// The length of the band-filtered blur of a lone 1: dividing by it gives the grain unit
// spread.
float grain_norm() {
    constexpr int32_t side = 31;
    std::vector<float> pulse(size_t(side) * side, 0.f);
    pulse[size_t(15 * side + 15)] = 1.f;
    // Independent noise of variance 1 leaves a linear filter with the sum of its squared weights
    // as variance, and the response to a lone 1 lists those weights. These must stay the same two
    // filters, in the same settings, that apply_reticulation runs on its noise, or the division no
    // longer normalises the grain.
    const std::vector<float> band = reticulation_neighbour_pass(gauss7_blur_plane(pulse, side, side), side, side);
    double sum = 0.0;
    for (float v : band) sum += double(v) * double(v);
    return float(std::sqrt(sum));
}

// Repeats the edge for indices outside the plane; n has to be at least 1.
size_t clamp_to(int64_t i, int32_t n) { return size_t(std::clamp<int64_t>(i, 0, n - 1)); }

}  // namespace

std::pair<float, float> reticulation_levels(std::span<const float> sorted, float foreground_level,
                                            float background_level) {
    if (sorted.empty()) return {0.f, 255.f};
    const size_t n = sorted.size();
    const auto at = [&](float share) {
        // With 200 values, levels of 25 and 25 read ranks 50 and 150. A background level of 0
        // gives position n, which the next line caps at the last value.
        const float position = std::trunc(share * float(n));
        return sorted[std::min(n - 1, position > 0.f ? size_t(position) : size_t(0))];
    };
    return {at(foreground_level / 100.f), at(1.f - background_level / 100.f)};
}

float reticulation_tone(float hi, float lo, float median) {
    // Without a span to stretch, the curve becomes a step between its two ends, and the division
    // below is avoided.
    if (lo >= hi) return median >= 254.f ? 185.f : 0.f;
    const float t = (median - lo) * 255.f / (hi - lo);
    if (t <= 0.f) return 0.f;
    if (t >= 255.f) return 185.f;
    const auto i = size_t(t);
    const float phi = t - float(i);
    // Blends neighbouring curve entries: lo 50, hi 200 and a median of 125 give t = 127.5, half
    // entry 127 and half entry 128.
    return (1.f - phi) * float(kToneCurve[i]) + phi * float(kToneCurve[std::min<size_t>(i, 254) + 1]);
}

std::vector<float> reticulation_neighbour_pass(std::span<const float> plane, int32_t width, int32_t height) {
    std::vector<float> out(plane.size());
    stoppable_for_index(size_t(height), [&](size_t yi) {
        const int64_t y = int64_t(yi);
        for (int32_t x = 0; x < width; ++x) {
            float sum = 0.f;
            for (int32_t k = -4; k <= 3; ++k) {
                const float across = plane[yi * size_t(width) + clamp_to(int64_t(x) + k, width)];
                const float down = plane[clamp_to(y + k, height) * size_t(width) + size_t(x)];
                sum += kBand[size_t(k + 4)] * (across + down);
            }
            const size_t i = yi * size_t(width) + size_t(x);
            // The weights sum to 1 along each axis, so a flat plane of 100 collects about 200 and
            // comes back as about 100 once the value itself is taken off. Negative weights make
            // the result overshoot near edges.
            out[i] = sum / kBandDivisor - plane[i];
        }
    });
    return out;
}

float reticulation_noise(int32_t x, int32_t y) {
    // The casts make the products wrap, so negative positions hash as well as positive ones.
    const uint32_t c = (uint32_t(y) * 0xD8163841u) ^ (uint32_t(x) * 0x8DA6B343u);
    const float u1 = hash_unit(c ^ 0x728154EFu), u2 = hash_unit(c ^ 0x3D9C080Eu);
    // cos and log in double, rounded to float: the same bits with every maths library.
    const float cosine = float(std::cos(double(6.2831855f * u2)));
    // Two uniform values become one normal value by the Box–Muller transform. The floor of 1e-7
    // keeps log away from 0, which would give an infinite result, and limits the grain to about
    // ±5.7.
    const float log = float(std::log(double(std::max(u1, 1e-7f))));
    return cosine * std::sqrt(-2.f * log);
}

ReticulationBlend reticulation_blend(float density) {
    const float s = std::sqrt(density);
    int32_t j = 0;
    // Stopping at 6 keeps point j + 1 inside the table. Density 9 has the root 3, between the
    // points for 6 and 12: row 2 with a weight of about 0.54.
    for (int32_t p = 1; p <= 6; ++p)
        if (s >= kDensityPoints[size_t(p)]) j = p;
    const float share = (s - kDensityPoints[size_t(j)]) / (kDensityPoints[size_t(j) + 1] - kDensityPoints[size_t(j)]);
    return {j, std::clamp(share, 0.f, 1.f)};
}

ReticulationStatistics reticulation_statistics(float v, const ReticulationBlend& blend) {
    size_t k = 0;
    // Stopping at 11 keeps column k + 1 inside the tables. Level 100 falls between 90 and 105, so
    // k = 6 and lambda is 2/3; the first row then gives a mean of about 112.
    for (size_t b = 1; b <= 11; ++b)
        if (v >= kLevels[b]) k = b;
    const float lambda = std::clamp((v - kLevels[k]) / (kLevels[k + 1] - kLevels[k]), 0.f, 1.f);
    // Above 185 lambda is held at 1, so the mean grows by the excess instead: level 200 takes the
    // last column plus 15.
    const float excess = std::max(0.f, v - 185.f);
    const auto row = [&](size_t r) {
        return ReticulationStatistics{kMean[r][k] + lambda * (kMean[r][k + 1] - kMean[r][k]) + excess,
                                      kDeviation[r][k] + lambda * (kDeviation[r][k + 1] - kDeviation[r][k])};
    };
    const ReticulationStatistics upper = row(size_t(blend.row));
    // Below the first row stands the level itself without spread, so a density near 0 fades into
    // the ungrained base.
    const ReticulationStatistics lower = blend.row >= 1 ? row(size_t(blend.row) - 1) : ReticulationStatistics{v, 0.f};
    return {lower.mean + blend.weight * (upper.mean - lower.mean),
            lower.deviation + blend.weight * (upper.deviation - lower.deviation)};
}

std::vector<float> collect_gallery_floats(std::span<const float> values, const GalleryBuffer& buffer, const Rect& work,
                                          const MaskTiles* selection) {
    std::vector<float> out;
    const size_t w = size_t(std::max(buffer.rect.width, 0));
    if (w == 0) return out;
    for (size_t i = 0; i < values.size() && 4 * i + 3 < buffer.pixels.size(); ++i) {
        const int32_t X = buffer.rect.x + int32_t(i % w), Y = buffer.rect.y + int32_t(i / w);
        // Written as a negated comparison, so a NaN alpha counts as invisible too.
        if (!(buffer.pixels[4 * i + 3] > 0.f) || !work.contains(X, Y)) continue;
        if (selection && !(mask_value_at(*selection, X, Y) > 0.f)) continue;
        out.push_back(values[i]);
    }
    return out;
}

GalleryPixels apply_reticulation(const GalleryBuffer& buffer, const Rect& work, const MaskTiles* selection,
                                 float density, float foreground_level, float background_level, Rgb foreground,
                                 Rgb background) {
    const int32_t w = buffer.rect.width, h = buffer.rect.height;
    // An empty rectangle returns the input pixels, whereas a raised stop returns an empty result.
    if (w <= 0 || h <= 0) return {buffer.pixels.begin(), buffer.pixels.end()};
    const std::vector<float> grey = floored_grey_plane(buffer);
    if (stop_raised()) return {};

    // The percentiles count the visible pixels inside W and the selection.
    std::vector<float> counted = collect_gallery_floats(grey, buffer, work, selection);
    std::sort(counted.begin(), counted.end());
    const auto [lo, hi] = reticulation_levels(counted, foreground_level, background_level);
    counted = {};
    if (stop_raised()) return {};

    std::vector<float> toned = median_plane(grey, w, h, 9);
    if (stop_raised()) return {};
    for (float& v : toned) v = reticulation_tone(hi, lo, v);
    // The filter can leave the 0 … 255 range, so its result is rounded and clamped before it
    // serves as a level.
    std::vector<float> base = reticulation_neighbour_pass(toned, w, h);
    round_clamp_plane(base);
    toned = {};

    std::vector<float> level = std::move(base);
    if (density > 0.f) {
        std::vector<float> noise(level.size());
        stoppable_for_index(size_t(h), [&](size_t y) {
            for (int32_t x = 0; x < w; ++x)
                noise[y * size_t(w) + size_t(x)] = reticulation_noise(buffer.rect.x + x, buffer.rect.y + int32_t(y));
        });
        const std::vector<float> grain = reticulation_neighbour_pass(gauss7_blur_plane(noise, w, h), w, h);
        if (stop_raised()) return {};
        const float norm = grain_norm();
        const ReticulationBlend blend = reticulation_blend(density);
        stoppable_for_index(size_t(h), [&](size_t y) {
            for (size_t i = y * size_t(w); i < (y + 1) * size_t(w); ++i) {
                const ReticulationStatistics s = reticulation_statistics(level[i], blend);
                // The level is read before it is overwritten, so the statistics see the base.
                // Grain of −1 norm at mean 112 and deviation 47 gives 65. The densest rows have
                // means beyond 255, which the clamp turns into plain background colour.
                level[i] = std::clamp(std::round(grain[i] * s.deviation / norm + s.mean), 0.f, 255.f);
            }
        });
    }
    if (stop_raised()) return {};
    for (float& v : level) v /= 255.f;
    return mix_two_colours(buffer, level, foreground, background);
}

}  // namespace orvane
