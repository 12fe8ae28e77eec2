#pragma once
// Select > Modify: Expand, Contract, Border and Smooth over a bounds rectangle (Feather is
// feather_selection.h), the padded reads they share, and the two selection services the
// commands and the tools need. Every builder reads the mask densely over the bounds grown
// by a margin and writes back the part inside the bounds; a padded buffer past the
// dense-buffer limit fails with "the area is too large to process".
#include <cstdint>
#include <vector>

#include "base/rect.h"
#include "base/result.h"
#include "model/edit_session.h"
#include "pixels/tile_map.h"

namespace orvane {

// A dense row-major buffer and the rectangle it covers (the bounds grown by the margin).
struct PaddedMask {
    std::vector<float> values;
    Rect rect;
    int32_t margin = 0;
};

// The values of `bounds` in the centre of a buffer grown by `margin`; the margin repeats
// the nearest edge value of the bounds (`replicate_edges`) or holds 0.
Result<PaddedMask> read_mask_rect_padded(const MaskTiles& mask, const Rect& bounds, int32_t margin,
                                         bool replicate_edges);
// The window of the padded buffer that covers `bounds`, as a new mask.
MaskTiles write_mask_rect(const PaddedMask& padded, const Rect& bounds);

// Dilates (`grow`) or erodes the mask by an octagon of `radius` (at least 1) reaching
// exactly radius along the axes and about 1.5 radius in x + y. Beyond the bounds the edge
// repeats (`replicate_edges`) or counts as unselected. Stroke builds its band with it.
Result<MaskTiles> grow_or_shrink_mask(const MaskTiles& mask, const Rect& bounds, int32_t radius, bool grow,
                                      bool replicate_edges);
// A band across the selection edge: brightest at the edge, falling linearly over the
// width (rounded up to even) on each side; the area beyond the bounds counts as
// unselected only with `canvas_bounds`.
Result<MaskTiles> border_mask(const MaskTiles& mask, const Rect& bounds, float width, bool canvas_bounds);
// The median of the byte-quantised mask over the (2 radius + 1)² window of every pixel.
Result<MaskTiles> smooth_mask(const MaskTiles& mask, const Rect& bounds, int32_t radius, bool canvas_bounds);

// A copy of the document's selection, or "nothing selected".
Result<MaskTiles> require_selection(const EditSession& session);
// The selection grown or shrunk by `amount` over the canvas, set as "Select" (or
// "Deselect" when nothing is left).
Status expand_or_contract_selection(EditSession& session, int32_t amount, bool grow, bool canvas_bounds);
// Border, Smooth: the same flow.
Status border_selection(EditSession& session, float width, bool canvas_bounds);
Status smooth_selection(EditSession& session, int32_t radius, bool canvas_bounds);
// Keeps the current selection (or its absence) in the session's quick-selection slot
// when the slot is empty, then removes the selection without an undo step.
void stash_and_clear_selection(EditSession& session);

}  // namespace orvane
