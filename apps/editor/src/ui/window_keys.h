#pragma once
// The window's key changes and typed text paced into frames the toolkit can take: it
// holds one state per key a frame, so a key pressed and released between two frames
// (a fast tap, or a test's `xdotool key`) would otherwise never be seen as pressed.
#include <bitset>
#include <deque>
#include <vector>

#include "platform/gui_shell.h"

namespace orvane::ui {

class WindowKeyPacer {
public:
    // Queues the window's events of one frame.
    void push(const std::vector<platform::WindowKeyEvent>& events);
    // This frame's share, in order: every event up to the second change of one key, which
    // waits for the next frame with all after it. A tap is down for one frame and up in
    // the next; Ctrl+Z's four changes give Ctrl and Z down together, then both up.
    std::vector<platform::WindowKeyEvent> take_frame();
    bool pending() const { return !queue_.empty(); }

private:
    std::deque<platform::WindowKeyEvent> queue_;
};

// Hands one frame's share to the toolkit: each key's state, the modifiers as the frame's
// last key change left them, the typed text in order.
void feed_window_keys(const std::vector<platform::WindowKeyEvent>& events);

}  // namespace orvane::ui
