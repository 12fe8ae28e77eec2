/*
 * Turns a new image or canvas size into one compound undo step. Both paths describe the change as
 * a CanvasMove, a set of callbacks for pixels, masks, points and rectangles, and hand it to shared
 * helpers that make the layer and record steps; text, canvas size, guides and selection steps are
 * appended here. The steps are built from a const document, so a failed build leaves it as it was.
 * The `_work` functions check the size at once and return a closure over a copy of the document,
 * while the plain functions pass that closure on to be run.
 */
#include "image/image_size.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "base/numeric.h"
#include "image/canvas_change.h"
#include "image/canvas_move.h"
#include "image/crop.h"
#include "model/edit_session.h"
#include "model/step_take_back.h"
#include "model/undo_steps.h"
#include "model/undo_steps_document.h"
#include "model/undo_steps_layers.h"
#include "model/undo_steps_pixels.h"
#include "pixels/resample_raster.h"
#include "pixels/tile_region_ops.h"

namespace orvane {
namespace {

// The limit is also spelled out in the error messages below, so the two have to change together.
inline constexpr uint32_t kMaxSide = 30000;

bool side_ok(uint32_t v) { return v >= 1 && v <= kMaxSide; }

// The rectangle `r` covers after scaling: floor of the near edges, ceil of the far ones.
Rect scaled_rect(const Rect& r, float sx, float sy) {
    // Rounding outwards keeps partly covered pixels: x from 3 to 10 at scale 0.5 spans 1.5 to 5
    // and becomes 1 to 5, four pixels wide.
    const int32_t x0 = to_i32(std::floor(float(r.x) * sx)), y0 = to_i32(std::floor(float(r.y) * sy));
    const int32_t x1 = to_i32(std::ceil(float(r.right()) * sx)), y1 = to_i32(std::ceil(float(r.bottom()) * sy));
    // The difference of two 32-bit edges can need 33 bits, so it is taken in 64 and capped. The
    // absolute value here and the minimum below keep the rectangle well formed if the edges come
    // out in reverse order.
    const int64_t w = std::min<int64_t>(std::llabs(int64_t(x1) - x0), INT32_MAX);
    const int64_t h = std::min<int64_t>(std::llabs(int64_t(y1) - y0), INT32_MAX);
    return Rect{std::min(x0, x1), std::min(y0, y1), int32_t(w), int32_t(h)};
}

// One resampling of a map's content, the first failure kept for the caller.
TileMap resampled(const TileMap& tiles, float sx, float sy, uint32_t method, Status& failure) {
    const std::optional<Rect> bounds = tiles.alpha_bounds();
    // Once a failure is recorded, later calls hand their input back without more work. The maps
    // returned from then on are placeholders, so the caller has to check `failure` before using
    // them.
    if (!bounds || !failure.ok()) return tiles;
    const Rect dest = scaled_rect(*bounds, sx, sy);
    if (dest.empty()) return TileMap{};
    // This path returns a map directly and so has no failure to record.
    if (method == uint32_t(ResampleMethod::NearestNeighbor)) return resample_tiles_to_size(tiles, dest, sx, sy);
    Result<TileMap> out = resample_raster(tiles, *bounds, dest, sx, sy, method);
    if (!out) {
        failure = out.error();
        return tiles;
    }
    return std::move(*out);
}

// A one-channel mask resampled as the alpha of white pixels.
MaskTiles resampled_mask(const MaskTiles& mask, float sx, float sy, uint32_t method, Status& failure) {
    // With the colour constant, only the alpha carries information through the resampling, and it
    // is read back as the mask value afterwards.
    TileMap as_alpha;
    for (const TileCoord c : mask.sorted_coords()) {
        const float* src = mask.tile(c.tx, c.ty);
        float* dst = nullptr;
        for (size_t i = 0; i < kMaskTileFloats; ++i) {
            if (!(src[i] > 0.f)) continue;
            // The tile is made at the first value above 0, so a mask tile without one adds nothing
            // to the map.
            if (!dst) dst = as_alpha.tile_mut(c.tx, c.ty);
            dst[4 * i] = dst[4 * i + 1] = dst[4 * i + 2] = 1.f;
            // One mask float becomes four: mask value 5 goes to float 23, the alpha of the pixel
            // stored in floats 20 to 23.
            dst[4 * i + 3] = src[i];
        }
    }
    const TileMap scaled = resampled(as_alpha, sx, sy, method, failure);
    MaskTiles out;
    for (const TileCoord c : scaled.sorted_coords()) {
        const float* src = scaled.tile(c.tx, c.ty);
        float* dst = out.tile_mut(c.tx, c.ty);
        for (size_t i = 0; i < kMaskTileFloats; ++i) dst[i] = src[4 * i + 3];
    }
    return out;
}

// The pixel and mask callbacks return plain maps, so `failure` is their only way to report an
// error. They hold it by reference and may be called only while the caller's Status is alive; the
// point and rectangle callbacks copy all they need.
CanvasMove scale_move(float sx, float sy, uint32_t method, Status& failure) {
    CanvasMove move;
    move.pixels = [=, &failure](const TileMap& tiles) { return resampled(tiles, sx, sy, method, failure); };
    move.mask = [=, &failure](const MaskTiles& mask) { return resampled_mask(mask, sx, sy, method, failure); };
    move.point = [=](Point2f p) { return Point2f{p.x * sx, p.y * sy}; };
    move.rect = [=](const Rect& r) { return scaled_rect(r, sx, sy); };
    return move;
}

// Type layers keep their text where their pixels went: anchors move with the canvas,
// sizes scale with it.
std::vector<UndoCommandPtr> text_steps(const Document& doc, float sx, float sy, float dx, float dy) {
    std::vector<UndoCommandPtr> steps;
    for (const LayerAtDepth& entry : doc.collect_layers()) {
        const Layer& layer = *entry.layer;
        if (!layer.text) continue;
        // Edits a copy, because the document is const here and the change takes effect through the
        // SetText step.
        TextMeta text = *layer.text;
        text.x = text.x * sx + dx;
        text.y = text.y * sy + dy;
        // A pure move skips the sizes. When scaling, the type size and leading follow the vertical
        // factor and only the box width follows the horizontal one: with sx = 2 and sy = 0.5, size
        // 20 becomes 10 and box width 100 becomes 200.
        if (sx != 1.f || sy != 1.f) {
            text.size *= sy;
            text.leading *= sy;
            text.box_width *= sx;
            text.box_height *= sy;
        }
        steps.push_back(std::make_unique<SetText>(layer.id, std::move(text)));
    }
    return steps;
}

void append(std::vector<UndoCommandPtr>& to, std::vector<UndoCommandPtr> more) {
    for (UndoCommandPtr& step : more) to.push_back(std::move(step));
}

// The bottom layer with the new area painted when it is opaque where the old canvas now
// lies (its centre and its top-left corner).
Status paint_extension(EditSession& session, int32_t dx, int32_t dy, uint32_t old_w, uint32_t old_h, const Rgb& colour) {
    // Expects the canvas change to have been executed already: the document holds the new size,
    // and the old one has to be passed in.
    const Document& doc = session.document;
    // An empty document or a bottom layer that is not raster has nothing to paint, which counts as
    // success.
    if (doc.layers.empty() || !doc.layers.front().is_raster()) return {};
    const LayerId bottom = doc.layers.front().id;
    Result<const TileMap*> tiles = doc.layer_tiles(bottom);
    if (!tiles) return tiles.error();
    const uint32_t mw = std::min(doc.width, old_w), mh = std::min(doc.height, old_h);
    // Sums an offset and half a side in 64 bits, then clamps, so a large offset cannot overflow
    // the coordinate.
    const auto at = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    const bool opaque = (*tiles)->read_pixel(at(int64_t(dx) + mw / 2), at(int64_t(dy) + mh / 2)).a >= 0.999f &&
                        (*tiles)->read_pixel(dx, dy).a >= 0.999f;
    if (!opaque) return {};
    const Rect canvas{0, 0, int32_t(doc.width), int32_t(doc.height)};
    // The old canvas in new coordinates: its origin now lies at (dx, dy).
    const Rect old_canvas{dx, dy, int32_t(old_w), int32_t(old_h)};
    TileMap painted = painted_new_area(**tiles, canvas, old_canvas, CropFill{CropFill::Kind::Color, colour.r, colour.g, colour.b});
    return session.execute(std::make_unique<ReplaceLayerTiles>(bottom, std::move(painted), "Canvas Size"));
}

}  // namespace

std::optional<Rect> raster_content_bounds(const TileMap& tiles) { return tiles.alpha_bounds(); }

Result<CanvasChange> resized_image_change(const Document& doc, uint32_t width, uint32_t height, uint32_t method) {
    if (!side_ok(width) || !side_ok(height)) return CoreError::message("size must be 1..30000 px");
    // The axes scale independently, so a change of proportions stretches the content: 400 × 300 to
    // 800 × 300 gives sx = 2 and sy = 1.
    const float sx = float(width) / float(doc.width), sy = float(height) / float(doc.height);
    // Declared before the move and kept for the whole function, since the move's callbacks write
    // into it.
    Status failure;
    const CanvasMove move = scale_move(sx, sy, method, failure);
    Result<std::vector<UndoCommandPtr>> layer_steps = move_layer_pixel_steps(doc, move, "Image Size");
    if (!layer_steps) return std::move(layer_steps).error();
    std::vector<UndoCommandPtr> steps = std::move(*layer_steps);
    append(steps, move_following_record_steps(doc, move, "Image Size"));
    // Checked only after both the layer and the record steps are made, because each may run the
    // callbacks. A resampling error shows up here and not in `layer_steps`, and the steps built so
    // far are dropped.
    if (!failure.ok()) return failure.error();
    append(steps, text_steps(doc, sx, sy, 0.f, 0.f));
    steps.push_back(std::make_unique<CanvasSizeStep>(width, height));
    // Building steps does not alter `doc`, so these are still the old dimensions even though the
    // size step is already in the list.
    steps.push_back(canvas_map_step(move, doc.width, doc.height, "Image Size"));
    if (auto guides = GuidesStep::scaled(doc.guides, sx, sy, 0.f, 0.f, "Image Size")) steps.push_back(std::move(guides));
    if (doc.selection) steps.push_back(std::make_unique<SetSelection>("Deselect", std::nullopt));
    return CanvasChange{"Image Size", std::make_unique<CompoundStep>("Image Size", std::move(steps)), nullptr};
}

Result<CanvasChangeWork> resize_image_work(const EditSession& session, uint32_t width, uint32_t height, uint32_t method) {
    if (!side_ok(width) || !side_ok(height)) return CoreError::message("size must be 1..30000 px");
    // The closure owns its copy of the document and does not touch the session when it runs.
    return CanvasChangeWork([doc = canvas_change_copy(session), width, height, method] {
        return resized_image_change(*doc, width, height, method);
    });
}

Status resize_image(EditSession& session, uint32_t width, uint32_t height, uint32_t method) {
    return run_canvas_change(session, resize_image_work(session, width, height, method));
}

Result<UndoCommandPtr> canvas_bounds_step(const Document& doc, int32_t dx, int32_t dy, uint32_t width,
                                          uint32_t height, const std::string& label) {
    std::vector<UndoCommandPtr> steps;
    // Without an offset no pixels, records or text have to move, so only the steps below are made.
    // This is the case when the canvas changes around its top-left anchor.
    if (dx != 0 || dy != 0) {
        const CanvasMove move = shift_move(dx, dy, std::nullopt);
        Result<std::vector<UndoCommandPtr>> layer_steps = move_layer_pixel_steps(doc, move, label);
        if (!layer_steps) return std::move(layer_steps).error();
        steps = std::move(*layer_steps);
        append(steps, move_following_record_steps(doc, move, label));
        append(steps, text_steps(doc, 1.f, 1.f, float(dx), float(dy)));
    }
    // The size is taken as given; resize_canvas_work checks the range before it gets here.
    steps.push_back(std::make_unique<CanvasSizeStep>(width, height));
    steps.push_back(canvas_map_step(shift_move(dx, dy, std::nullopt), doc.width, doc.height, label));
    if (auto guides = GuidesStep::scaled(doc.guides, 1.f, 1.f, float(dx), float(dy), label))
        steps.push_back(std::move(guides));
    if (doc.selection) steps.push_back(std::make_unique<SetSelection>("Deselect", std::nullopt));
    return UndoCommandPtr(std::make_unique<CompoundStep>(label, std::move(steps)));
}

Status set_canvas_bounds(EditSession& session, int32_t dx, int32_t dy, uint32_t width, uint32_t height,
                         const std::string& label) {
    // The whole step is built before anything is executed, so an error here leaves the session
    // untouched.
    Result<UndoCommandPtr> step = canvas_bounds_step(session.document, dx, dy, width, height, label);
    if (!step) return std::move(step).error();
    return session.execute(std::move(*step));
}

Result<CanvasChangeWork> resize_canvas_work(const EditSession& session, uint32_t width, uint32_t height,
                                            CanvasAnchor anchor, std::optional<Rgb> extension) {
    if (!side_ok(width) || !side_ok(height)) return CoreError::message("size must be 1..30000 px");
    const Document& doc = session.document;
    const uint32_t old_w = doc.width, old_h = doc.height;
    // Work without a step: an unchanged size succeeds, and the extension colour is not used
    // either.
    if (width == old_w && height == old_h)
        return CanvasChangeWork([] { return Result<CanvasChange>(CanvasChange{"Canvas Size", nullptr, nullptr}); });
    // The column and row, 0 to 2, are the number of halves of the size difference that go before
    // the old content. Growing from 100 to 160 wide with anchor 4 gives column 1 and dx = 60 * 1 *
    // 0.5 = 30. Anchor 9 would be row 3 and is held at row 2.
    const double column = double(anchor % 3), row = double(std::min<uint32_t>(anchor / 3, 2));
    // Converted to double before subtracting, because the unsigned difference would wrap when the
    // canvas shrinks; 160 to 100 at the centre gives -30.
    const int32_t dx = round_to_i32((double(width) - double(old_w)) * column * 0.5);
    const int32_t dy = round_to_i32(row * 0.5 * (double(height) - double(old_h)));
    return CanvasChangeWork([doc = canvas_change_copy(session), dx, dy, width, height, old_w, old_h,
                             extension]() -> Result<CanvasChange> {
        Result<UndoCommandPtr> step = canvas_bounds_step(*doc, dx, dy, width, height, "Canvas Size");
        if (!step) return std::move(step).error();
        CanvasChange change{"Canvas Size", std::move(*step), nullptr};
        // Painting is left to a follow-up because it reads the changed layer and canvas size from
        // the session, so it must run after the step has been executed. The old size is captured
        // for it, as the document no longer holds it by then.
        change.after = [=](EditSession& session) -> Status {
            if (!extension) return {};
            return paint_extension(session, dx, dy, old_w, old_h, *extension);
        };
        return change;
    });
}

Status resize_canvas(EditSession& session, uint32_t width, uint32_t height, CanvasAnchor anchor,
                     std::optional<Rgb> extension) {
    return run_canvas_change(session, resize_canvas_work(session, width, height, anchor, extension));
}

}  // namespace orvane
