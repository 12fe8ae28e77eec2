/*
 * Converts pixels and colours one element at a time, and works out the weights for box resampling.
 * The small helpers at the top hold the byte rules, and most conversions to bytes go through
 * unit() first and then one of them. The list functions return a new vector in input order, and no
 * state is shared.
 */
#include "ui/pixel_conversions.h"

#include <algorithm>
#include <cmath>

namespace orvane::ui {

namespace {

// The test comes first because std::clamp hands a NaN back unchanged.
float unit(float v) { return std::isnan(v) ? 0.f : std::clamp(v, 0.f, 1.f); }

uint8_t plus_half_byte(float v) {
    if (std::isnan(v)) return 0;
    // Clamped before the cast, as converting a float outside the byte's range is undefined. 0.5
    // gives 127.5 + 0.5 = 128.
    return uint8_t(std::clamp(v * 255.f + 0.5f, 0.f, 255.f));
}

uint8_t rounded_byte(float v) {
    if (std::isnan(v)) return 0;
    return uint8_t(std::clamp(std::round(v * 255.f), 0.f, 255.f));
}

uint32_t pack(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    // Red lands in the lowest byte: 0x11, 0x22, 0x33 with alpha 0 give 0x00332211. Each byte is
    // widened first, so the shift by 24 is not done in a signed int.
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24;
}

}  // namespace

std::vector<FloatPixel> font_atlas_texels(std::span<const float> coverage, float gamma) {
    std::vector<FloatPixel> out;
    out.reserve(coverage.size());
    for (float c : coverage) {
        // Clamping before pow matters, since a negative base with a fractional gamma gives NaN.
        // Going through a byte limits the texel to 256 levels: 0.5 at gamma 1 becomes 128 / 255.
        const float a = float(plus_half_byte(std::pow(unit(c), gamma))) / 255.f;
        out.push_back({a, a, a, a});
    }
    return out;
}

std::vector<FloatPixel> rgba8_to_float(std::span<const BytePixel> pixels) {
    std::vector<FloatPixel> out;
    out.reserve(pixels.size());
    for (const BytePixel& p : pixels) out.push_back({p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f});
    return out;
}

std::vector<float> alpha8_to_float(std::span<const BytePixel> pixels) {
    std::vector<float> out;
    out.reserve(pixels.size());
    for (const BytePixel& p : pixels) out.push_back(p[3] / 255.f);
    return out;
}

std::vector<uint8_t> floats_to_bytes(std::span<const float> values) {
    std::vector<uint8_t> out;
    out.reserve(values.size());
    for (float v : values) out.push_back(plus_half_byte(unit(v)));
    return out;
}

uint32_t rgba_to_u32(const FloatPixel& p) {
    return pack(plus_half_byte(unit(p[0])), plus_half_byte(unit(p[1])), plus_half_byte(unit(p[2])), plus_half_byte(unit(p[3])));
}

uint32_t rgb_to_u32(float r, float g, float b) {
    // The alpha byte is 0, not 255, here and in the rounded form.
    return pack(plus_half_byte(unit(r)), plus_half_byte(unit(g)), plus_half_byte(unit(b)), 0);
}

uint32_t rgb_to_u32_rounded(float r, float g, float b) {
    return pack(rounded_byte(unit(r)), rounded_byte(unit(g)), rounded_byte(unit(b)), 0);
}

std::array<uint32_t, 3> rgb_to_ints_rounded(float r, float g, float b) {
    const auto one = [](float v) {
        const double x = std::isnan(v) ? 0.0 : std::round(double(v) * 255.0);
        // Compared as doubles, because a float cannot hold 4294967295 exactly; infinity ends at
        // that limit instead of reaching an undefined cast.
        return x <= 0.0 ? 0u : x >= 4294967295.0 ? 4294967295u : uint32_t(x);
    };
    return {one(r), one(g), one(b)};
}

std::array<float, 3> quantize_rgb_255(float r, float g, float b) {
    const auto one = [](float v) { return std::round(v * 255.f) / 255.f; };
    return {one(r), one(g), one(b)};
}

std::array<float, 6> round_tenths(const std::array<float, 6>& values) {
    std::array<float, 6> out{};
    for (size_t i = 0; i < 6; ++i) out[i] = std::round(values[i] * 10.f) / 10.f;
    return out;
}

BytePixel premultiplied_to_rgba8(const FloatPixel& p) {
    const float a = p[3];
    // The test also fails for a NaN alpha, so nothing is divided by zero or NaN. A channel of 0.25
    // under alpha 0.5 gives 0.5, byte 128; a channel above its alpha gives 255.
    const auto colour = [&](float c) { return a > 0.f ? plus_half_byte(unit(c / a)) : uint8_t(0); };
    return {colour(p[0]), colour(p[1]), colour(p[2]), plus_half_byte(unit(a))};
}

std::array<uint8_t, 3> flatten_rgba8_on_white(const BytePixel& p) {
    const float a = p[3] / 255.f;
    const auto one = [&](uint8_t c) { return uint8_t(std::clamp(float(c) * a + (1.f - a) * 255.f + 0.5f, 0.f, 255.f)); };
    return {one(p[0]), one(p[1]), one(p[2])};
}

BytePixel gray8_to_rgba8(uint8_t g) { return {g, g, g, 255}; }

// 0.5 gives 127 here, where plus_half_byte would give 128.
BytePixel mask_to_overlay_rgba8(float value) { return {235, 235, 235, uint8_t(unit(value) * 255.f)}; }

std::vector<std::vector<SpanWeight>> area_resample_spans(uint64_t output_length, uint64_t source_length, double scale) {
    std::vector<std::vector<SpanWeight>> out(output_length);
    // Written as a negation so that NaN is caught too. The result still has one list per output
    // index, all of them empty.
    if (!(scale > 0.0) || !std::isfinite(scale)) return out;
    for (uint64_t i = 0; i < output_length; ++i) {
        const double lo = double(i) * scale, hi = double(i + 1) * scale;
        // At scale 1.5, output 1 covers 1.5 to 3: source 1 weighs 0.5 / 1.5 and source 2 weighs 1
        // / 1.5. Cutting at source_length keeps indices valid, but an output reaching past the end
        // has weights that sum to less than 1.
        const uint64_t last = std::min<uint64_t>(uint64_t(std::ceil(hi)), source_length);
        for (uint64_t j = uint64_t(std::floor(lo)); j < last; ++j) {
            const double overlap = std::min(double(j + 1), hi) - std::max(double(j), lo);
            if (overlap > 0.0) out[i].push_back({j, float(overlap / scale)});
        }
    }
    return out;
}

}  // namespace orvane::ui
