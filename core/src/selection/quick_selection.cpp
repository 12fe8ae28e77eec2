/*
 * Turns each pointer sample into a dab mask, works out the selection that follows from it, and
 * sets that in the session. quick_select_at runs the whole chain: quick_select_dab_mask, then
 * quick_select_next and quick_select_settle by way of quick_select_apply. The state of a drag is
 * session.quick_select_start, an optional inside an optional: the outer one tells whether a drag
 * is running, the inner one holds the selection from before it, which may be none.
 */
#include "selection/quick_selection.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/work_progress.h"
#include "composite/compositor.h"
#include "selection/color_region.h"
#include "selection/mask_combine.h"
#include "selection/mask_shapes.h"

namespace orvane {
namespace {

constexpr float kRegionTolerance = 40.f / 255.f;

// Converting an out-of-range float to an integer is undefined, so the range is tested first. The
// upper test uses 2147483648 because a float cannot hold 2147483647.
int32_t truncate_saturating(float v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483648.f) return std::numeric_limits<int32_t>::max();
    if (v < -2147483648.f) return std::numeric_limits<int32_t>::min();
    return int32_t(v);
}

int64_t clamp64(int64_t v, int64_t lo, int64_t hi) { return std::min(std::max(v, lo), hi); }

// The region of similar colour around the seed, inside the box.
MaskTiles colour_region(const Document& document, std::optional<LayerId> active, const Rect& box, int32_t x, int32_t y,
                        bool all_layers) {
    // An active layer whose tiles cannot be had is no error here: the search falls through to the
    // composite.
    if (!all_layers && active) {
        if (Result<const TileMap*> tiles = document.layer_tiles(*active))
            return color_region_mask_layer(**tiles, box, x, y, kRegionTolerance, true);
    }
    // The composite is read first, then the walk; the walk reports its share.
    DenseBuffer flat;
    {
        const ProgressStage read(0.0, 0.5);
        flat = composite_visible_layers(document, box);
    }
    const ProgressStage walk(0.5, 1.0);
    return color_region_mask_merged(flat, box, x, y, kRegionTolerance, true);
}

// Ends the drag: the selection from before it goes back, and `result` is installed as one step.
Status finish_stroke(EditSession& session, std::optional<MaskTiles> result) {
    // `result` is taken by value, so a caller can pass the session's own selection, which is
    // overwritten below before `result` is used.
    std::optional<MaskTiles> before = session.quick_select_start.value_or(std::nullopt);
    session.quick_select_start.reset();
    session.document.selection = std::move(before);
    return session.set_selection(std::move(result));
}

}  // namespace

int32_t quick_select_box_half_size(float radius) {
    // A radius of 10 gives 40; a radius of 6 or less, or NaN, gives 24.
    return std::max(truncate_saturating(4.f * radius), int32_t(24));
}

std::optional<MaskTiles> quick_select_dab_mask(const Document& document, std::optional<LayerId> active, int32_t x,
                                               int32_t y, float radius, bool all_layers) {
    const int64_t half = quick_select_box_half_size(radius);
    const int64_t w = document.width, h = document.height;
    // The sums are done in int64 and then cut to the document: x = 10 with a half-size of 40 gives
    // columns 0 … 50. A box wholly outside collapses to no width.
    const int64_t x0 = clamp64(int64_t(x) - half, 0, w), x1 = clamp64(int64_t(x) + half, 0, w);
    const int64_t y0 = clamp64(int64_t(y) - half, 0, h), y1 = clamp64(int64_t(y) + half, 0, h);
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    const Rect box{int32_t(x0), int32_t(y0), int32_t(x1 - x0), int32_t(y1 - y0)};
    MaskTiles region = colour_region(document, active, box, x, y, all_layers);
    // Both lengths are truncated: a radius of 2.5 gives r = 2 and d = 5, so the disc spans x - 2 …
    // x + 3 and is centred on the pixel's middle. Below a radius of 0.5, d is 0 and the colour
    // region stands alone.
    const int32_t r = truncate_saturating(radius), d = truncate_saturating(2.f * radius);
    const int64_t left = int64_t(x) - r, top = int64_t(y) - r;
    MaskTiles disc;
    if (d > 0 && left >= std::numeric_limits<int32_t>::min() && top >= std::numeric_limits<int32_t>::min())
        disc = ellipse_mask(Rect{int32_t(left), int32_t(top), d, d});
    return union_masks_max(region, disc);
}

std::optional<MaskTiles> quick_select_next(const std::optional<MaskTiles>& current, const MaskTiles& dab,
                                           bool subtract) {
    // Subtracting from an existing selection returns a mask even if nothing remains of it, so none
    // results only when there was no selection.
    if (current) return subtract ? combine_masks(*current, dab, SelectionMode::Subtract) : union_masks_max(*current, dab);
    // Nothing to take from: the selection stays empty.
    if (subtract) return std::nullopt;
    return dab;
}

Status quick_select_settle(EditSession& session, bool dab_made, std::optional<MaskTiles> next, bool finish) {
    // A missed sample changes nothing, but if it ends a running drag, what the earlier dabs built
    // up still has to be recorded.
    if (!dab_made) {
        if (finish && session.quick_select_start) return finish_stroke(session, session.document.selection);
        return {};
    }
    // Only the first effective dab of a drag stores the start; overwriting it later would lose the
    // selection to go back to.
    if (!session.quick_select_start) session.quick_select_start = session.document.selection;
    if (!next) {
        // A dab that took from no selection: a finished drag of such dabs records nothing.
        if (finish) session.quick_select_start.reset();
        return {};
    }
    // Samples during the drag bypass set_selection, which is left to finish_stroke, so that the
    // drag becomes one step.
    if (!finish) {
        session.document.selection = std::move(next);
        return {};
    }
    return finish_stroke(session, std::move(next));
}

Status quick_select_apply(EditSession& session, const std::optional<MaskTiles>& dab, bool subtract, bool finish) {
    if (!dab) return quick_select_settle(session, false, std::nullopt, finish);
    return quick_select_settle(session, true, quick_select_next(session.document.selection, *dab, subtract), finish);
}

Status quick_select_at(EditSession& session, int32_t x, int32_t y, float radius, bool subtract, bool finish,
                       bool all_layers) {
    std::optional<LayerId> active;
    // Failing to find an active layer leaves `active` empty, which selects the composite.
    if (Result<LayerId> id = session.active_layer_id()) active = *id;
    return quick_select_apply(session, quick_select_dab_mask(session.document, active, x, y, radius, all_layers),
                              subtract, finish);
}

}  // namespace orvane
