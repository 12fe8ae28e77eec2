#pragma once
// Taking back what a tool recorded before it failed, so that a failure leaves the
// document and its history as they were.
#include "base/result.h"
#include "model/edit_session.h"

namespace orvane {

// Undoes the steps recorded since `group` began, newest first, and drops them from the
// redo list. The first failing undo's error.
Status take_back_steps(EditSession& session, const EditSession::StepGroup& group);

// `failure` after taking back the group's steps (or the take-back's own error when that
// fails too).
CoreError failed_after_taking_back(EditSession& session, const EditSession::StepGroup& group, CoreError failure);

}  // namespace orvane
