#pragma once
// Grain's noise kinds: Regular and Soft (uniform or Gaussian noise per channel), Clumped
// (a smooth, mostly darkening field), Contrasty (a 5 × 5 median, then the field) and
// Enlarged (noise, contrast, then a low rank of each 3 × 3 neighbourhood). Every draw is
// a function of the document position.
#include <array>
#include <cstdint>
#include <vector>

#include "gallery/gallery_buffer.h"

namespace orvane {

// Grain's internal kinds (gallery_params.h lists all ten).
enum GrainKind : uint32_t {
    kGrainRegular = 0,
    kGrainSoft = 1,
    kGrainClumped = 2,
    kGrainContrasty = 3,
    kGrainHorizontal = 4,
    kGrainVertical = 5,
    kGrainEnlarged = 6,
    kGrainSprinkles = 7,
    kGrainStippled = 8,
    kGrainSpeckle = 9,
};

// The clumped field of the three channels over the buffer (zero mean, unit variance),
// row-major, one triple per pixel.
std::vector<std::array<double, 3>> clumped_noise_field(const Rect& rect);

// New pixels for the kinds Regular, Soft, Clumped, Contrasty and Enlarged (any other kind
// runs as Regular); intensity 0 … 100, `gain` from grain_contrast_gain.
std::vector<float> apply_grain_noise(const GalleryBuffer& buffer, uint32_t kind, double intensity, double gain);

}  // namespace orvane
