#pragma once
// Pop-up contents drawn inside other controls: the toolbox's tool menu (its groups apart
// by separators), a task bar menu's items and the home screen's sort list. The two menus
// close themselves after a pick.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace orvane::ui {

struct ToolMenuEntry {
    std::string label;
    std::string detail;  // shown after the label when not empty
    std::string group;
    std::string id;
};
// The label, or the label, four spaces and the detail; never translated.
std::string tool_menu_entry_text(const ToolMenuEntry& entry);
// Whether a separator goes before entry `i`: the previous entry has a group and this
// one another.
bool tool_menu_separator_before(std::span<const ToolMenuEntry> entries, size_t i);
// The entries, the current tool's selected; the tool id picked this frame, or none.
std::optional<std::string> toolbox_tool_menu_list(std::span<const ToolMenuEntry> entries, std::string_view current);

struct TaskBarMenuEntry {
    std::string label;  // English
    std::string command;
    std::string mark = {};  // shown before the translated label (a check mark), never translated
};
// The items as buttons in the task bar's menu look; the command picked, or none.
std::optional<std::string> task_bar_menu_items(std::span<const TaskBarMenuEntry> entries);

// "Recent" (0) and "Name" (1) as the owner passes them, translated; a pick writes it.
void home_sort_list(std::span<const std::string> labels, uint32_t& sort);

}  // namespace orvane::ui
