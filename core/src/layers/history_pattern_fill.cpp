/*
 * Fills the active layer through the selection, taking colours from a stored history state or from
 * a repeating pattern. Both entry points first find the layer to fill, then pass a function giving
 * the source colour at a canvas position to one shared walk. The walk paints on a copy of the
 * layer's tiles and hands the result to the session as a single undoable step, so an error before
 * that leaves the layer unchanged.
 */
#include "layers/history_pattern_fill.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

#include "model/undo_steps_pixels.h"
#include "selection/mask_shapes.h"

namespace orvane {
namespace {

using SourcePixel = std::function<Rgba(int32_t x, int32_t y)>;

// Returns the id and not the layer pointer; a missing active layer and a group are turned away
// before any pixel work.
Result<LayerId> fill_target(const EditSession& session) {
    const Layer* layer = session.active_layer ? session.document.find_layer(*session.active_layer) : nullptr;
    if (!layer) return CoreError::message("no active layer");
    if (layer->is_group()) return CoreError::is_group(layer->id);
    return layer->id;
}

// The common walk: the canvas tiles the coverage has, every pixel with weight above 0.
Status fill_active_layer(EditSession& session, LayerId target, const SourcePixel& source, float opacity, uint8_t mode,
                         const std::string& label) {
    const Document& doc = session.document;
    const Rect canvas{0, 0, int32_t(doc.width), int32_t(doc.height)};
    // Without a selection a mask of the whole canvas stands in, so the loop needs only one path.
    const MaskTiles coverage = doc.selection ? *doc.selection : mask_from_rect(canvas);
    Result<const TileMap*> current = doc.layer_tiles(target);
    ORVANE_TRY(current);
    // Starts from the layer's full map, so tiles outside the canvas or the coverage are carried
    // over as they are.
    TileMap tiles = **current;
    // Needed because integer division truncates: for a width of 0, (0 - 1) / kTileSize is 0 and
    // would name tile 0 as the last column.
    if (canvas.width > 0 && canvas.height > 0) {
        const int32_t last_tx = (canvas.width - 1) / kTileSize, last_ty = (canvas.height - 1) / kTileSize;
        for (int32_t ty = 0; ty <= last_ty; ++ty)
            for (int32_t tx = 0; tx <= last_tx; ++tx) {
                const float* weights = coverage.tile(tx, ty);
                if (!weights) continue;
                float* px = tiles.tile_mut(tx, ty);
                const int32_t x0 = tx * kTileSize, y0 = ty * kTileSize;
                const int32_t x1 = std::min(x0 + kTileSize, canvas.width), y1 = std::min(y0 + kTileSize, canvas.height);
                for (int32_t y = y0; y < y1; ++y)
                    for (int32_t x = x0; x < x1; ++x) {
                        const size_t i = size_t(y - y0) * kTileSize + size_t(x - x0);
                        const float w = weights[i] * opacity;
                        // Also skips a NaN weight, which a plain test for zero or less would let
                        // through.
                        if (!(w > 0.f)) continue;
                        float* d = px + 4 * i;
                        Rgba s = source(x, y);
                        // Selection and opacity act through the source's alpha: alpha 0.8 at
                        // selection 0.5 and opacity 0.5 is blended as 0.2.
                        s.a *= w;
                        const Rgba out = fill_pixel(Rgba{d[0], d[1], d[2], d[3]}, s, mode);
                        d[0] = out.r, d[1] = out.g, d[2] = out.b, d[3] = out.a;
                    }
            }
    }
    // Asking for a writable tile can add one where the layer had none; those that stayed empty are
    // dropped again here.
    tiles.prune_empty_tiles();
    return session.execute(std::make_unique<ReplaceLayerTiles>(target, std::move(tiles), label));
}

}  // namespace

Status fill_selection_from_history(EditSession& session, float opacity, uint8_t mode) {
    Result<LayerId> target = fill_target(session);
    ORVANE_TRY(target);
    // Held until the fill is done, because the source function below reads from it by reference.
    const std::shared_ptr<const TileMap> pixels = session.history_state_for(*target);
    if (!pixels) return CoreError::message("no history state to fill from");
    return fill_active_layer(session, *target, [&](int32_t x, int32_t y) { return pixels->read_pixel(x, y); }, opacity,
                             mode, "Fill");
}

Status fill_with_pattern(EditSession& session, const Pattern& pattern, float opacity, uint8_t mode,
                         const std::string& label) {
    Result<LayerId> target = fill_target(session);
    ORVANE_TRY(target);
    // A size of at least 1 keeps the wrap-around from working with a zero period. Canvas
    // coordinates are passed straight in, so the pattern starts at the canvas origin and separate
    // fills line up.
    const uint32_t w = std::max(pattern.width, 1u), h = std::max(pattern.height, 1u);
    return fill_active_layer(
        session, *target, [&](int32_t x, int32_t y) { return pattern_pixel_wrapped(pattern, w, h, x, y); }, opacity,
        mode, label);
}

}  // namespace orvane
