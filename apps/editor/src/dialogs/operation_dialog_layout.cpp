/*
 * Lays out an operation dialog's body for one frame and returns which button was clicked. With a
 * preview pane, the buttons are drawn beside it and before the page, which scrolls underneath;
 * without one, the page comes first and the buttons follow at its right. A click on Reset is just
 * noted during drawing and carried out at the end, after the frame's row edits, so the defaults
 * appear on the next frame.
 */
#include "dialogs/operation_dialog_layout.h"

#include <imgui.h>

#include <algorithm>

#include "base/text/text_lookup.h"
#include "dialogs/dialog_controls.h"
#include "dialogs/op_preset_row.h"
#include "dialogs/operation_page.h"
#include "ui/control_rects.h"

namespace orvane {

namespace {

constexpr float kPaneGap = 17.f;
constexpr float kColumnGap = 14.f;
constexpr float kBelowPane = 10.f;
constexpr float kPaneRowWidth = 319.f;
constexpr float kColumnWidth = 300.f;
constexpr float kPreviewGap = 8.f;
constexpr float kPageSpacing = 5.f;

// OK, Cancel, Reset and (where it can show) Preview: 1 OK, 2 Cancel, else 0.
int draw_button_column(OpDialog& d, bool& reset) {
    int answer = 0;
    ImGui::BeginGroup();
    ImGui::PushID("op column");
    if (dialog_button(true, translate("OK")).clicked) answer = 1;
    note_control_rect("op.ok");
    if (dialog_button(true, translate("Cancel")).clicked) answer = 2;
    if (dialog_button(true, translate("Reset")).clicked) reset = true;
    // Ticking the box marks the dialog changed. In the pane layout this happens before the page is
    // drawn, and draw_operation_params saves and restores the mark, so it is not lost.
    if (d.preview_pane || d.preview_available) {
        ImGui::Dummy(ImVec2(0.f, kPreviewGap));
        if (dialog_checkbox(d.preview, translate("Preview")).changed) d.changed = true;
    }
    ImGui::PopID();
    ImGui::EndGroup();
    return answer;
}

void draw_page(OpDialog& d, bool focus_first_number) {
    draw_preset_row(d);
    draw_operation_params(d, focus_first_number);
}

}  // namespace

int show_operation_dialog(OpDialog& d, bool focus_first_number) {
    bool reset = false;
    int answer = 0;
    if (d.preview_pane) {
        ImGui::BeginGroup();
        draw_preview_pane(*d.preview_pane);
        ImGui::EndGroup();
        ImGui::SameLine(0.f, kPaneGap);
        answer = draw_button_column(d, reset);
        ImGui::Dummy(ImVec2(0.f, kBelowPane));
        // As tall as the page was in the last frame, at most what the window leaves.
        const float limit = std::max(ImGui::GetIO().DisplaySize.y - 206.f - 150.f, 160.f);
        ImGuiStorage* memory = ImGui::GetStateStorage();
        const ImGuiID height_id = ImGui::GetID("page height");
        // With nothing stored yet, the first frame uses the whole limit. A 1080-px display gives
        // 1080 - 356 = 724, and a 400-px one gets the floor of 160.
        const float height = std::min(memory->GetFloat(height_id, limit), limit);
        ImGui::PushStyleColor(ImGuiCol_ChildBg, IM_COL32(0, 0, 0, 0));
        ImGui::BeginChild("##op page", ImVec2(kPaneRowWidth + ImGui::GetStyle().ScrollbarSize, height), false);
        ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(ImGui::GetStyle().ItemSpacing.x, kPageSpacing));
        ImGui::PushItemWidth(kPaneRowWidth);
        draw_page(d, focus_first_number);
        ImGui::PopItemWidth();
        ImGui::PopStyleVar();
        // Must be read before EndChild: inside the child the cursor position includes the scroll
        // offset, so this is the full content height.
        const float content = ImGui::GetCursorPosY() + ImGui::GetStyle().WindowPadding.y;
        ImGui::EndChild();
        ImGui::PopStyleColor();
        // ImGui takes a child height of 0 as "use the remaining space", hence the floor of 1.
        memory->SetFloat(height_id, std::max(content, 1.f));
    } else {
        ImGui::BeginGroup();
        ImGui::PushItemWidth(kColumnWidth);
        draw_page(d, focus_first_number);
        ImGui::PopItemWidth();
        // The column keeps its width when the page is narrower.
        ImGui::Dummy(ImVec2(kColumnWidth, 0.f));
        ImGui::EndGroup();
        note_control_rect("op.column");
        ImGui::SameLine(0.f, kColumnGap);
        answer = draw_button_column(d, reset);
    }
    if (reset) reset_op_dialog(d);
    return answer;
}

}  // namespace orvane
