#pragma once
// The wrapped rows of command buttons under the Gradients and Patterns tabs.
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace orvane {

struct CommandButton {
    const char* label;  // English; drawn translated
    const char* id;
};

// The buttons in a row that wraps at the area's right edge; a click on an enabled one
// puts its command id on the queue.
void draw_command_buttons(std::span<const CommandButton> buttons, const std::function<bool(const CommandButton&)>& enabled,
                          std::vector<std::string>& queue);

}  // namespace orvane
