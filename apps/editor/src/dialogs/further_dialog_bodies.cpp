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

}  // namespace orvane
