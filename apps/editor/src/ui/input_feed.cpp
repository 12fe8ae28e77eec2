/*
 * Moves input between event lists and ImGuiIO, which holds the shared state. The writers store
 * which keys and buttons are down, and ImGui turns that into presses when the next frame begins;
 * so feeding belongs before NewFrame and reading key presses after it. Both directions use
 * key_index() for the position in KeysDown, and map_widget_keys() gives ImGui's own widgets the
 * same numbers.
 */
#include "ui/input_feed.h"

#include <imgui.h>

namespace orvane::ui {

void map_widget_keys() {
    ImGuiIO& io = ImGui::GetIO();
    const std::pair<ImGuiKey, Key> keys[] = {
        {ImGuiKey_Tab, Key::Tab},           {ImGuiKey_LeftArrow, Key::ArrowLeft}, {ImGuiKey_RightArrow, Key::ArrowRight},
        {ImGuiKey_UpArrow, Key::ArrowUp},   {ImGuiKey_DownArrow, Key::ArrowDown}, {ImGuiKey_PageUp, Key::PageUp},
        {ImGuiKey_PageDown, Key::PageDown}, {ImGuiKey_Home, Key::Home},           {ImGuiKey_End, Key::End},
        {ImGuiKey_Insert, Key::Insert},     {ImGuiKey_Delete, Key::Delete},       {ImGuiKey_Backspace, Key::Backspace},
        {ImGuiKey_Space, Key::Space},       {ImGuiKey_Enter, Key::Enter},         {ImGuiKey_Escape, Key::Escape},
        {ImGuiKey_A, Key::A},               {ImGuiKey_C, Key::C},                 {ImGuiKey_V, Key::V},
        {ImGuiKey_X, Key::X},               {ImGuiKey_Y, Key::Y},                 {ImGuiKey_Z, Key::Z},
    };
    for (const auto& [imgui_key, key] : keys) io.KeyMap[imgui_key] = key_index(key);
    // Has no Key of its own, so it reaches ImGui's widgets but is not reported by
    // key_presses_from_toolkit().
    io.KeyMap[ImGuiKey_KeyPadEnter] = 88;  // the keypad's Enter
}

void feed_events(const FrameBatch& events, const ModifierSet& held) {
    ImGuiIO& io = ImGui::GetIO();
    // An empty set writes nothing and leaves the flags already in io as they are.
    if (held.any()) {
        io.KeyCtrl = held.ctrl || held.command;
        io.KeyShift = held.shift;
        io.KeyAlt = held.alt;
        io.KeySuper = held.mac_cmd;
    }
    // Later events overwrite earlier ones: a press and then a release of one key in the same list
    // leave it up.
    for (const InputEvent& e : events) {
        switch (e.kind) {
            case InputEvent::Kind::PointerMoved: io.MousePos = ImVec2(e.pos.x, e.pos.y); break;
            case InputEvent::Kind::PointerButton:
                io.MousePos = ImVec2(e.pos.x, e.pos.y);
                // PointerButton's order matches ImGui's: 0 left, 1 right, 2 middle.
                io.MouseDown[size_t(e.button)] = e.pressed;
                break;
            case InputEvent::Kind::Key: {
                const uint16_t index = key_index(e.key);
                if (index < 512) io.KeysDown[index] = e.pressed;
                break;
            }
            case InputEvent::Kind::Text: io.AddInputCharactersUTF8(e.text.c_str()); break;
            default: break;
        }
    }
}

ModifierSet toolkit_modifiers() {
    const ImGuiIO& io = ImGui::GetIO();
    ModifierSet m;
    m.alt = io.KeyAlt;
    // One flag feeds both, so command held alone in feed_events() reads back as ctrl and command.
    m.ctrl = m.command = io.KeyCtrl;
    m.shift = io.KeyShift;
    return m;
}

PointerInput toolkit_pointer() {
    const ImGuiIO& io = ImGui::GetIO();
    return PointerInput{{io.MousePos.x, io.MousePos.y}, io.MouseDown[0], io.MouseDown[1], io.MouseDown[2]};
}

void set_toolkit_pointer(const PointerInput& pointer) {
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = ImVec2(pointer.pos.x, pointer.pos.y);
    io.MouseDown[0] = pointer.primary;
    io.MouseDown[1] = pointer.secondary;
    io.MouseDown[2] = pointer.middle;
}

std::vector<Point2f> pointer_trail(const FrameBatch& events) {
    std::vector<Point2f> trail;
    for (const InputEvent& e : events)
        if (e.kind == InputEvent::Kind::PointerMoved || e.kind == InputEvent::Kind::PointerButton)
            trail.push_back(e.pos);
    // No pointer events, or just one, give an empty trail.
    if (!trail.empty()) trail.pop_back();
    return trail;
}

FrameBatch key_presses_from_toolkit(const std::bitset<512>& skip) {
    FrameBatch out;
    const ModifierSet m = toolkit_modifiers();
    for (size_t k = 0; k < kKeyCount; ++k) {
        const uint16_t index = key_index(Key(k));
        if (index >= 512 || skip[index]) continue;
        // The true argument lets key repeat count. Results come in Key order, not in the order of
        // pressing.
        if (ImGui::IsKeyPressed(index, true)) out.push_back(InputEvent::key_event(Key(k), true, m));
    }
    return out;
}

}  // namespace orvane::ui
