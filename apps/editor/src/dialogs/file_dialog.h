#pragma once
// The in-app file dialog: a folder listing with a name field (or, picking several files,
// the names picked), drawn as a modal.
#include <optional>
#include <string>

#include "app/dialog_state.h"

namespace orvane {

class FileDialog final : public Dialog {
public:
    explicit FileDialog(FileDialogState state) : state_(std::move(state)) {}

    const FileDialogState& state() const { return state_; }
    // The path the person picked (OK, or a double-click on a file); commit hands it on.
    void choose(std::string path) { chosen_ = std::move(path); }

    std::string_view id() const override { return "file"; }
    bool in_snapshot() const override { return false; }
    // The folder shown, the name field and the files picked.
    JsonValue snapshot_values() const override;
    std::string title() const override;
    // Drawn over the dialog that opened it, which stays on screen.
    bool over_opener() const override { return true; }
    // Enter answers as OK does (a save may first ask before it replaces a file), Escape
    // cancels; while that question is up, its own keys.
    bool reads_own_keys() const override { return true; }
    DialogAnswer draw(App& app) override;
    // Hands the chosen path (else the folder and name shown) to App::confirm_file_dialog;
    // picking several, hands the picks to the request's `chosen_files` (none: nothing).
    void commit(App& app) override;

private:
    FileDialogState state_;
    std::optional<std::string> chosen_;
    // Picking several: the file a Shift-click ranges from.
    std::optional<std::string> pick_anchor_;
    // A save's answer that names an existing file, while the person is asked whether to
    // replace it.
    std::optional<std::string> replace_asked_;
};

}  // namespace orvane
