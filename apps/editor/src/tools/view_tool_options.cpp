/*
 * Builds three rows of ImGui controls afresh each frame from the app's state. Checkboxes write
 * straight into their flags, angle changes go through set_view_rotation, and Clear only queues a
 * command name. Each note_control_rect call directly follows the control it names.
 */
#include "tools/view_tool_options.h"

#include <imgui.h>

#include <string>

#include "base/text/text_lookup.h"
#include "tools/rotate_view_input.h"
#include "ui/control_rects.h"
#include "ui/bar_separator.h"

namespace orvane {

namespace {

constexpr float kAngleFieldWidth = 64.f;


}  // namespace

void draw_note_options(App& app) {
    ImGui::Checkbox((translate("Show Notes") + "##note show").c_str(), &app.canvas.flags.show_notes);
    note_control_rect("note.show_notes");
    ui::bar_separator();
    ImGui::TextDisabled("%s", translate("Click to add a note; click one to edit it, Alt-click removes it").c_str());
}

void draw_rotate_view_options(App& app) {
    const DocView* view = app.active_view();
    ImGui::TextUnformatted((translate("Rotation Angle") + ":").c_str());
    ImGui::SameLine();
    // The field edits a copy, and only a change with a view present is passed on. Without a view
    // it shows 0 and drops the edit.
    float angle = view ? view->view_angle : 0.f;
    ImGui::SetNextItemWidth(kAngleFieldWidth);
    if (ImGui::DragFloat("##rotate angle", &angle, 1.f, -180.f, 180.f, "%.1f\xC2\xB0") && view)
        set_view_rotation(app, angle);
    note_control_rect("rotate_view.angle");
    ImGui::SameLine();
    if (ImGui::Button((translate("Reset View") + "##rotate reset").c_str())) set_view_rotation(app, 0.f);
    note_control_rect("rotate_view.reset");
    ImGui::SameLine();
    ImGui::Checkbox((translate("Rotate All Windows") + "##rotate all").c_str(), &app.tool_input.rotate_all_windows);
    note_control_rect("rotate_view.all_windows");
    ui::bar_separator();
    ImGui::TextDisabled("%s", translate("Drag to turn the view (Shift: 15° steps); double-click puts it straight").c_str());
}

void draw_slice_select_options(App& app) {
    ImGui::TextDisabled("%s", translate("Slices come from the guides (Slice tool)").c_str());
    ui::bar_separator();
    const DocView* view = app.active_view();
    // The tests short-circuit, so a missing view or session is never dereferenced. BeginDisabled
    // needs its EndDisabled whether or not the condition holds, and a disabled button never
    // reports a press.
    ImGui::BeginDisabled(!view || !view->session || !view->session->has_guides());
    if (ImGui::Button((translate("Clear") + "##slices clear").c_str()))
        app.input.pending_commands.emplace_back("slices.clear");
    note_control_rect("slice_select.clear");
    ImGui::EndDisabled();
}

}  // namespace orvane
