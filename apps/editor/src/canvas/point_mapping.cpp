/*
 * Maps document points to the screen through view_document_to_screen, exactly or snapped to pixel
 * centres, and appends them to the caller's list without clearing it.
 */
#include "canvas/point_mapping.h"

#include <cmath>

#include "canvas/view_geometry.h"

namespace orvane {
namespace {

ViewPoint map_exact(const DocView& v, ViewPoint origin, ViewPoint p) {
    // The mapping takes a quad, so the point stands in for all four corners and the first is read
    // back.
    return view_document_to_screen(Quad{p, p, p, p}, v, origin)[0];
}

}  // namespace

// With an angle of exactly 0, screen positions 10.2 and 10.9 both land on 10.5; at other angles
// the point stays exact.
ViewPoint doc_to_screen_snapped(const DocView& v, ViewPoint origin, float x, float y) {
    ViewPoint p = map_exact(v, origin, {x, y});
    // Only an unrotated view snaps: one-point lines through cell centres stay sharp.
    if (v.view_angle == 0.f) p = {std::floor(p.x) + 0.5f, std::floor(p.y) + 0.5f};
    return p;
}

void extend_screen_pixels_from_doc(const std::vector<ViewPoint>& points, const DocView& v, ViewPoint origin,
                                   std::vector<ViewPoint>& out) {
    for (const ViewPoint& p : points) out.push_back(map_exact(v, origin, p));
}

void extend_screen_points_from_doc(const std::vector<ViewPoint>& points, const DocView& v, ViewPoint origin,
                                   std::vector<ViewPoint>& out) {
    for (const ViewPoint& p : points) out.push_back(doc_to_screen_snapped(v, origin, p.x, p.y));
}

Rgba sample_layer_pixel(const TileMap& tiles, int32_t x, int32_t y) { return tiles.read_pixel(x, y); }

}  // namespace orvane
