#pragma once
// The "Updates" dialog, shown while an offer waits: the offered and the running build,
// the release notes, the start-up check box, and Install and Restart or Later (a
// spinner and its text while the download or the install runs).
#include <string>

#include "app/dialog.h"
#include "ui/wrapped_text_view.h"

namespace orvane {

class UpdatesDialog final : public Dialog {
public:
    std::string_view id() const override { return "update"; }
    std::string title() const override;
    bool reads_own_keys() const override { return true; }
    DialogAnswer draw(App& app) override;
    // Later, Escape, or the offer gone.
    void commit(App&) override {}
    void cancel(App& app) override;

private:
    ui::WrappedTextLines notes_lines_;  // laid out once per offer's notes
};

// Opens the dialog over the pending offer (once).
void open_updates_dialog(App& app);

// What Install and Restart does: refused while work is unsaved; a test run drops the
// offer ("test run: not installed"); otherwise the download starts.
void install_offered_update(App& app);

}  // namespace orvane
