/*
 * A stack read from the parameter map is run as a chain in which each effect's output becomes the
 * next one's input. The reader is installed from outside, and without one the input comes back
 * unchanged. Since effects go through apply_op, each has its own parameters resolved there, while
 * the stack's map arrives raw.
 */
#include "ops/gallery_stack.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "base/work_progress.h"
#include "ops/apply_op.h"
#include "ops/op_table.h"

namespace orvane {
namespace {

constexpr std::string_view kGalleryStackId = "filter.gallery";

GalleryStackReader& gallery_reader() {
    static GalleryStackReader reader;
    return reader;
}

// Replaces `current` by the effect's result.
Status run_effect(const GalleryEffect& effect, TileMap& current, const MaskTiles* selection,
                  const OpContext& context) {
    ApplyOpResult next = apply_op(effect.op_id, current, selection, effect.params, context);
    if (!next.ok()) return next.error();
    // Reached only on success, so a failed effect leaves the current tiles as they were.
    std::swap(current, next.value());
    return {};
}

}  // namespace

void set_gallery_stack_reader(GalleryStackReader reader) { gallery_reader() = std::move(reader); }

void attach_gallery_stack_kernel() {
    if (find_op(kGalleryStackId)) (void)set_op_kernel(kGalleryStackId, GivenParamsKernel{run_gallery_stack});
}

ApplyOpResult run_gallery_stack(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                                const OpContext& context) {
    TileMap current = tiles;
    const GalleryStack stack = gallery_reader() ? gallery_reader()(params) : GalleryStack{};
    // Each effect fills its own share of a progress line, in the stack's order.
    const size_t enabled = size_t(std::count_if(stack.begin(), stack.end(), [](const GalleryEffect& e) { return e.enabled; }));
    // Counts enabled effects only. With three effects and the middle one off, the shares are 0 –
    // 0.5 and 0.5 – 1. The division is never by zero, because reaching it takes an enabled effect.
    size_t at = 0;
    for (const GalleryEffect& effect : stack) {
        if (!effect.enabled) continue;
        const ProgressStage share(double(at) / double(enabled), double(at + 1) / double(enabled));
        ++at;
        Status done = run_effect(effect, current, selection, context);
        if (!done.ok()) return std::move(done).error();
    }
    return current;
}

}  // namespace orvane
