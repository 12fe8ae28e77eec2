/*
 * Draws the row from left to right with ImGui, writing changes straight into the app's tool
 * options, so no state is kept here between frames.
 */
#include "tools/move_options_bar.h"

#include <imgui.h>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "panels/align_buttons.h"
#include "ui/bar_separator.h"
#include "ui/tool_option_lists.h"

namespace orvane {

namespace {

constexpr float kTargetWidth = 70.f;

}  // namespace

void draw_move_options(App& app) {
    ToolOptions& t = app.tool_options;
    // ImGui hides the text after ## but includes it in the widget's id.
    ImGui::Checkbox((translate("Auto-Select:") + "##auto_select_on").c_str(), &t.auto_select);
    ImGui::SameLine();
    ImGui::SetNextItemWidth(kTargetWidth);
    // EndCombo may be called only when BeginCombo returned true, that is, while the list is open.
    if (ImGui::BeginCombo("##auto_select", translate(t.auto_select_groups ? "Group" : "Layer").c_str())) {
        ui::move_auto_select_list(t.auto_select_groups);
        ImGui::EndCombo();
    }
    ImGui::SameLine();
    // Shown for its place in the row only: a fresh false every frame, never stored.
    bool transform_controls = false;
    ImGui::BeginDisabled();
    ImGui::Checkbox((translate("Show Transform Controls") + "##transform_controls").c_str(), &transform_controls);
    ImGui::EndDisabled();
    ui::bar_separator();
    draw_align_distribute_buttons(app, "bar");
}

}  // namespace orvane
