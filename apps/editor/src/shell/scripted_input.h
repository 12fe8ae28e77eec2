#pragma once
// Scripted input: one vocabulary of input steps for windowless snapshot runs (from the
// command line) and for the player of a windowed run (a script named by
// ORVANE_TEST_INPUT), the frames each step occupies, and the Tab filter that takes Tab
// presses out of every frame's input.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "model/vec_path.h"

namespace orvane {

class App;
struct CommandLineStep;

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
// The step reader's spellings of key names ("A", "a", "Esc", "Return", "Comma",
// "Digit5", "F12", "⏶" …); none for anything else (also "escape").
std::optional<Key> parse_key_name(std::string_view text);

enum class PointerButton : uint8_t { Primary, Secondary };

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

// One parsed step. Positions are interface points from the top-left of the window.
struct InputStep {
    enum class Kind : uint8_t {
        Click, Hover, DoubleClick, RightClick, Drag, RightDrag, Key, Type, ThenTool, ThenAction, EndSession,
        CopyOutside, Drop, Hold, DragOpen
    };
    Kind kind = Kind::Click;
    Point2f a;  // position, or drag start
    Point2f b;  // drag end
    ModifierSet modifiers;
    ::orvane::Key key = ::orvane::Key::A;
    std::string text;  // typed text, tool id, command id or file path

    bool is_command() const {
        return kind == Kind::ThenTool || kind == Kind::ThenAction || kind == Kind::EndSession ||
               kind == Kind::CopyOutside;
    }
    // Whether the step's frames hold its modifiers (click, hover, drag, right-drag, key).
    bool holds_modifiers() const {
        return kind == Kind::Click || kind == Kind::Hover || kind == Kind::Drag || kind == Kind::RightDrag ||
               kind == Kind::Key;
    }
    static InputStep end_session() { return InputStep{Kind::EndSession, {}, {}, {}, ::orvane::Key::A, {}}; }
    friend bool operator==(const InputStep&, const InputStep&) = default;
};

// "a" Alt, "c" Ctrl and the command flag, "s" Shift, anywhere in the text; none: no modifiers.
ModifierSet parse_step_modifiers(std::optional<std::string_view> letters);
// A step from its kind word and value; none for an unknown kind, too few parts, a
// number that does not read or an unknown key name.
std::optional<InputStep> parse_test_step(std::string_view kind, std::string_view value);
// The command line's step switches parsed in order; the first refused one as the
// switch typed ("--click") when one does not read.
std::variant<std::vector<InputStep>, std::string> parse_command_line_steps(const std::vector<CommandLineStep>& raw);
// The frames a step occupies, in order.
std::vector<FrameBatch> step_frames(const InputStep& step);

// What the player does before a frame's events are delivered.
struct EntryCommand {
    enum class Kind : uint8_t { ThenTool, ThenAction, EndSession, CopyOutside, State, Quit };
    Kind kind = Kind::Quit;
    std::string value;
    friend bool operator==(const EntryCommand&, const EntryCommand&) = default;
};

struct TestInputEntry {
    std::vector<EntryCommand> commands;
    FrameBatch events;
    std::optional<std::string> dropped_file;
    ModifierSet modifiers;
    friend bool operator==(const TestInputEntry&, const TestInputEntry&) = default;
};

struct TestInput {
    std::deque<TestInputEntry> queue;
    std::optional<double> next_due;  // monotonic seconds
};

// A script's text as the player's queue, or the bad line (comment cut, trimmed).
struct BadScriptLine {
    std::string line;
};
std::variant<TestInput, BadScriptLine> parse_test_script(std::string_view text);

// None when ORVANE_TEST_INPUT is not set. An unreadable script or a bad line is
// reported on standard error and ends the process with exit code 2.
std::optional<TestInput> load_test_input();

// One frame's input as the frame sees it.
struct FrameInput {
    FrameBatch events;
    ModifierSet modifiers;
    std::vector<std::string> dropped_files;
};

// Reads a picture file as 8-bit RGBA (width, height, pixels) or an error text.
struct ClipboardPicture {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> rgba;
};
std::variant<ClipboardPicture, std::string> read_picture_rgba8(const std::string& path);

// Performs a then-tool, then-action or end-session step on the App. copy-outside and
// the directives are the callers' (they fail differently).
void perform_step_command(App& app, const EntryCommand& command);
// copy-outside: the picture goes to the simulated clipboard; the error text when the
// file does not read as a picture.
std::optional<std::string> copy_picture_from_outside(App& app, const std::string& path);

// Plays the entry due now into `input` (at most one per call, 100 ms apart).
void play_test_input(TestInput& player, App& app, FrameInput& input, double now_seconds);

// Removes every Tab key event; a press without Alt and without Ctrl pushes its Shift
// flag onto `tab_presses`, with Ctrl onto `document_tab_switches`.
void take_tab_presses(FrameBatch& events, std::vector<bool>& tab_presses, std::vector<bool>& document_tab_switches);

}  // namespace orvane
