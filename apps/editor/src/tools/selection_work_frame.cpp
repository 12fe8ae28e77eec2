#include "tools/selection_work_frame.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "tools/tool_session.h"

namespace orvane {

namespace {

std::string fill_first(std::string text, std::string_view value) {
    const size_t at = text.find("{}");
    if (at != std::string::npos) text.replace(at, 2, value);
    return text;
}

// The whole percent done, rounded down: 100 only once the work is done.
int whole_percent(double share) { return int(std::floor(std::clamp(share, 0.0, 1.0) * 100.0)); }

std::string busy_status(const std::string& key, const std::string& label, double share) {
    return fill_first(fill_first(translate(key), translate(label)), std::to_string(whole_percent(share)));
}

// Clears the status line when it is still one this work wrote (any percentage).
void clear_busy_status(App& app, const std::string& key, const std::string& label) {
    const std::string head = fill_first(translate(key), translate(label));
    const size_t cut = head.find("{}");
    if (cut == std::string::npos) return;
    const std::string before = head.substr(0, cut), after = head.substr(cut + 2);
    const std::string& s = app.messages.status;
    if (s.size() >= before.size() + after.size() && s.starts_with(before) && s.ends_with(after)) app.messages.status.clear();
}

}  // namespace

namespace {

void set_finished_parts(App& app) {
    while (std::optional<FinishedSelection> done = app.selection_work.take()) {
        if (done->last) clear_busy_status(app, done->status, done->label);
        const std::optional<size_t> index = app.index_of_view(done->view_id);
        EditSession* session = index ? edit_session_of(app.docs.documents[*index]) : nullptr;
        if (!session || app.docs.documents[*index].session->edit_count() != done->edit_count) {
            // Worked out from a picture that is no longer there: the rest is dropped too.
            if (!done->last) {
                clear_busy_status(app, done->status, done->label);
                app.selection_work.drop();
            }
            if (session && !done->dropped_note.empty() && done->commit.ok())
                app.messages.status = fill_first(translate(done->dropped_note), translate(done->label));
            return;
        }
        DocView& view = app.docs.documents[*index];
        if (!done->commit.ok()) {
            if (!done->commit.error().is_stopped()) app.queue_message(done->commit.error().user_message());
            continue;
        }
        const Status set = (*done->commit)(*session);
        if (!set.ok()) app.queue_message(set.error().user_message());
        app.selection_work.applied(view.session->edit_count());
        // A part before the last changes the selection alone (a stroke's dab).
        if (done->last) view.mark_changed();
        else view.drop_selection_outline();
        if (set.ok() && done->then) done->then();
    }
}

}  // namespace

void finish_selection_work(App& app) {
    set_finished_parts(app);
    // What was asked for while the work ran, in order, each seeing what came before.
    while (std::function<void()> next = app.selection_work.take_deferred()) next();
}

void show_selection_work_busy(App& app) {
    if (!app.selection_work.running()) return;
    app.tool_input.cursor = CursorKind::system(SystemCursor::Progress);
    app.messages.status =
        busy_status(app.selection_work.status(), app.selection_work.label(), app.selection_work.progress().value_or(0.0));
    // The frame that finds the work done is woken by it; meanwhile the pointer is kept and
    // the progress line moves on.
    app.want_frame_after(0.25);
}

bool drop_selection_work(App& app) {
    if (!app.selection_work.running()) return false;
    clear_busy_status(app, app.selection_work.status(), app.selection_work.label());
    const WorkCommit put_back = app.selection_work.put_back();
    const std::optional<size_t> index = app.index_of_view(app.selection_work.view_id());
    app.selection_work.drop();
    if (EditSession* session = index ? edit_session_of(app.docs.documents[*index]) : nullptr; session && put_back) {
        if (Status s = put_back(*session); !s.ok()) app.queue_message(s.error().user_message());
        app.docs.documents[*index].drop_selection_outline();
    }
    return true;
}

}  // namespace orvane
