#pragma once
// The shape tools' drags (rectangle, ellipse, line, polygon, triangle, custom shape) and
// a coverage mask made a layer in the foreground colour.
#include <string>

#include "base/result.h"
#include "canvas/tool_drag.h"
#include "pixels/tile_map.h"

namespace orvane {

class App;

// A drag without width or height does nothing; a rectangle or ellipse drag becomes the
// layer "Rectangle n" or "Ellipse n", the other shapes their outline filled ("Polygon n"
// for a star too).
Status commit_basic_shape_drag(App& app, const drag::BasicShape& drag, ViewPoint end, ModifierFlags mods);
Status commit_shape_drag(App& app, const drag::Shape& drag, ViewPoint end, ModifierFlags mods);

// A new pixel layer `name` above the active layer, built tile by tile from the mask: the
// foreground colour, alpha the coverage, both in 8-bit steps. A mask without tiles adds
// nothing; "the area is too large to process" past the dense-buffer limit.
Status commit_drawn_shape(App& app, const std::string& name, const MaskTiles& mask);

}  // namespace orvane
