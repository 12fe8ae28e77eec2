/*
 * Judges whether a selection's edge is too much to trace within a frame, and traces it on a thread
 * that shares one OutlineTracing with the caller. The caller may read segments and chains once
 * done reads true with acquire.
 */
#include "canvas/outline_tracing.h"

#include <utility>

#include "base/ending_threads.h"
#include "pixels/tile_map_bounds.h"
#include "platform/frame_wake.h"
#include "platform/system.h"

namespace orvane {

bool outline_tracing_is_large(const MaskTiles& mask, const Rect& rect) {
    const std::optional<Rect> bounds = tile_map_bounds(mask);
    if (!bounds) return false;
    const Rect traced = Rect::intersection(*bounds, rect);
    // The limit itself still counts as small: 2048 × 2048 pixels are traced in the frame.
    return !traced.empty() && int64_t(traced.width) * int64_t(traced.height) > kOutlinePixelsTracedInFrame;
}

std::shared_ptr<OutlineTracing> start_outline_tracing(MaskTiles mask, const Rect& rect, uint64_t revision,
                                                      size_t chain_up_to) {
    auto tracing = std::make_shared<OutlineTracing>();
    tracing->rect = rect;
    tracing->revision = revision;
    process_ending_threads().start([tracing, mask = std::move(mask), chain_up_to] {
        platform::set_current_thread_name("orvane-outline");
        tracing->segments = selection_edge_segments(mask, tracing->rect);
        // With more runs than chain_up_to, chains stays unset; an edge without runs gets an empty
        // list instead.
        if (tracing->segments.size() <= chain_up_to) tracing->chains = chain_edge_segments(tracing->segments);
        tracing->done.store(true, std::memory_order_release);
        platform::wake_frame_loop();
    });
    return tracing;
}

}  // namespace orvane
