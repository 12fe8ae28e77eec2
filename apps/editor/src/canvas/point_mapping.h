#pragma once
// Document points to screen points for the overlays, exact or on pixel centres, and the
// pixel a seed tool reads from a layer.
#include <vector>

#include "canvas/doc_view.h"
#include "pixels/pixel.h"
#include "pixels/tile_map.h"

namespace orvane {

// Appends each point mapped exactly.
void extend_screen_pixels_from_doc(const std::vector<ViewPoint>& points, const DocView& view, ViewPoint canvas_min,
                                   std::vector<ViewPoint>& out);
// Appends each point mapped and, on an unrotated view, moved to its point cell's centre.
void extend_screen_points_from_doc(const std::vector<ViewPoint>& points, const DocView& view, ViewPoint canvas_min,
                                   std::vector<ViewPoint>& out);
ViewPoint doc_to_screen_snapped(const DocView& view, ViewPoint canvas_min, float x, float y);

// The layer's pixel; an absent tile reads as transparent zero.
Rgba sample_layer_pixel(const TileMap& tiles, int32_t x, int32_t y);

}  // namespace orvane
