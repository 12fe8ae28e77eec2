#pragma once
// The gradient tool's release: the gradient drawn from the press to the release with
// the options bar's settings.
#include <cstdint>

#include "base/result.h"
#include "canvas/tool_drag.h"
#include "paint/fill_and_stroke.h"

namespace orvane {

class App;

// The "Mode:" list (Normal, Dissolve, Behind, Clear, Darken … Luminosity) to the fill
// mode it paints with; an index past the list gives Normal.
FillMode gradient_fill_mode(uint32_t mode_index);

Status commit_gradient_drag(App& app, const drag::Gradient& drag, ViewPoint end);

}  // namespace orvane
