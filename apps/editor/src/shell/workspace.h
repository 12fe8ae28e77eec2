#pragma once
// The workspace frame drawn each frame: menu bar, document tabs, canvas area, status
// bar; and the dialogs phase with its message-box queue.
namespace orvane {
class App;
}

namespace orvane::ui {

// Whether a GUI context is running this frame (windowless tests have none).
bool gui_available();
// A text field of the interface holds the keyboard focus.
bool text_field_has_focus();
void draw_workspace(App& app);
void draw_dialogs(App& app);

}  // namespace orvane::ui
