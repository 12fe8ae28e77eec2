#pragma once
// Scripted input in a run: the script named by ORVANE_TEST_INPUT read at start, its
// player in a windowed run, and the Tab filter that takes Tab presses out of every
// frame's input. The steps and the script's grammar are test_script.h.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/clipboard.h"
#include "scripted/test_script.h"
#include "ui/input_events.h"

namespace orvane {

class App;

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
