/*
 * Draws the widgets that edit app.tools.shape in place for the active shape tool, followed by a
 * hint. draw_shape_options looks the tool up in a small table of row functions; a tool that is not
 * listed gets the hint alone. The star's ratio is stored as a fraction but edited as an indent in
 * percent, and the two conversion functions link the two forms.
 */
#include "tools/shape_options_row.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "settings/custom_shapes.h"
#include "ui/bar_separator.h"
#include "ui/colours.h"
#include "ui/toolkit_label.h"

namespace orvane {

namespace {

constexpr float kFieldWidth = 60.f;
constexpr float kShapeBoxWidth = 160.f;
constexpr uint32_t kHintText = 0x6E6E6E;

void label(std::string_view english) {
    ImGui::TextUnformatted((translate(std::string(english)) + ":").c_str());
    ImGui::SameLine();
}

void polygon_row(ShapeToolOptions& o) {
    label("Sides");
    // The field works on a clamped signed copy, because DragInt needs an int. The stored count is
    // written back only when the field is edited, so drawing the row does not alter it.
    int sides = int(std::clamp<uint32_t>(o.sides, 3, 100));
    ImGui::SetNextItemWidth(kFieldWidth);
    if (ImGui::DragInt("##sides", &sides, 0.25f, 3, 100, "%d", ImGuiSliderFlags_AlwaysClamp))
        o.sides = uint32_t(std::clamp(sides, 3, 100));
    ImGui::SameLine();
    ImGui::Checkbox(translate("Star").c_str(), &o.star);
    if (!o.star) return;
    ImGui::SameLine();
    label("Indent Sides By");
    // The ratio is likewise left alone until an edit. A stored 0.375 shows as 63% and stays 0.375;
    // once the field is set to 63 it becomes 0.37.
    int indent = star_indent_percent(o.star_ratio);
    ImGui::SetNextItemWidth(kFieldWidth);
    if (ImGui::DragInt("##indent", &indent, 1.f, 1, 99, "%d%%", ImGuiSliderFlags_AlwaysClamp))
        o.star_ratio = star_ratio_for_indent(std::clamp(indent, 1, 99));
}

void line_row(ShapeToolOptions& o) {
    label("Weight");
    ImGui::SetNextItemWidth(kFieldWidth);
    ImGui::DragFloat("##weight", &o.line_weight, 1.f, 1.f, 1000.f, "%.0f px", ImGuiSliderFlags_AlwaysClamp);
    ImGui::SameLine();
    ImGui::Checkbox(translate("Arrowhead Start").c_str(), &o.arrowhead_start);
    ImGui::SameLine();
    ImGui::Checkbox(translate("Arrowhead End").c_str(), &o.arrowhead_end);
}

void custom_shape_row(ShapeToolOptions& o) {
    label("Shape");
    const std::vector<VecPath> presets = all_shape_presets();
    // The stored index may lie past the end of the list. The box then shows no name and no entry
    // is marked, and the index stays as it is until an entry is picked.
    const std::string shown = o.custom_shape_index < presets.size() ? translate(presets[o.custom_shape_index].name) : "";
    ImGui::SetNextItemWidth(kShapeBoxWidth);
    if (ImGui::BeginCombo("##custom shape", shown_label_text(shown).c_str())) {
        for (size_t i = 0; i < presets.size(); ++i)
            if (ImGui::Selectable(toolkit_label(translate(presets[i].name), std::to_string(i)).c_str(),
                                  i == o.custom_shape_index))
                o.custom_shape_index = i;
        ImGui::EndCombo();
    }
}

// The tools' own widgets; the triangle has none.
struct ShapeRow {
    std::string_view tool;
    void (*draw)(ShapeToolOptions&);
};
// The names must match the tool ids passed to draw_shape_options exactly. Each appears once, so
// the loop there draws at most one row.
constexpr ShapeRow kShapeRows[] = {{"polygon", polygon_row}, {"line", line_row}, {"custom_shape", custom_shape_row}};

}  // namespace

// Rounded rather than cut off, because the float result can fall just below a whole number and the
// field would then slip by one percent.
int star_indent_percent(float star_ratio) { return int(std::lround((1.f - star_ratio) * 100.f)); }

float star_ratio_for_indent(int percent) { return 1.f - float(percent) / 100.f; }

void draw_shape_options(App& app, std::string_view tool) {
    ShapeToolOptions& o = app.tools.shape;
    bool widgets = false;
    for (const ShapeRow& row : kShapeRows)
        if (row.tool == tool) {
            row.draw(o);
            widgets = true;
        }
    // Without widgets of its own the bar's separator after the tool button already parts the hint.
    if (widgets) ui::bar_separator();
    ImGui::PushStyleColor(ImGuiCol_Text, ui::rgb_hex(kHintText));
    ImGui::TextUnformatted(translate("Drag to draw the shape as a new layer in the foreground colour").c_str());
    ImGui::PopStyleColor();
}

}  // namespace orvane
