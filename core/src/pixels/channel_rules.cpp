/*
 * Tests, rounds and remaps channel values between unit floats, 8-bit levels and fixed point. The
 * functions share no state and can be called in any order.
 */
#include "pixels/channel_rules.h"

#include <algorithm>
#include <cmath>

#include "base/numeric.h"

namespace orvane {

bool on_8bit_grid(float v) {
    const float s = v * 255.f;
    // 0.2 scales to 51 and is on the grid; 0.5 scales to 127.5 and is not. The tolerance absorbs
    // the float error of the scaling.
    return std::fabs(s - round_half_away(s)) < 0.001f;
}

bool rgb_on_8bit_grid(const float* rgb) { return on_8bit_grid(rgb[0]) && on_8bit_grid(rgb[1]) && on_8bit_grid(rgb[2]); }

int64_t to_8bit_level(float v) { return saturate_cast<int64_t>(std::round(double(v) * 255.0)); }

// Clamping comes first, so the result stays within 0 … 1; 0.5 becomes 128 / 255.
float snap_to_8bit_grid(float v) { return round_half_away(clamp01(v) * 255.f) / 255.f; }

int64_t to_fixed10(float v) { return saturate_cast<int64_t>(v * 1024.f); }

std::vector<uint8_t> rgba_f32_to_u8(std::span<const float> values) {
    std::vector<uint8_t> out(values.size());
    std::transform(values.begin(), values.end(), out.begin(), preview_byte);
    return out;
}

Rgb16Color read_rgb16_color(std::span<const uint8_t> bytes, const std::array<size_t, 3>& offsets) {
    Rgb16Color c;
    for (size_t k = 0; k < 3; ++k) {
        const size_t at = offsets[k];
        // Testing at < size first keeps the unsigned subtraction from wrapping, and no sum can
        // overflow for a huge offset.
        c.present[k] = at < bytes.size() && bytes.size() - at >= 2;
        if (c.present[k]) c.value[k] = float(uint16_t(bytes[at] << 8 | bytes[at + 1])) / 65535.f;
    }
    return c;
}

void keep_codes_below_3(std::span<uint16_t> codes) {
    for (uint16_t& c : codes)
        if (c >= 3) c = 0;
}

float split_range_weight(float v, float b0, float b1, float w1, float w0) {
    constexpr float kStep = 1.f / 255.f;
    if (v < b0 || v > w0) return 0.f;
    float w = 1.f;
    // The added step makes the ramp start above zero: from level 0 to level 10, v = 0 weighs 1/11
    // and level 10 weighs 1. With b0 = b1 there is no ramp.
    if (v < b1 && b0 < b1) w = (v - b0 + kStep) / (b1 - b0 + kStep);
    if (v > w1 && w0 > w1) w *= (w0 - v + kStep) / (w0 - w1 + kStep);
    return std::clamp(w, 0.f, 1.f);
}

float hsl_channel_remap(double v, double old_max, double old_min, double new_max, double new_min,
                        double old_range) {
    // Equal channels match old_max first, so a zero range never reaches the division. For v = 100
    // in 50 … 200 remapped to 40 … 240, the middle case gives 240 − floor(133.83) = 107.
    double out;
    if (v == old_max)
        out = new_max;
    else if (v == old_min)
        out = new_min;
    else
        out = new_max - std::floor((new_max - new_min) * (old_max - v) / old_range + 0.5);
    return float(std::clamp(out, 0.0, 255.0) / 255.0);
}

}  // namespace orvane
