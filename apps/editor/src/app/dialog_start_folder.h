#pragma once
// Where the in-app file dialogs of opening, saving and exporting start.
#include <optional>
#include <string>
#include <vector>

#include "canvas/doc_view.h"

namespace orvane {

// Open: the folder of the newest recent file, else home.
std::string open_dialog_folder(const std::vector<std::string>& recent);

// Save As: the folder of the document's file, else that of the newest recent file, else
// the folder last answered in this run, else home.
std::string save_dialog_folder(const DocView& view, const std::vector<std::string>& recent,
                               const std::optional<std::string>& last_folder);

// An export: the folder of the document's file, else the folder last answered in this
// run (where the last export went), else that of the newest recent file, else home.
std::string export_dialog_folder(const DocView& view, const std::vector<std::string>& recent,
                                 const std::optional<std::string>& last_folder);

}  // namespace orvane
