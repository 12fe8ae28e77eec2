#pragma once
// A large selection's edge traced beside the frames: on a 24-megapixel selection the
// tracing (and the joining of its runs into the ants' chains) takes longer than a frame, so
// a window hands it to a thread of its own and the frames draw the outline once it is
// traced. One tracing runs at a time per view; the newest selection asked for is traced
// next.
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/rect.h"
#include "canvas/outline_chains.h"
#include "pixels/tile_map.h"
#include "selection/selection_outline.h"

namespace orvane {

// Rectangles of a selection over more pixels than this are traced beside the frames.
inline constexpr int64_t kOutlinePixelsTracedInFrame = int64_t(1) << 22;

struct OutlineTracing {
    Rect rect;
    uint64_t revision = 0;  // of the selection traced
    std::atomic<bool> done{false};
    std::vector<EdgeSegment> segments;
    std::optional<std::vector<OutlineChain>> chains;  // when asked for and no more runs than asked
};

// Whether tracing `mask` within `rect` takes longer than a frame's share.
bool outline_tracing_is_large(const MaskTiles& mask, const Rect& rect);

// Starts the tracing of `mask` (a copy sharing its tiles) within `rect`, its runs joined into
// chains too when there are at most `chain_up_to` of them; the frame loop is woken when done.
std::shared_ptr<OutlineTracing> start_outline_tracing(MaskTiles mask, const Rect& rect, uint64_t revision,
                                                      size_t chain_up_to);

}  // namespace orvane
