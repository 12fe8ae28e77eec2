#include "tools/selection_work_frame.h"

#include <string>
#include <utility>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "tools/tool_session.h"

namespace orvane {

namespace {

std::string busy_status(const std::string& label) {
    return replace_placeholder(translate("{}: working out the selection (Esc stops)"), "{}", translate(label));
}

void clear_busy_status(App& app, const std::string& label) {
    if (app.messages.status == busy_status(label)) app.messages.status.clear();
}

}  // namespace

void finish_selection_work(App& app) {
    std::optional<FinishedSelection> done = app.selection_work.take();
    if (!done) return;
    clear_busy_status(app, done->label);
    const std::optional<size_t> index = app.index_of_view(done->view_id);
    if (!index) return;
    DocView& view = app.docs.documents[*index];
    EditSession* session = edit_session_of(view);
    if (!session || view.session->edit_count() != done->edit_count) return;
    if (!done->step.ok()) {
        if (!done->step.error().is_stopped()) app.queue_message(done->step.error().user_message());
        return;
    }
    if (Status s = session->execute_selection_step(std::move(*done->step)); !s.ok())
        app.queue_message(s.error().user_message());
    view.mark_changed();
}

void show_selection_work_busy(App& app) {
    if (!app.selection_work.running()) return;
    app.tool_input.cursor = CursorKind::system(SystemCursor::Progress);
    app.messages.status = busy_status(app.selection_work.label());
    // The frame that finds the work done is woken by it; meanwhile the pointer is kept.
    app.want_frame_after(0.25);
}

bool drop_selection_work(App& app) {
    if (!app.selection_work.running()) return false;
    clear_busy_status(app, app.selection_work.label());
    app.selection_work.drop();
    return true;
}

}  // namespace orvane
