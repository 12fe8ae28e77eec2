/*
 * Shows the clone source held in the tool input as a line of text, above the Aligned checkbox,
 * which edits the tool option in place, and a hint.
 */
#include "panels/clone_source_panel.h"

#include <imgui.h>

#include <cmath>
#include <limits>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "dialogs/dialog_controls.h"
#include "panels/dock_metrics.h"
#include "panels/panel_note.h"
#include "ui/colours.h"

namespace orvane {

namespace {

constexpr float kGap = 4.f;

// Casting a float beyond the 32-bit range to int32_t is undefined, so the value is cut and clamped
// as a double, which holds both limits exactly. -3.7 gives "-3" and 1e12 gives "2147483647". NaN
// would pass through the clamp and is answered first.
std::string whole(float v) {
    if (std::isnan(v)) return "0";
    const double t = std::trunc(double(v));
    const double held = std::clamp(t, double(std::numeric_limits<int32_t>::min()), double(std::numeric_limits<int32_t>::max()));
    return std::to_string(int32_t(held));
}

}  // namespace

std::string clone_source_text(const std::optional<ViewPoint>& source) {
    if (!source) return translate("No clone source set");
    return translate("Source") + ": X " + whole(source->x) + " px   Y " + whole(source->y) + " px";
}

void CloneSourcePanel::draw(App& app) {
    ImGui::BeginGroup();
    ImGui::PushStyleColor(ImGuiCol_Text, ui::rgb_hex(kNormalText));
    ImGui::TextUnformatted(clone_source_text(app.tool_input.clone_source).c_str());
    ImGui::PopStyleColor();
    ImGui::Dummy(ImVec2(0.f, kGap));
    // A new alignment measures the offset again at the next stroke.
    if (dialog_checkbox(app.tools.aligned, translate("Aligned")).changed) app.tool_input.clone_offset_fixed = false;
    ImGui::Dummy(ImVec2(0.f, kGap));
    draw_panel_note("Alt-click with the Clone Stamp or Healing Brush to set the source", "clone_source.hint");
    ImGui::EndGroup();
}

}  // namespace orvane
