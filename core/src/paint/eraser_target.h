#pragma once
// The painting tools' rule for targets without transparency of their own: an eraser
// stroke on the bottom "Background" layer, on a layer's mask or on a filter mask paints
// the background colour instead.
#include "base/layer_id.h"
#include "model/edit_session.h"
#include "paint/brush_params.h"

namespace orvane {

// The brush the stroke on `target` starts with: an eraser on a background-like target
// becomes the plain brush painting the session's background colour; anything else is
// returned unchanged.
BrushParams brush_for_target_layer(const EditSession& session, LayerId target, const BrushParams& brush);

}  // namespace orvane
