/*
 * Builds undo steps from a CanvasMove and leaves the document itself untouched, as each function
 * reads it as const and puts moved copies into the steps. Raster layers and layer masks go through
 * move_layer_pixel_steps, which can fail or be stopped; the quick mask, alpha channels and vector
 * masks go through move_following_record_steps, which has no error path. A caller moving the whole
 * canvas needs both lists, plus canvas_map_step, made with the same move.
 */
#include "image/canvas_move.h"

#include <algorithm>
#include <memory>

#include "image/canvas_change.h"
#include "image/mask_moves.h"
#include "model/smart_object.h"
#include "model/undo_steps_document.h"
#include "model/undo_steps_layers.h"
#include "model/undo_steps_pixels.h"

namespace orvane {

// A group's own id is left out and its children take its place: A, group(B, C), D gives A, B, C,
// D.
std::vector<LayerId> collect_raster_layer_ids(std::span<const Layer> layers) {
    std::vector<LayerId> ids;
    for (const Layer& layer : layers) {
        if (const LayerChildren* children = layer.children()) {
            const std::vector<LayerId> inner = collect_raster_layer_ids(*children);
            ids.insert(ids.end(), inner.begin(), inner.end());
        } else {
            ids.push_back(layer.id);
        }
    }
    return ids;
}

Result<std::vector<UndoCommandPtr>> move_layer_pixel_steps(const Document& doc, const CanvasMove& move,
                                                           const std::string& label) {
    std::vector<LayerId> ids = collect_raster_layer_ids(doc.layers);
    // Layer masks have ids that find_layer resolves too, so one loop moves both kinds; appending
    // them here also makes the progress total count them.
    for (const auto& [owner, mask_id] : doc.mask_id_pairs()) ids.push_back(mask_id);
    std::vector<UndoCommandPtr> steps;
    steps.reserve(ids.size());
    for (const LayerId id : ids) {
        const Layer* layer = doc.find_layer(id);
        if (!layer) return CoreError::layer_not_found(id);
        Result<UndoCommandPtr> step = move_one_layer_step(*layer, move, label);
        if (!step.ok()) return std::move(step).error();
        steps.push_back(std::move(*step));
        // Returns early once a stop is requested; the steps built so far are dropped, and since
        // none was executed the document stays whole.
        ORVANE_TRY(canvas_change_step_done(steps.size(), ids.size()));
    }
    return steps;
}

Result<UndoCommandPtr> move_one_layer_step(const Layer& layer, const CanvasMove& move, const std::string& label) {
    const TileMap* tiles = layer.tiles();
    if (!tiles) return CoreError::is_group(layer.id);
    TileMap moved = move.pixels(*tiles);
    if (!layer.smart) return UndoCommandPtr(std::make_unique<ReplaceLayerTiles>(layer.id, std::move(moved), label));
    // The placement is changed on a clone because the layer still belongs to the unchanged
    // document. Corners and pixels travel in one step, so they cannot come apart.
    auto smart = std::make_unique<SmartObject>(layer.smart->clone());
    for (Point2f& corner : smart->quad) corner = move.point(corner);
    return UndoCommandPtr(std::make_unique<PixelStep>(layer.id, std::move(smart), std::move(moved), label));
}

UndoCommandPtr move_vector_mask_step(const Layer& layer, const CanvasMove& move, const std::string& label) {
    if (!layer.vector_mask) return nullptr;
    VectorMask mask = *layer.vector_mask;
    for (SubPath& sub : mask.path.subpaths)
        for (Anchor& a : sub.anchors) {
            // All three points of an anchor go through the same mapping; leaving one behind would
            // bend the curve.
            a.p = move.point(a.p);
            a.i = move.point(a.i);
            a.o = move.point(a.o);
        }
    mask.coverage = move.mask(mask.coverage);
    mask.bounds = move.rect(mask.bounds);
    return std::make_unique<VectorMaskStep>(label, layer.id, std::move(mask));
}

std::vector<UndoCommandPtr> move_following_record_steps(const Document& doc, const CanvasMove& move,
                                                        const std::string& label) {
    std::vector<UndoCommandPtr> steps;
    if (doc.quick_mask) {
        if (const TileMap* tiles = doc.quick_mask->tiles())
            steps.push_back(std::make_unique<ReplaceLayerTiles>(doc.quick_mask->id, move.pixels(*tiles), label));
    }
    if (!doc.channels.empty()) {
        // The step takes the whole channel list, so every channel is copied and moved even when
        // some masks are blank.
        std::vector<AlphaChannel> channels = doc.channels;
        for (AlphaChannel& channel : channels) channel.mask = move.mask(channel.mask);
        steps.push_back(std::make_unique<ChannelsStep>(label, std::move(channels)));
    }
    for (const LayerAtDepth& entry : doc.collect_layers())
        if (UndoCommandPtr step = move_vector_mask_step(*entry.layer, move, label)) steps.push_back(std::move(step));
    return steps;
}

// Derives the affine map from where the move sends the origin and the ends of the top and left
// edges. A shift by (5, -3) sends them to (5, -3), (w + 5, -3) and (5, h - 3), which gives the
// rows 1, 0, 5 and 0, 1, -3. Width and height are those before the change; a zero side counts as 1
// to keep the divisions defined.
UndoCommandPtr canvas_map_step(const CanvasMove& move, uint32_t width, uint32_t height, const std::string& label) {
    // Every canvas move is affine in edge coordinates: three corners give it.
    const double w = std::max(1u, width), h = std::max(1u, height);
    const Point2f o = move.point(Point2f{0.f, 0.f});
    const Point2f right = move.point(Point2f{float(w), 0.f});
    const Point2f down = move.point(Point2f{0.f, float(h)});
    const CanvasPixelMap map{(double(right.x) - o.x) / w, (double(down.x) - o.x) / h, double(o.x),
                             (double(right.y) - o.y) / w, (double(down.y) - o.y) / h, double(o.y)};
    return std::make_unique<CanvasMapStep>(label, map);
}

CanvasMove shift_move(int32_t dx, int32_t dy, std::optional<Rect> keep) {
    CanvasMove move;
    // Shifting comes before cutting because `keep` is in new coordinates: with dx = -100 and a
    // `keep` spanning x 0 to 50, a pixel at 120 lands at 20 and stays, one at 160 lands at 60 and
    // goes. The captures are by value, so the move may outlive this call.
    move.pixels = [=](const TileMap& tiles) {
        TileMap moved = tiles.shifted(dx, dy);
        return keep ? moved.copy_rect(*keep) : moved;
    };
    move.mask = [=](const MaskTiles& mask) {
        MaskTiles moved = shifted_mask(mask, dx, dy);
        return keep ? mask_inside_rect(moved, *keep) : moved;
    };
    // Points and rectangles ignore `keep`: a path or placement may reach outside the kept area.
    move.point = [=](Point2f p) { return Point2f{p.x + float(dx), p.y + float(dy)}; };
    move.rect = [=](const Rect& r) {
        // The sum is taken in 64 bits and clamped, so a position near the int32 limit stops there
        // instead of overflowing; the size is unchanged.
        const int64_t x = int64_t(r.x) + dx, y = int64_t(r.y) + dy;
        auto sat = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
        return Rect{sat(x), sat(y), r.width, r.height};
    };
    return move;
}

}  // namespace orvane
