#pragma once
// The windowless toolkit context of tests that draw controls in frames of their own: no
// settings file, the default font's atlas built, a display size and a 60-Hz frame time,
// destroyed with the object. `HostFrame` is one such frame around a borderless window at
// the top left, rendered when it ends.
#include <imgui.h>

namespace orvane::test {

class GuiContext {
public:
    explicit GuiContext(ImVec2 display = ImVec2(400, 300)) : context_(ImGui::CreateContext()) {
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;  // no settings file left behind
        io.Fonts->Build();
        io.DisplaySize = display;
        io.DeltaTime = 1.f / 60.f;
    }
    ~GuiContext() { ImGui::DestroyContext(context_); }
    GuiContext(const GuiContext&) = delete;
    GuiContext& operator=(const GuiContext&) = delete;

    ImGuiContext* get() const { return context_; }

    // The pointer of the next frame, with the left button held when `down`.
    static void point(ImVec2 at, bool down) {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = at;
        io.MouseDown[0] = down;
    }

private:
    ImGuiContext* context_;
};

// A frame begun with a borderless window of `size` at (0, 0) open; `end_window` closes the
// window early (to read its finished draw list), and the end of the object closes it and
// renders the frame.
class HostFrame {
public:
    explicit HostFrame(ImVec2 size, const char* name = "##host") {
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(size);
        ImGui::Begin(name, nullptr, ImGuiWindowFlags_NoDecoration);
    }
    ~HostFrame() {
        end_window();
        ImGui::Render();
    }
    HostFrame(const HostFrame&) = delete;
    HostFrame& operator=(const HostFrame&) = delete;

    void end_window() {
        if (open_) ImGui::End();
        open_ = false;
    }

private:
    bool open_ = true;
};

}  // namespace orvane::test
