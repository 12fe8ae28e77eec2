#pragma once
// The frame's side of an operation dialog's OK, the Filter Gallery's and a plain command
// rewriting a layer, worked out beside the frames (app/op_commit_work.h): the step
// recorded once the pixels are done, and meanwhile the busy pointer and the progress
// line; Escape drops the work.
#include <cstdint>
#include <string_view>

#include "model/param_map.h"

namespace orvane {

class App;
struct DocView;

// Whether OK of this operation on this document is worked out beside the frames: a window's
// run (windowless runs work it out in the frame, so their steps see it) of a registry
// operation that rewrites the active layer's pixels, on a picture over a few megapixels.
// When so, the work has begun, or, while work of another OK is under way, it is asked for
// again once that work is recorded (so that it starts from its pixels; the frames go on).
bool start_op_commit_work(App& app, DocView& view, std::string_view op_id, const ParamMap& params);
// The same for a plain command that rewrites the active layer (Invert, Desaturate, Last
// Filter, a filter without parameters).
bool start_command_commit_work(App& app, DocView& view, std::string_view id);
// OK of a dialog opened to edit the active smart object's filter at `index` (the filter's
// own dialog, the Filter Gallery, the blending dialog): beside the frames as above where it
// goes so, else in the frame; a failure is queued.
void commit_smart_filter_edit(App& app, DocView& view, uint64_t index, std::string_view op_id, const ParamMap& params);
// At the frame's start: the finished work becomes one step of its document (dropped, with
// a status line, when that document changed meanwhile; silently when it closed); a failure
// is queued.
void finish_op_commit_work(App& app);
// After the frame's tool phase, while the work runs: the busy pointer and the progress line.
void show_op_commit_busy(App& app);
// Escape: the work under way is dropped and the status line cleared; the document and its
// undo list stay as before the OK. True when there was such work.
bool drop_op_commit_work(App& app);

}  // namespace orvane
