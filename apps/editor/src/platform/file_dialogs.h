#pragma once
// File dialogs. Scripted runs answer them from the environment: ORVANE_OPEN_PATH,
// ORVANE_SAVE_PATH, ORVANE_EXPORT_DIR and ORVANE_SOURCE_DIR.
#include <optional>
#include <string>
#include <vector>

namespace orvane::platform {

enum class FileDialogKind { Open, Save, ExportFolder, SourceFolder };

// The environment's answer for a dialog of this kind, made absolute against the working
// folder of the moment it is asked; none when its variable is unset or empty.
std::optional<std::string> scripted_dialog_answer(FileDialogKind kind);

// The answer of a dialog that picks several files: the paths it lists between ';', each
// made absolute as above; an empty list when the text is not UTF-8 (no path can be taken
// from it); none when the variable is unset or empty.
std::optional<std::vector<std::string>> scripted_dialog_paths(FileDialogKind kind);

}  // namespace orvane::platform
