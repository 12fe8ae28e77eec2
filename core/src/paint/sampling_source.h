#pragma once
// What the retouching tools read from: the current layer, the layers up to it, or all
// layers, optionally without adjustment layers; and the magnetic lasso's snapping entry.
#include <vector>

#include "base/layer_id.h"
#include "base/rect.h"
#include "model/document.h"
#include "model/edit_session.h"
#include "paint/edge_snap.h"
#include "pixels/dense_buffer.h"
#include "pixels/tile_map.h"

namespace orvane {

// The visible layers over `rect` with, for `below`, every visible top-level layer above
// the current layer's top-level ancestor hidden, and for `hide_adjustments` every visible
// adjustment layer hidden. The visibility flags are restored before returning.
DenseBuffer composite_sample_source(Document& doc, LayerId current, bool below, bool hide_adjustments,
                                    const Rect& rect);

// The same source over the whole canvas as tiles, flattened a band of tile rows at a
// time so no float image of a whole large canvas is ever held.
TileMap sample_source_tiles(Document& doc, LayerId current, bool below, bool hide_adjustments);

// The points moved onto the strongest nearby edges of the flattened document.
std::vector<Point2f> snap_points_to_composite_edges(const EditSession& session, const std::vector<Point2f>& points,
                                                    int32_t radius);

}  // namespace orvane
