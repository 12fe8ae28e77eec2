#pragma once
// The dialogs phase of the frame: one modal element per frame, the first queued
// message, else the top of the dialog stack.
namespace orvane {
class App;
}

namespace orvane::ui {

void draw_dialogs(App& app);

}  // namespace orvane::ui
