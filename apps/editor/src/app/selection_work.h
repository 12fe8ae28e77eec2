#pragma once
// Work on a picture that takes longer than a frame (a Magic Wand click, a Quick Selection
// stroke, a Paint Bucket or Magic Eraser click on a large picture), made beside the frames
// from a copy of the document. The window stays live meanwhile: the frames show the busy
// pointer and say in the status line what runs and how far it has come, and Escape drops
// the work. The work is a queue of parts run in order on one thread (a stroke adds a part
// for each dab while it lasts); each part's result is a commit that the frame finding it
// done applies to the document, in the parts' order, unless the document changed in the
// meantime (its edit count), when the rest is dropped: it was worked out from a picture
// that is no longer there. A geometry command's new canvas (app/canvas_change_work.h) is
// such work of one part; a command asked for while it runs waits for it (`defer`).
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/result.h"
#include "model/edit_session.h"
#include "model/undo_steps_document.h"

namespace orvane {

// About what a frame's share reads: a click's region over a few megapixels of one layer
// (or the composite of a few layers over fewer) is worked out beside the frames; a
// stroke's dab, one of many a second, or a fill that writes what it reads, over one.
inline constexpr int64_t kFrameShareOfClick = int64_t(1) << 22;
inline constexpr int64_t kFrameShareOfDab = int64_t(1) << 20;
inline bool fits_frame_share(int64_t pixels, int64_t layers, int64_t share) {
    return pixels * (layers < 1 ? 1 : layers) <= share;
}

// What the frame does with a finished part: sets its result in the document.
using WorkCommit = std::function<Status(EditSession&)>;
// One part of the work, run beside the frames.
using WorkPart = std::function<Result<WorkCommit>()>;
// Work whose result is one selection step.
using SelectionStepWork = std::function<Result<std::unique_ptr<SetSelection>>()>;

// The status line's text while work runs (English key): the tool's name, then the
// percentage done.
inline constexpr const char* kWorkingOutSelection = "{}: working out the selection, {}% (Esc stops)";
inline constexpr const char* kWorkingOutFill = "{}: working out the fill, {}% (Esc stops)";
inline constexpr const char* kWorkingOutErase = "{}: working out what to erase, {}% (Esc stops)";
inline constexpr const char* kWorkingOutCanvas = "{}: working out the new canvas, {}% (Esc stops)";

struct FinishedSelection {
    uint64_t view_id = 0;
    uint64_t edit_count = 0;  // the document's when the work began
    std::string label;        // the tool's name in the status line (English)
    std::string status;       // the status line's key
    Result<WorkCommit> commit = CoreError::stopped();
    bool last = true;         // the work's last part
    // The status line's key (the label for its "{}") when the result is dropped because the
    // document changed meanwhile; empty: dropped without a word.
    std::string dropped_note;
    // What the frame does once the last part is set (none when unset).
    std::function<void()> then;
};

class SelectionWork {
public:
    SelectionWork() = default;
    SelectionWork(SelectionWork&&) = default;
    SelectionWork& operator=(SelectionWork&&) = default;
    ~SelectionWork();  // stops what runs and waits for it

    // Begins work of one part on a thread of its own; work already under way is dropped first.
    void start(uint64_t view_id, uint64_t edit_count, std::string label, WorkPart work,
               std::string status = kWorkingOutSelection);
    // The same for work whose result is one selection step.
    void start(uint64_t view_id, uint64_t edit_count, std::string label, SelectionStepWork work);
    // Begins work whose parts come later (`add`, then `close` after the last one).
    void begin(uint64_t view_id, uint64_t edit_count, std::string label, std::string status = kWorkingOutSelection);
    void add(WorkPart part);
    void close();
    // Takes parts again after `close` when the work under way is of this view and label and
    // its thread still waits for parts (a second stroke begun while the first is worked
    // out); false otherwise.
    bool reopen(uint64_t view_id, const std::string& label);
    // The frame applied a part's commit, which made the document's edit count this: the
    // work's own steps are no change of its picture.
    void applied(uint64_t edit_count);
    // What Escape puts back in the document once it drops the work (a stroke's selection
    // from before it); none unless set.
    void set_put_back(WorkCommit put_back);
    const WorkCommit& put_back() const { return put_back_; }
    // For the work under way: the status line's key should its result be dropped for a
    // change of the document, and what the frame does once its last part is set.
    void set_dropped_note(std::string key);
    void set_then(std::function<void()> then);
    // Something to do once the work under way is set or dropped (a command asked for while
    // it runs, which must see its result); Escape's `drop` forgets it.
    void defer(std::function<void()> next);
    // The first deferred thing once no work runs; none otherwise.
    std::function<void()> take_deferred();

    bool running() const { return job_ != nullptr; }
    // Whether the work under way still takes parts (begun and not closed).
    bool open() const;
    const std::string& label() const;
    const std::string& status() const;  // its key, as given to `begin`
    uint64_t view_id() const;
    // How far the work has come, 0 … 1: the parts done and the share reported by the walk
    // of the part under way, over the parts added so far. None when nothing runs.
    std::optional<double> progress() const;
    // The next finished part, in order, once; none while it runs (or when nothing runs).
    // After the last part the work is no longer under way.
    std::optional<FinishedSelection> take();
    // Drops the work under way (and what was deferred): its stop flag is raised and its
    // parts' results never show. The thread ends on its own and is joined by a later call.
    void drop();

private:
    struct Job;
    static void run_parts(const std::shared_ptr<Job>& job);
    void join_finished();
    void drop_job();

    std::shared_ptr<Job> job_;
    std::thread runner_;
    WorkCommit put_back_;
    std::vector<std::pair<std::shared_ptr<Job>, std::thread>> dropped_;
    std::deque<std::function<void()>> deferred_;
};

}  // namespace orvane
