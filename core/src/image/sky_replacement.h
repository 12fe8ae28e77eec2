#pragma once
// Sky Replacement's pixels: the document's sky mask softened and ramped, a generated sky
// (a vertical gradient of one of five presets with procedural clouds) as a new layer
// "Sky" masked to where the old sky was, and the foreground tinted toward the new sky.
// The command that commits them lives with the layer insertion (commands/).
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "base/layer_id.h"
#include "base/result.h"
#include "model/edit_session.h"
#include "model/layer.h"

namespace orvane {

struct SkyReplacementParams {
    uint32_t sky = 0;          // preset index 0 … 4, past 4 the last
    float shift = 0.f;         // Shift Edge, −100 … 100
    float fade = 20.f;         // Fade Edge, 0 … 100
    float brightness = 0.f;    // −100 … 100
    float temperature = 0.f;   // −100 … 100
    float lighting = 30.f;     // Foreground Lighting, 0 … 100
};

// The ramp that turns sky probabilities into the layer mask: clamp((m − low) / width).
struct SkyEdgeRamp {
    float low = 0.f;
    float width = 0.f;
};
SkyEdgeRamp sky_edge_ramp(float fade, float shift);
// The blur radius of Fade Edge for a canvas whose longer side is `longest`.
int32_t sky_fade_radius(float fade, int32_t longest);
// The lowest row holding a value above 0.5 (H / 2 when none does), at least 1.
int32_t sky_horizon_row(std::span<const float> mask, int32_t width, int32_t height);

// What the command commits: the Sky layer (its "Layer Mask" attached) and, when the
// foreground is lit, the active layer's new pixels.
struct SkyReplacementParts {
    Layer sky;
    std::optional<LayerId> lit_layer;
    TileMap lit_tiles;
};

// Builds the parts; the two new layers take the document's next ids. Fails with the sky
// mask's errors or "the area is too large to process", changing nothing else.
Result<SkyReplacementParts> build_sky_replacement(EditSession& session, const SkyReplacementParams& params);

}  // namespace orvane
