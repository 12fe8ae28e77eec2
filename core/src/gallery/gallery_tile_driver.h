#pragma once
// The one frame every gallery filter runs in: the layer's tiled area inside the target
// rectangle, grown by the filter's margin, read into a dense buffer (edge pixels repeated
// beyond the target), passed through the filter's routine, and its inner part written
// back and blended with the layer through the mask.
#include <cstdint>

#include "base/rect.h"
#include "base/result.h"
#include "gallery/gallery_buffer.h"
#include "pixels/tile_map.h"

namespace orvane {

// The rectangle a filter works on: the tile bounds inside the target, or the target
// itself when the layer has no tile there.
Rect gallery_work_rect(const TileMap& tiles, const Rect& target);

// A new map for the layer. Fails, changing nothing, with "the area is too large to
// process" when the padded rectangle leaves the 32-bit range or the dense-buffer limit,
// and with an error when the routine returns a buffer of another size. Stopped
// (CoreError::stopped()) when the stop flag was raised while the routine ran: its
// stoppable passes may have skipped rows, and a routine may then return early, even an
// empty buffer, for nothing of it is used.
Result<TileMap> gallery_filter_tile_driver(const TileMap& tiles, const MaskTiles* mask, const Rect& target,
                                           uint32_t margin, const GalleryRoutine& routine);

}  // namespace orvane
