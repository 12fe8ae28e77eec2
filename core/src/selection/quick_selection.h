#pragma once
// The Quick Selection tool: each dab adds (or subtracts) the brush disc and the region of
// similar colour connected to the pressed point, searched within a box around it. While
// a drag runs the selection changes in place; the finishing call records the whole drag
// as one step from the selection before it.
#include <cstdint>
#include <optional>

#include "base/result.h"
#include "model/edit_session.h"

namespace orvane {

// Half-size of the search box around the pressed point: max(4 × radius, 24), saturating.
int32_t quick_select_box_half_size(float radius);

// One dab's mask, the brush disc and the colour region around (x, y), read from the
// document's pixels: of the `active` layer's own, or with `all_layers` (or no such raster
// layer) of the composite of the visible layers. None when the search box misses the
// document. A pure computation: a copy of the document gives the same mask.
std::optional<MaskTiles> quick_select_dab_mask(const Document& document, std::optional<LayerId> active, int32_t x,
                                               int32_t y, float radius, bool all_layers);
// The selection a dab's mask leaves after `current`: the mask added or taken away; none
// when no selection is left (a dab taking from none). Pure, so a chain of dabs may be
// worked out apart from the session, in their order.
std::optional<MaskTiles> quick_select_next(const std::optional<MaskTiles>& current, const MaskTiles& dab,
                                           bool subtract);
// A dab's result set in the session as one pointer sample of a drag: `dab_made` false when
// its search box missed the document, else `next` is quick_select_next of the session's
// selection; `finish` records the drag as one step.
Status quick_select_settle(EditSession& session, bool dab_made, std::optional<MaskTiles> next, bool finish);
// The dab (from quick_select_dab_mask) applied to the session's selection as one pointer
// sample of a drag: what quick_select_at does once it has the mask.
Status quick_select_apply(EditSession& session, const std::optional<MaskTiles>& dab, bool subtract, bool finish);

// One pointer sample of a drag at document pixel (x, y); `finish` ends the drag. With
// `all_layers` (or when the active layer is not a raster layer) the region is searched in
// the composite of the visible layers.
Status quick_select_at(EditSession& session, int32_t x, int32_t y, float radius, bool subtract, bool finish,
                       bool all_layers);

}  // namespace orvane
