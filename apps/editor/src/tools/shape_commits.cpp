/*
 * Turns a finished shape drag into a coverage mask and the mask into a new raster layer. The two
 * drag functions differ in how they get the mask, from a rectangle or from a path outline, and
 * both end in commit_drawn_shape, which fills the tiles and inserts the layer. A missing session,
 * a drag that is too small or a mask without tiles returns success and leaves the document as it
 * was.
 */
#include "tools/shape_commits.h"

#include <algorithm>
#include <cmath>

#include "app/app.h"
#include "commands/clipboard_commands.h"
#include "commands/layer_insertion.h"
#include "pixels/blur/blur_dense_buffer.h"
#include "selection/mask_shapes.h"
#include "selection/polygon_mask.h"
#include "tools/drag_rectangle.h"
#include "tools/shape_outline.h"
#include "tools/tool_session.h"

namespace orvane {

namespace {

// A value 0 … 1 in the 8-bit step a byte picture would store.
float byte_step(float v) {
    // NaN is caught first because std::clamp would hand it through. As an example, 0.5 becomes
    // floor(128.0) = 128 and is returned as 128/255, about 0.502.
    const float clamped = std::isnan(v) ? 0.f : std::clamp(v, 0.f, 1.f);
    return std::min(std::floor(clamped * 255.f + 0.5f), 255.f) / 255.f;
}

// The union of the squares of the mask's tiles.
Rect tile_bounds(const MaskTiles& mask) {
    // The first square replaces the default rectangle instead of being joined to it; otherwise the
    // bounds could stretch to take in a place where the mask has no tile. A mask without tiles
    // gives the default rectangle.
    Rect bounds;
    bool any = false;
    for (const TileCoord& c : mask.sorted_coords()) {
        const Rect square{c.tx * kTileSize, c.ty * kTileSize, kTileSize, kTileSize};
        if (!any) {
            bounds = square;
            any = true;
            continue;
        }
        const int32_t x0 = std::min(bounds.x, square.x), y0 = std::min(bounds.y, square.y);
        const int32_t x1 = std::max(bounds.right(), square.right()), y1 = std::max(bounds.bottom(), square.bottom());
        bounds = Rect{x0, y0, x1 - x0, y1 - y0};
    }
    return bounds;
}

}  // namespace

Status commit_drawn_shape(App& app, const std::string& name, const MaskTiles& mask) {
    DocView* view = app.active_view();
    EditSession* session = view ? edit_session_of(*view) : nullptr;
    if (!session || mask.empty()) return {};
    // Checked before any tile is allocated, for four floats per pixel over the whole bounding box.
    // Two small tiles far apart therefore count with all the space between them.
    if (!dense_buffer_floats(tile_bounds(mask), 4)) return CoreError::message("the area is too large to process");
    const auto& fg = app.tools.foreground;
    const float r = byte_step(fg[0]), g = byte_step(fg[1]), b = byte_step(fg[2]);
    TileMap tiles;
    for (const TileCoord& c : mask.sorted_coords()) {
        const float* coverage = mask.tile(c.tx, c.ty);
        float* out = tiles.tile_mut(c.tx, c.ty);
        // The mask has one float per pixel and the layer four. The colour is written unscaled at
        // every pixel, even where coverage is 0; coverage goes into alpha alone.
        for (size_t i = 0; i < kMaskTileFloats; ++i) {
            out[i * 4 + 0] = r;
            out[i * 4 + 1] = g;
            out[i * 4 + 2] = b;
            out[i * 4 + 3] = byte_step(coverage[i]);
        }
    }
    tiles.prune_empty_tiles();
    Layer layer = session->document.new_raster_layer(name);
    *layer.tiles() = std::move(tiles);
    auto added = insert_layer_above_active(*session, std::move(layer));
    if (!added) return std::move(added).error();
    view->mark_changed();
    return {};
}

Status commit_basic_shape_drag(App& app, const drag::BasicShape& drag, ViewPoint end, ModifierFlags mods) {
    const Rect r = drag_rectangle(drag.start, end, (mods & kModShift) != 0, (mods & kModAlt) != 0);
    if (r.empty()) return {};
    DocView* view = app.active_view();
    EditSession* session = view ? edit_session_of(*view) : nullptr;
    if (!session) return {};
    const Rect limit = drag_mask_limit(view->doc_width(), view->doc_height());
    // The ellipse keeps its full rectangle and gets the limit separately, since clipping the
    // rectangle first would squeeze the curve into a different ellipse. A plain rectangle can be
    // clipped up front with the same result.
    const MaskTiles mask = drag.ellipse ? ellipse_mask_within(r, limit) : mask_from_rect(Rect::intersection(r, limit));
    return commit_drawn_shape(app, next_numbered_layer_name(session->document, drag.ellipse ? "Ellipse" : "Rectangle"), mask);
}

Status commit_shape_drag(App& app, const drag::Shape& drag, ViewPoint end, ModifierFlags mods) {
    DocView* view = app.active_view();
    EditSession* session = view ? edit_session_of(*view) : nullptr;
    if (!session) return {};
    const std::optional<VecPath> outline =
        shape_outline_for_drag(drag.tool, app.tools.shape, drag.start, end, (mods & kModShift) != 0, (mods & kModAlt) != 0);
    if (!outline) return {};
    const MaskTiles mask = path_fill_mask(*outline, drag_mask_limit(view->doc_width(), view->doc_height()));
    const std::string base = outline->name == "Star" ? "Polygon" : outline->name;
    return commit_drawn_shape(app, next_numbered_layer_name(session->document, base), mask);
}

}  // namespace orvane
