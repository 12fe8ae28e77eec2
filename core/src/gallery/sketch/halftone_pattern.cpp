/*
 * Smooths the buffer's grey twice, multiplies it by a repeating screen, stretches the result
 * between two ranks of itself and uses it as the mix from foreground to background. The screen
 * depends on the position relative to the work rectangle, not to the buffer, so buffers that share
 * a work rectangle share one continuous pattern. The ranks are taken from the screened plane, so
 * the modulation has to run before the sample is gathered.
 */
#include "gallery/sketch/halftone_pattern.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <tuple>

#include "gallery/gallery_planes.h"
#include "gallery/sketch/sketch_mix.h"

namespace orvane {
namespace {

constexpr std::array<std::array<int, 8>, 8> kDots = {{{3, 31, 111, 220, 260, 220, 111, 71},
                                                      {31, 58, 111, 205, 233, 205, 111, 85},
                                                      {111, 111, 143, 180, 189, 180, 143, 123},
                                                      {220, 205, 180, 143, 123, 143, 180, 189},
                                                      {260, 233, 189, 123, 104, 123, 189, 208},
                                                      {220, 205, 180, 143, 123, 143, 180, 189},
                                                      {111, 111, 143, 180, 189, 180, 143, 123},
                                                      {71, 85, 123, 189, 208, 189, 123, 104}}};
constexpr std::array<int, 8> kLines = {0, 27, 104, 216, 255, 216, 104, 66};

// The fine screen repeats every six after its first two entries.
size_t fine_index(int32_t o) {
    // Offsets 0 and 1 map to themselves; from there entries 2 … 7 cycle, so 8 gives 2 again.
    // Negative offsets join the same cycle: −1 leaves a remainder of −3, lifted to 3, hence entry
    // 5.
    if (o == 0 || o == 1) return size_t(o);
    int32_t m = (o - 2) % 6;
    if (m < 0) m += 6;
    return size_t(2 + m);
}

// The cosine in double precision rounded to a float: the same bits with every libm.
float cosine(float v) { return float(std::cos(double(v))); }

}  // namespace

float halftone_pattern_value(int32_t size, int32_t pattern, int32_t x, int32_t y, const Rect& work) {
    const int32_t l = 2 * size + 1, period = 2 * l;
    // Unsigned subtraction wraps where a signed one could overflow.
    const int32_t ox = int32_t(uint32_t(x) - uint32_t(work.x)), oy = int32_t(uint32_t(y) - uint32_t(work.y));
    // Turns a distance modulo the period into a triangle that climbs to l and falls back: with
    // size 2, l is 5 and the period 10, so 7 folds to 3.
    const auto fold = [&](float v) { return v <= float(l) ? v : float(period) - v; };
    const float pi = std::numbers::pi_v<float>;
    if (pattern == 0) {
        const float dx = float(ox) - float(work.width) / 2.f, dy = float(oy) - float(work.height) / 2.f;
        const float e = fold(std::fmod(std::sqrt(dx * dx + dy * dy), float(period)));
        if (size == 1 || size % 2 == 0) return cosine(e / float(l) * pi) * (size == 1 ? 0.3f : 0.5f) + 0.5f;
        // Odd sizes from 3 hold both extremes flat for one pixel: with size 3, e from 0 to 1 gives
        // 1 and e from 6 to 7 gives 0.
        return cosine(std::min(float(l - 2), std::max(0.f, e - 1.f)) / float(l - 2) * pi) * 0.5f + 0.5f;
    }
    if (size == 1)
        return float(pattern == 1 ? kDots[fine_index(oy)][fine_index(ox)] : kLines[fine_index(oy)]) / 255.f;
    const auto wave = [&](int32_t o) {
        // Offsets up to size stay at the start of the wave, which also covers positions left of or
        // above the work rectangle.
        const float u = fold(std::fmod(float(std::max(o - size, 0)), float(period)));
        const float v = size % 2 == 1 ? std::min(float(l - 2), std::max(0.f, u - 1.f)) / float(l - 2) : u / float(l);
        return cosine(v * pi);
    };
    float v = wave(oy);
    // Without the clamp a product of 1 would become 1.04 and push the result below 0.
    if (pattern == 1) v = std::clamp(v * wave(ox) + 0.04f, -1.f, 1.f);
    return 0.5f - 0.5f * v;
}

std::pair<float, float> halftone_contrast_cuts(std::vector<float>& sample, float contrast) {
    // Only two ranks of the sorted sample are read: select them, no whole sort.
    const size_t n = sample.size();
    // With 10 values a contrast of 20 reads ranks 2 and 7; 50 gives j = 5 and k = 4, so the high
    // cut can lie below the low one.
    const size_t j = std::min(n / 2, size_t(std::trunc(double(n) * double(std::clamp(contrast, 0.f, 50.f)) / 100.0)));
    const size_t k = n - 1 - j;
    std::nth_element(sample.begin(), sample.begin() + ptrdiff_t(j), sample.end());
    const float lo = sample[j];
    if (k == j) return {lo, lo};
    if (k < j) return {lo, *std::max_element(sample.begin(), sample.begin() + ptrdiff_t(j))};  // k == j − 1
    // Nothing after position j is smaller than sample[j], so selecting within that tail still
    // yields rank k of the whole.
    std::nth_element(sample.begin() + ptrdiff_t(j) + 1, sample.begin() + ptrdiff_t(k), sample.end());
    return {lo, sample[k]};
}

std::vector<float> halftone_modulated_values(std::span<const float> values, const Rect& rows, int32_t size,
                                             int32_t pattern, const Rect& work) {
    std::vector<float> out;
    out.reserve(values.size());
    const size_t width = size_t(std::max(rows.width, 0));
    for (size_t i = 0; i < values.size(); ++i) {
        const int32_t x = rows.x + int32_t(width == 0 ? 0 : i % width);
        const int32_t y = rows.y + int32_t(width == 0 ? 0 : i / width);
        const float v = halftone_pattern_value(size, pattern, x, y, work);
        out.push_back(((2.f * v - 1.f) / 3.f + 1.f) * values[i]);
    }
    return out;
}

GalleryPixels apply_halftone_pattern(const GalleryBuffer& buffer, int32_t inset, int32_t size, float contrast,
                                     int32_t pattern, const Rect& work, const OpContext& context) {
    const Rect& r = buffer.rect;
    const std::vector<uint32_t> luma = grey_plane_u32(buffer);
    std::vector<float> grey(luma.begin(), luma.end());
    grey = box_mean_f32(grey, r.width, r.height, 1);
    grey = box_mean_f32(grey, r.width, r.height, 1);

    // The screen moves the grey by up to a third either way; the sample cuts its range.
    grey = halftone_modulated_values(grey, r, size, pattern, work);
    std::vector<float> sample;
    for (int32_t y = 0; y < r.height; ++y)
        for (int32_t x = 0; x < r.width; ++x) {
            const size_t i = size_t(y) * size_t(r.width) + size_t(x);
            const int32_t X = r.x + x, Y = r.y + y;
            const bool inside = x >= inset && x < r.width - inset && y >= inset && y < r.height - inset;
            if (inside && X >= work.x && Y >= work.y && X < work.x + work.width && Y < work.y + work.height)
                sample.push_back(grey[i]);
        }
    float lo = 0.f, hi = 1.f;
    if (!sample.empty()) {
        std::tie(lo, hi) = halftone_contrast_cuts(sample, contrast);
    }
    // Equal or crossed cuts would divide by zero or by a negative number; the floor of 0.001 turns
    // them into a nearly hard threshold at lo.
    const float range = std::max(hi - lo, 0.001f);
    for (float& m : grey) m = std::clamp((m - lo) / range, 0.f, 1.f);
    return mix_two_colours(buffer, grey, context.foreground, context.background);
}

}  // namespace orvane
