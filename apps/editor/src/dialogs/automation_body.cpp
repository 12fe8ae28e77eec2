/*
 * Draws one frame of an automation dialog's controls and writes each edit straight into the
 * caller's AutomationFields, so nothing is kept here between frames. The kind picks the rows, and
 * every kind but Photomerge takes its answer from the shared OK column. Photomerge reports through
 * two channels, the returned answer and photomerge_choice, which photomerge_outcome folds into one
 * decision without drawing anything.
 */
#include "dialogs/automation_body.h"

#include <imgui.h>

#include <algorithm>

#include "base/text/text_lookup.h"
#include "dialogs/choice_lists.h"
#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_grid.h"
#include "dialogs/dialog_look.h"
#include "dialogs/name_list_choices.h"
#include "ui/toolkit_label.h"

namespace orvane {

namespace {

constexpr float kGap = 8.f;
constexpr float kFieldWidth = 160.f;
constexpr float kActionWidth = 180.f;
constexpr float kFileTypeWidth = 120.f;
// Limits columns and rows separately, so a sheet may ask for up to 50 × 50 = 2500 cells.
constexpr int32_t kMostSheetCells = 50;

void number_row(const std::string& label, const char* id, int32_t& value, int32_t low, int32_t high) {
    dialog_grid_row(label);
    ImGui::SetNextItemWidth(kFieldWidth);
    // AlwaysClamp holds typed numbers to low … high as well; without it ImGui limits only
    // dragging.
    ImGui::DragInt(id, &value, 1.f, low, high, "%d", ImGuiSliderFlags_AlwaysClamp);
}

// The list runs only while the popup is open and changes index through its reference, so its
// returned flag is not used. The view is copied into a string because ImGui needs null-terminated
// text.
void type_row(uint64_t& index, bool (*list)(uint64_t&), std::string_view shown) {
    dialog_grid_row(translate("File Type") + ":");
    ImGui::SetNextItemWidth(kFileTypeWidth);
    if (ImGui::BeginCombo("##automation_file_type", std::string(shown).c_str())) {
        list(index);
        ImGui::EndCombo();
    }
}

void field_rows(AutomationFields& f, const std::vector<std::string>& actions) {
    switch (f.kind) {
        case AutomationKind::Batch: {
            dialog_grid_row(translate("Action") + ":");
            ImGui::SetNextItemWidth(kActionWidth);
            // With no recorded actions, index 0 is already past the end and the closed box shows
            // empty text.
            const std::string shown = f.action < actions.size() ? actions[f.action] : std::string();
            if (ImGui::BeginCombo("##automation_action", shown_label_text(shown).c_str())) {
                name_list_choices(actions, f.action);
                ImGui::EndCombo();
            }
            // Only the shown text is clamped: an index past the list shows its last name, and
            // f.file_type stays as it was.
            type_row(f.file_type, batch_file_type_list, kBatchFileTypes[std::min<uint64_t>(f.file_type, kBatchFileTypes.size() - 1)]);
            break;
        }
        case AutomationKind::ImageProcessor:
            type_row(f.file_type, image_processor_file_type_list,
                     kImageProcessorFileTypes[std::min<uint64_t>(f.file_type, kImageProcessorFileTypes.size() - 1)]);
            // The literal is split after the dash's bytes, or the digits of 12 would be read as
            // part of the last hex escape.
            number_row(translate("Quality") + " (0\xE2\x80\x93" "12):", "##automation_quality", f.quality, 0, 12);
            dialog_grid_row({});
            dialog_checkbox(f.resize_to_fit, translate("Resize to Fit"));
            // Both sides stay editable while the box is unticked; fit_into_box does not read them
            // then.
            number_row("W (px):", "##automation_fit_width", f.fit_width, 1, 30000);
            number_row("H (px):", "##automation_fit_height", f.fit_height, 1, 30000);
            break;
        case AutomationKind::ContactSheet:
            number_row(translate("Width (px)") + ":", "##sheet_width", f.sheet_width, 1, 30000);
            number_row(translate("Height (px)") + ":", "##sheet_height", f.sheet_height, 1, 30000);
            number_row(translate("Columns") + ":", "##sheet_columns", f.columns, 1, kMostSheetCells);
            number_row(translate("Rows") + ":", "##sheet_rows", f.rows, 1, kMostSheetCells);
            break;
        case AutomationKind::Photomerge:
            dialog_grid_row({});
            ImGui::TextUnformatted(translate("Layout: Reposition").c_str());
            dialog_grid_row({});
            ImGui::TextUnformatted(translate("Blend images together for seamless edges?").c_str());
            break;
    }
}

// Photomerge's column: the two choices above Cancel, and no OK.
DialogAnswer photomerge_column(AutomationFields& f) {
    DialogAnswer answer = DialogAnswer::Open;
    ImGui::BeginGroup();
    if (dialog_button(true, translate("Blend Images Together")).clicked) f.photomerge_choice = 1;
    if (dialog_button(true, translate("Layers Only")).clicked) f.photomerge_choice = 0;
    if (dialog_button(true, translate("Cancel")).clicked) answer = DialogAnswer::Cancel;
    ImGui::EndGroup();
    return answer;
}

}  // namespace

std::string automation_title(AutomationKind kind) {
    switch (kind) {
        case AutomationKind::Batch: return translate("Batch");
        case AutomationKind::ImageProcessor: return translate("Image Processor");
        case AutomationKind::ContactSheet: return translate("Contact Sheet II");
        case AutomationKind::Photomerge: return translate("Photomerge");
    }
    return translate("Batch");
}

DialogAnswer draw_automation_body(AutomationFields& f, const std::vector<std::string>& actions) {
    const auto fields = [&] {
        if (!begin_dialog_grid("##automation_rows", kGap, kGap)) return;
        field_rows(f, actions);
        end_dialog_grid();
    };
    if (f.kind != AutomationKind::Photomerge) return fields_and_ok_column(fields);
    // The group makes the whole grid one item, so SameLine sets the column beside all the rows and
    // not just the last.
    ImGui::BeginGroup();
    fields();
    ImGui::EndGroup();
    ImGui::SameLine(0.f, dialog_look::kColumnGap);
    return photomerge_column(f);
}

PhotomergeOutcome photomerge_outcome(uint8_t choice, DialogAnswer answer) {
    // Cancel is tested first, so it wins over a choice made in the same frame. After it, choice 0
    // runs without blending, choice 1 runs with it, and choice 2 waits for Commit.
    if (answer == DialogAnswer::Cancel) return {false, false, true};
    if (choice <= 1) return {true, choice == 1, true};
    if (answer == DialogAnswer::Commit) return {true, true, true};
    return {};
}

}  // namespace orvane
