/*
 * Draws two small forms that write each pick straight into the caller's state and return the
 * pressed button as the answer. The state is therefore already up to date when Commit comes back,
 * and Cancel does not restore the earlier values here. Both forms keep their pick as an index and
 * show an empty box when it lies past the end of the list.
 */
#include "dialogs/variables_contents.h"

#include <imgui.h>

#include <algorithm>

#include "base/text/text_lookup.h"
#include "dialogs/dialog_grid.h"
#include "dialogs/dialog_widgets.h"
#include "ui/colours.h"
#include "ui/toolkit_label.h"

namespace orvane {

namespace {

constexpr float kFieldWidth = 200.f;
constexpr float kRowBoxWidth = 320.f;
constexpr uint32_t kHintColour = 0x6E6E6E;

DialogAnswer button_row(const char* first) {
    DialogAnswer answer = DialogAnswer::Open;
    if (ImGui::Button((translate(first) + "##variables_ok").c_str())) answer = DialogAnswer::Commit;
    ImGui::SameLine();
    if (ImGui::Button((translate("Cancel") + "##variables_cancel").c_str())) answer = DialogAnswer::Cancel;
    return answer;
}

}  // namespace

// With number 2, the row {"Ann", "Rome", "5", "x"} gives "2: Ann, Rome, 5"; a shorter row lists
// the fields it has.
std::string data_set_row_label(const std::vector<std::string>& row, uint64_t number) {
    std::string label = std::to_string(number) + ": ";
    for (size_t i = 0; i < std::min<size_t>(row.size(), 3); ++i) label += (i ? ", " : "") + row[i];
    return label;
}

DialogAnswer draw_variables_define_content(VariablesDefineState& state,
                                           const std::vector<std::pair<LayerId, std::string>>& type_layers) {
    ImGui::PushStyleColor(ImGuiCol_Text, ui::rgb_hex(kHintColour));
    ImGui::TextUnformatted(translate("Text Replacement: choose a text layer and name its variable.").c_str());
    ImGui::PopStyleColor();
    if (begin_dialog_grid("##variables_grid", ImGui::GetStyle().ItemSpacing.x, ImGui::GetStyle().ItemSpacing.y)) {
        dialog_grid_row(translate("Layer") + ":");
        const std::string shown = state.layer_index < type_layers.size() ? type_layers[state.layer_index].second : "";
        ImGui::SetNextItemWidth(kFieldWidth);
        if (ImGui::BeginCombo("##variable_layer", shown_label_text(shown).c_str())) {
            // Layers may share a name, so the index goes into each entry's ID and into the state,
            // never the name.
            for (size_t i = 0; i < type_layers.size(); ++i)
                if (ImGui::Selectable(toolkit_label(type_layers[i].second, "l" + std::to_string(i)).c_str(),
                                      state.layer_index == i))
                    state.layer_index = i;
            ImGui::EndCombo();
        }
        dialog_grid_row(translate("Name:"));
        // The focus request applies to the next widget, so it must come before the name field.
        // focus_given limits it to one frame; without it the field would take the keyboard back on
        // every frame.
        if (!state.focus_given) {
            ImGui::SetKeyboardFocusHere();
            state.focus_given = true;
        }
        ImGui::SetNextItemWidth(kFieldWidth);
        edit_text("##variable_name", state.variable_name);
        end_dialog_grid();
    }
    return button_row("OK");
}

// state.rows must point to the loaded rows before this is called.
DialogAnswer draw_apply_data_set_content(DataSetState& state) {
    const auto& rows = *state.rows;
    const std::string shown = state.row_index < rows.size() ? data_set_row_label(rows[state.row_index], state.row_index) : "";
    ImGui::SetNextItemWidth(kRowBoxWidth);
    if (ImGui::BeginCombo("##data set row", shown_label_text(shown).c_str())) {
        // Row 0 holds the variable names, so the choices start at 1 and a row's index is also its
        // shown number.
        for (size_t i = 1; i < rows.size(); ++i)
            if (ImGui::Selectable(toolkit_label(data_set_row_label(rows[i], i), "r" + std::to_string(i)).c_str(),
                                  state.row_index == i))
                state.row_index = i;
        ImGui::EndCombo();
    }
    return button_row("Apply");
}

}  // namespace orvane
