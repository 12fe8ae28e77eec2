#pragma once
// Undo, redo and the History panel's jumps in a window, where the next step would work out
// more than a frame's share of pixels (a Move's shift of a 24-megapixel layer back or
// forth): that work is made beside the frames from tile-sharing copies of its layers
// (model/step_remakes.h), the window keeps its picture meanwhile, and the frame that finds
// it made moves the history by that step, which then only exchanges tile maps; the tiles of
// before are let go beside the frames. The walk goes on from there, step by step, in the
// same way. A command or a press on the canvas first waits for the rest of the walk, so it
// acts on the state the walk goes to. Windowless runs and small layers move in the frame.
#include <cstddef>

namespace orvane {

class App;
class DocView;

// Takes `count` undo (`undoing`) or redo steps of the view's document when its next one
// goes beside the frames (the walk then runs on from the frames); false, with nothing done,
// when that step moves in the frame as any other.
bool start_history_walk(App& app, DocView& view, bool undoing, size_t count);
// Goes on with a walk whose work is made (every frame, `wait` false) or, with `wait`, ends
// every walk now: its work waited for, the rest of it taken in this frame.
void finish_history_walk(App& app, bool wait);
// Whether a walk is under way in any document.
bool history_walk_running(const App& app);

}  // namespace orvane
