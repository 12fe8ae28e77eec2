/*
 * Draws the tab from a snapshot of the gradient library taken each frame, then applies what the
 * drawing reported. A click sets the tool's gradient and makes that tool active; a deletion
 * removes the entry and saves the store.
 */
#include "panels/gradients_panel.h"

#include <imgui.h>

#include <algorithm>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "model/gradient_library.h"
#include "panels/color_group_rows.h"
#include "panels/dock_metrics.h"
#include "panels/gradient_groups.h"
#include "platform/run_log.h"
#include "settings/library_stores.h"
#include "ui/colours.h"

namespace orvane {

namespace {

constexpr float kListMaxHeight = 150.f;

constexpr CommandButton kGradientsRow[] = {
    {"Edit…", "gradient.edit"},
    {"Import Gradients…", "panel.gradients.import"},
    {"Export Gradients…", "panel.gradients.export"},
    {"Reset Gradients…", "panel.gradients.reset"},
};

}  // namespace

void GradientsPanel::draw(App& app) {
    ImGui::PushStyleColor(ImGuiCol_Text, ui::rgb_hex(kDimmedText));
    ImGui::TextWrapped("%s", translate("Click a gradient: sets the Gradient tool's gradient").c_str());
    ImGui::PopStyleColor();
    // The groups and a reported removal are indices into this snapshot, so grouping and drawing
    // must both get this same one.
    const std::vector<Gradient> library = gradient_library_snapshot();
    const std::vector<GradientGroup> groups = gradient_groups(library);
    // The groups scroll in a child of fixed height, which keeps the command row in place however
    // long the library is.
    ImGui::BeginChild("##gradient groups", ImVec2(0.f, kListMaxHeight), false);
    GradientGroupsClick click = draw_gradient_groups(groups, library, app.tools.foreground, app.tools.background);
    ImGui::EndChild();
    if (click.clicked) {
        app.tool_options.tool_gradient = std::move(*click.clicked);
        app.set_active_tool("gradient");
    }
    // The removal waits until the list is drawn, while its index still refers to the snapshot
    // taken above.
    if (click.remove) {
        remove_library_gradient(*click.remove);
        // A failed save is only logged; the gradient is not put back.
        if (Status saved = save_gradient_store(); !saved)
            append_run_log_line("gradients: the library could not be saved: " + saved.error().fmt());
    }
    draw_command_buttons(kGradientsRow, [](const CommandButton&) { return true; }, app.input.pending_commands);
}

}  // namespace orvane
