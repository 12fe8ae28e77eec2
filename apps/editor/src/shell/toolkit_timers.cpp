#include "shell/toolkit_timers.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>

#include "app/app.h"

namespace orvane {
namespace {

// The toolkit's caret: shown while its clock modulo the period is at most the shown time.
constexpr float kCaretPeriod = 1.2f, kCaretShown = 0.8f;
// A little past the change, so that the frame falls after it.
constexpr double kPastTheChange = 0.002;

}  // namespace

void want_toolkit_timer_frames(App& app) {
    if (!ImGui::GetCurrentContext()) return;
    const ImGuiContext& g = *GImGui;
    const ImGuiIO& io = g.IO;
    if (io.ConfigInputTextCursorBlink && g.ActiveId != 0 && g.InputTextState.ID == g.ActiveId) {
        const float t = ImFmod(g.InputTextState.CursorAnim, kCaretPeriod);
        app.want_frame_after(double(t <= kCaretShown ? kCaretShown - t : kCaretPeriod - t) + kPastTheChange);
    }
    const bool key_held = std::any_of(std::begin(io.KeysDown), std::end(io.KeysDown), [](bool d) { return d; });
    const bool button_held = std::any_of(std::begin(io.MouseDown), std::end(io.MouseDown), [](bool d) { return d; });
    if (key_held || button_held) app.want_frame_after(double(io.KeyRepeatRate));
}

}  // namespace orvane
