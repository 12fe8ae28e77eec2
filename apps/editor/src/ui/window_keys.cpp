#include "ui/window_keys.h"

#include <imgui.h>

#include <optional>

namespace orvane::ui {

void WindowKeyPacer::push(const std::vector<platform::WindowKeyEvent>& events) {
    for (const platform::WindowKeyEvent& e : events)
        if (e.kind == platform::WindowKeyEvent::Kind::Text || e.key < 512) queue_.push_back(e);
}

namespace {

bool same_modifiers(const platform::WindowKeyEvent& a, const platform::WindowKeyEvent& b) {
    return a.ctrl == b.ctrl && a.shift == b.shift && a.alt == b.alt && a.super == b.super;
}

}  // namespace

std::vector<platform::WindowKeyEvent> WindowKeyPacer::take_frame() {
    std::vector<platform::WindowKeyEvent> frame;
    std::bitset<512> changed;
    // The toolkit holds one modifier state a frame, the frame's last: once a key is pressed
    // in this frame, a change of the modifiers waits for the next, or a Z pressed while Ctrl
    // is released in the same frame would count as a plain Z.
    std::optional<platform::WindowKeyEvent> last_press;
    while (!queue_.empty()) {
        const platform::WindowKeyEvent& e = queue_.front();
        if (e.kind == platform::WindowKeyEvent::Kind::Key) {
            if (changed[e.key]) break;
            if (last_press && !same_modifiers(*last_press, e)) break;
            changed[e.key] = true;
        }
        if (e.kind == platform::WindowKeyEvent::Kind::Key && e.pressed) last_press = e;
        frame.push_back(std::move(queue_.front()));
        queue_.pop_front();
    }
    return frame;
}

void feed_window_keys(const std::vector<platform::WindowKeyEvent>& events) {
    ImGuiIO& io = ImGui::GetIO();
    for (const platform::WindowKeyEvent& e : events) {
        if (e.kind == platform::WindowKeyEvent::Kind::Text) {
            io.AddInputCharactersUTF8(e.text.c_str());
            continue;
        }
        if (e.key >= 512) continue;
        io.KeysDown[e.key] = e.pressed;
        io.KeyCtrl = e.ctrl;
        io.KeyShift = e.shift;
        io.KeyAlt = e.alt;
        io.KeySuper = e.super;
    }
}

}  // namespace orvane::ui
