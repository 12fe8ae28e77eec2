#pragma once
// The input vocabulary shared by the window, the toolkit feed, the keyboard phase and
// scripted runs: modifier flags, the named keys with their key indices, and one
// frame's input events.
#include <cstdint>
#include <optional>
#include <string>

#include "model/vec_path.h"

namespace orvane {

// Modifier flags of an event or a frame. `command` is the platform command flag (the
// Ctrl key here); `mac_cmd` is always false on this platform.
struct ModifierSet {
    bool alt = false;
    bool ctrl = false;
    bool shift = false;
    bool mac_cmd = false;
    bool command = false;
    bool any() const { return alt || ctrl || shift || mac_cmd || command; }
    friend bool operator==(const ModifierSet&, const ModifierSet&) = default;
};

// The named keys of the interface. Each has a name (key_text) and a key index, the
// USB HID usage code that the window backend also uses for io.KeysDown; keys the
// keyboard has no usage code for get indices of their own above 0x180.
enum class Key : uint8_t {
    ArrowDown, ArrowLeft, ArrowRight, ArrowUp, Escape, Tab, Backspace, Enter, Space, Insert, Delete, Home, End,
    PageUp, PageDown, Copy, Cut, Paste, Colon, Comma, Backslash, Slash, Pipe, Questionmark, Exclamationmark,
    OpenBracket, CloseBracket, OpenCurlyBracket, CloseCurlyBracket, Backtick, Minus, Period, Plus, Equals,
    Semicolon, Quote,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, F13, F14, F15, F16, F17, F18, F19, F20, F21, F22, F23,
    F24, F25, F26, F27, F28, F29, F30, F31, F32, F33, F34, F35,
};
inline constexpr size_t kKeyCount = size_t(Key::F35) + 1;

// The key's name in shortcuts: "Down", "Escape", "A", "F5"; punctuation as its
// character ("," "\" "/" "[" "]" "`" "-" "." ";" "'"; Plus and Equals both "=").
std::string key_text(Key key);
// The key index (io.KeysDown) of a key, below 512.
uint16_t key_index(Key key);
// The key whose index this is, if any.
std::optional<Key> key_for_index(uint16_t index);
enum class PointerButton : uint8_t { Primary, Secondary, Middle };

// One input event of a frame.
struct InputEvent {
    enum class Kind : uint8_t { PointerMoved, PointerButton, Key, Text, Copy, Cut };
    Kind kind = Kind::PointerMoved;
    Point2f pos;
    PointerButton button = PointerButton::Primary;
    bool pressed = false;
    bool repeat = false;
    Key key = Key::A;
    ModifierSet modifiers;
    std::string text;

    static InputEvent moved(Point2f p);
    static InputEvent button_event(Point2f p, PointerButton b, bool pressed, ModifierSet m);
    static InputEvent key_event(Key k, bool pressed, ModifierSet m);
    static InputEvent text_event(std::string t);
    friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

using FrameBatch = std::vector<InputEvent>;

}  // namespace orvane
