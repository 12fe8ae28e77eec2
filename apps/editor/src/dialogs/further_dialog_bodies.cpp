#include "dialogs/further_dialog_bodies.h"

#include <imgui.h>

#include <algorithm>

#include "base/text/text_lookup.h"
#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_grid.h"
#include "dialogs/dialog_widgets.h"
#include "dialogs/message_box.h"
#include "platform/build_info.h"
#include "ui/fonts.h"

namespace orvane {

namespace {

constexpr float kNoteWidth = 260.f;
constexpr float kUpdatesMinWidth = 420.f;
constexpr float kNotesMaxHeight = 160.f;
constexpr float kGap = 6.f;
constexpr float kRowGap = 8.f;
constexpr float kVideoGap = 8.f;
constexpr float kVideoFieldWidth = 120.f;

std::string replaced(std::string text, const std::string& with) {
    for (size_t at = text.find("%s"); at != std::string::npos; at = text.find("%s", at + with.size()))
        text.replace(at, 2, with);
    return text;
}

}  // namespace

std::string note_editor_title(bool existing_note) { return translate(existing_note ? "Note" : "New Note"); }

DialogAnswer draw_note_editor_body(NoteEditorFields& f) {
    return fields_and_ok_column([&] {
        ImGui::TextUnformatted((translate("Text") + ":").c_str());
        if (!f.focus_given) {
            ImGui::SetKeyboardFocusHere();
            f.focus_given = true;
        }
        ImGui::SetNextItemWidth(kNoteWidth);
        edit_text("##note_text", f.text);
    });
}

DialogAnswer draw_updates_body(UpdateOfferFields& f) {
    DialogAnswer answer = DialogAnswer::Open;
    ImGui::BeginGroup();
    ImGui::Dummy(ImVec2(kUpdatesMinWidth, 0.f));
    ImGui::PushFont(ui::bold_font());
    ImGui::TextUnformatted((replaced(translate("Orvane %s is available"), f.version) + " (build " + f.build + ")").c_str());
    ImGui::PopFont();
    ImGui::TextUnformatted(
        (translate("You have") + " " + kVersionText + " (build " + std::string(kBuildNumber) + ")").c_str());
    if (!f.notes.empty()) {
        ImGui::Dummy(ImVec2(0.f, kGap));
        const float height = std::min(kNotesMaxHeight, ImGui::CalcTextSize(f.notes.c_str(), nullptr, false, kUpdatesMinWidth).y +
                                                           ImGui::GetStyle().WindowPadding.y * 2.f);
        if (ImGui::BeginChild("##update_notes", ImVec2(kUpdatesMinWidth, height), false)) {
            ImGui::PushTextWrapPos(kUpdatesMinWidth);
            ImGui::TextUnformatted(f.notes.c_str());
            ImGui::PopTextWrapPos();
        }
        ImGui::EndChild();
    }
    ImGui::Dummy(ImVec2(0.f, kGap));
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + kUpdatesMinWidth);
    ImGui::TextUnformatted(translate("This build is not signed: Windows SmartScreen or Smart App Control may block the new "
                                     "version. If it does not start, Orvane keeps the one you have.")
                               .c_str());
    ImGui::PopTextWrapPos();
    ImGui::Dummy(ImVec2(0.f, kGap));
    dialog_checkbox(f.check_updates, translate("Check for updates when Orvane starts"));
    ImGui::Dummy(ImVec2(0.f, kRowGap));
    if (f.downloading || f.installing) {
        progress_spinner();
        ImGui::SameLine();
        ImGui::AlignTextToFramePadding();
        ImGui::TextUnformatted(
            translate(f.installing ? "Installing the update\xE2\x80\xA6" : "Downloading and checking the update\xE2\x80\xA6").c_str());
    } else {
        if (dialog_button(true, translate("Install and Restart")).clicked) answer = DialogAnswer::Commit;
        ImGui::SameLine();
        if (dialog_button(true, translate("Later")).clicked) answer = DialogAnswer::Cancel;
    }
    ImGui::EndGroup();
    return answer;
}

DialogAnswer draw_import_video_body(VideoImportFields& f) {
    return fields_and_ok_column([&] {
        if (!begin_dialog_grid("##import_video_rows", kVideoGap, kVideoGap)) return;
        dialog_grid_row(translate("Limit To Every") + ":");
        ImGui::SetNextItemWidth(kVideoFieldWidth);
        ImGui::DragInt("##video_every", &f.every, 0.25f, 1, 1000, "%d", ImGuiSliderFlags_AlwaysClamp);
        dialog_grid_row(translate("Maximum Frames") + ":");
        ImGui::SetNextItemWidth(kVideoFieldWidth);
        ImGui::DragInt("##video_max_frames", &f.max_frames, 0.5f, 1, 10000, "%d", ImGuiSliderFlags_AlwaysClamp);
        end_dialog_grid();
    });
}

}  // namespace orvane
