#pragma once
// The document's vector paths as selections, strokes and fills, the selection traced
// into the "Work Path", the path list replaced as one step, and layers' vector masks
// added, deleted and turned into layer masks. Each change is one undo step; a failure
// changes nothing and records nothing.
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "model/edit_session.h"
#include "model/vec_path.h"

namespace orvane {

// The path's outline (half-width max(width / 2, 0.5)) or its area (non-zero rule) in the
// foreground colour on the active layer, not limited by the selection: "Stroke Path",
// "Fill Path". "no path" for an index past the list or a path without anchors.
Status stroke_path(EditSession& session, size_t index, float width);
Status fill_path(EditSession& session, size_t index);
// The path's area replaces the selection ("Select"); "the path encloses no area".
Status path_to_selection(EditSession& session, size_t index);
// The selection's outlines, simplified within `tolerance`, become the "Work Path" (in its
// place, else first in the list) and the selection is removed: one "Make Work Path" step.
Status selection_to_work_path(EditSession& session, float tolerance);
// Replaces the path list under `label`; an identical list records nothing.
Status set_document_paths(EditSession& session, std::vector<VecPath> paths, const std::string& label);

// A vector mask of `path` (inverted: the canvas less the path) with its coverage made
// for the canvas rectangle.
VectorMask make_vector_mask(VecPath path, bool invert, const Rect& canvas);
// Rebuilds the mask's coverage for its bounds (the rebuilder installed for opened files).
void rebuild_vector_mask_coverage(VectorMask& mask);
// Every vector mask of the tree rebuilt for the document's canvas.
void refresh_vector_masks(Document& doc);

// "current_path" (the path at the index), "hide_all", or anything else (reveal all) as
// the target layer's new vector mask: "Add Vector Mask". The target is the active layer,
// or the layer owning the active mask or filter-mask layer.
Status add_vector_mask(EditSession& session, std::string_view keyword, size_t index);
// "Delete Vector Mask".
Status delete_vector_mask(EditSession& session);
// The vector mask's coverage (times the old layer mask, when there is one) as the
// layer's new layer mask, the vector mask removed: "Rasterize Vector Mask".
Status rasterize_vector_mask(EditSession& session);

}  // namespace orvane
