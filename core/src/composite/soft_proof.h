#pragma once
// The soft-proof views: how a colour would print on a small fixed press model, or how a
// viewer with a red- or green-blind colour vision would see it, with the gamut warning.
// Per-pixel, pure and allocation-free; alpha is never touched.
#include <cstdint>

#include "pixels/rgb.h"

namespace orvane {

// 1 working CMYK, 4 working CMYK on paper colour, 5 protanopia, 6 deuteranopia; every
// other value leaves the colour unchanged.
enum class ProofMode : uint8_t {
    None = 0,
    WorkingCmyk = 1,
    WorkingCmykPaper = 4,
    Protanopia = 5,
    Deuteranopia = 6,
};

// RGB → CMYK with black generation, 300 % ink limit, dot gain, and back through the
// ink and paper reflectances.
Rgb simulate_cmyk_proof_pixel(const Rgb& c);

// The dichromat view in linear light: red and green come out equal.
Rgb simulate_dichromat_pixel(const Rgb& c, bool protanopia);

// The view's transform; with gamut_warning, colours the press moves by more than 0.14
// in some channel show as 50 % grey.
Rgb apply_proof_mode_pixel(ProofMode mode, bool gamut_warning, const Rgb& c);

}  // namespace orvane
