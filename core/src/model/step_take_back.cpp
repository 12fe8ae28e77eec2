/*
 * Undoes a group's steps one at a time and discards each from the redo list.
 */
#include "model/step_take_back.h"

#include <utility>

namespace orvane {

Status take_back_steps(EditSession& session, const EditSession::StepGroup& group) {
    for (size_t n = group.steps_added(); n > 0; --n) {
        Result<bool> undone = session.undo();
        // Stops here on an error: the steps undone so far are already dropped, the older ones stay
        // recorded.
        if (!undone.ok()) return std::move(undone).error();
        (void)session.history.take_newest_redo();
    }
    return {};
}

CoreError failed_after_taking_back(EditSession& session, const EditSession::StepGroup& group, CoreError failure) {
    Status taken_back = take_back_steps(session, group);
    if (!taken_back.ok()) return std::move(taken_back).error();
    return failure;
}

}  // namespace orvane
