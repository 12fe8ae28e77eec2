#pragma once
// The Paths tab's button row under its list: fill, stroke, load as selection, work path
// from the selection, mask, new and delete, laid out from the right in a dark frame.
#include <optional>
#include <string>

namespace orvane {

// Draws the row across [x0, x1] from the cursor down; the id of the button clicked this
// frame ("path.fill" …), if any. Only "path.new" is enabled without paths, and
// "path.from_selection" needs a selection.
std::optional<std::string> draw_paths_tab_buttons(float x0, float x1, bool has_paths, bool has_selection);

}  // namespace orvane
