// The brush picker's body: the top row (tip shape, size and hardness, gear and "+"), the
// naming and delete rows, the search field, the recent brushes and the list.
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "base/text/text_lookup.h"
#include "settings/brush_sets.h"
#include "tools/brush_picker_parts.h"
#include "panels/tip_shape_widget.h"
#include "ui/colours.h"
#include "ui/control_rects.h"
#include "ui/row_wrap.h"
#include "ui/string_field.h"

namespace orvane {

namespace {

constexpr float kSliderWidth = 130.f;
constexpr uint32_t kWidgetFill = 0x5A5A5A;
constexpr float kGap = 4.f;
constexpr float kSizeMin = 1.f, kSizeMax = 5000.f;

// The fields give up width where a longer label would push the gear and "+" column out
// of the popup (Vietnamese); `right` is where the column of fields must end.
void draw_size_and_hardness(App& app, float right) {
    float& size = app.tool_options.brush[0];
    float& hardness = app.tool_options.brush[1];
    ImGui::TextUnformatted((translate("Size") + ":").c_str());
    ImGui::SameLine();
    ImGui::SetNextItemWidth(ui::width_within(kSliderWidth, right));
    ImGui::DragFloat("##brush_size_drag", &size, 1.f, kSizeMin, kSizeMax, "%.0f px", ImGuiSliderFlags_AlwaysClamp);
    note_control_rect("brush_picker.size");
    ImGui::SliderFloat("##brush_size_slider", &size, kSizeMin, kSizeMax, "",
                       ImGuiSliderFlags_Logarithmic | ImGuiSliderFlags_AlwaysClamp);
    if (app.tools.tool == "pencil") return;
    ImGui::TextUnformatted((translate("Hardness") + ":").c_str());
    ImGui::SameLine();
    ImGui::SetNextItemWidth(ui::width_within(kSliderWidth, right));
    int percent = std::isfinite(hardness) ? int(std::round(hardness * 100.f)) : 0;
    if (ImGui::DragInt("##brush_hardness_drag", &percent, 1.f, 0, 100, "%d%%", ImGuiSliderFlags_AlwaysClamp))
        hardness = float(percent) / 100.f;
    note_control_rect("brush_picker.hardness");
    ImGui::SliderFloat("##brush_hardness_slider", &hardness, 0.f, 1.f, "", ImGuiSliderFlags_AlwaysClamp);
}

}  // namespace

void draw_brush_picker_popup(App& app) {
    BrushPickerState& p = app.brush_picker;
    ImGui::PushItemWidth(kSliderWidth);
    ImGui::PushStyleColor(ImGuiCol_FrameBg, ui::rgb_hex(kWidgetFill));

    const float body_right = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
    draw_tip_shape_widget(app.tools.dynamics);
    ImGui::SameLine();
    ImGui::BeginGroup();
    draw_size_and_hardness(app, body_right - kPickerColumnButton.x - ImGui::GetStyle().ItemSpacing.x);
    ImGui::EndGroup();
    ImGui::SameLine();
    ImGui::BeginGroup();
    draw_picker_menu_buttons(app);
    ImGui::EndGroup();

    if (p.name_row) draw_brush_name_row(app);
    if (p.pending_delete) draw_delete_brush_row(app);
    ImGui::Separator();

    ImGui::SetNextItemWidth(-FLT_MIN);
    ui::string_field("##brush_search", p.search, translate("Search Brushes").c_str());
    const bool query_empty = brush_search_query(p.search).empty();
    if (query_empty && !app.run.settings.brush_picker_hide_recent) {
        ImGui::Dummy(ImVec2(0.f, kGap));
        draw_recent_brushes_row(app);
    }
    ImGui::Dummy(ImVec2(0.f, kGap));
    draw_brush_list(app);

    ImGui::PopStyleColor();
    ImGui::PopItemWidth();
}

}  // namespace orvane
