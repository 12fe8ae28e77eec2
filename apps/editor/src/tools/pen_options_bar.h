#pragma once
// The options bar's row for the eight pen and path tools: Auto Add/Delete, Magnetic and
// each tool's one-line hint.
#include <string_view>

#include "app/app.h"

namespace orvane {

// False for a tool that is not one of them (nothing drawn).
bool draw_pen_options(App& app, std::string_view tool);

}  // namespace orvane
