#pragma once
// The pen tools' geometry in screen points through the view's full mapping (zoom, pan,
// flip and rotation): sub-paths flattened, sub-paths hit, the tool a click acts as.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "canvas/doc_view.h"
#include "model/vec_path.h"

namespace orvane {

class App;

using ScreenMapping = std::function<Point2f(Point2f)>;

// The distance of two points.
float point_distance(Point2f a, Point2f b);

// A document point on the screen, and back.
Point2f pen_screen_point(const DocView& view, ViewPoint origin, Point2f document);
Point2f pen_document_point(const DocView& view, ViewPoint origin, ViewPoint screen);

// Bézier segment j of a sub-path at t.
Point2f segment_point(const SubPath& sub, size_t j, float t);
size_t segment_count(const SubPath& sub);

// The mapped anchor 0, then 24 mapped points per segment.
std::vector<Point2f> flatten_subpath_points(const SubPath& sub, const ScreenMapping& map);

// (true, sub-path) when the pointer lies within 5 of a sub-path's outline or inside a
// closed one; else (false, number of sub-paths).
std::pair<bool, size_t> hit_test_sub_path(const std::vector<VecPath>& paths, size_t path_index, Point2f pointer,
                                          const ScreenMapping& map);

// The tool a press at the pointer acts as: the three pens turn into direct selection
// (Ctrl), convert point (Alt on an anchor), delete or add anchor (Auto Add/Delete).
std::string effective_pen_tool(const App& app, const std::string& tool, bool ctrl, bool alt, Point2f pointer,
                               const ScreenMapping& map);

}  // namespace orvane
