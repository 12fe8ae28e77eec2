#pragma once
// File dialogs. Scripted runs answer them from the environment: ORVANE_OPEN_PATH,
// ORVANE_SAVE_PATH, ORVANE_EXPORT_DIR and ORVANE_SOURCE_DIR.
#include <optional>
#include <string>

namespace orvane::platform {

enum class FileDialogKind { Open, Save, ExportFolder, SourceFolder };

// The environment's answer for a dialog of this kind; none when its variable is unset
// or empty.
std::optional<std::string> scripted_dialog_answer(FileDialogKind kind);

}  // namespace orvane::platform
