/*
 * Flips and turns either the whole canvas or just the layers being moved, both through the
 * CanvasMove made by flip_rotate_move. The whole-canvas path builds its change from a copy of the
 * document, which run_canvas_change then takes to the session. The layer path works on the session
 * directly: it follows the turn with a shift that puts the content's centre back, executes one
 * compound step and then updates the remembered transforms.
 */
#include "image/canvas_rotation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "image/canvas_move.h"
#include "image/flip_rotate_raster.h"
#include "image/layer_transform.h"
#include "image/live_transform.h"
#include "layers/move_targets.h"
#include "model/canvas_placement.h"
#include "model/edit_session.h"
#include "model/undo_steps.h"
#include "model/undo_steps_document.h"
#include "model/undo_steps_pixels.h"

namespace orvane {
namespace {

// Here `w` and `h` are the canvas size before the turn, for every kind of record; they are
// captured by value, so the move stays valid after this returns.
CanvasMove flip_rotate_move(uint32_t w, uint32_t h, uint8_t kind) {
    CanvasMove move;
    move.pixels = [=](const TileMap& tiles) { return flip_rotate_raster(tiles, w, h, kind); };
    move.mask = [=](const MaskTiles& mask) { return flip_rotate_mask(mask, w, h, kind); };
    move.point = [=](Point2f p) { return flip_rotate_point(p, w, h, kind); };
    move.rect = [=](const Rect& r) { return flip_rotate_rect(r, w, h, kind); };
    return move;
}

// Rounded half away from zero, saturated; not a number gives 0.
int32_t round_to_i32(float v) {
    if (std::isnan(v)) return 0;
    const float r = std::round(v);
    if (r <= float(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    // As a float the int32 maximum becomes 2147483648, so `>=` catches every value the cast could
    // not hold; the next smaller float, 2147483520, still fits.
    if (r >= float(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return int32_t(r);
}

int32_t saturate_i32(int64_t v) {
    return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// The offset that keeps the content bounds U centred where they were.
std::pair<int32_t, int32_t> recentring_offset(const Rect& u, uint32_t w, uint32_t h, uint8_t kind) {
    // Twice the centre minus the canvas side, kept in integers so that mirroring recentres
    // exactly. With x = 50, width 100 and w = 400 the centre 100 mirrors to 300, and the offset
    // 200 - 400 = -200 brings it back.
    const int64_t fx = 2 * int64_t(u.x) + u.width - int64_t(w);
    const int64_t fy = 2 * int64_t(u.y) + u.height - int64_t(h);
    const float cx = float(u.x) + float(u.width) * 0.5f;
    const float cy = float(u.y) + float(u.height) * 0.5f;
    switch (kind) {
        case 0: return {saturate_i32(fx), 0};
        case 1: return {0, saturate_i32(fy)};
        case 2: return {saturate_i32(fx), saturate_i32(fy)};
        // Kind 3 takes the centre (cx, cy) to (h - cy, cx). For centre (100, 50) and h = 300 that
        // is (250, 100), and the offset (-150, -50) restores it. When width and height differ in
        // parity the offset ends in a half, so rounding leaves the centre half a pixel off.
        case 3: return {round_to_i32(cx + cy - float(h)), round_to_i32(cy - cx)};
        default: return {round_to_i32(cx - cy), round_to_i32(cx + cy - float(w))};
    }
}

}  // namespace

Status rotate_canvas(EditSession& session, uint8_t kind, const std::string& label) {
    return run_canvas_change(session, rotate_canvas_work(session, kind, label));
}

Result<CanvasChangeWork> rotate_canvas_work(const EditSession& session, uint8_t kind, const std::string& label) {
    // The lambda holds its own document copy, kind and label and does not refer to the session, so
    // later edits there do not reach the work.
    return CanvasChangeWork([doc = canvas_change_copy(session), kind, label] { return turned_canvas_change(*doc, kind, label); });
}

Result<CanvasChange> turned_canvas_change(const Document& doc, uint8_t kind, const std::string& label) {
    const uint32_t w = doc.width, h = doc.height;
    const CanvasMove move = flip_rotate_move(w, h, kind);
    Result<std::vector<UndoCommandPtr>> layer_steps = move_layer_pixel_steps(doc, move, label);
    if (!layer_steps.ok()) return std::move(layer_steps).error();
    std::vector<UndoCommandPtr> steps = std::move(*layer_steps);
    for (UndoCommandPtr& step : move_following_record_steps(doc, move, label)) steps.push_back(std::move(step));
    // The sides swap only for a quarter turn: 400 × 300 becomes 300 × 400. The move and the map
    // step below keep using the old `w` and `h`.
    if (is_quarter_turn(kind)) steps.push_back(std::make_unique<CanvasSizeStep>(h, w));
    steps.push_back(canvas_map_step(move, w, h, label));
    // After the size step, so that the opened picture is turned along rather than lost.
    steps.push_back(std::make_unique<CanvasPlacementStep>(label, turned_placement(doc.placement, kind)));
    // The selection is cleared, not turned, as part of the same compound step.
    if (doc.selection) steps.push_back(std::make_unique<SetSelection>("Deselect", std::nullopt));
    return CanvasChange{label, std::make_unique<CompoundStep>(label, std::move(steps)), nullptr};
}

Status flip_rotate_layers(EditSession& session, uint8_t kind, const std::string& label) {
    const Document& doc = session.document;
    const uint32_t w = doc.width, h = doc.height;
    Result<std::vector<LayerId>> targets = resolve_move_targets(session);
    if (!targets.ok()) return std::move(targets).error();

    // One box around the content of all targets gives a single offset, so several layers turn as
    // one picture and keep their arrangement. Targets without tiles or visible alpha do not widen
    // the box; the loop that builds the steps still goes over them and fails for a missing layer
    // or a group.
    std::optional<Rect> united;
    for (const LayerId id : *targets) {
        const Layer* layer = doc.find_layer(id);
        const TileMap* tiles = layer ? layer->tiles() : nullptr;
        if (!tiles) continue;
        const std::optional<Rect> bounds = tiles->alpha_bounds();
        if (!bounds) continue;
        if (!united) {
            united = bounds;
            continue;
        }
        const int64_t x0 = std::min<int64_t>(united->x, bounds->x), y0 = std::min<int64_t>(united->y, bounds->y);
        const int64_t x1 = std::max(united->right(), bounds->right()), y1 = std::max(united->bottom(), bounds->bottom());
        united = Rect{int32_t(x0), int32_t(y0), saturate_i32(x1 - x0), saturate_i32(y1 - y0)};
    }
    if (!united) return CoreError::message("layer is empty");
    const auto [dx, dy] = recentring_offset(*united, w, h, kind);

    // A target's placement and vector mask go where its pixels go, so a re-render or the
    // mask's coverage does not put them back.
    const CanvasMove turn = flip_rotate_move(w, h, kind);
    // No `keep` is passed, so content that lands outside the canvas is not cut away.
    const CanvasMove shift = shift_move(dx, dy, std::nullopt);
    CanvasMove move;
    // The turn must come first because the offset is measured from the turned position. These
    // lambdas refer to the local `turn` and `shift`, so `move` must not leave this function.
    move.pixels = [&](const TileMap& t) { return shift.pixels(turn.pixels(t)); };
    move.mask = [&](const MaskTiles& m) { return shift.mask(turn.mask(m)); };
    move.point = [&](Point2f p) { return shift.point(turn.point(p)); };
    move.rect = [&](const Rect& r) { return shift.rect(turn.rect(r)); };

    std::vector<UndoCommandPtr> steps;
    for (const LayerId id : *targets) {
        const Layer* layer = doc.find_layer(id);
        if (!layer) return CoreError::layer_not_found(id);
        Result<UndoCommandPtr> step = move_one_layer_step(*layer, move, label);
        if (!step.ok()) return std::move(step).error();
        steps.push_back(std::move(*step));
        if (UndoCommandPtr vector_mask = move_vector_mask_step(*layer, move, label))
            steps.push_back(std::move(vector_mask));
    }
    // Every step is built before this point, so an earlier error leaves the session unchanged. If
    // executing fails, the remembered transforms below keep their values.
    ORVANE_TRY(session.execute(std::make_unique<CompoundStep>(label, std::move(steps))));
    session.tool_state<LastTransformCommand>() = LastTransformCommand{kind, label};
    // Clearing the other two records leaves this command as the only one of the three remembered.
    session.tool_state<LastFreeTransform>().reset();
    session.tool_state<LastDistort>().reset();
    return {};
}

}  // namespace orvane
