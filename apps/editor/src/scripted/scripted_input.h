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

#include "app/clipboard.h"
#include "ui/input_events.h"

namespace orvane {

class App;

// One scripted input step from the command line (its player is the scripted-input
// unit): the switch without its leading dashes and its value.
struct CommandLineStep {
    std::string kind;
    std::string value;
    friend bool operator==(const CommandLineStep&, const CommandLineStep&) = default;
};

// The step reader's spellings of key names ("A", "a", "Esc", "Return", "Comma",
// "Digit5", "F12", "⏶" …); none for anything else (also "escape").
std::optional<Key> parse_key_name(std::string_view text);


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
