#pragma once
// The state snapshot: one JSON object describing what the application shows — the
// active document, its layers and view, the tools, panels, dialogs and the program —
// for automated checks. Its records and their number forms are in snapshot_record.h; keys
// are written in ascending byte order.
#include <cstdint>
#include <optional>
#include <string>

namespace orvane {

class App;
class Document;
class SnapshotExport;

// The snapshot as compact text without a line break.
std::string state_snapshot_text(const App& app);
// Builds the snapshot and writes it to standard output as one line. With an export path
// the active document is first exported there ("export: " and the message on standard
// error when that fails; when no document is open although the run named files to open,
// the export fails with the alerts that tell why). False when the export it was asked for
// failed (the snapshot is written all the same). An export `begun` of that document to
// that path is finished instead of exporting anew.
bool print_state_snapshot(const App& app, const std::optional<std::string>& export_path, bool files_named = false,
                          SnapshotExport* begun = nullptr);

// The document a snapshot's export writes: the active view's, when it is the core's.
const Document* snapshot_export_document(const App& app);

// "Quick Export as" (translated) and PNG, JPG or GIF (2 and above).
std::string quick_export_label(uint64_t format);

}  // namespace orvane
