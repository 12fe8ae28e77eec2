/*
 * Makes a rectangle the new canvas by shifting the document's content the opposite way. The work
 * functions check the request and return a closure over a copy of the document, which
 * run_canvas_change takes together with the session. The closure ends in crop_change, which
 * bundles the reframing steps into one CompoundStep and adds an `after` callback for canvas the
 * old document did not reach. That callback uses the new canvas's coordinates, so it relies on the
 * reframing having been applied to the session first.
 */
#include "image/crop.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "image/canvas_change.h"
#include "image/canvas_move.h"
#include "image/mask_moves.h"
#include "model/edit_session.h"
#include "model/undo_steps.h"
#include "model/undo_steps_document.h"
#include "model/undo_steps_pixels.h"
#include "paint/content_aware_fill.h"
#include "model/step_take_back.h"
#include "pixels/tile_region_ops.h"
#include "selection/mask_combine.h"
#include "selection/mask_reads.h"
#include "selection/mask_shapes.h"

namespace orvane {
namespace {

inline constexpr uint32_t kMaxCropSide = 30000;

// INT32_MIN has no positive counterpart in 32 bits and negating it would overflow, so it gives
// INT32_MAX, one short of the exact value.
int32_t negated(int32_t v) { return v == INT32_MIN ? INT32_MAX : -v; }

}  // namespace

// Works on a copy of the tile map and sorts the canvas's tiles into three cases: untouched when
// inside the old canvas, replaced by the shared solid tile when entirely new, and painted pixel by
// pixel when mixed.
TileMap painted_new_area(const TileMap& tiles, const Rect& canvas, const Rect& old_canvas, const CropFill& fill) {
    TileMap out = tiles;
    const float colour[4] = {fill.red, fill.green, fill.blue, 1.f};
    ColorTileRef solid;
    for (const TileCoord c : tile_coords_of_rect(canvas)) {
        const Rect part = tile_overlap(c, canvas);
        const Rect kept = Rect::intersection(part, old_canvas);
        if (kept == part) continue;  // wholly inside the old canvas
        // A tile cut by the canvas edge fails the size test even when all of its canvas part is
        // new. It takes the pixel loop instead, which leaves its pixels beyond the canvas as they
        // were.
        if (kept.empty() && part.width == kTileSize && part.height == kTileSize) {
            // The solid tile is built at the first need, so a crop that adds only thin strips
            // never makes one.
            if (!solid) {
                solid = make_zero_tile<kColorTileFloats>();
                for (size_t i = 0; i < kColorTileFloats; i += 4) std::memcpy(solid->floats() + i, colour, sizeof colour);
            }
            out.put_tile(c.tx, c.ty, solid);
            continue;
        }
        float* dst = out.tile_mut(c.tx, c.ty);
        for (int64_t y = part.y; y < part.bottom(); ++y)
            for (int64_t x = part.x; x < part.right(); ++x) {
                if (old_canvas.contains(int32_t(x), int32_t(y))) continue;
                // Pixels lie row by row with four floats each, and in_tile turns canvas
                // coordinates into positions within the tile.
                std::memcpy(dst + (size_t(in_tile(int32_t(y))) * kTileSize + size_t(in_tile(int32_t(x)))) * 4, colour,
                            sizeof colour);
            }
    }
    return out;
}

namespace {

// Covers the new area of the cropped canvas; nothing when there is none or no fill.
Status fill_new_area(EditSession& session, const CropRect& rect, uint32_t old_w, uint32_t old_h,
                     const CropFill& fill) {
    const Rect canvas{0, 0, int32_t(rect.width), int32_t(rect.height)};
    // The old canvas is expressed in the new canvas's coordinates. With an old width of 100 and a
    // crop at x = -20 of width 140, it spans 20 to 120, leaving strips 0 to 20 and 120 to 140 to
    // cover. The negation is done in 64 bits because x may be INT32_MIN.
    const int64_t ox = -int64_t(rect.x), oy = -int64_t(rect.y);
    const Rect old_canvas{int32_t(std::clamp<int64_t>(ox, INT32_MIN, INT32_MAX)),
                          int32_t(std::clamp<int64_t>(oy, INT32_MIN, INT32_MAX)), int32_t(old_w), int32_t(old_h)};
    const Rect inside = Rect::intersection(old_canvas, canvas);
    if (inside == canvas || fill.kind == CropFill::Kind::None) return {};

    if (fill.kind == CropFill::Kind::ContentAware) {
        // The new area is handed to the fill as a selection: the surviving part of the old canvas,
        // inverted within the new one.
        ORVANE_TRY(session.set_selection(invert_mask_in_rect(mask_from_rect(inside), canvas)));
        Status filled = fill_selection_content_aware(session);
        // The temporary selection is dropped whether or not the fill succeeded, and only then is
        // the fill's own status returned. An error from deselecting takes precedence over it.
        Status deselected = session.set_selection(std::nullopt);
        if (!deselected.ok()) return deselected;
        return filled;
    }

    const Document& doc = session.document;
    // Only the bottom layer, the front of the list, receives the colour, and only if it is a
    // raster layer. Otherwise the new area stays as it is and the crop still succeeds.
    if (doc.layers.empty() || !doc.layers.front().is_raster()) return {};
    const LayerId bottom = doc.layers.front().id;
    Result<const TileMap*> tiles = doc.layer_tiles(bottom);
    if (!tiles.ok()) return std::move(tiles).error();
    // The old canvas's centre serves as the sample point for whether the bottom layer is opaque.
    // With an old width of 100 and a crop at x = -20 it lies at 70. If the crop leaves the centre
    // outside, nothing is painted.
    const int64_t cx = int64_t(old_w / 2) + ox, cy = int64_t(old_h / 2) + oy;
    if (!canvas.contains(int32_t(std::clamp<int64_t>(cx, INT32_MIN, INT32_MAX)),
                         int32_t(std::clamp<int64_t>(cy, INT32_MIN, INT32_MAX))))
        return {};
    // Written as a negated comparison so that a NaN alpha also counts as not opaque.
    if (!((*tiles)->read_pixel(int32_t(cx), int32_t(cy)).a >= 0.999f)) return {};
    TileMap painted = painted_new_area(**tiles, canvas, old_canvas, fill);
    return session.execute(std::make_unique<ReplaceLayerTiles>(bottom, std::move(painted), "Crop"));
}

}  // namespace

// Only builds the steps and executes none, so `doc` still has its old size and selection
// throughout. The caller decides how they are grouped and run.
Result<std::vector<UndoCommandPtr>> reframe_canvas_steps(const Document& doc, const CropRect& rect,
                                                         bool delete_outside, const std::string& label) {
    // The kept rectangle starts at (0, 0) because it is given in coordinates after the shift, not
    // in those of the old canvas.
    const std::optional<Rect> keep =
        delete_outside ? std::optional<Rect>(Rect{0, 0, int32_t(rect.width), int32_t(rect.height)}) : std::nullopt;
    // A crop corner at (30, 40) gives a shift of (-30, -40), which brings that corner to the
    // origin.
    const CanvasMove move = shift_move(negated(rect.x), negated(rect.y), keep);
    Result<std::vector<UndoCommandPtr>> layer_steps = move_layer_pixel_steps(doc, move, label);
    if (!layer_steps.ok()) return std::move(layer_steps).error();
    std::vector<UndoCommandPtr> steps = std::move(*layer_steps);
    for (UndoCommandPtr& step : move_following_record_steps(doc, move, label)) steps.push_back(std::move(step));
    // Guides are moved at scale 1 by the same offset; a null result means there is no step to add.
    if (auto guides = GuidesStep::scaled(doc.guides, 1.f, 1.f, -float(rect.x), -float(rect.y), label))
        steps.push_back(std::move(guides));
    steps.push_back(std::make_unique<CanvasSizeStep>(rect.width, rect.height));
    steps.push_back(canvas_map_step(move, doc.width, doc.height, label));
    if (doc.selection) steps.push_back(std::make_unique<SetSelection>("Deselect", std::nullopt));
    return steps;
}

namespace {

// Only meaningful once crop_rect_ok has refused the rectangle: any non-zero size gets the range
// message, even a valid one.
CoreError crop_rect_error(const CropRect& rect) {
    return rect.width == 0 || rect.height == 0 ? CoreError::message("crop area is empty")
                                               : CoreError::message("size must be 1..30000 px");
}

bool crop_rect_ok(const CropRect& rect) {
    return rect.width != 0 && rect.height != 0 && rect.width <= kMaxCropSide && rect.height <= kMaxCropSide;
}

// The crop's change of `doc`: the reframing, then the fill of the new area on the session.
Result<CanvasChange> crop_change(const Document& doc, const CropRect& rect, bool delete_cropped, const CropFill& fill) {
    Result<std::vector<UndoCommandPtr>> steps = reframe_canvas_steps(doc, rect, delete_cropped, "Crop");
    if (!steps.ok()) return std::move(steps).error();
    const uint32_t old_w = doc.width, old_h = doc.height;
    CanvasChange change{"Crop", std::make_unique<CompoundStep>("Crop", std::move(*steps)), nullptr};
    // The old size is captured by value because CanvasSizeStep replaces it in the document, and
    // because the callback outlives this function's locals.
    change.after = [rect, old_w, old_h, fill](EditSession& session) {
        return fill_new_area(session, rect, old_w, old_h, fill);
    };
    return change;
}

}  // namespace

// The size is checked before the document is copied, so a bad rectangle fails at once. The closure
// holds its own values and does not refer to the session.
Result<CanvasChangeWork> crop_document_work(const EditSession& session, const CropRect& rect, bool delete_cropped,
                                            const CropFill& fill) {
    if (!crop_rect_ok(rect)) return crop_rect_error(rect);
    return CanvasChangeWork([doc = canvas_change_copy(session), rect, delete_cropped, fill] {
        return crop_change(*doc, rect, delete_cropped, fill);
    });
}

Status crop_document(EditSession& session, const CropRect& rect, bool delete_cropped, const CropFill& fill) {
    return run_canvas_change(session, crop_document_work(session, rect, delete_cropped, fill));
}

Result<CanvasChangeWork> crop_to_selection_work(const EditSession& session) {
    if (!session.document.selection) return CoreError::message("nothing selected");
    // A missing selection is refused up front, while one with no value above 0 is found only by
    // scanning the mask, so that error comes from the work itself.
    return CanvasChangeWork([doc = canvas_change_copy(session)]() -> Result<CanvasChange> {
        const Rect canvas{0, 0, int32_t(doc->width), int32_t(doc->height)};
        const std::optional<Rect> bounds = mask_nonzero_bounds(*doc->selection, canvas);
        if (!bounds) return CoreError::message("selection is empty");
        const Rect clamped = Rect::intersection(*bounds, canvas);
        const CropRect rect{clamped.x, clamped.y, uint32_t(clamped.width), uint32_t(clamped.height)};
        if (!crop_rect_ok(rect)) return crop_rect_error(rect);
        // The bounds lie within the canvas, so no new area can arise and the default fill of None
        // is enough.
        return crop_change(*doc, rect, false, CropFill{});
    });
}

Status crop_to_selection(EditSession& session) { return run_canvas_change(session, crop_to_selection_work(session)); }

Result<CanvasChangeWork> crop_to_rect_work(const EditSession& session, const Rect& rect, bool delete_cropped) {
    const Document& doc = session.document;
    // Clamps both corners in 64 bits. On an 800 by 600 canvas, a rectangle at (-50, 100) sized 200
    // by 700 becomes (0, 100) sized 150 by 500.
    const int64_t x0 = std::max<int64_t>(rect.x, 0), y0 = std::max<int64_t>(rect.y, 0);
    const int64_t x1 = std::min<int64_t>(rect.right(), doc.width), y1 = std::min<int64_t>(rect.bottom(), doc.height);
    // Without overlap the rectangle keeps its zero size, which crop_document_work turns into "crop
    // area is empty".
    CropRect crop;
    if (x1 - x0 > 0 && y1 - y0 > 0)
        crop = CropRect{int32_t(x0), int32_t(y0), uint32_t(x1 - x0), uint32_t(y1 - y0)};
    return crop_document_work(session, crop, delete_cropped, CropFill{});
}

Status crop_to_rect(EditSession& session, const Rect& rect, bool delete_cropped) {
    return run_canvas_change(session, crop_to_rect_work(session, rect, delete_cropped));
}

}  // namespace orvane
