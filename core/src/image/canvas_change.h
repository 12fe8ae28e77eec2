#pragma once
// A change of the canvas's geometry (a crop, a turn or flip, Rotate Canvas, Canvas Size,
// Image Size, Trim, Reveal All) taken apart into its work and its recording. The work makes
// the new layers from a tile-sharing copy of the document taken when the command begins,
// so it may run on another thread (under that thread's stop flag and progress counter)
// while the document stays as it is; the recording sets them as the command's one undo
// step. The command run in the frame is the same calls in a row, so both make the same
// bytes.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "model/document.h"
#include "model/param_map.h"
#include "model/undo_command.h"

namespace orvane {

class EditSession;

struct CanvasChange {
    std::string label;
    UndoCommandPtr step;  // null: nothing of it to record (the canvas already is so)
    // More of the same undo step, made on the session after `step` (a crop's or Canvas
    // Size's fill of the new area, Image Size's resolution); with it what both record is
    // merged into one step `label` (one step of that name recorded in all stands as it
    // is), and a failure takes all of it back.
    std::function<Status(EditSession&)> after;
};

// The work of one change; reads only what it holds.
using CanvasChangeWork = std::function<Result<CanvasChange>()>;
// A command's work on `resolved` (a dialog command's parameters as its runner resolves
// them), read from the session as it is now; an empty work where the row does not take
// the command apart in that case (the command runs as it would without the row).
using DetachCanvasChange = std::function<Result<CanvasChangeWork>(const EditSession&, const ParamMap& resolved)>;

// What a change's work reads: the session's document as it is now, tiles shared.
std::shared_ptr<const Document> canvas_change_copy(const EditSession& session);

// Records the change's step (and its `after`) on the session.
Status record_canvas_change(EditSession& session, CanvasChange change);
// The work done here and recorded: the command in the frame.
Status run_canvas_change(EditSession& session, Result<CanvasChangeWork> work);

// Between the layers a change's work moves: stops when the thread's stop flag is raised,
// and reports `done` of `total` to its progress counter.
Status canvas_change_step_done(size_t done, size_t total);

// Adds the row of a command whose run is a canvas change (`label`: its history label), or
// replaces the row of the same id (start_core fills the table once, before any thread
// reads it).
void register_canvas_change(std::string id, std::string label, DetachCanvasChange detach);

// The same with the label read from the session as the command begins (a switch's
// "Enable …" or "Disable …").
using CanvasChangeLabel = std::function<std::string(const EditSession&)>;
void register_canvas_change(std::string id, CanvasChangeLabel label, DetachCanvasChange detach);

bool canvas_change_registered(std::string_view id);

struct DetachedCanvasChange {
    std::string label;
    Result<CanvasChangeWork> work;
};
// The work of the id's command on `params`, resolved as the dialog runner resolves them
// where the id has a description; none for an id without a row.
std::optional<DetachedCanvasChange> detach_canvas_change(const EditSession& session, std::string_view id,
                                                         const ParamMap& params);

}  // namespace orvane
