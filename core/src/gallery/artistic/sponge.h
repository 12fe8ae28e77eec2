#pragma once
// Sponge: each pixel's brightness replaced by its 5 × 5 median, lifted towards the middle
// and disturbed by a coarse and a fine smooth noise field over the work rectangle; hue and
// saturation kept.
#include <cstdint>
#include <vector>

#include "base/rect.h"
#include "gallery/gallery_buffer.h"

namespace orvane {

// A smooth periodic noise field of width × height (both ≥ 1): hashed values, three rounds
// of wrapping box passes approximating a Gaussian of sigma, standardised to mean 0 and
// standard deviation 1. Under a raised stop flag it may end unstandardised, rows skipped.
std::vector<float> sponge_noise_field(uint32_t width, uint32_t height, float sigma, uint32_t seed);

struct SpongeSettings {
    Rect work;  // W: the field's rectangle; pixels outside it keep their input
    float brush_size = 0.f;
    float definition = 0.f;
    float smoothness = 1.f;
};

GalleryPixels apply_sponge(const GalleryBuffer& buffer, const SpongeSettings& settings);

}  // namespace orvane
