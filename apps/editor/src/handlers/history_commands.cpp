// "history.state.<position>": the History panel's click. Position 0 is the document's
// first state, k the state after the k-th step of the undo list, beyond it the redo
// steps in the order they would be redone; the walk undoes or redoes one step at a time.
#include <algorithm>
#include <charconv>
#include <string>

#include "app/app.h"
#include "app/history_walk.h"
#include "handlers/command_registry.h"

namespace orvane {

namespace {

constexpr std::string_view kPrefix = "history.state.";

void go_to_history_state(App& app, platform::ShellHost*, const std::string& id) {
    DocView* view = app.active_view();
    if (!view || !view->session) return;
    size_t target = 0;
    const std::string_view digits = std::string_view(id).substr(kPrefix.size());
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), target);
    if (ec != std::errc() || end != digits.data() + digits.size()) return;
    DocumentSession& s = *view->session;
    const size_t current = s.undo_count();
    const size_t last = current + s.redo_count();
    target = std::min(target, last);
    const bool undoing = target < current;
    const char* step = undoing ? "edit.undo" : "edit.redo";
    for (size_t n = undoing ? current - target : target - current; n > 0; --n) {
        // A step working out a large layer goes beside the frames, with the rest of the walk.
        if (start_history_walk(app, *view, undoing, n)) break;
        const CommandOutcome out = s.run_command(step);
        // A failing step stops the walk where it got to.
        if (out.kind == CommandOutcome::Kind::Error) {
            app.queue_message(out.error_message);
            break;
        }
        if (out.kind != CommandOutcome::Kind::Done) break;
    }
    view->mark_changed();
}

}  // namespace

void add_history_commands(CommandTable& table) {
    CommandEntry entry = served_entry(go_to_history_state, true);
    // Like undo and redo, a move through the history is no action step.
    entry.recorded = false;
    table.add_prefix(std::string(kPrefix), std::move(entry));
}

}  // namespace orvane
