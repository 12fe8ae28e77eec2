#pragma once
// The toolbox column: the grip that switches one or two columns, a slot per tool group
// with its flyout, the "more" slot listing every tool, the colour chips with swap and
// default, and the Quick Mask and screen-mode buttons.
#include <imgui.h>

#include <string>
#include <vector>

#include "app/app.h"
#include "commands/tool_info.h"

namespace orvane {

struct SlotRect {
    ImVec2 min, max;
};

// Allocates ceil(n / columns) rows of 28 px in the current window and returns the n
// slots, 32 × 28 each, 34 px apart, each row centred. `columns` must be 1 or more.
std::vector<SlotRect> toolbox_slot_rects(size_t n, int columns);

// The catalogue's group ids in catalogue order, each once, leaving out the hidden groups
// unless the active tool belongs to one.
std::vector<std::string> visible_tool_groups(const App& app, const std::vector<ToolInfo>& tools);

void draw_toolbox(App& app, const std::vector<ToolInfo>& tools, const std::vector<std::string>& groups);

}  // namespace orvane
