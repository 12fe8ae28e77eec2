/*
 * Builds section bodies anew on each draw and keeps no state between frames. A quick action's
 * click appends a command id to app.input.pending_commands, so the work itself happens outside
 * these functions. For the settings grid, the parameter map first has its curve outputs
 * substituted, then is matched against the spec, formatted and translated into text rows, and last
 * laid out as a two-column table. Building the rows is separate from drawing them, so the text can
 * be had without an ImGui frame.
 */
#include "panels/properties_sections.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "ops/adjust/tone_pixels.h"
#include "panels/align_buttons.h"
#include "panels/command_menu.h"
#include "ui/colours.h"
#include "ui/control_rects.h"
#include "ui/number_text.h"

namespace orvane {

namespace {

constexpr float kAlignSpacing = 8.f, kSettingsColumnGap = 10.f, kSettingsRowGap = 4.f;

struct QuickAction {
    const char* label;
    const char* command;
};

constexpr QuickAction kQuickActions[] = {{"Remove Background", "layer.remove_background"},
                                         {"Select Subject", "select.subject"},
                                         {"Trim", "image.trim"}};

}  // namespace

void draw_align_section(App& app) {
    ImGui::TextUnformatted(translate("Align:").c_str());
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(kAlignSpacing, kAlignSpacing));
    draw_align_distribute_buttons(app, "properties");
    ImGui::PopStyleVar();
}

void draw_quick_actions(App& app) {
    const ImGuiStyle& style = ImGui::GetStyle();
    const float right = ImGui::GetCursorScreenPos().x + ImGui::GetContentRegionAvail().x;
    for (size_t i = 0; i < std::size(kQuickActions); ++i) {
        const QuickAction& q = kQuickActions[i];
        // ImGui hides what follows "##" but hashes the whole string, so the command keeps each
        // button's id distinct even if two translations were the same.
        const std::string label = translate(q.label) + "##" + q.command;
        // The first button never wraps. The final argument of CalcTextSize leaves the hidden "##"
        // part out of the width.
        if (i) {
            // Wrap when the next button would pass the right edge.
            const float width = ImGui::CalcTextSize(label.c_str(), nullptr, true).x + style.FramePadding.x * 2.f;
            // SameLine moves the cursor to where this button would start, which makes the edge
            // test exact; NewLine then takes the move back when the button does not fit.
            ImGui::SameLine();
            if (ImGui::GetCursorScreenPos().x + width > right) ImGui::NewLine();
        }
        const bool enabled = command_menu_entry_enabled(app, q.command);
        ImGui::BeginDisabled(!enabled);
        if (ImGui::Button(label.c_str()) && enabled) app.input.pending_commands.emplace_back(q.command);
        ImGui::EndDisabled();
    }
}

std::string adjustment_value_text(float value, const std::string& unit) {
    // The test is against the truncated value, not the nearest whole: 3.00005 is shown as a whole
    // number, while 2.9999 is 0.9999 away from 2 and takes the two-decimal branch.
    std::string text = std::fabs(value - std::trunc(value)) < 0.0001f ? unsigned_zero_number_text(double(std::trunc(value)), 0)
                                                                      : unsigned_zero_number_text(double(value), 2);
    if (unit.empty()) return text;
    if (unit == "%" || unit == "\u00B0") return text + unit;
    return text + " " + unit;
}

namespace {

// Once the curve editor has written a point list, the "p" keys no longer say what the
// curve does: show what the points map the five inputs to, in whole levels.
ParamMap curves_shown_params(const ParamMap& params, const OpSpec& spec) {
    // Matching the end of the id accepts any prefix before ".adjust.curves"; every other operation
    // gets its parameters back unchanged.
    if (!spec.id.ends_with(".adjust.curves")) return params;
    const std::optional<std::array<float, 5>> outputs = composite_curve_outputs(params);
    if (!outputs) return params;
    ParamMap shown = params;
    const std::array<const char*, 5> keys{"p0", "p25", "p50", "p75", "p100"};
    // This overwrites a key or adds a missing one in the copy, never in the caller's map. Rounding
    // makes the value formatter take its whole-number branch: 127.6 becomes 128.
    for (size_t i = 0; i < keys.size(); ++i) shown[keys[i]] = std::round((*outputs)[i]);
    return shown;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> adjustment_settings_rows(const ParamMap& params,
                                                                          const std::optional<OpSpec>& spec) {
    std::vector<std::pair<std::string, std::string>> rows;
    if (!spec) return rows;
    // Byte order is not numeric order: the curve keys come out as p0, p100, p25, p50, p75.
    for (const auto& [key, value] : curves_shown_params(params, *spec)) {  // a std::map walks its keys in byte order
        const ParamSpec* p = spec->find_param(key);
        if (!p || p->label.empty()) continue;
        std::string shown;
        if (p->is_choice()) {
            // Written so that the cast stays defined: NaN, zero and negatives choose option 0, and
            // huge values become SIZE_MAX. Values between are truncated, so 1.9 chooses option 1.
            // An index past the options leaves the text empty, yet the row is still added.
            const size_t index = !(value > 0.f) ? 0 : value >= 4294967295.f ? SIZE_MAX : size_t(value);
            if (index < p->option_count()) shown = translate((*p->options)[index]);
        } else {
            shown = adjustment_value_text(value, p->unit);
        }
        rows.emplace_back(translate(p->label), std::move(shown));
    }
    return rows;
}

void draw_adjustment_settings(const ParamMap& params, const std::optional<OpSpec>& spec) {
    const auto rows = adjustment_settings_rows(params, spec);
    if (rows.empty()) return;
    // Cell padding applies on both sides of a cell, so half the gap from each of two neighbours
    // adds up to 10 px between columns and 4 px between rows.
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(kSettingsColumnGap * 0.5f, kSettingsRowGap * 0.5f));
    // EndTable may be called only when BeginTable returned true, whereas the style pop below must
    // happen either way.
    if (ImGui::BeginTable("##adjustment_settings", 2, ImGuiTableFlags_SizingFixedFit)) {
        for (const auto& [label, value] : rows) {
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            ImGui::TextColored(ui::rgb_hex(0xB8B8B8), "%s", label.c_str());
            ImGui::TableNextColumn();
            ImGui::TextColored(ui::rgb_hex(0xD6D6D6), "%s", value.c_str());
            // The bindings are references into rows, so comparing addresses picks out the first
            // row even when another has the same label.
            if (&label == &rows.front().first) note_control_rect("properties.settings.first_value");
        }
        ImGui::EndTable();
    }
    ImGui::PopStyleVar();
}

}  // namespace orvane
