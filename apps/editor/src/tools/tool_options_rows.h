#pragma once
// The active tool's own row of the options bar, drawn after the tool's name button; a
// tool without a row draws nothing.
#include "app/app.h"

namespace orvane {

void draw_tool_options_row(App& app);

}  // namespace orvane
