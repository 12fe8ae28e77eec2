#pragma once
// The flyout of a toolbox group: the group's tools as 250 × 28 rows (marker, icon, name,
// shortcut), beside the slot that opened it. Picking a tool makes it the active one and
// closes the flyout; a press outside the flyout and its slot, or Escape, closes it
// without a change.
#include <optional>
#include <string>
#include <vector>

#include "commands/tool_info.h"

namespace orvane {

class App;

inline constexpr float kToolFlyoutRowWidth = 250.f, kToolFlyoutRowHeight = 28.f;

// One row per entry, in order, the current tool's marked; the id of the clicked entry.
std::optional<std::string> draw_tool_flyout_rows(const std::vector<const ToolInfo*>& entries,
                                                 const std::string& current);

// The open group's flyout (`App::tools.tool_flyout`), its top-left corner 4 px right of
// the slot and 2 px above it; nothing while no group's flyout is open.
void draw_tool_flyout(App& app, const std::vector<ToolInfo>& tools);

}  // namespace orvane
