// The Actions panel's ids: new, record, delete, stop, play, and loading and saving every
// action as a Photoshop actions file.
#include <filesystem>
#include <memory>
#include <string>
#include <iterator>
#include <string_view>

#include "base/file_bytes.h"
#include "app/file_type_filters.h"
#include "base/utf8.h"
#include "base/text/text_lookup.h"
#include "io/atn/action_set_file.h"
#include "platform/file_dialogs.h"
#include "platform/system.h"
#include "app/app.h"
#include "dialogs/text_prompt_dialog.h"
#include "handlers/command_registry.h"

namespace orvane {

namespace {

// The actions family leaves the home screen as it is.
CommandEntry action_entry(CommandHandler run) {
    CommandEntry e;
    e.run = std::move(run);
    e.keeps_home = true;
    return e;
}

// A new action under the trimmed name, selected and recording; an empty name adds none.
void add_named_action(App& app, const std::string& typed) {
    const std::string name(trim_white_space(typed));
    if (name.empty()) return;
    app.run.settings.actions.push_back(Action{name, {}});
    app.actions.selected_action = app.run.settings.actions.size() - 1;
    app.actions.actions_recording = true;
    app.save_settings_unless_frozen();
}

void prompt_for_action_name(App& app) {
    TextPrompt prompt = open_text_prompt_dialog(
        TextPromptKind::NewAction, translate("Action") + " " + std::to_string(app.run.settings.actions.size() + 1));
    app.dialogs.open(std::make_unique<TextPromptDialog>(
        std::move(prompt), [](App& a, const TextPrompt& p) { add_named_action(a, p.entry); }));
}

// The set's name: the file name without its last extension; a name whose only dot
// leads it, and "..", stay whole; no file name gives "Orvane Actions".
std::string action_set_name(const std::string& path) {
    const std::string name = std::filesystem::path(path).filename().string();
    if (name.empty()) return "Orvane Actions";
    if (name == "..") return name;
    const size_t dot = name.rfind('.');
    const std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
    return lossy_utf8(stem);
}

constexpr const char* kNoActionsRead = "No action could be read from this file";

// Far more than any actions file holds; a larger file is not one and is never read whole.
constexpr uint64_t kMaxActionsFileBytes = uint64_t(64) << 20;

void load_actions_from(App& app, const std::string& path) {
    auto bytes = read_whole_file(path, kMaxActionsFileBytes);
    if (!bytes) return app.queue_message(bytes.error().user_message());
    auto set = read_action_set_file(*bytes);
    if (!set) return app.queue_message(set.error().user_message());
    // A set of no actions reads without an error; loading it would change nothing
    // and tell nothing.
    if (set->actions.empty()) app.queue_message(translate(kNoActionsRead));
    auto& actions = app.run.settings.actions;
    if (!set->actions.empty()) app.actions.selected_action = actions.size();
    actions.insert(actions.end(), std::make_move_iterator(set->actions.begin()),
                   std::make_move_iterator(set->actions.end()));
    app.save_settings_unless_frozen();
}

// Every action, as one set named by the file's stem.
void save_actions_to(App& app, const std::string& path) {
    const ActionSet set{action_set_name(path), app.run.settings.actions};
    const EncodedActionSet encoded = encode_action_set(set);
    const std::string_view bytes(reinterpret_cast<const char*>(encoded.bytes.data()), encoded.bytes.size());
    if (auto failure = platform::write_file_atomically(path, bytes)) return app.queue_message(*failure);
    app.messages.status = encoded.left_out > 0 ? translate("Steps Photoshop has no command for were left out") + ": " +
                                                     std::to_string(encoded.left_out)
                                               : translate("Saved") + " " + path;
}

// The scripted answer in any run that has one; a windowed run asks with the in-app file
// dialog, whose answer goes to `then`; a windowless run without an answer has no picker
// and does nothing, as the other file commands do.
void choose_actions_file(App& app, bool save, void (*then)(App&, const std::string&)) {
    if (auto path = platform::scripted_dialog_answer(save ? platform::FileDialogKind::Save : platform::FileDialogKind::Open))
        return then(app, *path);
    if (app.run.settings_frozen) return;
    FileDialogState d;
    d.save = save;
    d.folder = platform::env_var("HOME").value_or(".");
    if (save) d.name = "Actions.atn";
    d.filters = one_file_type("Photoshop Actions", {"atn"});
    d.title = save ? "Save Actions" : "Load Actions";
    d.chosen = then;
    app.dialogs.open(make_file_dialog(std::move(d)));
}

void load_photoshop_actions(App& app) { choose_actions_file(app, false, load_actions_from); }

// Nothing to write without actions.
void save_photoshop_actions(App& app) {
    if (!app.run.settings.actions.empty()) choose_actions_file(app, true, save_actions_to);
}

}  // namespace

void add_action_commands(CommandTable& table) {
    table.add("actions.new", action_entry([](App& app, platform::ShellHost*, const std::string&) {
        prompt_for_action_name(app);
    }));
    table.add("actions.record", action_entry([](App& app, platform::ShellHost*, const std::string&) {
        if (app.actions.selected_action) app.actions.actions_recording = true;
        else prompt_for_action_name(app);
    }));
    table.add("actions.delete", action_entry([](App& app, platform::ShellHost*, const std::string&) {
        auto sel = app.actions.selected_action;
        app.actions.selected_action.reset();
        if (sel && *sel < app.run.settings.actions.size()) {
            app.run.settings.actions.erase(app.run.settings.actions.begin() + static_cast<std::ptrdiff_t>(*sel));
            app.actions.actions_recording = false;
            app.save_settings_unless_frozen();
        }
    }));
    table.add("actions.stop", action_entry([](App& app, platform::ShellHost*, const std::string&) {
        app.actions.actions_recording = false;
        app.actions.stop_playback();
    }));
    table.add("actions.play", action_entry([](App& app, platform::ShellHost*, const std::string&) {
        app.actions.actions_recording = false;
        if (app.actions.selected_action && *app.actions.selected_action < app.run.settings.actions.size()) {
            app.actions.stop_playback();
            for (const auto& step : app.run.settings.actions[*app.actions.selected_action].steps)
                if (step.enabled && !step.foreign) app.actions.playback_steps.push_back(step);
        }
    }));
    table.add("actions.load", action_entry([](App& app, platform::ShellHost*, const std::string&) {
        load_photoshop_actions(app);
    }));
    table.add("actions.save", action_entry([](App& app, platform::ShellHost*, const std::string&) {
        save_photoshop_actions(app);
    }));
    // Any other actions. id does nothing.
    table.add_prefix("actions.", action_entry([](App&, platform::ShellHost*, const std::string&) {}));
}

}  // namespace orvane
