#pragma once
// A selection that takes longer than a frame to work out (a Magic Wand click on a large
// picture), made beside the frames from a copy of the document. The window stays live
// meanwhile: the frames show the busy pointer and say in the status line what runs, and
// Escape drops the work. The frame that finds it done sets the selection as one step,
// unless the document changed in the meantime (its edit count), when the result is
// dropped: it was worked out from a picture that is no longer there.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/result.h"
#include "model/undo_steps_document.h"

namespace orvane {

using SelectionStepWork = std::function<Result<std::unique_ptr<SetSelection>>()>;

struct FinishedSelection {
    uint64_t view_id = 0;
    uint64_t edit_count = 0;  // the document's when the work began
    std::string label;        // what the status line said (English)
    Result<std::unique_ptr<SetSelection>> step = CoreError::stopped();
};

class SelectionWork {
public:
    SelectionWork() = default;
    SelectionWork(SelectionWork&&) = default;
    SelectionWork& operator=(SelectionWork&&) = default;
    ~SelectionWork();  // stops what runs and waits for it

    // Begins the work on a thread of its own; work already under way is dropped first.
    void start(uint64_t view_id, uint64_t edit_count, std::string label, SelectionStepWork work);
    bool running() const { return job_ != nullptr; }
    const std::string& label() const;
    // The finished work, once; none while it runs (or when nothing runs).
    std::optional<FinishedSelection> take();
    // Drops the work under way: its stop flag is raised and its result never shows. The
    // thread ends on its own and is joined by a later call.
    void drop();

private:
    struct Job;
    void join_finished();

    std::shared_ptr<Job> job_;
    std::thread runner_;
    std::vector<std::pair<std::shared_ptr<Job>, std::thread>> dropped_;
};

}  // namespace orvane
