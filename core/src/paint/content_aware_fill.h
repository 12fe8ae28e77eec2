#pragma once
// Content-aware fill: the pixels under a mask on the active raster layer rebuilt from
// the texture around them (PatchMatch inpainting on a dense work rectangle), as one undo
// step. Three entries: any mask, the document's selection, and the area painted by a
// brush stroke (Remove Tool, Spot Healing Brush). A failure records nothing.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/rect.h"
#include "base/result.h"
#include "model/edit_session.h"
#include "model/vec_path.h"
#include "pixels/tile_map.h"

namespace orvane {

// Fills the pixels whose mask value is above 0.01 (a value t below 1 mixes the old pixel
// with the synthesised one by t) and records one step named `label`. The texture comes
// from the layer itself for sampling mode 0; any other mode reads the flattened layers up
// to the active one (mode 1) or all of them. Fails with "no active layer", the group
// error, "selection is empty" (no value above 0 inside the document), "the area is too
// large to process" and "the selection covers everything; nothing to sample".
Status content_aware_fill_mask(EditSession& session, const MaskTiles& mask, const std::string& label,
                               int32_t sampling_mode);

// Fills the selection as "Content-Aware Fill"; "select the area to fill first" without one.
Status fill_selection_content_aware(EditSession& session);

// Fills the discs of radius max(size, 1) + 2 laid along the points (document pixels),
// within the selection when there is one, under `label`. A stroke that leaves no mask
// succeeds without a step.
Status fill_stroke_content_aware(EditSession& session, std::span<const Point2f> points, float size,
                                 const std::string& label, int32_t sampling_mode);

// The disc radius of a stroke of `size` (a NaN size counts as 1).
float stroke_disc_radius(float size);
// The centres of the discs a stroke lays, in order: one at the first finite point, then
// along each segment to the next finite point at steps of at most max(radius / 4, 0.5);
// a non-finite point breaks the stroke, and the next finite one starts afresh. Only the
// discs that can reach `clip` are listed.
std::vector<Point2f> stroke_disc_centres(std::span<const Point2f> points, float radius, const Rect& clip);

// Raises the mask to the anti-aliased disc's coverage clamp(r − distance + 0.5, 0, 1)
// (distance from the pixel centre) wherever that is higher, within `clip`.
void paint_disc_mask(float radius, const Rect& clip, MaskTiles& mask, float cx, float cy);

}  // namespace orvane
