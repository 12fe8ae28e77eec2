#pragma once
// How strongly a pixel belongs to a colour range: a box of rounded CIE L*a*b* values with a
// soft fall-off of half-widths F (lightness) and G (a and b), a colour family, or a tonal
// band (highlights, midtones, shadows). Color Range selects with it; Replace Color decides
// with it which pixels it changes.
#include <array>
#include <cstdint>
#include <vector>

#include "pixels/pixel.h"
#include "pixels/rgb.h"

namespace orvane {

using RoundedLab = std::array<int32_t, 3>;

// Levels 0 … 255, fuzziness as fractions.
struct ToneLimits {
    float midtones_low = 105.f;
    float midtones_high = 150.f;
    float tone_fuzziness = 0.2f;
    float midtones_fuzziness = 0.4f;
    float shadows = 65.f;
    float highlights = 190.f;
};

// 0 the Lab box (also any value of 10 or more), 1 … 6 Reds, Yellows, Greens, Cyans,
// Blues, Magentas, 7 Highlights, 8 Midtones, 9 Shadows.
enum ColorRangeKind : uint32_t {
    kRangeLabBox = 0,
    kRangeReds = 1,
    kRangeMagentas = 6,
    kRangeHighlights = 7,
    kRangeMidtones = 8,
    kRangeShadows = 9,
};

struct ColorRangeSpec {
    int32_t fuzz_l = 0;   // F = floor(fuzziness + 0.5)
    int32_t fuzz_ab = 0;  // G = floor(fuzziness / 3 + 0.5)
    RoundedLab low{};
    RoundedLab high{};
    uint32_t kind = kRangeLabBox;
    ToneLimits tone{};
};

struct ColorRangeSample {
    float r = 0.f, g = 0.f, b = 0.f;
    float x = 0.f, y = 0.f;  // document pixels
    uint8_t add = 1;
    friend bool operator==(const ColorRangeSample&, const ColorRangeSample&) = default;
};

// L × 2.55, a and b of the colour (each channel clamped to 0 … 1), each floor(… + 0.5),
// saturating, not-a-number giving 0.
RoundedLab rounded_lab_of_color(float r, float g, float b);

// The soft edge of tones and localized clusters: 1 at or below 0, 0 at or above 1,
// 1 − 2x² up to 0.5, 2(1 − x)² beyond.
float color_range_curve(float x);

// A box around one colour (low = high = its rounded Lab), kind 0.
ColorRangeSpec color_range_around(float fuzziness, const RoundedLab& lab);
// The spec of `kind` with the box at the colour's rounded Lab.
ColorRangeSpec color_range_spec(uint32_t kind, float fuzziness, const Rgb& colour, const ToneLimits& tone);
// Kind 0, default tones, the box spanning the colours' rounded Lab values (at least one).
ColorRangeSpec color_range_box_from_samples(float fuzziness, const std::vector<Rgb>& colours);
// One point box per sample, in the samples' order.
std::vector<ColorRangeSpec> build_lab_sample_records(float fuzziness, const std::vector<ColorRangeSample>& samples);
void prepend_color_sample(std::vector<ColorRangeSample>& samples, const ColorRangeSample& sample);

// The smallest of the three channel fall-offs of `lab` against the box, 0 … 1.
float lab_box_falloff(const ColorRangeSpec& spec, const RoundedLab& lab);

// The pixel's weight, 0 … 1, by the spec's kind; its colour is clamped to 0 … 1 first.
float color_range_weight(const ColorRangeSpec& spec, const Rgba& pixel);

}  // namespace orvane
