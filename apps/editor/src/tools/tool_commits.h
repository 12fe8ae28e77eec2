#pragma once
// What the tool phase hands on: the end of a drag of the generic tools, a click that
// was no drag, and the pending tool committed by Enter.
#include <string>

#include "canvas/tool_drag.h"

namespace orvane {

class App;

// Commits the ended drag (moved in; the phase's record is empty by then) at the release
// point, then marks the active view for what the drag may have changed.
void handle_shape_selection_tools(App& app, ToolDrag drag, ViewPoint end, ModifierFlags mods);

// The click of the active tool at a document point; a tool without a click rule shows
// "This tool is not available in Orvane for Windows yet." as the status.
void handle_fill_retouch_tools(App& app, const std::string& tool, ViewPoint at, ModifierFlags mods);

// Enter (and the polygonal lasso's double click): commits what the active tool holds.
void commit_pending_tool(App& app);

}  // namespace orvane
