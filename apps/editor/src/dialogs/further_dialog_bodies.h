#pragma once
// The body of the note tool's note editor, whose state, window and work belong to the
// note tool. It answers by its buttons.
#include <cstdint>
#include <string>

#include "app/dialog.h"

namespace orvane {

struct NoteEditorFields {
    std::string text;
    bool focus_given = false;  // the field has had the keyboard once (no selection)
};
// "New Note" for a new note, "Note" for an existing one (translated).
std::string note_editor_title(bool existing_note);
DialogAnswer draw_note_editor_body(NoteEditorFields& fields);


}  // namespace orvane
