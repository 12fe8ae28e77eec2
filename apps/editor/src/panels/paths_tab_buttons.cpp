/*
 * Turns a fixed table of buttons into one row for the current frame, working out which are enabled
 * from the two flags, and passes back whatever id draw_panel_button_row reports.
 */
#include "panels/paths_tab_buttons.h"

#include <array>

#include "base/text/text_lookup.h"
#include "panels/panel_button_row.h"

namespace orvane {

namespace {

// What must exist before a button is enabled.
enum class Needs { Nothing, Paths, Selection };

// The tooltip is kept untranslated and looked up at each draw; the command is the id handed back
// on a click.
struct PathsButton {
    const char* icon;
    const char* tooltip;
    Needs needs;
    const char* command;
};

// Right to left.
constexpr std::array<PathsButton, 7> kButtons = {{
    {"delete", "Delete current path", Needs::Paths, "path.delete"},
    {"new", "Create new path", Needs::Nothing, "path.new"},
    {"save", "Add a mask", Needs::Paths, "path.mask"},
    {"work", "Make work path from selection", Needs::Selection, "path.from_selection"},
    {"load", "Load path as a selection", Needs::Paths, "path.selection"},
    {"stroke", "Stroke path with brush", Needs::Paths, "path.stroke"},
    {"fill", "Fill path with foreground color", Needs::Paths, "path.fill"},
}};

constexpr float kButtonGap = 4.f;

}  // namespace

std::optional<std::string> draw_paths_tab_buttons(float x0, float x1, bool has_paths, bool has_selection) {
    std::array<PanelRowButton, kButtons.size()> row;
    for (size_t i = 0; i < kButtons.size(); ++i) {
        const PathsButton& b = kButtons[i];
        // With paths but no selection, everything but "path.from_selection" is enabled; with
        // neither, just "path.new".
        const bool enabled = b.needs == Needs::Nothing || (b.needs == Needs::Paths && has_paths) ||
                             (b.needs == Needs::Selection && has_selection);
        row[i] = PanelRowButton{b.icon, translate(b.tooltip), enabled, b.command, b.command};
    }
    return draw_panel_button_row(x0, x1, row, kButtonGap);
}

}  // namespace orvane
