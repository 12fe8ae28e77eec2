#pragma once
// The Blending Options command's parameter map turned into the layer properties it sets.
#include <cstdint>
#include <optional>

#include "pixels/blend/blend_mode.h"
#include "model/layer.h"
#include "model/param_map.h"

namespace orvane {

// Named after the LayerProps fields it sets.
struct BlendingOptions {
    std::optional<BlendIf> blend_if;
    float opacity = 1.f;
    float fill = 1.f;
    bool blend_interior = false;
    bool blend_clipped = true;
    bool transparency_shapes = true;
    bool mask_hides_effects = false;
    bool vector_mask_hides_effects = false;
    uint8_t channels = 7;  // 1 red, 2 green, 4 blue
    BlendMode blend_mode = BlendMode::Normal;
    uint8_t knockout = 0;
    friend bool operator==(const BlendingOptions&, const BlendingOptions&) = default;
};

// Reads the map (a key it lacks reads as 0): the eight break points ÷ 255 (a split set past
// its end point moves to it), blend-if present only when a range differs from (0, 0, 1, 1),
// opacity and fill ÷ 100 unclamped, "blend" as a position among the 27 modes without Pass
// Through, knockout and the blend-if channel rounded and clamped, flags and channel bits set
// from 0.5 up. Never fails.
BlendingOptions blending_options_from_params(const ParamMap& params);

}  // namespace orvane
