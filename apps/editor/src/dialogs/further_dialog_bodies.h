#pragma once
// The bodies of three dialogs whose state, window and work belong to their owners: the
// note editor of the note tool, Updates (an offered version, its notes, the check at
// start, Install and Restart or Later, or the progress of the install), and Import Video
// To Layers (every how many frames, and how many at most). Each answers by its buttons.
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

struct UpdateOfferFields {
    std::string version;
    std::string build;
    std::string notes;
    bool check_updates = true;  // a copy of the setting; its owner writes a change back
    bool downloading = false;
    bool installing = false;
};
// The headline, the running version, the notes, the unsigned-build warning, the check
// box and either the spinner's row or "Install and Restart" (Commit) and "Later" (Cancel).
DialogAnswer draw_updates_body(UpdateOfferFields& fields);

struct VideoImportFields {
    int32_t every = 1;         // "Limit To Every" n frames
    int32_t max_frames = 100;  // "Maximum Frames"
};
DialogAnswer draw_import_video_body(VideoImportFields& fields);

}  // namespace orvane
