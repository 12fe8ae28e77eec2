/*
 * Translates the window's pointer events into input events and hands them out frame by frame, with
 * no button change ever sharing a frame. push appends at the back of one queue and take_frame
 * removes from its front, so order holds across frames.
 */
#include "ui/window_pointer.h"

#include <cfloat>

namespace orvane::ui {

void WindowPointerPacer::push(const std::vector<platform::WindowPointerEvent>& events) {
    using K = platform::WindowPointerEvent::Kind;
    for (const platform::WindowPointerEvent& e : events) {
        switch (e.kind) {
            case K::Moved: queue_.push_back(InputEvent::moved({e.x, e.y})); break;
            case K::Button:
                // The count stops at zero, so a release without a counted press cannot wrap the
                // unsigned number.
                if (e.pressed) ++buttons_down_;
                else if (buttons_down_ > 0) --buttons_down_;
                queue_.push_back(InputEvent::button_event({e.x, e.y}, PointerButton(e.button), e.pressed, {}));
                break;
            case K::Left:
                // The toolkit reads -FLT_MAX as no mouse position.
                if (buttons_down_ == 0) queue_.push_back(InputEvent::moved({-FLT_MAX, -FLT_MAX}));
                break;
        }
    }
}

// A move, a move, a press and a release take three frames: both moves, the press, the release.
FrameBatch WindowPointerPacer::take_frame() {
    FrameBatch batch;
    if (!queue_.empty() && queue_.front().kind == InputEvent::Kind::PointerButton) {
        batch.push_back(std::move(queue_.front()));
        queue_.pop_front();
        return batch;
    }
    while (!queue_.empty() && queue_.front().kind != InputEvent::Kind::PointerButton) {
        batch.push_back(std::move(queue_.front()));
        queue_.pop_front();
    }
    return batch;
}

}  // namespace orvane::ui
