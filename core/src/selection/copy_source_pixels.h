#pragma once
// The pixels copy-like commands take from the document (Copy, Copy Merged, Cut, Layer
// via Copy, Content-Aware Move): the active layer's own pixels, or the flattened visible
// layers, weighted by the selection, with the bounds of what was taken.
#include <utility>

#include "base/rect.h"
#include "base/result.h"
#include "model/edit_session.h"
#include "pixels/tile_map.h"

namespace orvane {

struct CopiedPixels {
    TileMap tiles;  // document coordinates (tiles copy on write)
    Rect bounds;    // the selected (or, without a selection, the opaque) part of the canvas
};

// Not merged: the active layer itself — an active mask layer gives the mask's pixels —
// ("no active layer", LayerNotFound, IsGroup). Merged: the visible layers flattened over
// the canvas ("the area is too large to process" past the dense-buffer limit). With a
// selection every alpha is multiplied by the selection's value and tiles it does not
// reach are dropped. "nothing to copy" when the bounds inside the canvas are empty. The
// document is never changed.
Result<CopiedPixels> copy_source_pixels(const EditSession& session, bool merged);

}  // namespace orvane
