#pragma once
// One dialog of the App, as the dialog stack holds it. The interface is declared here,
// in the App's room, because the stack (app/dialog_state.h) owns, destroys and asks its
// dialogs (modal_open, the state snapshot); the dialogs themselves are the dialogs
// room's (dialogs/), whose frame phase draws the top of the stack.
#include <string_view>

#include "base/json/json_value.h"

namespace orvane {

class App;

// What the person answered in one frame of a dialog.
enum class DialogAnswer { Open, Commit, Cancel };

class Dialog {
public:
    virtual ~Dialog() = default;

    // The dialog's name: at most one dialog of a name is open, and the state
    // snapshot's "dialog" value.
    virtual std::string_view id() const = 0;
    // Whether the snapshot's "dialog" key names this dialog; New Document and the file
    // dialog never were (scripted runs check the documents and files they make).
    virtual bool in_snapshot() const { return true; }
    // The snapshot's "dialog_values": null for a dialog with no values to check.
    virtual JsonValue snapshot_values() const { return JsonValue(); }
    // While a modal dialog is open the keyboard, drops and action playback wait.
    virtual bool modal() const { return true; }

    // Opens the dialog's modal window for this frame (an ImGui popup); false when the
    // window shows nothing this frame. After true the dialogs phase draws the body,
    // closes the window when answered and ends it. Escape answers Cancel whenever the
    // frame's own keys and buttons left the dialog open, drawn or not, so no dialog
    // can hold the keyboard.
    virtual bool begin_window() = 0;
    // The body inside the window and the person's answer of this frame.
    virtual DialogAnswer draw(App& app) = 0;
    // Shows the dialog's values on the document while it stays open (called after each
    // frame it is drawn and not answered).
    virtual void preview(App&) {}
    // The answer's effect; the stack closes the dialog afterwards.
    virtual void commit(App& app) = 0;
    virtual void cancel(App&) {}
};

}  // namespace orvane
