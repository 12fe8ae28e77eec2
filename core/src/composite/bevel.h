#pragma once
// The lighting of Bevel and Emboss: the layer's coverage treated as a relief, lit from
// the bevel's angle and altitude, split into highlight and shadow amounts. Paints nothing.
#include <cstdint>

#include "composite/effect_plane.h"
#include "model/layer_style.h"

namespace orvane {

// How much highlight and how much shadow each pixel receives, each 0 … 1.
struct BevelLighting {
    EffectPlane highlight_amount;
    EffectPlane shadow_amount;
};

// The lighting over the alpha plane, whose first pixel lies at document (origin_x,
// origin_y) (the origin anchors the texture and serves nothing else).
BevelLighting render_bevel_emboss(const EffectPlane& alpha, const Bevel& bevel, int32_t origin_x, int32_t origin_y);

}  // namespace orvane
