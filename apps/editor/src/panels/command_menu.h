#pragma once
// A popup menu of command ids: the shared menu styling, separators, and entries enabled
// only while their command can run now. The chosen id is the menu's result; the caller
// queues it.
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace orvane {

class App;

// `label` "-" is a separator (its command is empty); other labels are English texts.
struct CommandMenuEntry {
    std::string_view label;
    std::string_view command;
};

// A listed command that is enabled for the active document now.
bool command_menu_entry_enabled(const App& app, std::string_view command);

// Draws the open popup `popup_id` (nothing while it is closed); returns the id of the
// enabled entry clicked this frame and closes the menu then.
std::optional<std::string> draw_command_menu(const App& app, const char* popup_id,
                                             std::span<const CommandMenuEntry> entries);

}  // namespace orvane
