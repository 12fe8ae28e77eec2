#pragma once
// Quantising passes on the 0 … 255 scale and the conversions of premultiplied RGBA pixel
// lists (four floats each) that the filters use. A pixel whose alpha is not above the
// threshold converts to zeros; rounding is half away from zero.
#include <cstdint>
#include <span>
#include <vector>

namespace orvane {

// Each v becomes round(v) clamped to 0 … 255 (on the pool).
void round_clamp_255_in_place(std::span<float> values);
// Each v becomes floor(v + 0.001) (on the pool).
void floor_255_in_place(std::span<float> values);

// (R, G, B, alpha), R = red / alpha …, for alpha > 0.
std::vector<float> unpremultiply_pixels(std::span<const float> premultiplied);
// The same for alpha > 0.0001.
std::vector<float> unpremultiply_pixels_eps(std::span<const float> premultiplied);
// round(R · 255), round(G · 255), round(B · 255), not clamped (three per pixel).
std::vector<float> premultiplied_to_rgb255(std::span<const float> premultiplied);
// round(R · 255) … clamped to 0 … 255 (three per pixel).
std::vector<int32_t> scale_rgb_to_255(std::span<const float> premultiplied);
// round(R · 255), round(G · 255), round(B · 255), round(alpha · 255), negatives as 0.
std::vector<uint32_t> premultiplied_to_rgba255(std::span<const float> premultiplied);

}  // namespace orvane
