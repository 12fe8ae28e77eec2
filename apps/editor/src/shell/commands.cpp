#include <algorithm>
#include <array>
#include <string_view>

#include "base/text/text_lookup.h"
#include "dialogs/layer_style_dialog.h"
#include "dialogs/op_commit_frame.h"
#include "image/initial_op_params.h"
#include "layers/smart_filters.h"
#include "app/canvas_change_work.h"
#include "app/catalogue_command.h"
#include "app/history_walk.h"
#include "app/clipboard_exchange.h"
#include "ops/dialog_command_runner.h"
#include "ops/op_registry.h"
#include "platform/gui_shell.h"
#include "app/app.h"
#include "canvas/core_session.h"
#include "handlers/command_registry.h"
#include "tools/move_preview_life.h"
#include "tools/move_tool.h"
#include "tools/paint_strokes.h"

namespace orvane {

namespace {

bool starts_with_any(const std::string& id, std::initializer_list<std::string_view> prefixes) {
    for (auto p : prefixes)
        if (id.starts_with(p)) return true;
    return false;
}

constexpr std::array<std::string_view, 22> kKeepsHome = {
    "file.new", "home.show", "file.open", "file.exit", "file.open_smart", "file.clear_recent",
    "file.automate.batch", "file.automate.photomerge", "file.automate.contact_sheet",
    "file.scripts.image_processor", "file.import.video_frames", "help.help", "help.updates", "help.tutorials",
    "help.whats_new", "help.system_info", "edit.preferences", "type.preview.none", "type.preview.small",
    "type.preview.medium", "type.preview.large", "type.preview.extra_large"};

bool is_history_step(const std::string& id) {
    return id == "edit.undo" || id == "edit.redo" || id == "edit.step_forward" || id == "edit.step_backward";
}

std::vector<LayerId> all_layer_ids(const App& app) {
    std::vector<LayerId> ids;
    const DocView* view = app.active_view();
    const auto* core = view && view->session ? dynamic_cast<const CoreDocumentSession*>(view->session.get()) : nullptr;
    if (!core) return ids;
    for (const LayerAtDepth& at : core->session().document.collect_layers()) ids.push_back(at.layer->id);
    return ids;
}

// An undo or redo that brings back exactly one layer leaves that layer active, as if it
// had just been made; bringing back several keeps the active layer.
void activate_returned_layer(App& app, uint64_t view_id, const std::vector<LayerId>& before) {
    DocView* view = app.active_view();
    auto* core = view && view->view_id == view_id ? dynamic_cast<CoreDocumentSession*>(view->session.get()) : nullptr;
    if (!core) return;
    std::optional<LayerId> returned;
    for (const LayerId id : all_layer_ids(app)) {
        if (std::find(before.begin(), before.end(), id) != before.end()) continue;
        if (returned) return;
        returned = id;
    }
    if (!returned) return;
    EditSession& session = core->session();
    session.selected_layers.clear();
    session.active_layer = *returned;
    view->mark_changed();
}

// "image.mode.16bit" and the like tell the depth now in force, unless they failed or
// named no depth the program has (their "not available" hint stays).
void report_bit_depth(App& app, const std::string& id, size_t alerts_before) {
    if (id.size() < 14 || !id.starts_with("image.mode.") || !id.ends_with("bit")) return;
    if (app.messages.alerts.size() != alerts_before || !app.messages.status.empty()) return;
    const std::string bits = id.substr(11, id.size() - 14);
    app.messages.status = translate("Mode") + ": " + translate(bits + " Bits/Channel");
}

}  // namespace

bool is_unrecorded_command(const std::string& id) {
    if (const CommandEntry* entry = app_commands().find(id); entry && !entry->recorded) return true;
    return starts_with_any(id, {"window.", "view.", "file.", "help.", "type.", "app.", "home.", "tool.", "panel.",
                                "actions."}) ||
           id == "edit.undo" || id == "edit.redo";
}

void App::record_action_step(const std::string& id, const std::optional<ParamMap>& params) {
    if (!actions.actions_recording || !actions.selected_action || *actions.selected_action >= run.settings.actions.size()) return;
    if (is_unrecorded_command(id)) return;
    ActionStep step;
    step.id = id;
    step.params = params;
    run.settings.actions[*actions.selected_action].steps.push_back(std::move(step));
    save_settings_unless_frozen();
}

void App::drain_pending_commands(platform::ShellHost* gui) {
    if (!input.startup_actions.empty()) {
        if (input.startup_frames < 2 || files.file_job || !files.file_requests.empty()) {
            if (input.startup_frames < 255) ++input.startup_frames;
            if (gui) gui->request_repaint();
        } else {
            input.pending_commands.insert(input.pending_commands.end(), input.startup_actions.begin(), input.startup_actions.end());
            input.startup_actions.clear();
        }
    }
    std::vector<std::string> taken;
    taken.swap(input.pending_commands);
    for (const auto& id : taken) {
        run_command(gui, id);
        if (actions.actions_recording && !modal_open()) record_action_step(id, std::nullopt);
    }
}

void App::run_command(platform::ShellHost* gui, const std::string& id) {
    finish_released_move(*this, true);  // the command sees a released move as its own step
    finish_history_walk(*this, true);  // and the state an undo or a History jump goes to
    end_move_preview(*this);  // the previewed layer where it is
    finish_open_strokes(*this);  // and a stroke under way as its own step
    messages.status.clear();
    finish_sessions_before_command(*this, id);  // a running transform, warp or Liquify
    const CommandEntry* entry = app_commands().find(id);
    if (!(entry && entry->keeps_home) && docs.home &&
        std::find(kKeepsHome.begin(), kKeepsHome.end(), id) == kKeepsHome.end() && id != "type.preview.huge")
        docs.home = false;
    const size_t alerts_before = messages.alerts.size();
    const bool history_step = is_history_step(id) && active_view();
    const uint64_t view_id = history_step ? active_view()->view_id : 0;
    const std::vector<LayerId> layers_before = history_step ? all_layer_ids(*this) : std::vector<LayerId>();
    dispatch_entry(gui, id, entry);
    if (history_step) activate_returned_layer(*this, view_id, layers_before);
    report_bit_depth(*this, id, alerts_before);
}

void App::run_core_command(const std::string& id) {
    DocView* view = active_view();
    if (!view || !view->session) return;
    // Every paste ("edit.paste", "…_in_place", "…_into", "…_outside") first looks outside.
    if (id.starts_with("edit.paste")) take_outside_picture_for_paste(clipboard);
    // A change of the canvas waits for one under way, and on a large picture is worked out
    // beside the frames (one with a dialog does so at its OK).
    if (canvas_change_registered(id) && !dialog_command_registered(id)) {
        if (wait_for_canvas_work(*this, [this, id] { run_core_command(id); })) return;
        if (start_canvas_change_command(*this, *view, id, {})) return;
    }
    // An undo or redo working out a large layer's pixels has them made beside the frames.
    if ((id == "edit.undo" || id == "edit.redo") && start_history_walk(*this, *view, id == "edit.undo", 1)) return;
    // A command rewriting a large layer has its pixels worked out beside the frames.
    if (start_command_commit_work(*this, *view, id)) return;
    CommandOutcome out = view->session->run_command(id);
    switch (out.kind) {
        case CommandOutcome::Kind::Error: queue_message(out.error_message); break;
        case CommandOutcome::Kind::Done:
            view->mark_changed();
            if (id == "edit.copy" || id == "edit.cut" || id == "edit.copy_merged") publish_clipboard(clipboard);
            break;
        case CommandOutcome::Kind::NotCore:
            // A layer effect or Blending Options opens the Layer Style dialog on its page;
            // an operation or a dialog command with a row to run opens its dialog.
            if (is_layer_style_command(id)) {
                if (auto dialog = LayerStyleDialog::open(*this, id)) dialogs.open(std::move(dialog));
                break;
            }
            {
                std::optional<OpSpec> spec = find_filter_op_spec(id);
                if (!spec && dialog_command_registered(id)) spec = find_op_spec(id);
                if (spec) {
                    // The dialog opens on the document's current values.
                    if (const auto* core = dynamic_cast<const CoreDocumentSession*>(view->session.get()))
                        if (auto initial = initial_op_params(core->session(), id)) spec = std::move(initial);
                    prepare_filter_dialog(*spec, std::nullopt);
                    break;
                }
            }
            messages.status = translate(kNotAvailableText);
            break;
        case CommandOutcome::Kind::Unavailable:
        case CommandOutcome::Kind::Unknown: messages.status = translate(kNotAvailableText); break;
    }
}

void App::run_operation(const std::string& op_id, const ParamMap& params) {
    DocView* view = active_view();
    if (!view || !view->session) return;
    CommandOutcome out = view->session->run_operation(op_id, params);
    switch (out.kind) {
        case CommandOutcome::Kind::Done: view->mark_changed(); break;
        case CommandOutcome::Kind::Error: queue_message(out.error_message); break;
        default: messages.status = translate(kNotAvailableText); break;  // an id no registry describes
    }
}

bool App::open_step_dialog(const std::string& id, const ParamMap& params) {
    DocView* view = active_view();
    auto* core = view ? dynamic_cast<CoreDocumentSession*>(view->session.get()) : nullptr;
    if (!core) return false;
    std::optional<OpSpec> spec = initial_op_params(core->session(), id);
    if (!spec) return false;
    // A smart filter edit left pending belongs to no dialog of this step.
    pending_smart_filter_edit(core->session()).reset();
    prepare_filter_dialog(*spec, params);
    return true;
}

void App::play_actions(platform::ShellHost* gui) {
    size_t played = 0;
    while (!actions.playback_steps.empty() && !modal_open()) {
        // A step worked out beside the frames is recorded before the next one runs (which
        // would find the document changed and drop it).
        if (op_commit_work.running()) {
            if (gui) gui->request_repaint();
            return;
        }
        if (played == kPlaybackStepsPerFrame) {
            if (gui) gui->request_repaint();  // the rest in the next frame
            return;
        }
        ActionStep step = std::move(actions.playback_steps.front());
        actions.playback_steps.pop_front();
        ++played;
        if (step.params) {
            if (docs.documents.empty()) {
                actions.stop_playback();
                return;
            }
            if (step.dialog && open_step_dialog(step.id, *step.params)) {
                // The dialog waits for the user; an operation without controls ran at once.
                if (!messages.alerts.empty()) actions.stop_playback();
                continue;
            }
            messages.status.clear();  // the check below reads this operation's own status
            run_operation(step.id, *step.params);
            if (!messages.status.empty()) {
                // An operation nothing serves ends playback as an error would.
                actions.stop_playback();
                return;
            }
            if (!messages.alerts.empty()) actions.stop_playback();
        } else if (is_unrecorded_command(step.id) ||
                   (!is_catalogue_command(step.id) && !app_commands().find(step.id))) {
            // Recording never produces these ids; a stored action that holds one
            // (a hand-edited file) must not drive playback, files or windows. An id the
            // program does not know stops the playback as well; the ids the command
            // table serves (the options bars' and panels' clicks) are known.
            queue_message(translate("Unknown step") + ": " + step.id);
            actions.stop_playback();
            return;
        } else {
            run_command(gui, step.id);
        }
    }
    // A playback that ran to its end ends on its file's line, once no dialog or message
    // of its last step is waiting (a cancelled dialog drops the line).
    if (actions.playback_steps.empty() && !actions.playback_ending_status.empty() && !modal_open()) {
        messages.status = actions.playback_ending_status;
        actions.playback_ending_status.clear();
    }
}

}  // namespace orvane
