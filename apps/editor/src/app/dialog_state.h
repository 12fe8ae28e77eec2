#pragma once
// The dialogs open now. At most one is drawn per frame, in a fixed order (messages,
// file dialog, New Document, About).
#include <cstdint>
#include <optional>
#include <string>

namespace orvane {

// The New Document dialog's state.
struct NewDocumentState {
    std::string name;
    int32_t width = 1920;
    int32_t height = 1080;
    float resolution = 72.f;
    uint8_t background = 0;  // 0 white, 1 black, 2 transparent
};

// The in-app file dialog of an interactive run (scripted runs answer from the
// environment). A save dialog names its document by view id, resolved on confirm.
struct FileDialogState {
    bool save = false;
    uint64_t view = 0;
    std::string folder;
    std::string name;
};

struct DialogStack {
    std::optional<NewDocumentState> new_document;
    bool about = false;
    bool preferences = false;
    std::optional<std::string> name_prompt;  // the prompt's text (action names)
    std::optional<FileDialogState> file_dialog;
};

}  // namespace orvane
