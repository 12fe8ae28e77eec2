#include "platform/file_dialogs.h"

#include <cstdlib>

namespace orvane::platform {

std::optional<std::string> scripted_dialog_answer(FileDialogKind kind) {
    const char* name = "ORVANE_OPEN_PATH";
    switch (kind) {
        case FileDialogKind::Open: name = "ORVANE_OPEN_PATH"; break;
        case FileDialogKind::Save: name = "ORVANE_SAVE_PATH"; break;
        case FileDialogKind::ExportFolder: name = "ORVANE_EXPORT_DIR"; break;
        case FileDialogKind::SourceFolder: name = "ORVANE_SOURCE_DIR"; break;
    }
    const char* v = std::getenv(name);
    if (!v || !*v) return std::nullopt;
    return std::string(v);
}

}  // namespace orvane::platform
