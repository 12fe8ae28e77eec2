#pragma once
// New fill layers: a raster layer whose pixels are rendered once from a FillSource (a
// solid colour, a gradient or a library pattern) over the canvas, with a mask made from
// the selection, as one step "New <kind> Fill Layer" ("New Color Fill Layer" …).
#include <string>

#include "base/layer_id.h"
#include "base/result.h"
#include "model/edit_session.h"
#include "model/fill_source.h"
#include "model/gradient.h"
#include "model/param_map.h"

namespace orvane {

// "<label> <n>" (n = 1 + the tree's layers whose name begins with the label) above the
// active layer; its mask (the selection, else reveal all) becomes active. The
// renderer's and the insertion's errors; nothing changes on failure.
Result<LayerId> new_fill_layer(EditSession& session, FillSource fill);
// Kind "solid" in the foreground colour.
Result<LayerId> new_solid_color_layer(EditSession& session);
// Kind "gradient" with the gradient and the dialog's parameters.
Result<LayerId> new_gradient_fill_layer(EditSession& session, const Gradient& gradient, const ParamMap& params);
// Kind "pattern" with the library pattern of that name (empty: the newest), recording
// the name used; "define a pattern first (Edit > Define Pattern)" when there is none.
Result<LayerId> new_pattern_fill_layer(EditSession& session, const std::string& pattern, const ParamMap& params);

// The runner's "layer.fill.solid" and the dialog rows of "layer.fill.gradient" and
// "layer.fill.pattern" (start_core registers them).
void register_fill_layer_commands();

}  // namespace orvane
