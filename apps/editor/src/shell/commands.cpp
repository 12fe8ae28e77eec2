#include <array>
#include <string_view>

#include "base/text/text_lookup.h"
#include "platform/gui_shell.h"
#include "shell/app.h"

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

}  // namespace

bool is_unrecorded_command(const std::string& id) {
    return starts_with_any(id, {"window.", "view.", "file.", "help.", "type.", "app.", "home.", "tool.", "panel.",
                                "actions."}) ||
           id == "edit.undo" || id == "edit.redo";
}

void App::record_action_step(const std::string& id, const std::optional<ParamMap>& params) {
    if (!actions_recording || !selected_action || *selected_action >= settings.actions.size()) return;
    if (is_unrecorded_command(id)) return;
    ActionStep step;
    step.id = id;
    step.params = params;
    settings.actions[*selected_action].steps.push_back(std::move(step));
    save_settings_unless_frozen();
}

void App::drain_pending_commands(platform::ShellHost* gui) {
    if (!startup_actions.empty()) {
        if (startup_frames < 2 || file_job || !file_requests.empty()) {
            if (startup_frames < 255) ++startup_frames;
            if (gui) gui->request_repaint();
        } else {
            pending_commands.insert(pending_commands.end(), startup_actions.begin(), startup_actions.end());
            startup_actions.clear();
        }
    }
    std::vector<std::string> taken;
    taken.swap(pending_commands);
    for (const auto& id : taken) {
        run_command(gui, id);
        if (actions_recording && !modal_open()) record_action_step(id, std::nullopt);
    }
}

void App::run_command(platform::ShellHost* gui, const std::string& id) {
    status.clear();
    if (id.starts_with("actions.")) {
        if (id == "actions.new") {
            name_prompt = translate("Action") + " " + std::to_string(settings.actions.size() + 1);
        } else if (id == "actions.record") {
            if (selected_action) actions_recording = true;
            else name_prompt = translate("Action") + " " + std::to_string(settings.actions.size() + 1);
        } else if (id == "actions.delete") {
            auto sel = selected_action;
            selected_action.reset();
            if (sel && *sel < settings.actions.size()) {
                settings.actions.erase(settings.actions.begin() + static_cast<std::ptrdiff_t>(*sel));
                actions_recording = false;
                save_settings_unless_frozen();
            }
        } else if (id == "actions.stop") {
            actions_recording = false;
            playback_steps.clear();
        } else if (id == "actions.play") {
            actions_recording = false;
            if (selected_action && *selected_action < settings.actions.size()) {
                playback_steps.clear();
                for (const auto& step : settings.actions[*selected_action].steps)
                    if (step.enabled && !step.foreign) playback_steps.push_back(step);
            }
        } else if (id == "actions.load" || id == "actions.save") {
            status = translate(kNotAvailableText);
        }
        return;
    }
    if (home && std::find(kKeepsHome.begin(), kKeepsHome.end(), id) == kKeepsHome.end() && id != "type.preview.huge")
        home = false;
    dispatch_command(gui, id);
}

void App::run_core_command(const std::string& id) {
    DocView* view = active_view();
    if (!view || !view->session) return;
    CommandOutcome out = view->session->run_command(id);
    switch (out.kind) {
        case CommandOutcome::Kind::Error: queue_message(out.error_message); break;
        case CommandOutcome::Kind::Done: view->mark_changed(); break;
        case CommandOutcome::Kind::NotCore:  // no dialog of this build serves it
        case CommandOutcome::Kind::Unavailable:
        case CommandOutcome::Kind::Unknown: status = translate(kNotAvailableText); break;
    }
}

void App::run_operation(const std::string& op_id, const ParamMap&) {
    // The operation engine is not part of this build: an operation step is refused
    // like a command that nothing serves.
    (void)op_id;
    status = translate(kNotAvailableText);
}

void App::play_actions(platform::ShellHost* gui) {
    size_t played = 0;
    while (!playback_steps.empty() && !modal_open()) {
        if (played == kPlaybackStepsPerFrame) {
            if (gui) gui->request_repaint();  // the rest in the next frame
            return;
        }
        ActionStep step = std::move(playback_steps.front());
        playback_steps.pop_front();
        ++played;
        if (step.params) {
            if (documents.empty()) {
                playback_steps.clear();
                return;
            }
            run_operation(step.id, *step.params);
            if (!status.empty()) {
                // Nothing serves operations yet: end playback as at the first error.
                playback_steps.clear();
                return;
            }
            if (!alerts.empty()) playback_steps.clear();
        } else if (is_unrecorded_command(step.id)) {
            // Recording never produces these ids; a stored action that holds one
            // (a hand-edited file) must not drive playback, files or windows.
            queue_message(translate("Unknown step") + ": " + step.id);
            playback_steps.clear();
            return;
        } else {
            run_command(gui, step.id);
        }
    }
}

}  // namespace orvane
