/*
 * Draws the options row for the given pen or path tool and reports whether the tool was one it
 * knows. The checkboxes write straight into app.pen, where the pen's input code reads them on the
 * next press or release.
 */
#include "tools/pen_options_bar.h"

#include <imgui.h>

#include <array>
#include <string>
#include <utility>

#include "base/text/text_lookup.h"
#include "ui/colours.h"
#include "ui/bar_separator.h"

namespace orvane {

namespace {

constexpr uint32_t kHint = 0x6E6E6E;

// Tools with a hint and no setting; their ids must equal the tool ids passed to draw_pen_options.
constexpr std::array<std::pair<std::string_view, const char*>, 5> kHints{{
    {"add_anchor", "Click a segment to add an anchor"},
    {"path_select", "Drag a path to move it"},
    {"direct_select", "Drag an anchor or a handle (Alt: the handles apart)"},
    {"delete_anchor", "Click an anchor to delete it"},
    {"convert_point", "Click an anchor to switch corner and smooth"},
}};

void hint(const char* english) {
    ImGui::AlignTextToFramePadding();
    // The text goes through "%s", so a percent sign in a translation is not read as a format.
    ImGui::TextColored(ui::rgb_hex(kHint), "%s", translate(english).c_str());
}

}  // namespace

bool draw_pen_options(App& app, std::string_view tool) {
    if (tool == "pen" || tool == "curvature_pen") {
        // ImGui shows the label only up to the ##, and the rest merely helps to tell the widget
        // apart.
        ImGui::Checkbox((translate("Auto Add/Delete") + "##pen_auto").c_str(), &app.pen.auto_add_delete);
        ui::bar_separator();
        hint("Click to add a corner, drag for a smooth point; click the first point to close (Enter ends)");
        return true;
    }
    if (tool == "freeform_pen") {
        ImGui::Checkbox((translate("Magnetic") + "##pen_magnetic").c_str(), &app.pen.magnetic);
        return true;
    }
    for (const auto& [id, text] : kHints)
        if (id == tool) {
            hint(text);
            return true;
        }
    return false;
}

}  // namespace orvane
