#pragma once
// The frame's side of work worked out beside the frames (app/selection_work.h): each
// finished part's result set in its document in order, and meanwhile the busy pointer and
// the status line with the share done; Escape drops the work.
namespace orvane {

class App;

// At the frame's start: the finished parts' results are set in their document in order
// (the rest dropped when that document changed or closed meanwhile); a failure is queued.
void finish_selection_work(App& app);
// After the frame's tool phase, while the work runs: the pointer says work is under way
// and the status line what runs and how far it has come.
void show_selection_work_busy(App& app);
// Escape: the work under way is dropped, what it set meanwhile put back, and the status
// line cleared. True when there was such work.
bool drop_selection_work(App& app);

}  // namespace orvane
