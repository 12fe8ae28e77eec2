#pragma once
// Document pixels ↔ screen points through a view's zoom, pan, rotation and flip; the
// zoom ladder; centring, zooming about a point and fitting a rectangle.
#include <array>
#include <optional>
#include <vector>

#include "canvas/canvas_response.h"
#include "canvas/doc_view.h"
#include "base/rect.h"

namespace orvane {

// Quad (model/vec_path.h): four points, each mapped on its own, order kept.

Quad view_document_to_screen(const Quad& quad, const DocView& view, ViewPoint origin);
Quad view_screen_to_document(const Quad& quad, const DocView& view, ViewPoint origin);
ViewPoint view_screen_point_to_document(const DocView& view, ViewPoint origin, ViewPoint point);
// The document pixels the canvas rectangle shows, one pixel of margin, cut to the
// document; none when nothing of it is visible.
std::optional<Rect> visible_document_rect(const DocView& view, const CanvasRect& canvas);
// The document-to-screen mapping worked out once, for mapping many points (path outlines).
class DocumentToScreen {
public:
    DocumentToScreen(const DocView& view, ViewPoint origin);
    ViewPoint operator()(ViewPoint document) const;

private:
    float s_, bx_, by_, cx_, cy_, cs_, sn_;
    bool rotate_, flip_;
};
// Corners (x0,y0) (x1,y0) (x1,y1) (x0,y1); unrotated views put them on half points.
std::vector<ViewPoint> view_rect_to_screen_polygon(const DocView& view, ViewPoint origin, float x0, float y0,
                                                   float x1, float y1);

Quad round_quad(const Quad& quad);
Quad translate_quad(const Quad& quad, ViewPoint by);
Quad rotate_quad_about(const Quad& quad, ViewPoint pivot, float degrees);

// The 31 preset zooms from 0.01 to 64.
const std::array<float, 31>& zoom_ladder();
float zoom_in_step(float zoom);
float zoom_out_step(float zoom);

void center_document_in_view(DocView& view, float area_width, float area_height);
// The anchor is relative to the canvas origin; the zoom is held to 0.002 … 32, except
// that a zoom asked to grow never shrinks.
void zoom_view_about(DocView& view, float new_zoom, float anchor_x, float anchor_y);
// Fits a document rectangle with 20 points of margin; clears needs_fit.
void fit_rect_in_view(DocView& view, float area_width, float area_height, const Rect& rect);

}  // namespace orvane
