#pragma once
// Neon Glow: the layer in the foreground and background colours, a glow colour spreading
// from the dark parts (from the light ones for a negative size) in a core and a halo.
#include <array>
#include <cstdint>

#include "gallery/gallery_buffer.h"
#include "pixels/rgb.h"

namespace orvane {

struct NeonGlowSettings {
    double size = 0.0;        // z: rounded, signed, not clamped
    double brightness = 0.0;  // β as stored
    Rgb glow;                 // (glow_r, glow_g, glow_b) / 255
    Rgb foreground;
    Rgb background{1.f, 1.f, 1.f};
};

// The two blur radii of a size: the core's from a table of min(|z|, 24), the halo's |z|.
struct NeonGlowRadii {
    uint32_t core = 0;
    uint32_t halo = 0;
};
NeonGlowRadii neon_glow_radii(double size);

GalleryPixels apply_neon_glow(const GalleryBuffer& buffer, const NeonGlowSettings& settings);

}  // namespace orvane
