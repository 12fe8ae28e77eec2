#pragma once
// The workspace frame drawn each frame: menu bar, document tabs, canvas area, status
// bar. The dialogs phase that follows it is the dialogs room's (dialogs/dialogs_phase.h).
namespace orvane {
class App;
}

namespace orvane::ui {

// Whether a GUI context is running this frame (windowless tests have none).
bool gui_available();
// A text field of the interface holds the keyboard focus.
bool text_field_has_focus();
void draw_workspace(App& app);

}  // namespace orvane::ui
