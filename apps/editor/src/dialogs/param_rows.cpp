/*
 * Draws the label, number field, slider and combo box of a parameter row, and holds the arithmetic
 * behind them. The drawing functions edit the caller's float in place and report whether the user
 * changed it; they keep no state of their own. slider_position and slider_value_at are inverses
 * apart from snapping and clamping, and must be changed together or the thumb will drift away from
 * the mouse.
 */
#include "dialogs/param_rows.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/text/text_lookup.h"

namespace orvane {

namespace {

constexpr float kItemGap = 5.f;
constexpr float kCellHeight = 20.f;
constexpr float kFieldWidth = 60.f;
constexpr float kUnitGap = 4.f;
constexpr float kComboWidth = 170.f;
constexpr float kSliderHeight = 14.f;
constexpr float kSliderTravelInset = 6.f;
constexpr float kMinLabelColumn = 60.f;
constexpr ImU32 kSliderBar = IM_COL32(0x75, 0x75, 0x75, 255);
constexpr ImU32 kThumbFill = IM_COL32(0xF5, 0xF5, 0xF5, 255);
constexpr ImU32 kThumbOutline = IM_COL32(0, 0, 0, 230);

bool is_switch(const ParamSpec& spec) {
    return spec.option_count() == 2 && (*spec.options)[0] == "No" && (*spec.options)[1] == "Yes";
}

std::string unit_text(const ParamSpec& spec, bool compact) {
    if (compact && spec.unit == "px") return translate("Pixels");
    return translate(spec.unit);
}

}  // namespace

// Steps of 0.05, 0.5 and 5 give 2, 1 and 0 decimals. A step of zero or less also gives 0.
int param_decimals(float step) {
    if (step > 0.f && step < 0.1f) return 2;
    if (step >= 0.1f && step < 1.f) return 1;
    return 0;
}

// The result is the change in value per pixel dragged. A range of 0 to 5000 with step 1 moves
// about 16.7 per pixel, and 0 to 100 with step 1 moves 1, as the step outweighs 100 / 300.
float param_drag_speed(const ParamSpec& spec) {
    return std::max((spec.max - spec.min) / 300.f, std::max(spec.step, 0.01f));
}

// A range around zero is split into two halves with separate scales. For -100 to 300, a value of
// -50 sits at 0.25, 0 at 0.5 and 150 at 0.75. An empty range gives 0 instead of dividing by zero.
// The result is not clamped.
float slider_position(float v, float min, float max) {
    if (min < 0.f && 0.f < max) return v < 0.f ? (1.f - v / min) * 0.5f : v * 0.5f / max + 0.5f;
    if (min < max) return (v - min) / (max - min);
    return 0.f;
}

float slider_value_at(float t, const ParamSpec& spec) {
    const float min = spec.min, max = spec.max;
    float v = (min < 0.f && 0.f < max) ? (t < 0.5f ? (1.f - 2.f * t) * min : (t - 0.5f) * 2.f * max)
                                       : min + t * (max - min);
    // Fractional steps snap to multiples counted from 0, not from min. Any other step rounds to
    // whole numbers, so with step 5 a raw 12.3 becomes 12.
    if (spec.step > 0.f && spec.step < 1.f) v = std::round(v / spec.step) * spec.step;
    else v = std::round(v);
    // Rounding can overshoot the end of the range: with a maximum of 10.6, the far end rounds to
    // 11 and is brought back to 10.6.
    return std::clamp(v, min, max);
}

float param_label_column_width(const std::vector<ParamSpec>& specs) {
    float widest = kMinLabelColumn;
    for (const ParamSpec& spec : specs) {
        if (spec.label.empty() || is_switch(spec)) continue;
        const std::string text = translate(spec.label) + ":";
        widest = std::max(widest, ImGui::CalcTextSize(text.c_str()).x);
    }
    return std::ceil(widest) + 2.f;
}

size_t param_option_index(float value, size_t option_count) {
    // Written as a negated test so that NaN also picks the first option.
    if (option_count == 0 || !(value > 0.f)) return 0;
    const float rounded = std::round(value);
    // Compared as a float before the cast, so a huge value picks the last option without an
    // out-of-range conversion. With three options, 1.6 and 9 both give 2.
    return rounded >= float(option_count - 1) ? option_count - 1 : size_t(rounded);
}

void draw_param_label_cell(std::string_view label, const ParamRowLayout& layout) {
    const std::string text = translate(label) + ":";
    if (!layout.compact) {
        ImGui::AlignTextToFramePadding();
        ImGui::TextUnformatted(text.c_str());
        return;
    }
    const ImVec2 at = ImGui::GetCursorScreenPos();
    // The empty item reserves the cell, so that the caller's SameLine continues after the full
    // column; the text itself is drawn without moving the cursor.
    ImGui::Dummy(ImVec2(layout.label_width, kCellHeight));
    const ImVec2 size = ImGui::CalcTextSize(text.c_str());
    ImGui::GetWindowDrawList()->AddText(
        ImVec2(std::floor(at.x + layout.label_width - size.x), std::floor(at.y + (kCellHeight - size.y) * 0.5f)),
        ImGui::GetColorU32(ImGuiCol_Text), text.c_str());
}

bool draw_param_number_row(const ParamSpec& spec, float& value, const ParamRowLayout& layout) {
    ImGui::PushID(spec.key.c_str());
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(kItemGap, ImGui::GetStyle().ItemSpacing.y));
    const ImVec2 start = ImGui::GetCursorScreenPos();
    draw_param_label_cell(spec.label, layout);
    const std::string unit = unit_text(spec, layout.compact);
    const ImVec2 unit_size = ImGui::CalcTextSize(unit.c_str());
    char format[16];
    // The doubled percent sign survives as one, so two decimals produce "%.2f".
    std::snprintf(format, sizeof format, "%%.%df", param_decimals(spec.step));
    if (layout.compact) {
        ImGui::SameLine();
    } else {
        // The field and its unit end the row.
        const float unit_part = unit.empty() ? 0.f : unit_size.x + kUnitGap;
        ImGui::SameLine();
        // Placed from the row's left edge, so fields line up whatever their label's length. In a
        // 300-px row a 10-px unit puts the field at 300 - 14 - 60 = 226.
        ImGui::SetCursorScreenPos(ImVec2(start.x + layout.row_width - unit_part - kFieldWidth, ImGui::GetCursorScreenPos().y));
    }
    // Pads the field to the full cell height: a 13-px font gets 3.5 px above and below. It is
    // popped before the unit text, which aligns to the normal padding.
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(4.f, (kCellHeight - ImGui::GetFontSize()) * 0.5f));
    ImGui::SetNextItemWidth(kFieldWidth);
    const bool changed =
        ImGui::DragFloat("##field", &value, param_drag_speed(spec), spec.min, spec.max, format, ImGuiSliderFlags_AlwaysClamp);
    ImGui::PopStyleVar();
    if (!unit.empty()) {
        ImGui::SameLine(0.f, layout.compact ? kItemGap : kUnitGap);
        ImGui::AlignTextToFramePadding();
        ImGui::TextUnformatted(unit.c_str());
    }
    ImGui::PopStyleVar();
    ImGui::PopID();
    return changed;
}

bool draw_param_slider(const ParamSpec& spec, float& value, const ParamRowLayout& layout) {
    if (layout.compact) ImGui::SetCursorPosX(ImGui::GetCursorPosX() + 4.f);
    const float width = layout.compact ? layout.row_width - 8.f : layout.row_width;
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::PushID(spec.key.c_str());
    ImGui::InvisibleButton("##slider", ImVec2(width, kSliderHeight));
    ImGui::PopID();
    const float travel_start = at.x + kSliderTravelInset;
    const float travel = width - 2.f * kSliderTravelInset;
    bool changed = false;
    // The release frame is included so that the last mouse position still counts. A press anywhere
    // on the strip moves the thumb there.
    if (ImGui::IsItemActive() || ImGui::IsItemDeactivated()) {
        const float t = std::clamp((ImGui::GetIO().MousePos.x - travel_start) / std::max(travel, 1.f), 0.f, 1.f);
        // Pressing exactly where the thumb already is leaves the value alone, so one that lies
        // between steps is not snapped by a mere click.
        if (std::fabs(t - slider_position(value, spec.min, spec.max)) > 1.1920929e-7f) {
            const float v = slider_value_at(t, spec);
            // Several pixels can snap to the same value: 0 to 100 over 288 px of travel is almost
            // 3 px per unit. Such moves are not reported as changes.
            if (v != value) {
                value = v;
                changed = true;
            }
        }
    }
    ImDrawList* list = ImGui::GetWindowDrawList();
    list->AddRectFilled(ImVec2(at.x + 2.f, at.y + 1.f), ImVec2(at.x + width - 2.f, at.y + 3.f), kSliderBar);
    // Computed after the edit, so the thumb follows the mouse in the same frame. The clamp keeps
    // it on the bar for a value outside the range.
    const float x = travel_start + std::clamp(slider_position(value, spec.min, spec.max), 0.f, 1.f) * travel;
    const float y = at.y + 3.f;
    const ImVec2 thumb[9] = {ImVec2(x, y),          ImVec2(x + 5.5f, y + 5.5f), ImVec2(x + 5.5f, y + 9.5f),
                             ImVec2(x + 4.5f, y + 11.3f), ImVec2(x + 3.f, y + 12.f),  ImVec2(x - 3.f, y + 12.f),
                             ImVec2(x - 4.5f, y + 11.3f), ImVec2(x - 5.5f, y + 9.5f), ImVec2(x - 5.5f, y + 5.5f)};
    list->AddConvexPolyFilled(thumb, 9, kThumbFill);
    list->AddPolyline(thumb, 9, kThumbOutline, ImDrawFlags_Closed, 1.f);
    return changed;
}

bool draw_param_combo_row(const ParamSpec& spec, float& value, const ParamRowLayout& layout) {
    // The list must not be empty, because the current option is read even while the box is closed.
    const auto& options = *spec.options;
    const size_t start = param_option_index(value, options.size());
    size_t index = start;
    ImGui::PushID(spec.key.c_str());
    draw_param_label_cell(spec.label, layout);
    ImGui::SameLine(0.f, kItemGap);
    ImGui::SetNextItemWidth(kComboWidth);
    if (ImGui::BeginCombo("##choice", translate(options[index]).c_str())) {
        for (size_t i = 0; i < options.size(); ++i) {
            ImGui::PushID(int(i));
            if (ImGui::Selectable(translate(options[i]).c_str(), i == index)) index = i;
            ImGui::PopID();
        }
        ImGui::EndCombo();
    }
    ImGui::PopID();
    // The index is written back even without a pick, so a stored 1.6 becomes 2 while the function
    // still returns false.
    value = float(index);
    return index != start;
}

}  // namespace orvane
