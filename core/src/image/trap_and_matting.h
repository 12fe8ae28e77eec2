#pragma once
// Edge repairs of the active layer, each one step replacing its tiles. Every read comes
// from the layer as it was before the command, so tiles are worked out independently on
// the pool and the result does not depend on the pool's size.
#include <cstdint>
#include <string_view>

#include "base/result.h"
#include "model/edit_session.h"

namespace orvane {

// "Trap": each pixel of the content bounds takes the mean of its colour and the colour
// of the brightest-by-steps neighbour (alpha above 0.5, luminance more than 0.08 above
// the last one taken) in the square of radius max(width, 1) (width 1 and below: 1);
// alpha stays. "layer is empty" without a pixel of alpha above 0.
Status apply_trap(EditSession& session, int32_t width);

// "remove_black", "remove_white" undo a matte blended into the edge (alpha divided out,
// at least 0.01); any other kind gives partly transparent pixels (0 < alpha < 0.999)
// the colour of the nearest solid pixel (alpha ≥ 0.999) within the rounded width
// ("decontaminate": "Color Decontaminate", anything else "Defringe"). Transparent
// pixels are never written; a layer without visible pixels records nothing.
Status apply_matting(EditSession& session, std::string_view kind, float width);

// The history label of a matting kind.
const char* matting_label(std::string_view kind);

}  // namespace orvane
