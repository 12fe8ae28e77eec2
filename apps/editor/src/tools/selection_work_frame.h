#pragma once
// The frame's side of a selection worked out beside the frames (app/selection_work.h):
// the selection set once the work is done, and meanwhile the busy pointer and the status
// line; Escape drops the work.
namespace orvane {

class App;

// At the frame's start: the finished work's selection becomes one step of its document
// (dropped when that document changed or closed meanwhile); a failure is queued.
void finish_selection_work(App& app);
// After the frame's tool phase, while the work runs: the pointer says work is under way
// and the status line what runs.
void show_selection_work_busy(App& app);
// Escape: the work under way is dropped and the status line cleared. True when there was
// such work.
bool drop_selection_work(App& app);

}  // namespace orvane
