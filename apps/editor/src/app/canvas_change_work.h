#pragma once
// A geometry command (a crop, a turn or flip of the canvas, Rotate Canvas, Canvas Size,
// Image Size, Trim, Reveal All) on a picture beyond a frame's share, worked out beside the
// frames as selection work (app/selection_work.h): the new layers are made from a
// tile-sharing copy of the document on the work's thread, and the frame that finds them
// done records the command's one undo step, the same as the run in the frame would
// (image/canvas_change.h). A document changed meanwhile drops the result, and the status
// line says so. A command asked for while such work runs waits for its result. Windowless
// runs and small pictures keep the run in the frame.
#include <functional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "image/canvas_change.h"
#include "model/param_map.h"

namespace orvane {

class App;
class DocView;

// The status line's key when a change is dropped for a change of the document.
inline constexpr const char* kCanvasChangeDropped = "{} was not applied: the document changed while it was worked out";

// Whether the view's canvas change is worked out beside the frames: in a window, for a
// picture whose pixels over its layers are beyond a frame's share.
bool canvas_change_goes_apart(const App& app, const DocView& view);

// Starts `work` (labelled `label` in the status line; `then` runs in the frame once it is
// recorded) beside the frames; a failure to begin it is queued as a message. False, with
// nothing done, when canvas_change_goes_apart says no: the caller runs it in the frame.
bool start_canvas_change_work(App& app, DocView& view, const std::string& label, Result<CanvasChangeWork> work,
                              std::function<void()> then = nullptr);
// The same for a command id with a row of image/canvas_change.h (its parameters resolved as
// its dialog's runner resolves them); false for any other id.
bool start_canvas_change_command(App& app, DocView& view, std::string_view id, const ParamMap& params);
// OK of a dialog command with a row there: started beside the frames, or deferred until
// canvas work under way is set (then run as it would be now); false when the caller runs it
// in the frame as any other.
bool commit_canvas_change_dialog(App& app, DocView& view, std::string_view id, const ParamMap& params);
// Whether the command must wait for canvas work under way (it would act on the old
// canvas): then `again` is deferred until that work is set or dropped, and true returned.
bool wait_for_canvas_work(App& app, std::function<void()> again);

}  // namespace orvane
