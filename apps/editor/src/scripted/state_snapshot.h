#pragma once
// The state snapshot: one JSON object describing what the application shows — the
// active document, its layers and view, the tools, panels, dialogs and the program —
// for automated checks. Keys are written in ascending byte order; counts are unsigned
// integers, rectangle coordinates signed, 32-bit floats widened to 64 bits, and a
// float that is not finite is null.
#include <optional>
#include <string>

#include "base/json/json_value.h"

namespace orvane {

class App;

// The snapshot object (members already sorted). With an export path the active
// document is first exported there ("export: " and the message on standard error
// when that fails, and `export_failed` set when given).
JsonValue state_snapshot_json(const App& app, const std::optional<std::string>& export_path = std::nullopt,
                              bool* export_failed = nullptr);
// The compact text of a snapshot value: no white space, escapes as JSON needs.
std::string snapshot_json_text(const JsonValue& value);
// state_snapshot_json without export, as compact text without a line break.
std::string state_snapshot_text(const App& app);
// Builds the snapshot and writes it to standard output as one line. False when the
// export it was asked for failed (the snapshot is written all the same).
bool print_state_snapshot(const App& app, const std::optional<std::string>& export_path);

// "Quick Export as" (translated) and PNG, JPG or GIF (2 and above).
std::string quick_export_label(uint64_t format);

}  // namespace orvane
