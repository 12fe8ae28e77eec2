#pragma once
// The save-changes question asked for the first document of the close queue before it
// closes (or before the program quits), and the "Don't Save" answer's effect.
#include <cstdint>
#include <string>

namespace orvane {

class App;
namespace platform {
class ShellHost;
}

enum class SaveChangesAnswer { Open, Save, DontSave, Cancel };

// The question's window for this frame, titled "Orvane": Save, Don't Save or Cancel as
// clicked, and Escape cancels whatever was clicked; Enter means nothing here (no answer
// is the safe default).
SaveChangesAnswer show_save_changes_dialog(const std::string& document_name);

// Asks about the head of the close queue and commits the answer: Save starts the save
// (the document closes when the save clears its changed mark), Don't Save discards,
// Cancel empties the queue and ends a pending quit.
void run_save_changes_question(App& app, platform::ShellHost* gui);

// "Don't Save" for the view: it leaves the close queue; during a quit the last one lets
// the window close with every document still open, otherwise the view closes.
void discard_document(App& app, platform::ShellHost* gui, uint64_t view_id);

}  // namespace orvane
