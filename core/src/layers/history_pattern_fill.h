#pragma once
// Filling the selection (the whole canvas without one) of the active layer from the
// stored history state or from a pattern tiled from the canvas origin, at an opacity and
// in a blend mode or one of the fill-only modes Behind and Clear, as one step.
#include <cstdint>
#include <string>

#include "base/result.h"
#include "model/edit_session.h"
#include "model/pattern_library.h"
#include "paint/fill_and_stroke.h"

namespace orvane {

// Mode codes are FillMode values (paint/fill_and_stroke.h): a BlendMode, Behind or Clear.

// "Fill" from the layer's pixels in the history state (history_state_tiles); "no active
// layer", the group error, "no history state to fill from" or the step's error. An active
// mask is filled itself.
Status fill_selection_from_history(EditSession& session, float opacity, uint8_t mode);

// The pattern, unscaled, its pixel (0, 0) on canvas pixel (0, 0), as a step `label`.
Status fill_with_pattern(EditSession& session, const Pattern& pattern, float opacity, uint8_t mode,
                         const std::string& label);

}  // namespace orvane
