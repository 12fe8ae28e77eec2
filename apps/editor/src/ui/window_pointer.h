#pragma once
// The window's pointer events paced into frames the toolkit can take: it holds one
// position and one state per button a frame, so a press, a move and a release that
// arrive together would otherwise collapse into a click where the pointer ended.
#include <cstddef>
#include <deque>

#include "platform/gui_shell.h"
#include "ui/input_events.h"

namespace orvane::ui {

class WindowPointerPacer {
public:
    // Queues the window's events of one frame.
    void push(const std::vector<platform::WindowPointerEvent>& events);
    // This frame's share, in order: the moves up to the next button change, or that
    // change alone, so that a press lands where it was made and a release ends a drag
    // only after every move before it.
    FrameBatch take_frame();
    bool pending() const { return !queue_.empty(); }

private:
    std::deque<InputEvent> queue_;
    size_t buttons_down_ = 0;  // a pointer that leaves the window while held keeps its place
};

}  // namespace orvane::ui
