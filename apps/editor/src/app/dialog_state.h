#pragma once
// The dialogs open now: a stack of Dialog objects, the newest on top. The dialogs phase
// draws only the top one (over the one that opened it, inert, when it asks so), so
// Escape and the buttons answer it alone.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/dialog.h"
#include "app/file_type_filters.h"
#include "base/freed_memory.h"
#include "files/file_jobs.h"
#include "model/param_map.h"

namespace orvane {

// What the in-app file dialog of an interactive run shows (scripted runs answer from
// the environment). A save dialog names its document by view id, resolved on confirm.
struct FileDialogState {
    bool save = false;
    SaveKind save_kind = SaveKind::Save;  // a save dialog's kind of save
    uint64_t view = 0;
    uint64_t layer = 0;  // the layer an export of one layer writes
    std::string folder;
    std::string name;
    // A folder choice: OK answers the folder shown; only folders are listed.
    bool choose_folder = false;
    std::string title;  // the window's title when not the Open or Save As default
    // The types offered, the first chosen at the start; none lists every file.
    std::vector<FileTypeFilter> filters;
    size_t filter = 0;
    // Where the chosen path goes when not to the App's open or save (opening as a smart
    // object, placing, a destination folder); the callee checks what may have closed.
    std::function<void(App& app, const std::string& path)> chosen;
    // Several files at once, for the callers that take a list: a click picks one, Ctrl
    // adds or drops one, Shift picks the listed files from the last one clicked; OK hands
    // the picks, in the order picked, to `chosen_files`.
    bool pick_several = false;
    std::vector<std::string> picked;
    std::function<void(App& app, const std::vector<std::string>& paths)> chosen_files;
};

// The file dialog over `state`. The App opens it from its own file operations; its body
// belongs to the dialogs room, which defines this (dialogs/file_dialog.cpp), as shell/
// defines the App's frame phases.
std::unique_ptr<Dialog> make_file_dialog(FileDialogState state);

class DialogStack {
public:
    // The values last confirmed with OK in each operation dialog, by operation id; the
    // next opening of that dialog offers them. Kept for the run, never saved.
    std::map<std::string, ParamMap> last_op_params;
    // The last New Style choices, offered by the next New Style dialog; kept for the run.
    bool new_style_include_effects = true;
    bool new_style_include_blending = true;

    // The one way a dialog opens: on top, or, when a dialog of the same id is open, in
    // its place (opening it again starts it anew, as each dialog is open once).
    Dialog& open(std::unique_ptr<Dialog> dialog);
    // Closes `dialog` wherever it stands (an answer may have opened another above it).
    void close(const Dialog* dialog);
    // Commits or cancels `dialog`, then closes it. Its commit or cancel may open other
    // dialogs, but not one of its own id (that would replace it while it answers).
    void answer(App& app, Dialog& dialog, DialogAnswer answer);
    // Answers the top dialog as its OK or Cancel button does.
    void commit_top(App& app);
    void cancel_top(App& app);

    Dialog* top();
    const Dialog* top() const;
    // The dialog right under `dialog`, null for the bottom one or one not open.
    Dialog* under(const Dialog* dialog);
    Dialog* find(std::string_view id);
    const Dialog* find(std::string_view id) const;
    // The top-most dialog the state snapshot names (Dialog::in_snapshot).
    const Dialog* top_in_snapshot() const;
    bool modal_open() const;
    bool empty() const { return dialogs_.empty(); }
    // Bottom first.
    const std::vector<std::unique_ptr<Dialog>>& open_dialogs() const { return dialogs_; }

private:
    // A preview's working buffers (a blur of a large layer: hundreds of MB) are kept for its
    // next update while a dialog is open; with none left (and no thread still freeing what
    // a preview showed) they are given back, on a thread of the process's keeper. Before the
    // dialogs, so that it goes after them.
    std::optional<FreedMemoryHold> freed_memory_hold_;
    std::vector<std::unique_ptr<Dialog>> dialogs_;
};

}  // namespace orvane
