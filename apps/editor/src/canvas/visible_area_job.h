#pragma once
// The display texels of a window's stale chunks worked out beside the frames: the pieces
// of a cell row composited in one go on a pool arena of its own, led by a thread of its
// own, while the window keeps showing the old picture. The frame that finds the job done
// shows every piece at once, so a window never shows one part of its picture new and
// another old. The job wakes the frame loop when it ends.
#include <tbb/task_arena.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "base/rect.h"
#include "canvas/display_textures.h"
#include "model/document.h"

namespace orvane {

// One chunk's part the job draws: document pixels on the level's grid.
struct JobPiece {
    Rect cell;            // the chunk it belongs to
    Rect rect;            // its part, the whole cell when `whole`
    bool whole = false;   // a new texture of the whole cell
};

class VisibleAreaJob {
public:
    // Starts at once; `doc` is a copy (tiles shared) of the document as it is now.
    VisibleAreaJob(Document doc, ViewPasses passes, std::vector<JobPiece> pieces, uint8_t level,
                   uint64_t textures_view_id);
    ~VisibleAreaJob();  // stops the walks that check the flag, then waits
    VisibleAreaJob(const VisibleAreaJob&) = delete;
    VisibleAreaJob& operator=(const VisibleAreaJob&) = delete;

    bool done() const { return done_.load(std::memory_order_acquire); }
    // Raises the flag the walks check; the job ends sooner and its texels are not shown.
    void stop() { stop_.store(true, std::memory_order_relaxed); }
    uint8_t level() const { return level_; }
    uint64_t textures_view_id() const { return textures_view_id_; }
    const std::array<uint32_t, 2>& size() const { return size_; }
    const std::vector<JobPiece>& pieces() const { return pieces_; }
    // Once done: the texels of piece i.
    DisplayImage texels_of(size_t i) const;

private:
    void run();

    Document doc_;
    ViewPasses passes_;
    std::vector<JobPiece> pieces_;
    uint8_t level_;
    uint64_t textures_view_id_;
    std::array<uint32_t, 2> size_;
    // The rectangles composited (a cell row's pieces together where that wastes little),
    // their texels, and for each piece the band holding it.
    std::vector<Rect> bands_;
    std::vector<DisplayImage> band_texels_;
    std::vector<size_t> band_of_piece_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> done_{false};
    std::thread runner_;
};

// A job nobody shows any more, stopped and let end on its own thread: the frame dropping it
// does not wait for the band under way (a cell row of a styled 24-megapixel stack takes
// hundreds of ms). It is destroyed, its thread joined, by a later call once done, or at exit.
void let_job_go(std::shared_ptr<VisibleAreaJob> job);

}  // namespace orvane
