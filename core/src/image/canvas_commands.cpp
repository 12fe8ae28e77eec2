/*
 * Changes the canvas's extent or angle by building one compound step from a copy of the document.
 * Each command pairs a work function, which captures that copy and its settings, with a change
 * function that reads the document alone, and the direct call runs the two through
 * run_canvas_change. Reveal All and Trim find a rectangle and reframe to it; Rotate Canvas and the
 * turned crop fill a ResampleJob and share resample_whole_canvas. Sizes are checked before pixels
 * are moved, and a null step reports that the canvas already fits.
 */
#include "image/canvas_commands.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "composite/compositor.h"
#include "base/cancel_flag.h"
#include "base/work_progress.h"
#include "image/canvas_move.h"
#include "image/crop.h"
#include "model/edit_session.h"
#include "model/undo_steps.h"
#include "model/undo_steps_document.h"
#include "model/undo_steps_pixels.h"
#include "pixels/blur/blur_dense_buffer.h"
#include "pixels/mask_layer_tiles.h"
#include "pixels/tile_pixel_walk.h"
#include "pixels/tile_region_ops.h"
#include "pixels/tile_transform.h"
#include "selection/mask_shapes.h"

namespace orvane {
namespace {

constexpr int64_t kMaxCanvasSide = 30000;
constexpr float kDegToRad = 0.017453292f;

CoreError size_error() { return CoreError::message("size must be 1..30000 px"); }

bool side_in_range(int64_t v) { return v >= 1 && v <= kMaxCanvasSide; }

// Makes `bounds` (in today's coordinates) the canvas: one step `label`.
Result<CanvasChange> reframe_to(const Document& doc, const Rect& bounds, const char* label) {
    // Must come before the casts to unsigned below, where a negative side would turn into a huge
    // one.
    if (!side_in_range(bounds.width) || !side_in_range(bounds.height)) return size_error();
    Result<std::vector<UndoCommandPtr>> steps = reframe_canvas_steps(
        doc, CropRect{bounds.x, bounds.y, uint32_t(bounds.width), uint32_t(bounds.height)}, false, label);
    if (!steps.ok()) return std::move(steps).error();
    return CanvasChange{label, std::make_unique<CompoundStep>(label, std::move(*steps)), nullptr};
}

// Every pixel of `canvas` with alpha below 1 composited over the opaque colour.
TileMap over_opaque_colour(const TileMap& tiles, const Rect& canvas, float r, float g, float b) {
    TileMap full = tiles;
    // Asks for each tile under the canvas in writable form, so that the walk also reaches areas
    // where the layer had no tile and can fill them.
    for (const TileCoord c : tile_coords_of_rect(canvas)) full.tile_mut(c.tx, c.ty);
    const MaskTiles inside = mask_from_rect(canvas);
    return map_layer_pixels_in_selection(full, &inside, [=](float* p, size_t count) {
        for (size_t i = 0; i < count; ++i, p += 4) {
            // Brings alpha into 0 … 1 first; NaN fails the comparison and counts as fully
            // transparent.
            const float a = p[3] > 0.f ? std::min(p[3], 1.f) : 0.f;
            if (a >= 1.f) continue;
            // Colours are not premultiplied, hence the factor a on the pixel's own colour. With a
            // = 0.25, a pixel value of 0.8 and a fill of 0.4 the result is 0.2 + 0.3 = 0.5. Alpha
            // is written last, once the mix no longer needs it.
            p[0] = a * p[0] + (1.f - a) * r;
            p[1] = a * p[1] + (1.f - a) * g;
            p[2] = a * p[2] + (1.f - a) * b;
            p[3] = 1.f;
        }
    });
}

// The small tolerance accepts an alpha that float arithmetic left just short of 1.
bool is_opaque_at(const TileMap& tiles, int32_t x, int32_t y) { return tiles.read_pixel(x, y).a >= 0.999f; }

// All that one turn needs, copied into the closures of the move. The mapping runs from destination
// to source; when filled is unset, no layer has its new area covered.
struct ResampleJob {
    RotationMapping mapping;
    Rect source;  // the old canvas
    Rect dest;    // the new canvas
    std::optional<LayerId> filled;  // the bottom layer whose new area is covered
    float r = 0.f, g = 0.f, b = 0.f;
};

// Where a source position lands: the inverse of the mapping's destination-to-source turn.
Point2f forward_point(const RotationMapping& m, Point2f p) {
    // The pivot has u = v = 0 and therefore lands on (cx + ox, cy + oy). At 90 degrees a point 10
    // pixels to its right ends up 10 pixels below it, since y grows downwards.
    const float u = p.x - m.cx, v = p.y - m.cy;
    const float dx = u * m.cos_angle - v * m.sin_angle, dy = u * m.sin_angle + v * m.cos_angle;
    return Point2f{dx + m.cx + m.ox, dy + m.cy + m.oy};
}

// The turn as a canvas move, so that masks, channels, the quick mask, vector masks and
// smart-object placement follow the pixels.
// The sizes are checked before the move runs (resample_whole_canvas), so the resampler's
// too-large refusal cannot reach here.
TileMap turned_tiles(const TileMap& tiles, const ResampleJob& job) {
    Result<TileMap> turned = resample_tiles_for_rotation(tiles, job.dest, 1.f, 1.f, job.mapping, true);
    return turned ? std::move(*turned) : TileMap{};
}

// Each closure holds its own copy of the job, so the move does not depend on the caller's job
// staying alive. All four use the same mapping; a change to one alone would pull masks, paths or
// placements away from the pixels.
CanvasMove turning_move(const ResampleJob& job) {
    CanvasMove move;
    move.pixels = [job](const TileMap& tiles) { return turned_tiles(tiles, job); };
    move.mask = [job](const MaskTiles& mask) {
        // A mask has no resampler of its own here: it becomes grey layer tiles over the old
        // canvas, is turned like a layer and is read back within the new canvas. If nothing comes
        // back, the result is an empty mask.
        const TileMap grey = mask_layer_tiles_from_selection(mask, 1.f, 0.f, job.source);
        const TileMap turned = turned_tiles(grey, job);
        return selection_from_mask_layer_tiles(turned, job.dest).value_or(MaskTiles{});
    };
    move.point = [job](Point2f p) { return forward_point(job.mapping, p); };
    move.rect = [job](const Rect& r) {
        // A turned rectangle is no longer upright, so the four corners are mapped and their
        // bounding box is taken. It is rounded outwards: corners spanning 10.2 … 20.7 give 10 …
        // 21, so no part is cut off.
        const float xs[2] = {float(r.x), float(r.right())}, ys[2] = {float(r.y), float(r.bottom())};
        float x0 = 0.f, y0 = 0.f, x1 = 0.f, y1 = 0.f;
        bool first = true;
        for (const float x : xs)
            for (const float y : ys) {
                const Point2f q = forward_point(job.mapping, Point2f{x, y});
                x0 = first ? q.x : std::min(x0, q.x);
                y0 = first ? q.y : std::min(y0, q.y);
                x1 = first ? q.x : std::max(x1, q.x);
                y1 = first ? q.y : std::max(y1, q.y);
                first = false;
            }
        const int32_t left = int32_t(std::floor(x0)), top = int32_t(std::floor(y0));
        return Rect{left, top, int32_t(std::ceil(x1)) - left, int32_t(std::ceil(y1)) - top};
    };
    return move;
}

// Every raster layer, then every layer mask, turned (the bottom layer's new area covered
// when asked), the following records with them, the new size and "Deselect": one step.
Result<CanvasChange> resample_whole_canvas(const Document& doc, const ResampleJob& job, const char* label) {
    // Needed up front because turned_tiles answers a refusal with empty tiles, which would look
    // like an erased layer instead of an error.
    if (!dense_buffer_floats(job.dest, 4) || !dense_buffer_floats(job.source, 4))
        return CoreError::message("the area is too large to process");
    for (const LayerId id : collect_raster_layer_ids(doc.layers)) {
        Result<const TileMap*> tiles = doc.layer_tiles(id);
        if (!tiles.ok()) return std::move(tiles).error();
        // A layer's content can reach beyond the canvas, so passing the canvas check above says
        // nothing about its own size.
        if (const std::optional<Rect> bounds = (*tiles)->alpha_bounds(); bounds && !dense_buffer_floats(*bounds, 4))
            return CoreError::message("the area is too large to process");
    }
    const CanvasMove move = turning_move(job);
    std::vector<LayerId> ids = collect_raster_layer_ids(doc.layers);
    for (const auto& [owner, mask_id] : doc.mask_id_pairs()) ids.push_back(mask_id);
    std::vector<UndoCommandPtr> steps;
    for (const LayerId id : ids) {
        const Layer* layer = doc.find_layer(id);
        if (!layer) return CoreError::layer_not_found(id);
        // Only a layer with tiles of its own and no smart object takes the filled path. The fill
        // comes after the turn, so that it covers the corners the turn exposes.
        if (job.filled == id && layer->tiles() && !layer->smart) {
            steps.push_back(std::make_unique<ReplaceLayerTiles>(
                id, over_opaque_colour(move.pixels(*layer->tiles()), job.dest, job.r, job.g, job.b), label));
        } else {
            Result<UndoCommandPtr> step = move_one_layer_step(*layer, move, label);
            if (!step.ok()) return std::move(step).error();
            steps.push_back(std::move(*step));
        }
        // Each id adds exactly one step, so the number of steps is also the number of layers done.
        // Stopping here discards the unfinished steps, and the document has not been changed.
        ORVANE_TRY(canvas_change_step_done(steps.size(), ids.size()));
    }
    for (UndoCommandPtr& step : move_following_record_steps(doc, move, label)) steps.push_back(std::move(step));
    steps.push_back(std::make_unique<CanvasSizeStep>(uint32_t(job.dest.width), uint32_t(job.dest.height)));
    // Takes the old width and height from doc, which is still unchanged while the steps are being
    // built.
    steps.push_back(canvas_map_step(move, doc.width, doc.height, label));
    // The selection was drawn for the old canvas, so the step drops it; without a selection no
    // extra step is added.
    if (doc.selection) steps.push_back(std::make_unique<SetSelection>("Deselect", std::nullopt));
    return CanvasChange{label, std::make_unique<CompoundStep>(label, std::move(steps)), nullptr};
}

}  // namespace

Result<CanvasChangeWork> reveal_all_work(const EditSession& session) {
    return CanvasChangeWork([doc = canvas_change_copy(session)] { return reveal_all_change(*doc); });
}

Status reveal_all(EditSession& session) { return run_canvas_change(session, reveal_all_work(session)); }

Result<CanvasChange> reveal_all_change(const Document& doc) {
    const Rect canvas{0, 0, int32_t(doc.width), int32_t(doc.height)};
    // Starting from the canvas means the result can grow but not shrink. A 100 × 80 canvas with
    // content of 50 × 50 at (-20, 10) becomes 120 × 80 starting at x = -20.
    Rect united = canvas;
    for (const LayerId id : collect_raster_layer_ids(doc.layers)) {
        Result<const TileMap*> tiles = doc.layer_tiles(id);
        if (!tiles.ok()) return std::move(tiles).error();
        const std::optional<Rect> bounds = (*tiles)->alpha_bounds();
        if (!bounds || bounds->empty()) continue;
        // A canvas without area must not pull its origin into the bounds, so the first content
        // replaces it.
        united = united.empty() ? *bounds : Rect::bounding(united, *bounds);
    }
    if (united == canvas) return CanvasChange{"Reveal All", nullptr, nullptr};
    return reframe_to(doc, united, "Reveal All");
}

Result<CanvasChangeWork> trim_canvas_work(const EditSession& session, TrimBasis basis, TrimSides sides) {
    return CanvasChangeWork([doc = canvas_change_copy(session), basis, sides] { return trim_change(*doc, basis, sides); });
}

Status trim_canvas(EditSession& session, TrimBasis basis, TrimSides sides) {
    return run_canvas_change(session, trim_canvas_work(session, basis, sides));
}

// Scans the visible composite for the smallest rectangle holding a pixel that differs from the
// basis, then reframes to it.
Result<CanvasChange> trim_change(const Document& doc, TrimBasis basis, TrimSides sides) {
    const int32_t w = int32_t(doc.width), h = int32_t(doc.height);
    const Rect canvas{0, 0, w, h};
    if (!dense_buffer_floats(canvas, 4)) return CoreError::message("the area is too large to process");
    std::optional<DenseBuffer> composite;
    {
        // The scope ends this progress stage before the one for the second half begins.
        const ProgressStage reading(0.0, 0.5);
        composite = composite_visible_layers(doc, canvas);
    }
    // Tested before the picture is scanned, so a stopped run ends without deriving bounds from it.
    if (stop_raised()) return CoreError::stopped();
    const DenseBuffer& picture = *composite;
    const Rgba reference = basis == TrimBasis::TopLeftColour       ? picture.pixel_at(0, 0)
                           : basis == TrimBasis::BottomRightColour ? picture.pixel_at(w - 1, h - 1)
                                                                   : Rgba{};
    // This is 1 / 255, one level of an 8-bit channel; a difference up to that still counts as the
    // same colour.
    constexpr float kSame = 0.003921569f;
    auto kept = [&](const Rgba& p) {
        // Transparent looks at alpha alone and without tolerance. The colour bases compare alpha
        // as well, so a transparent pixel differs from an opaque one of the same colour.
        if (basis == TrimBasis::Transparent) return p.a > 0.f;
        return std::fabs(p.r - reference.r) > kSame || std::fabs(p.g - reference.g) > kSame ||
               std::fabs(p.b - reference.b) > kSame || std::fabs(p.a - reference.a) > kSame;
    };
    // Starts with the extents inside out, so the first kept pixel sets all four. A right of -1
    // after the scan means that none was found.
    int32_t left = w, top = h, right = -1, bottom = -1;
    for (int32_t y = 0; y < h; ++y) {
        const std::span<const Rgba> row = picture.row(y);
        for (int32_t x = 0; x < w; ++x) {
            if (!kept(row[size_t(x)])) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    // Must precede the resets below: with the right side excluded, right would become w - 1 and
    // hide the empty result.
    if (right < 0) return CoreError::message("nothing to keep");
    // A side that is not to be trimmed goes back to the canvas edge, whatever the scan found
    // there.
    if (!sides.left) left = 0;
    if (!sides.top) top = 0;
    if (!sides.right) right = w - 1;
    if (!sides.bottom) bottom = h - 1;
    if (left == 0 && top == 0 && right == w - 1 && bottom == h - 1) return CanvasChange{"Trim", nullptr, nullptr};
    const ProgressStage moving(0.5, 1.0);
    // Both ends are inclusive, hence the + 1: left 10 and right 59 give a width of 50.
    return reframe_to(doc, Rect{left, top, right - left + 1, bottom - top + 1}, "Trim");
}

Status rotate_canvas_by_angle(EditSession& session, float angle) {
    return run_canvas_change(session, rotate_canvas_by_angle_work(session, angle));
}

Result<CanvasChangeWork> rotate_canvas_by_angle_work(const EditSession& session, float angle) {
    // Read when the work is made, so that the work needs no access to the session later.
    const Rgb background = session.background;
    return CanvasChangeWork([doc = canvas_change_copy(session), angle, background]() -> Result<CanvasChange> {
        return rotate_by_angle_change(*doc, angle, background);
    });
}

Result<CanvasChange> rotate_by_angle_change(const Document& doc, float angle, const Rgb& background) {
    const float W = float(doc.width), H = float(doc.height);
    const float c = std::cos(angle * kDegToRad), s = std::sin(angle * kDegToRad);
    // The new size is computed in double, apart from the float values used for sampling.
    // Subtracting 1e-6 keeps rounding noise from adding a pixel: a 300 × 200 canvas at 90 degrees
    // comes out a hair above 200 wide, which ceil alone would make 201.
    const double rad = double(angle) * std::numbers::pi / 180.0;
    const double cd = std::fabs(std::cos(rad)), sd = std::fabs(std::sin(rad));
    const double new_w = std::max(1.0, std::ceil(sd * doc.height + cd * doc.width - 1e-6));
    const double new_h = std::max(1.0, std::ceil(sd * doc.width + cd * doc.height - 1e-6));
    // The limit is tested on the double values, before they are converted to int32_t.
    if (new_w > double(kMaxCanvasSide) || new_h > double(kMaxCanvasSide)) return size_error();

    // Reduces the angle to its offset from the nearest quarter turn, above -45 and up to 45: 100
    // gives 10, 46 gives -44 and 90 gives 0. The correction terms below are built from this
    // offset, so they vanish at quarter turns.
    const float o = angle - 90.f * std::ceil(angle / 90.f - 0.5f);
    const float t = std::fabs(o) * kDegToRad, u = t * t, v = t * u;
    const float span_w = std::fabs(s) * H + std::fabs(c) * W;
    // The pair (px, py) is where the old canvas centre lands in the new canvas. For 300 × 200 at
    // 90 degrees the spans are 200 and 300, which gives (100, 150), the middle of the new canvas.
    const float px = 0.5f * span_w + (-0.1331f * v + 0.3401f * u);
    float py;
    if (o <= 0.f) {
        py = 0.5f * (std::fabs(c) * H + std::fabs(s) * W) - (0.523f * v + 0.1449f * u);
    } else {
        // The width gained by rounding up to whole pixels, scaled by the tangent of the offset;
        // max keeps it at zero when the float span comes out larger than the rounded width.
        const float e = std::tan(o * kDegToRad) * std::max(0.f, float(new_w) - span_w);
        py = 0.5f * (std::fabs(c) * H + std::fabs(s) * W) - e - (-0.0601f * v + 0.1371f * u);
    }

    ResampleJob job;
    job.source = Rect{0, 0, int32_t(doc.width), int32_t(doc.height)};
    job.dest = Rect{0, 0, int32_t(new_w), int32_t(new_h)};
    job.mapping.cx = W * 0.5f;
    job.mapping.cy = H * 0.5f;
    // The mapping adds this offset after turning about the old centre, so subtracting that centre
    // makes it land exactly on (px, py).
    job.mapping.ox = px - W * 0.5f;
    job.mapping.oy = py - H * 0.5f;
    job.mapping.cos_angle = c;
    job.mapping.sin_angle = s;
    if (!doc.layers.empty() && !doc.layers.front().is_group() && doc.width > 0 && doc.height > 0) {
        const Layer& bottom = doc.layers.front();
        const TileMap* tiles = bottom.tiles();
        const int32_t w = int32_t(doc.width), h = int32_t(doc.height);
        // Probes two opposite corners and the middle instead of scanning the layer. If one of them
        // is not opaque, or the bottom entry is a group, the exposed corners are not filled.
        if (tiles && is_opaque_at(*tiles, 0, 0) && is_opaque_at(*tiles, w - 1, h - 1) &&
            is_opaque_at(*tiles, w / 2, h / 2)) {
            job.filled = bottom.id;
            job.r = background.r;
            job.g = background.g;
            job.b = background.b;
        }
    }
    return resample_whole_canvas(doc, job, "Rotate Canvas");
}

Status crop_canvas(EditSession& session, float centre_x, float centre_y, int32_t width, int32_t height, float angle,
                   const RotatedCropFill& fill) {
    return run_canvas_change(session, crop_canvas_work(session, centre_x, centre_y, width, height, angle, fill));
}

Result<CanvasChangeWork> crop_canvas_work(const EditSession& session, float centre_x, float centre_y, int32_t width,
                                          int32_t height, float angle, const RotatedCropFill& fill) {
    // The size is refused before the document is copied; turned_crop_change relies on this and
    // does not test it again.
    if (!side_in_range(width) || !side_in_range(height)) return size_error();
    return CanvasChangeWork([doc = canvas_change_copy(session), centre_x, centre_y, width, height, angle, fill] {
        return turned_crop_change(*doc, centre_x, centre_y, width, height, angle, fill);
    });
}

Result<CanvasChange> turned_crop_change(const Document& doc, float centre_x, float centre_y, int32_t width,
                                        int32_t height, float angle, const RotatedCropFill& fill) {
    const float c = std::cos(angle * kDegToRad), s = std::sin(angle * kDegToRad);
    // The same reduction as for Rotate Canvas but for the negated angle, because turning the crop
    // frame one way turns the picture the other way: both 10 and 100 give -10.
    const float o = -angle - 90.f * std::ceil(-0.5f - angle / 90.f);
    const float t = std::fabs(o) * kDegToRad, u = t * t, v = t * u;
    const float px = float(width) * 0.5f + (-0.1331f * v + 0.3401f * u);
    // The sign of the offset picks the pair of coefficients, matching the two branches of
    // rotate_by_angle_change.
    const float k3 = o > 0.f ? -0.0601f : 0.523f, k2 = o > 0.f ? 0.1371f : 0.1449f;
    const float py = float(height) * 0.5f - (k3 * v + k2 * u);

    // Destination (x, y) samples (cx + dx·c − dy·s, cy + dx·s + dy·c): the rotation
    // mapping with the sine negated.
    ResampleJob job;
    job.source = Rect{0, 0, int32_t(doc.width), int32_t(doc.height)};
    job.dest = Rect{0, 0, width, height};
    job.mapping.cx = centre_x;
    job.mapping.cy = centre_y;
    // Sends the crop's centre to the middle of the result. At angle 0 a 20 × 10 crop centred on
    // (50, 40) has offsets -40 and -35, so (50, 40) lands on (10, 5).
    job.mapping.ox = px - centre_x;
    job.mapping.oy = py - centre_y;
    job.mapping.cos_angle = c;
    job.mapping.sin_angle = -s;
    // Here the layer's status as background decides, not its pixels: without such a bottom layer,
    // or with the fill switched off, the area outside the old canvas is not filled.
    if (fill.fill_background && !doc.layers.empty() && doc.is_background_layer(doc.layers.front().id)) {
        job.filled = doc.layers.front().id;
        job.r = fill.red;
        job.g = fill.green;
        job.b = fill.blue;
    }
    return resample_whole_canvas(doc, job, "Crop");
}

}  // namespace orvane
