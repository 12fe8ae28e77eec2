#pragma once
// The dark strip of icon buttons under the Channels and Paths lists, laid out from its
// right end leftwards.
#include <optional>
#include <span>
#include <string>

namespace orvane {

struct PanelRowButton {
    const char* icon;
    std::string tooltip;  // translated
    bool enabled;
    std::string command;
    const char* control;  // the name its rectangle is noted under
};

// Draws the strip across [x0, x1] from the cursor down, the first button at the far right,
// `gap` px between buttons; the command of the button clicked this frame, if any (a later
// button's click wins).
std::optional<std::string> draw_panel_button_row(float x0, float x1, std::span<const PanelRowButton> buttons,
                                                 float gap);

}  // namespace orvane
