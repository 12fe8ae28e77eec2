#pragma once
// The file dialog's type filter: which entries its listing shows and the "Format:" list
// under the name field that picks the filter.
#include <cstddef>
#include <string_view>

#include "app/dialog_state.h"

namespace orvane {

// The filter the dialog shows now; null when it offers none (every file is listed).
const FileTypeFilter* chosen_file_type(const FileDialogState& d);
// Folders always (only folders for a folder choice); files of the chosen type.
bool listed_in_file_dialog(const FileDialogState& d, std::string_view name, bool folder);
// Picks filter `index`; a save's name takes that filter's first extension.
void choose_file_type(FileDialogState& d, size_t index);
// The "Format:" list; nothing for a dialog with fewer than two filters' choice to make
// or a folder choice. Ids come from the filters' positions.
void draw_file_type_choice(FileDialogState& d);

}  // namespace orvane
