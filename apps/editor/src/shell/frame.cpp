/*
 * Runs one frame of the editor and measures it. run_frame_timed clears the phase list, calls
 * App::run_frame, then turns wishes for a later frame into repaint requests and logs the frame
 * when it was slow. Inside run_frame the order matters: results of background work come in first,
 * then drops and keys, then drawing, then the queued commands, and last the title and a request to
 * close. A quit held up by unsaved documents lives on in run.quit_pending and docs.close_queue,
 * which update_quit_guard fills as well.
 */
#include <imgui.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <variant>
#include <utility>

#include "base/text/text_lookup.h"
#include "platform/gui_shell.h"
#include "platform/system.h"
#include "app/app.h"
#include "app/history_walk.h"
#include "app/session_colours.h"
#include "dialogs/dialog_window.h"
#include "dialogs/dialogs_phase.h"
#include "handlers/file_place_commands.h"
#include "shell/frame_log.h"
#include "shell/shortcut_windows.h"
#include "shell/toolkit_timers.h"
#include "handlers/window_arrangements.h"
#include "platform/run_log.h"
#include "platform/session_end.h"
#include "settings/settings_writer.h"
#include "shell/workspace.h"
#include "type/match_font.h"
#include "tools/move_preview_life.h"
#include "tools/move_tool.h"
#include "tools/free_transform_session.h"
#include "tools/liquify_session.h"
#include "tools/selection_work_frame.h"
#include "dialogs/op_commit_frame.h"
#include "tools/tool_cursor.h"
#include "ui/control_states.h"
#include "ui/escape_closes_menu.h"
#include "updater/update_step.h"

namespace orvane {

bool frame_log_enabled() {
    static const bool enabled = platform::env_var("ORVANE_FRAME_LOG").has_value();
    return enabled;
}

float slow_frame_ms(const std::optional<std::string>& setting) {
    constexpr float kDefault = 20.0f;
    if (!setting || setting->empty()) return kDefault;
    // strtof stops at the first character it can't use, so end must have reached the terminator:
    // "35.5" gives 35.5, while "25ms", "-1", "nan" and "inf" give 20.
    char* end = nullptr;
    const float ms = std::strtof(setting->c_str(), &end);
    return end && *end == '\0' && std::isfinite(ms) && ms >= 0.0f ? ms : kDefault;
}

float frame_log_slow_ms() {
    static const float ms = slow_frame_ms(platform::env_var("ORVANE_FRAME_LOG_MS"));
    return ms;
}


std::string format_slow_frame_line(float frame_ms, bool drag, bool preview, const std::vector<PhaseTime>& phases) {
    std::string joined;
    char buf[96];
    for (const auto& p : phases) {
        // Tested before rounding, so a phase of 0.6 ms is left out and not printed as 1. Phases of
        // keys 3.2 and dialogs 12.6 in a frame of 27.3 ms give "frame 27 ms (drag false, preview
        // false): keys 3, dialogs 13".
        if (p.ms < 1.0f) continue;
        std::snprintf(buf, sizeof buf, "%s %.0f", p.name, static_cast<double>(p.ms));
        if (!joined.empty()) joined += ", ";
        joined += buf;
    }
    std::snprintf(buf, sizeof buf, "frame %.0f ms (drag %s, preview %s): ", static_cast<double>(frame_ms),
                  drag ? "true" : "false", preview ? "true" : "false");
    return buf + joined;
}

void record_frame_time(std::vector<float>& frame_ms, float ms) {
    if (ms < 2.0f) return;
    // The oldest time makes room before the new one is added, so the list never passes 64.
    if (frame_ms.size() >= 64) frame_ms.erase(frame_ms.begin());
    frame_ms.push_back(ms);
}

// A null gui means a frame without a window: jobs, keys and commands still run, while textures,
// title and repaint requests fall away.
void App::run_frame(platform::ShellHost* gui) {
    canvas.textures = gui ? gui->textures() : nullptr;
    if (gui) run.window_maximised = gui->maximised();
    // Taken in before anything is drawn, so a document opened by a finished job shows in this very
    // frame. With frozen settings poll_file_jobs waits for its jobs; otherwise it returns while
    // one is still running.
    timed_phase(*this, "jobs", [&] {
        poll_file_jobs(gui);
        finish_selection_work(*this);
        finish_released_move(*this, false);
        finish_history_walk(*this, false);
        ending_threads.join_ended();
        finish_op_commit_work(*this);
        if (auto failure = settings_writer().take_failure())
            messages.status = replace_placeholder(translate("The settings could not be saved: {}"), "{}", *failure);
    });
    // Match Font reads off this thread; its answer is looked for every 100 ms until it comes.
    if (type.match_font_job) {
        receive_match_font_text(*this, false);
        // Tested again because the call above may have ended the job, and then no further frame is
        // needed.
        if (type.match_font_job) want_frame_after(0.1);
    }
    copy_colours_into_sessions(*this);
    sync_document_windows(*this);

    if (!modal_open()) {
        // The window's drops and a script's, gathered for this frame.
        if (!input.dropped_files.empty()) route_dropped_files(*this, input.dropped_files);
        // An Escape that closes a menu does nothing else.
        if (ui::gui_available() && ui::close_menu_on_escape())
            std::erase_if(input.frame_events, [](const InputEvent& e) {
                // Only the press is removed; the release stays in the list. This has to happen
                // before handle_keys, or the same press would act a second time there.
                return e.kind == InputEvent::Kind::Key && e.key == Key::Escape && e.pressed;
            });
        timed_phase(*this, "keys", [&] { handle_keys(); });
    }

    if (ui::gui_available()) ui::draw_workspace(*this);
    show_selection_work_busy(*this);
    show_op_commit_busy(*this);
    // A preview never outlives its move drag, nor the tool the move began with.
    // (A released move keeps it until its offset is made and recorded.)
    if (canvas.move_preview_state && !move_released(*this) &&
        (!std::holds_alternative<drag::MoveLayers>(tool_input.tool_drag) ||
         canvas.move_preview_state->tool != tools.tool))
        end_move_preview(*this);
    // Unlike the preview above, the picture is not ended here by a change of tool alone.
    if (!std::holds_alternative<drag::MoveLayers>(tool_input.tool_drag) && !move_released(*this)) end_move_picture(*this);
    timed_phase(*this, "dialogs", [&] {
        if (ui::gui_available()) ui::draw_dialogs(*this, gui);
    });
    show_state_cursor_in_window(*this);
    if (ui::gui_available()) {
        const DialogFrameMemory frame = dialog_frame_memory();
        dialog_moving = frame.band_active;
        // A dragged window is drawn at its new place in the next frame.
        if (frame.band_dragged && modal_open()) want_frame_after(0.0);
    }
    if (ui::gui_available()) ui::draw_frame_windows(*this);

    // A transform, warp or Liquify left on another tab is confirmed there; a transform
    // or warp also when another tool was chosen.
    confirm_transforms_left_behind(*this);
    confirm_liquify_left_behind(*this);
    // Commands and the state snapshot after the frame find the active window holding
    // its document, whichever window the frame made active.
    sync_document_windows(*this);
    // Menu, shortcut and scripted commands (an undo among them) and recorded actions.
    timed_phase(*this, "commands", [&] {
        // Clicks made while drawing only queue their command. Running the queue here lets a
        // command take effect in the frame of its click, when no menu or window is half drawn.
        drain_pending_commands(gui);
        play_actions(gui);
    });
    sync_document_windows(*this);
    take_update_message(*this, gui);
    confirm_after_update(*this);
    if (clipboard_text) {
        if (gui && ui::gui_available()) ImGui::SetClipboardText(clipboard_text->c_str());
        // Cleared without a window too, so text that could not be handed over does not turn up in
        // a later frame.
        clipboard_text.reset();
    }

    std::string title = "Orvane";
    if (const DocView* v = active_view()) title = "Orvane — " + document_title(*v);
    if (title != docs.window_title && !run.settings_frozen) {
        if (gui) gui->set_title(title);
        docs.window_title = title;
    }

    // Three outcomes. With file work running or waiting, the close is cancelled and no quit is
    // noted. With nothing unsaved, the settings are saved and the request stands. Otherwise the
    // close is cancelled and the unsaved documents are queued; close_after_save sets
    // quit_confirmed once the queue has run empty, and the close it then requests skips this
    // block.
    if (!run.settings_frozen && gui && gui->close_requested() && !run.quit_confirmed) {
        if (files.file_job || !files.file_requests.empty()) {
            gui->cancel_close();
        } else if (unsaved_document_indices(0, docs.documents.size()).empty()) {
            save_settings_unless_frozen();
        } else {
            gui->cancel_close();
            run.quit_pending = true;
            docs.close_queue.clear();
            // View ids are queued, not indices, because an index shifts when a document before it
            // closes.
            for (size_t i : unsaved_document_indices(0, docs.documents.size())) docs.close_queue.push_back(docs.documents[i].view_id);
        }
    }
    update_quit_guard(gui);
}

void App::update_quit_guard(platform::ShellHost* gui) {
    const bool unsaved = !unsaved_document_indices(0, docs.documents.size()).empty();
    const bool guard = unsaved || files.file_job.has_value() || !files.file_requests.empty();
    // The shutdown reason is touched only when the guard flips, not in each frame.
    if (guard != quit_guard_on.load()) {
        quit_guard_on.store(guard);
        if (!run.settings_frozen) {
            if (guard) set_shutdown_reason(translate(unsaved ? "There are unsaved documents." : "A file is being saved."));
            else set_shutdown_reason(std::nullopt);
        }
    }
    // The exchange stands first so the flag is cleared even when nothing is unsaved. The other way
    // round, an old request would linger and start a quit at some later edit.
    if (session_end_asked.exchange(false) && unsaved) {
        run.quit_pending = true;
        docs.close_queue.clear();
        for (size_t i : unsaved_document_indices(0, docs.documents.size())) docs.close_queue.push_back(docs.documents[i].view_id);
        if (gui) gui->request_repaint();
    }
}

void run_frame_timed(App& app, platform::ShellHost* gui) {
    double t0 = platform::monotonic_seconds();
    // timed_phase appends to this list, so it must be empty before the frame or the log line would
    // mix in phases of earlier frames.
    app.timing.phase_times.clear();
    {
        // Every control drawn this frame takes the outline and foreground of its state.
        const ui::ControlStates control_states;
        app.run_frame(gui);
    }
    // The exchange comes before the test of gui, so the wish is used up even without a window.
    if (std::exchange(app.canvas.overlays_want_frame, false) && gui) gui->request_repaint();
    if (gui) want_toolkit_timer_frames(app);
    if (const std::optional<double> after = std::exchange(app.run.frame_after, std::nullopt); after && gui)
        gui->request_repaint_after(*after);
    float ms = static_cast<float>((platform::monotonic_seconds() - t0) * 1000.0);
    if (frame_log_enabled() && ms > frame_log_slow_ms()) {
        const bool preview = app.canvas.move_preview_state.has_value();
        const bool drag = std::holds_alternative<drag::MoveLayers>(app.tool_input.tool_drag);
        append_run_log_line(format_slow_frame_line(ms, drag, preview, app.timing.phase_times));
    }
    // Measured afresh, so the recorded time also covers writing the log line above.
    record_frame_time(app.timing.frame_ms, static_cast<float>((platform::monotonic_seconds() - t0) * 1000.0));
}

}  // namespace orvane
