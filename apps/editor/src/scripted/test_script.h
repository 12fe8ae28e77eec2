#pragma once
// The vocabulary of scripted input: steps (from the command line of a snapshot run or the
// lines of an ORVANE_TEST_INPUT script), the frames each step occupies, and the script
// read into the player's queue. Pure text in, records out: nothing here touches the App.
// A step's file path (drop, copy-outside, state) is made absolute as it is read.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "ui/input_events.h"

namespace orvane {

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
// number that does not read, an unknown key name or a tool the catalogue does not have.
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

// The player plays one entry per 100 ms.
inline constexpr uint64_t kTestInputSlotMs = 100;
// The longest wait a script line may ask for: one hour. A longer one is a bad line.
inline constexpr uint64_t kLongestScriptWaitMs = 3'600'000;

struct TestInputEntry {
    std::vector<EntryCommand> commands;
    FrameBatch events;
    std::optional<std::string> dropped_file;
    ModifierSet modifiers;
    // A wait line's entry, kept as its time: it stands for ceil(wait_ms / 100) entries
    // (at least one), the first with its commands, the others empty.
    uint64_t wait_ms = 0;
    friend bool operator==(const TestInputEntry&, const TestInputEntry&) = default;
};

// The entries of the player's slots that one entry stands for.
uint64_t entry_slots(const TestInputEntry& entry);

struct TestInput {
    std::deque<TestInputEntry> queue;
    std::optional<double> next_due;  // monotonic seconds
};

// The number of 100 ms slots the queue still holds (each wait counted at its length).
uint64_t slots_to_play(const TestInput& player);

// A script's text as the player's queue, or the bad line (comment cut, trimmed).
struct BadScriptLine {
    std::string line;
};
// A leading byte-order mark is skipped.
std::variant<TestInput, BadScriptLine> parse_test_script(std::string_view text);
// The text with its invisible characters (controls, format characters, a byte-order
// mark, spaces other than the plain one) written as "\u{FEFF}", so a refused line shows
// what it holds.
std::string visible_script_text(std::string_view text);

}  // namespace orvane
