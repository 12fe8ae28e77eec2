#pragma once
// The loading buttons of the parameter page: "Load 3D LUT…" (Color Lookup's "look": a
// .cube file becomes a look of the run's library) and "Load Map…" (Displace's "map"): the
// loaded file is offered by the choice and selected.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "dialogs/op_dialog_record.h"

namespace orvane {

class App;

// Loads the file for the choice `key` ("look" or "map"); the index it is listed under,
// or the loader's message.
Result<size_t> load_choice_file(std::string_view key, const std::filesystem::path& path);
// The choice taken afresh from the registry (its options and range now name the new
// entry) and set to `index`; the dialog then previews again.
void select_loaded_choice(OpDialog& dialog, std::string_view key, size_t index);

// Loads the file as a look and selects it; a file that fails to load queues its message
// and leaves the dialog as it was.
void load_look_into_dialog(App& app, OpDialog& dialog, const std::filesystem::path& path);

}  // namespace orvane
