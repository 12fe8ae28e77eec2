#include "image/color_lookup/builtin_looks.h"

#include <algorithm>
#include <cmath>

namespace orvane {
namespace {

float clamp01(float x) { return std::min(std::max(x, 0.f), 1.f); }

float smoothstep(float x) { return (3.f - 2.f * x) * (x * x); }

// x mixed towards its smoothstep by k.
float soft(float x, float k) { return (smoothstep(x) - x) * k + x; }

// A soft-light blend of c with s. The square root of a value below 0 is taken of 0, so an
// out-of-range input never turns into NaN.
float light(float c, float s) {
    if (s < 0.5f) return c - (1.f - c) * ((1.f - 2.f * s) * c);
    return (std::sqrt(std::max(c, 0.f)) - c) * (2.f * s - 1.f) + c;
}

struct Luma {
    float y;
    // The channel pulled towards the luma by k.
    float desat(float c, float k) const { return (c - y) * k + y; }
};

Rgb look_of(size_t look, float R, float G, float B) {
    const Luma l{0.299f * R + 0.587f * G + 0.114f * B};
    const float Y = l.y;
    switch (look) {
        case 0:  // Warm Film
            return {soft(clamp01(1.06f * R + 0.02f), 0.3f), soft(clamp01(1.01f * G), 0.3f),
                    soft(clamp01(0.88f * B), 0.3f)};
        case 1:  // Cool Teal
            return {0.88f * R, G + 0.01f, 1.08f * B + 0.02f};
        case 2: {  // Teal & Orange
            const float h = soft(clamp01(Y), 0.6f);
            constexpr float kGreenSpan = 0.62f - 0.45f;  // 0.17000002 in 32-bit floats
            return {R + 0.6f * (light(R, h) - R), G + 0.6f * (light(G, 0.45f + kGreenSpan * h) - G),
                    B + 0.6f * (light(B, 0.5f - 0.18f * h) - B)};
        }
        case 3: {  // Bleach Bypass
            const float f = 0.8f * soft(clamp01(Y), 0.8f) + 0.6f;
            return {l.desat(R, 0.45f) * f, l.desat(G, 0.45f) * f, l.desat(B, 0.45f) * f};
        }
        case 4: {  // Sepia Tone
            const float t = soft(clamp01(Y), 0.2f);
            return {0.9f * t + 0.1f, 0.87f * t + 0.06f, 0.75f * t + 0.03f};
        }
        case 5:  // Day for Night
            return {0.35f * l.desat(R, 0.4f), 0.45f * l.desat(G, 0.4f), 0.7f * l.desat(B, 0.4f) + 0.03f};
        case 6:  // Faded Matte
            return {0.84f * l.desat(R, 0.85f) + 0.08f, 0.84f * l.desat(G, 0.85f) + 0.08f,
                    0.82f * l.desat(B, 0.85f) + 0.1f};
        case 7: {  // High Contrast B&W
            const float m = clamp01(smoothstep(clamp01(Y)));
            const float v = soft(m, 0.6f);
            return {v, v, v};
        }
        case 8:  // Cross Process
            return {soft(clamp01(1.08f * R), 0.6f), soft(clamp01(1.04f * G + 0.02f), 0.4f), 0.7f * B + 0.15f};
        case 9: {  // Vintage: the shadows pulled towards (0.15, 0.2, 0.12)
            const float R1 = 1.04f * l.desat(R, 0.7f) + 0.04f;
            const float G1 = l.desat(G, 0.7f) + 0.03f;
            const float B1 = 0.85f * l.desat(B, 0.7f) + 0.05f;
            const float h2 = std::max(0.35f - Y, 0.f);
            return {R1 + h2 * (0.15f - R1), G1 + h2 * (0.2f - G1), B1 + h2 * (0.12f - B1)};
        }
        default: return {R, G, B};
    }
}

}  // namespace

Rgb builtin_look_color(size_t look, const Rgb& c) {
    const Rgb v = look_of(look, c.r, c.g, c.b);
    return {clamp01(v.r), clamp01(v.g), clamp01(v.b)};
}

}  // namespace orvane
