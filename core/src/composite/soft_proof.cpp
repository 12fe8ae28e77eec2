/*
 * Computes the proof views one colour at a time. apply_proof_mode_pixel chooses the press model,
 * the press model on paper, or the dichromat view, then lets the gamut warning replace the result.
 */
#include "composite/soft_proof.h"

#include <algorithm>
#include <cmath>

#include "pixels/colour_transfer.h"

namespace orvane {
namespace {

float clamp01f(float v) { return std::clamp(v, 0.f, 1.f); }

// Adds 0.24 · v · (1 − v), so 0 and 1 stay put and midtones gain most: 0.5 becomes 0.56.
float dot_gain(float v) { return clamp01f((1.f - v) * (v * 0.12f) * 4.f * 0.5f + v); }

}  // namespace

Rgb simulate_cmyk_proof_pixel(const Rgb& c) {
    // Black takes at most 0.9, which keeps the divisor d at about 0.1 or more.
    const float k0 = clamp01f(1.f - std::max({c.r, c.g, c.b})) * 0.9f;
    const float d = std::max(1.f - k0, 0.0001f);
    float cy = clamp01f((1.f - c.r - k0) / d);
    float ma = clamp01f((1.f - c.g - k0) / d);
    float ye = clamp01f((1.f - c.b - k0) / d);
    // Only the three colours are scaled; black keeps its share. For black input k0 is 0.9 and the
    // colours are 1 each, 3.9 in total, so f = 2.1 / 3 = 0.7.
    if (k0 + cy + ma + ye > 3.f) {
        const float f = (3.f - k0) / (cy + ma + ye);
        cy *= f;
        ma *= f;
        ye *= f;
    }
    cy = dot_gain(cy);
    ma = dot_gain(ma);
    ye = dot_gain(ye);
    const float k = 1.f - 0.92f * dot_gain(k0);
    return Rgb{clamp01f(0.96f * (1.f - 0.95f * cy - 0.06f * ma) * k),
               clamp01f(0.96f * (1.f - 0.32f * cy - 0.88f * ma - 0.06f * ye) * k),
               clamp01f(0.94f * (1.f - 0.12f * cy - 0.38f * ma - 0.90f * ye) * k)};
}

Rgb simulate_dichromat_pixel(const Rgb& c, bool protanopia) {
    const float r = srgb_to_linear(clamp01f(c.r));
    const float g = srgb_to_linear(clamp01f(c.g));
    const float b = srgb_to_linear(clamp01f(c.b));
    float l, s;
    if (protanopia) {
        // The weights of each row sum to 1, so greys pass through unchanged.
        l = 0.11238f * r + 0.88762f * g;
        s = 0.00401f * r - 0.00401f * g + b;
    } else {
        l = 0.29275f * r + 0.70725f * g;
        s = -0.02234f * r + 0.02234f * g + b;
    }
    l = linear_to_srgb(clamp01f(l));
    // s can fall below 0, as for pure green under protanopia (−0.00401), hence the clamp before
    // encoding.
    s = linear_to_srgb(clamp01f(s));
    return Rgb{l, l, s};
}

Rgb apply_proof_mode_pixel(ProofMode mode, bool gamut_warning, const Rgb& c) {
    Rgb out = c;
    switch (mode) {
        case ProofMode::WorkingCmyk: out = simulate_cmyk_proof_pixel(c); break;
        case ProofMode::WorkingCmykPaper: {
            const Rgb p = simulate_cmyk_proof_pixel(c);
            out = Rgb{0.92f * p.r + 0.06f, 0.90f * p.g + 0.07f, 0.86f * p.b + 0.08f};
            break;
        }
        case ProofMode::Protanopia: out = simulate_dichromat_pixel(c, true); break;
        case ProofMode::Deuteranopia: out = simulate_dichromat_pixel(c, false); break;
        default: break;
    }
    if (gamut_warning) {
        // Measured from the input colour whatever the mode, so it also overrides the unchanged and
        // dichromat views. Pure green comes back with green near 0.595, a shift of about 0.405,
        // and turns grey.
        const Rgb p = simulate_cmyk_proof_pixel(c);
        const float dev = std::max({std::abs(p.r - c.r), std::abs(p.g - c.g), std::abs(p.b - c.b)});
        if (dev > 0.14f) out = Rgb{0.5f, 0.5f, 0.5f};
    }
    return out;
}

}  // namespace orvane
