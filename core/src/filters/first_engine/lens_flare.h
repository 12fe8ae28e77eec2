#pragma once
// Lens Flare: the flare of a bright light in one of four simulated lenses (glow,
// reflections along the flare axis, rays, a ring, the movie lens's streaks) screened
// over the layer's opaque pixels inside the selection.
#include <array>
#include <cstdint>

#include "ops/op_kernel.h"

namespace orvane {

struct LensFlareSettings {
    uint32_t lens = 0;
    float flare_x = 0.f, flare_y = 0.f;  // from the rectangle's origin, in pixels
    float centre_x = 0.f, centre_y = 0.f;
    float brightness = 0.01f;
    float scale = 0.f;  // width / 640: geometry is in reference pixels
};

LensFlareSettings lens_flare_settings(const ParamMap& params, const OpContext& context);

// The flare colour at a document point, 0 … 255 scale, not clamped.
std::array<float, 3> render_lens_flare(const LensFlareSettings& s, float px, float py);

ApplyOpResult lens_flare_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                               const OpContext& context);

}  // namespace orvane
