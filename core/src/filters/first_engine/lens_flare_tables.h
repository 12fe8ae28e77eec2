#pragma once
// The built-in tables of the four Lens Flare lenses: glow profile, reflections along the
// flare axis, two ray sets with their fall-off, and the ring of the two zoom-like lenses.
#include <array>
#include <cstdint>
#include <vector>

namespace orvane {

using FlareColour = std::array<float, 3>;

struct FlareElement {
    float t = 0.f;     // along the axis: 0 the flare centre, 1 the image centre
    float size = 0.f;  // reference pixels
    std::array<FlareColour, 20> profile{};
};

struct FlareRay {
    float intensity = 0.f, angle = 0.f, width = 0.f;  // angle and width in degrees
};

struct FlareRaySet {
    std::vector<FlareRay> rays;
    std::array<FlareColour, 43> falloff{};  // one step per 10 reference pixels
};

struct FlareLensTable {
    bool has_ring = false;
    float ring_radius = 0.f, ring_half_width = 0.f, ring_red = 0.f, ring_green = 0.f;
    std::array<FlareColour, 91> glow{};
    std::vector<FlareElement> elements;
    FlareRaySet rays_a, rays_b;
};

// The table of lens 0 "50-300mm Zoom", 1 "35mm Prime", 2 "105mm Prime", 3 "Movie Prime".
// Generated once from fixed rules, so every run holds the same values.
const FlareLensTable& flare_lens_table(uint32_t lens);

}  // namespace orvane
