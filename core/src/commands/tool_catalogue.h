#pragma once
// The tool catalogue: the 68 tools of the toolbox in their fixed order, with their
// shortcut letters and flyout groups, and which tool a pressed letter selects.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/tool_info.h"

namespace orvane {

// A tool with copies of the texts; an empty shortcut means no letter.
ToolInfo make_tool_info(std::string_view id, std::string_view name, std::string_view shortcut,
                        std::string_view group);
// Every tool in catalogue order, English names; built anew on each call.
std::vector<ToolInfo> build_tool_catalogue();
// The catalogue with the names in the interface language.
std::vector<ToolInfo> list_catalogue_tools();
// Among the enabled tools whose letter is the key upper-cased (ASCII), in catalogue
// order: `current` itself when it is one of them (with `cycle` the one after it,
// wrapping), else the first; none when no tool has that letter.
std::optional<std::string> tool_for_shortcut_key(std::string_view key, bool cycle,
                                                 std::optional<std::string_view> current);
// The tool with this id, if the catalogue has it.
std::optional<ToolInfo> find_catalogue_tool(std::string_view id);

}  // namespace orvane
