/*
 * Draws the note editor's body and picks its title without keeping any state: text and focus flag
 * live in the caller's fields from frame to frame.
 */
#include "dialogs/further_dialog_bodies.h"
#include "dialogs/focused_text_field.h"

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


}  // namespace

std::string note_editor_title(bool existing_note) { return translate(existing_note ? "Note" : "New Note"); }

DialogAnswer draw_note_editor_body(NoteEditorFields& f) {
    return fields_and_ok_column([&] {
        ImGui::TextUnformatted((translate("Text") + ":").c_str());
        // With the caret variant, typing adds to an existing note instead of replacing it.
        caret_text_field("note_text", f.text, kNoteWidth, f.focus_given);
    });
}

}  // namespace orvane
