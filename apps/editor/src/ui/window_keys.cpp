#include "ui/window_keys.h"

#include <imgui.h>

namespace orvane::ui {

void WindowKeyPacer::push(const std::vector<platform::WindowKeyEvent>& events) {
    for (const platform::WindowKeyEvent& e : events)
        if (e.kind == platform::WindowKeyEvent::Kind::Text || e.key < 512) queue_.push_back(e);
}

std::vector<platform::WindowKeyEvent> WindowKeyPacer::take_frame() {
    std::vector<platform::WindowKeyEvent> frame;
    std::bitset<512> changed;
    while (!queue_.empty()) {
        const platform::WindowKeyEvent& e = queue_.front();
        if (e.kind == platform::WindowKeyEvent::Kind::Key) {
            if (changed[e.key]) break;
            changed[e.key] = true;
        }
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
