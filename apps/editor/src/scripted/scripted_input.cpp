/*
 * Feeds a script named by an environment variable into a running program as if someone were at the
 * controls. The script is read once at start into a queue of entries. play_test_input then takes
 * one entry from the front whenever its time has come, carries out its commands on the App at once
 * and adds its events, modifiers and dropped file to the frame's input. The step helpers report a
 * failure to their caller, while a script that cannot be read ends the process. take_tab_presses
 * uses nothing of the script and works on whatever batch it is given.
 */
#include "scripted/scripted_input.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/file_bytes.h"
#include "io/flat/image_decode.h"
#include "io/core_file_services.h"
#include "base/numeric.h"
#include "platform/system.h"
#include "app/app.h"
#include "platform/run_log.h"
#include "platform/session_end.h"
#include "scripted/state_snapshot.h"

namespace orvane {

namespace {

// Far longer than any script a person writes.
constexpr uint64_t kMaxScriptBytes = uint64_t(64) << 20;

}  // namespace

std::optional<TestInput> load_test_input() {
    constexpr const char* kVar = "ORVANE_TEST_INPUT";
    auto path = platform::env_var(kVar);
    if (!path) return std::nullopt;
    // A regular file only: a folder is no script, and a pipe would hold the start forever.
    auto bytes = read_whole_file(*path, kMaxScriptBytes);
    // An empty error means the text is good: a failed read and bad UTF-8 both write into this one
    // string, so one exit below serves both.
    std::string error;
    std::string text;
    if (!bytes) {
        error = bytes.error().text();
    } else {
        text.assign(bytes->begin(), bytes->end());
        if (!platform::is_valid_utf8(text)) error = "stream did not contain valid UTF-8";
    }
    if (!error.empty()) {
        std::fprintf(stderr, "%s: %s\n", kVar, error.c_str());
        std::exit(2);
    }
    auto parsed = parse_test_script(text);
    if (auto* bad = std::get_if<BadScriptLine>(&parsed)) {
        std::fprintf(stderr, "%s: cannot read the step \"%s\"\n", kVar, visible_script_text(bad->line).c_str());
        std::exit(2);
    }
    return std::get<TestInput>(std::move(parsed));
}

std::variant<ClipboardPicture, std::string> read_picture_rgba8(const std::string& path) {
    auto decoded = decode_image_file(std::filesystem::path(path));
    if (!decoded) return decoded.error().english_message();  // told on standard error
    ThumbnailImage rgba = decoded_image_to_rgba8(*decoded);
    return ClipboardPicture{rgba.width, rgba.height, std::move(rgba.rgba)};
}

void perform_step_command(App& app, const EntryCommand& c) {
    switch (c.kind) {
        case EntryCommand::Kind::ThenTool: app.set_active_tool(c.value); break;
        // The action is only queued here, so a state step later in the same entry sees the App
        // before the action has run.
        case EntryCommand::Kind::ThenAction: app.input.pending_commands.push_back(c.value); break;
        case EntryCommand::Kind::EndSession:
            // With the quit guard on, the end of the session is only asked for and run.session_end
            // is cleared; without it the run is marked as ended at once.
            if (quit_guard_on.load()) {
                session_end_asked.store(true);
                app.run.session_end = false;
            } else {
                app.run.session_end = true;
            }
            break;
        // copy-outside, state and quit do nothing here; play_test_input handles them before it
        // passes the other kinds on.
        default: break;
    }
}

std::optional<std::string> copy_picture_from_outside(App& app, const std::string& path) {
    auto pic = read_picture_rgba8(path);
    if (auto* err = std::get_if<std::string>(&pic)) return *err;
    // The file is read before this test, so a bad picture is reported even when the clipboard is
    // not the simulated one and nothing is stored.
    if (app.clipboard.simulated) {
        app.clipboard.picture = std::get<ClipboardPicture>(std::move(pic));
        ++app.clipboard.outside_count;
        ++app.clipboard.sequence;
    }
    return std::nullopt;
}

void play_test_input(TestInput& player, App& app, FrameInput& input, double now) {
    if (player.queue.empty()) return;
    // next_due stays empty until the first entry is played, so the count is logged once and the
    // first entry does not wait.
    if (!player.next_due) {
        append_run_log_line("test input: " + std::to_string(slots_to_play(player)) + " frames to play");
    } else if (now < *player.next_due) {
        return;
    }
    TestInputEntry entry = std::move(player.queue.front());
    player.queue.pop_front();
    // The rest of a wait stays in front as an empty entry one slot shorter.
    if (entry_slots(entry) > 1) {
        TestInputEntry rest;
        // Only the wait is carried over, so the commands and events of a long entry play once, in
        // its first slot. The rest goes to the front to hold back the entries behind it.
        rest.wait_ms = entry.wait_ms - kTestInputSlotMs;
        player.queue.push_front(std::move(rest));
    }
    // Commands run before the entry's events join the frame, so a state written here does not show
    // the effect of those events.
    for (const auto& c : entry.commands) {
        switch (c.kind) {
            case EntryCommand::Kind::CopyOutside:
                if (auto err = copy_picture_from_outside(app, c.value))
                    std::fprintf(stderr, "%s: %s\n", c.value.c_str(), err->c_str());
                break;
            case EntryCommand::Kind::State: {
                std::string text = state_snapshot_text(app);
                if (auto err = platform::write_file_atomically(c.value, text))
                    std::fprintf(stderr, "%s: %s\n", c.value.c_str(), err->c_str());
                break;
            }
            case EntryCommand::Kind::Quit:
                append_run_log_line("test input: quit");
                // _Exit runs no destructors or exit handlers and need not flush the streams, so
                // buffered output could be lost without these two calls.
                std::fflush(stdout);
                std::fflush(stderr);
                std::_Exit(0);
            default: perform_step_command(app, c); break;
        }
    }
    input.events.insert(input.events.end(), entry.events.begin(), entry.events.end());
    // An entry without modifiers leaves those already in the frame as they are.
    if (entry.modifiers.any()) input.modifiers = entry.modifiers;
    if (entry.dropped_file) input.dropped_files.push_back(*entry.dropped_file);
    // Counted from the time of playing, not from the old due time, so a slow frame delays the
    // script instead of bunching it: due at 1.0 but played at 1.35, the next entry is due at 1.45.
    player.next_due = now + 0.1;
    if (player.queue.empty()) append_run_log_line("test input: all steps played");
}

void take_tab_presses(FrameBatch& events, std::vector<bool>& tab_presses, std::vector<bool>& document_tab_switches) {
    FrameBatch kept;
    kept.reserve(events.size());
    for (auto& e : events) {
        if (e.kind == InputEvent::Kind::Key && e.key == Key::Tab) {
            if (e.pressed && !e.modifiers.alt) {
                if (e.modifiers.command) document_tab_switches.push_back(e.modifiers.shift);
                else tab_presses.push_back(e.modifiers.shift);
            }
            // Tab releases and Alt+Tab are dropped here too, without leaving a flag in either
            // list.
            continue;
        }
        kept.push_back(std::move(e));
    }
    events = std::move(kept);
}

}  // namespace orvane
