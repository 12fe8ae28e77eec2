#pragma once
// Painting one solid colour into the active raster layer through a coverage mask: Edit >
// Fill, Edit > Stroke (a band along the selection's edge), and the shared reader of an
// opacity and a blend mode from a parameter map. Each change is one ReplaceLayerTiles
// step; layer locks are not consulted. A failure records nothing.
#include <cstdint>
#include <string>
#include <utility>

#include "base/result.h"
#include "model/edit_session.h"
#include "model/param_map.h"
#include "pixels/blend/blend_mode.h"
#include "pixels/blend/fill_through_mask.h"
#include "pixels/tile_map.h"

namespace orvane {

// The Fill and Stroke dialogs' 29-entry mode list (the blend modes without Pass Through,
// then "Behind" and "Clear") to a FillMode; any other index gives Normal.
FillMode fill_mode_from_list_index(int32_t index);

// Fills the active layer inside the selection (the canvas without one) as one step named
// `label`. "no active layer"; the group error for a group.
Status fill_selection_with_color(EditSession& session, const Rgb& color, float opacity, FillMode mode,
                                 bool preserve_transparency, const std::string& label);

// Paints a band `width` pixels wide (rounded, at least 1) along the selection's edge, or
// along the active layer's opaque content without a selection, in the foreground colour
// as one step "Stroke". `location` 0 Inside, 2 Outside, anything else Center (an odd
// width puts the extra pixel inside).
Status stroke_selection(EditSession& session, float width, int32_t location, float opacity, FillMode mode,
                        bool preserve_transparency);

// ("mode" list index without Behind and Clear, "opacity" percentage) → (mode, opacity
// 0 … 1); missing keys give Normal and 1.
std::pair<BlendMode, float> read_opacity_and_mode(const ParamMap& params);

// A dialog percentage as a fraction in 1/255 steps.
float opacity_from_percent(float percent);

}  // namespace orvane
