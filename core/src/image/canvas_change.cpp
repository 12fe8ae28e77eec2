/*
 * Carries a canvas change from its id to one undo step. A table maps ids to functions that package
 * a command's work; that work yields a CanvasChange without touching the session, and
 * record_canvas_change then applies it, folding any follow-up into the same step. Running in place
 * and detaching the work both end in that recording function or leave it to the caller.
 */
#include "image/canvas_change.h"

#include <map>
#include <utility>

#include "base/cancel_flag.h"
#include "base/work_progress.h"
#include "model/edit_session.h"
#include "model/step_take_back.h"
#include "ops/dialog_command_runner.h"

namespace orvane {
namespace {

// Either label or label_of is in use: when label_of is set, it wins and label stays empty.
struct Row {
    std::string label;
    DetachCanvasChange detach;
    CanvasChangeLabel label_of = nullptr;
};

// The table is built on first use, so registration does not depend on the order in which globals
// are set up. The transparent comparison lets a string_view be looked up without making a string.
std::map<std::string, Row, std::less<>>& rows() {
    static std::map<std::string, Row, std::less<>> table;
    return table;
}

}  // namespace

std::shared_ptr<const Document> canvas_change_copy(const EditSession& session) {
    return std::make_shared<const Document>(session.document.clone());
}

Status record_canvas_change(EditSession& session, CanvasChange change) {
    if (!change.after) return change.step ? session.execute(std::move(change.step)) : Status{};
    // Saved before the first step runs, because taking the steps back does not by itself return
    // this session field to its old value.
    const std::optional<MaskTiles> previous_selection = session.previous_selection;
    EditSession::StepGroup group(session);
    if (change.step) ORVANE_TRY(session.execute(std::move(change.step)));
    // The follow-up's own error is reported, unless taking the steps back fails too; then that
    // error is returned instead.
    if (Status more = change.after(session); !more.ok()) {
        // A failed change leaves the document and its history as they were.
        ORVANE_TRY(take_back_steps(session, group));
        session.previous_selection = previous_selection;
        return more;
    }
    // One step of the change's own name is the change already.
    const auto& undo = session.history.undo_list();
    // Merging is skipped when a single step already bears the change's label; a single step under
    // another name is still merged so that the history shows the label.
    if (group.steps_added() == 1 && !undo.empty() && undo.back().step->name() == change.label) return {};
    group.merge(change.label);
    return {};
}

Status run_canvas_change(EditSession& session, Result<CanvasChangeWork> work) {
    if (!work.ok()) return std::move(work).error();
    Result<CanvasChange> change = (*work)();
    if (!change.ok()) return std::move(change).error();
    return record_canvas_change(session, std::move(*change));
}

Status canvas_change_step_done(size_t done, size_t total) {
    // The stop flag is tested first, so a stopped run reports no further progress.
    if (stop_raised()) return CoreError::stopped();
    ProgressReport()(done, total);
    return {};
}

void register_canvas_change(std::string id, std::string label, DetachCanvasChange detach) {
    rows().insert_or_assign(std::move(id), Row{std::move(label), std::move(detach)});
}

void register_canvas_change(std::string id, CanvasChangeLabel label, DetachCanvasChange detach) {
    rows().insert_or_assign(std::move(id), Row{{}, std::move(detach), std::move(label)});
}

bool canvas_change_registered(std::string_view id) {
    const auto row = rows().find(id);
    // A row whose function is empty counts as not registered, in line with detach_canvas_change.
    return row != rows().end() && row->second.detach;
}

std::optional<DetachedCanvasChange> detach_canvas_change(const EditSession& session, std::string_view id,
                                                         const ParamMap& params) {
    const auto row = rows().find(id);
    if (row == rows().end() || !row->second.detach) return std::nullopt;
    // Without a resolved set the caller's parameters are passed on as they are. The label is also
    // read here, while the session is still in the state the command began in.
    const std::optional<ParamMap> resolved = resolve_dialog_params(session, id, params);
    std::string label = row->second.label_of ? row->second.label_of(session) : row->second.label;
    return DetachedCanvasChange{std::move(label), row->second.detach(session, resolved ? *resolved : params)};
}

}  // namespace orvane
