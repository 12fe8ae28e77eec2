#pragma once
// Element-wise conversions between the program's pixel forms: float channels in 0 … 1
// (straight alpha unless named premultiplied), 8-bit channels, packed colours 0xAABBGGRR
// and font-atlas coverage. Each has its own byte rule — "+0.5" (× 255, + 0.5, clamp,
// truncate) or "rounded" (× 255, half away from zero, clamp) — so one float can give
// different bytes in different places; a value that is not a number gives 0.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace orvane::ui {

using FloatPixel = std::array<float, 4>;
using BytePixel = std::array<uint8_t, 4>;

// Coverage raised to `gamma`, +0.5 byte a, the texel (a, a, a, a) / 255: premultiplied white.
std::vector<FloatPixel> font_atlas_texels(std::span<const float> coverage, float gamma);
std::vector<FloatPixel> rgba8_to_float(std::span<const BytePixel> pixels);
std::vector<float> alpha8_to_float(std::span<const BytePixel> pixels);
std::vector<uint8_t> floats_to_bytes(std::span<const float> values);
uint32_t rgba_to_u32(const FloatPixel& pixel);
uint32_t rgb_to_u32(float r, float g, float b);
uint32_t rgb_to_u32_rounded(float r, float g, float b);
// Rounded half away from zero, negatives to 0, no upper clamp (1.2 gives 306).
std::array<uint32_t, 3> rgb_to_ints_rounded(float r, float g, float b);
// round(v × 255) / 255, half away from zero, unclamped.
std::array<float, 3> quantize_rgb_255(float r, float g, float b);
std::array<float, 6> round_tenths(const std::array<float, 6>& values);
// Colour divided by alpha when alpha > 0 (else 0), then +0.5 bytes.
BytePixel premultiplied_to_rgba8(const FloatPixel& pixel);
// Over white: c · a + (1 − a) · 255 + 0.5, truncated.
std::array<uint8_t, 3> flatten_rgba8_on_white(const BytePixel& pixel);
BytePixel gray8_to_rgba8(uint8_t gray);
// #EBEBEB with alpha clamp(v, 0, 1) × 255 truncated (no + 0.5).
BytePixel mask_to_overlay_rgba8(float value);

struct SpanWeight {
    uint64_t source = 0;
    float weight = 0.f;
};
// The box filter scaling n source samples by `scale` source units per output unit: for
// each output index the overlapping sources with their overlap / scale.
std::vector<std::vector<SpanWeight>> area_resample_spans(uint64_t output_length, uint64_t source_length, double scale);

}  // namespace orvane::ui
