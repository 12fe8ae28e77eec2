#pragma once
// An operation dialog's OK on a large picture, worked out beside the frames: the new
// pixels of the layer are made from a tile-sharing copy of what the run reads, on a thread
// of its own in a pool arena of its own, while the frames go on. Meanwhile the frames show
// the busy pointer and a progress line (the share of the work's walks done), and Escape
// drops the work. The frame that finds it done records the same one step the run in the
// frame records, unless the document changed in the meantime (its edit count), when the
// result is dropped and the status line says so.
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/result.h"
#include "base/work_progress.h"
#include "image/filter_on_active_layer.h"

namespace orvane {

// The canvas's display level the new pixels are also reduced to beside the frames, so that
// the frame showing them reduces nothing itself.
struct CommitReduction {
    uint8_t level = 0;
    std::array<uint32_t, 2> size{0, 0};  // the document's
};

struct FinishedOpCommit {
    uint64_t view_id = 0;
    uint64_t edit_count = 0;  // the document's when the work began
    DetachedLayerRun run;
    Result<TileMap> pixels = CoreError::stopped();
    std::optional<CommitReduction> reduction;
    std::optional<TileMap> reduced;  // the pixels at the reduction's level
    double seconds = 0;  // from the start to the pixels (and their reduction) done
};

class OpCommitWork {
public:
    OpCommitWork() = default;
    OpCommitWork(OpCommitWork&&) = default;
    OpCommitWork& operator=(OpCommitWork&&) = default;
    ~OpCommitWork();  // stops what runs and waits for it

    // Begins the work on a thread of its own; work already under way must be taken or
    // dropped first (it is dropped here otherwise).
    void start(uint64_t view_id, uint64_t edit_count, DetachedLayerRun run,
               std::optional<CommitReduction> reduction = std::nullopt);
    bool running() const { return job_ != nullptr; }
    // The history label of the run under way (empty when none).
    const std::string& label() const;
    // The share of it done, 0 … 1.
    double progress() const;
    // The finished work, once; none while it runs (or when nothing runs).
    std::optional<FinishedOpCommit> take();
    // Waits for the work under way and hands it over (none when nothing runs).
    std::optional<FinishedOpCommit> wait();
    // Drops the work under way: its stop flag is raised and its result never shows. The
    // thread ends on its own and is joined by a later call.
    void drop();
    // A run asked for while work is under way, asked again once that work is recorded (so
    // that it starts from its pixels) instead of the frame waiting for it.
    void defer(std::function<void()> again) { deferred_.push_back(std::move(again)); }
    std::vector<std::function<void()>> take_deferred() { return std::exchange(deferred_, {}); }

private:
    struct Job;
    void join_finished();

    std::shared_ptr<Job> job_;
    std::thread runner_;
    std::vector<std::pair<std::shared_ptr<Job>, std::thread>> dropped_;
    std::vector<std::function<void()>> deferred_;
};

}  // namespace orvane
