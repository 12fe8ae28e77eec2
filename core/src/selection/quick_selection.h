#pragma once
// The Quick Selection tool: each dab adds (or subtracts) the brush disc and the region of
// similar colour connected to the pressed point, searched within a box around it. While
// a drag runs the selection changes in place; the finishing call records the whole drag
// as one step from the selection before it.
#include <cstdint>

#include "base/result.h"
#include "model/edit_session.h"

namespace orvane {

// Half-size of the search box around the pressed point: max(4 × radius, 24), saturating.
int32_t quick_select_box_half_size(float radius);

// One pointer sample of a drag at document pixel (x, y); `finish` ends the drag. With
// `all_layers` (or when the active layer is not a raster layer) the region is searched in
// the composite of the visible layers.
Status quick_select_at(EditSession& session, int32_t x, int32_t y, float radius, bool subtract, bool finish,
                       bool all_layers);

}  // namespace orvane
