#pragma once
// One dialog of the App, as the dialog stack holds it. The interface is declared here,
// in the App's room, because the stack (app/dialog_state.h) owns, destroys and asks its
// dialogs (modal_open, the state snapshot); the dialogs themselves are the dialogs
// room's (dialogs/), whose frame phase draws the top of the stack.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/json/json_value.h"

namespace orvane {

class App;

// What the person answered in one frame of a dialog, one byte: 2 none yet, 1 OK,
// 0 Cancel.
enum class DialogAnswer : uint8_t { Cancel = 0, Commit = 1, Open = 2 };

class Dialog {
public:
    virtual ~Dialog() = default;

    // The dialog's name: at most one dialog of a name is open, and the state
    // snapshot's "dialog" value.
    virtual std::string_view id() const = 0;
    // Whether the snapshot's "dialog" key names this dialog before the others: New
    // Document and the file dialog are named only when no other dialog is open (scripted
    // runs check the documents and files they make).
    virtual bool in_snapshot() const { return true; }
    // The snapshot's "dialog_values": null for a dialog with no values to check.
    virtual JsonValue snapshot_values() const { return JsonValue(); }
    // While a modal dialog is open the keyboard, drops and action playback wait.
    virtual bool modal() const { return true; }

    // The title of the dialog's window (translated), shown in its band; dialogs of one
    // title share one window position.
    virtual std::string title() const = 0;
    // False while the dialog shows no window; Escape still cancels it then.
    virtual bool drawn() const { return true; }
    // True for a dialog that answers Enter and Escape by rules of its own; otherwise,
    // when its body gave no answer, Enter is OK and Escape Cancel.
    virtual bool reads_own_keys() const { return false; }
    // True for a dialog drawn over the dialog that opened it (the one under it on the
    // stack), which stays on screen, inert, while this one is open.
    virtual bool over_opener() const { return false; }
    // The body inside the dialog's window and the person's answer of this frame by its
    // buttons (and by its keys when it reads its own).
    virtual DialogAnswer draw(App& app) = 0;
    // Shows the dialog's values on the document while it stays open (called after each
    // frame it is drawn and not answered).
    virtual void preview(App&) {}
    // The answer's effect; the stack closes the dialog afterwards.
    virtual void commit(App& app) = 0;
    virtual void cancel(App&) {}
};

}  // namespace orvane
