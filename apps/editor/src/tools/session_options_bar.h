#pragma once
// The options bar's row while a free transform, a warp or Liquify runs, in place of the
// tool's own options: the session's name and its buttons.
#include "app/app.h"

namespace orvane {

// Draws the row and returns true while a session runs; false (nothing drawn) otherwise.
bool draw_session_options(App& app);

}  // namespace orvane
