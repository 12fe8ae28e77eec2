#pragma once
// A command whose whole work is one undo step on the document, and nothing else of the
// session, worked out beside the frames: it runs on a scratch session made from a copy of
// the document (with the session's active and selected layers, colours and selection), the
// step it records there is taken back there and handed over as the change's step, which
// the session records as if the command had run on it. A document with side layers, whose
// steps bring follow-ups of their own, keeps the command in its frame (an empty work).
#include <functional>
#include <string>

#include "base/result.h"
#include "image/canvas_change.h"
#include "model/edit_session.h"

namespace orvane {

using ScratchCommand = std::function<Status(EditSession&)>;

// `id` is the command's: a "layer." id's active mask stands for its owner, on the scratch
// session and then on the session, as the command runner does.
Result<CanvasChangeWork> scratch_session_work(const EditSession& session, std::string id, ScratchCommand run);

}  // namespace orvane
