/*
 * Overwrites the active raster layer's pixels within the selection with one colour and commits the
 * result as a single undo step. The pixel pass only builds a new tile map from an old one, so the
 * command can prepare the new tiles, hand them to the step and still hold the old ones for Fade.
 */
#include "image/clear_selected_pixels.h"

#include <memory>

#include "model/active_raster_layer.h"
#include "model/fade_record.h"
#include "model/undo_steps_pixels.h"
#include "pixels/tile_pixel_walk.h"

namespace orvane {

TileMap clear_pixel_pass(const TileMap& tiles, const MaskTiles* mask, const Rgba& colour) {
    TileMap cleared = map_layer_pixels_in_selection(tiles, mask, [&colour](float* rgba, size_t count) {
        for (size_t p = 0; p < count * 4; p += 4) {
            rgba[p] = colour.r;
            rgba[p + 1] = colour.g;
            rgba[p + 2] = colour.b;
            rgba[p + 3] = colour.a;
        }
    });
    cleared.prune_empty_tiles();
    return cleared;
}

Status clear_selected_pixels(EditSession& session) {
    auto id = active_raster_layer_id(session);
    ORVANE_TRY(id);
    // The Background layer has no transparency to clear to: it takes the background colour.
    const Rgba colour = session.document.is_background_layer(*id)
                            ? Rgba{session.background.r, session.background.g, session.background.b, 1.f}
                            : Rgba{0.f, 0.f, 0.f, 0.f};
    auto tiles = session.document.layer_tiles(*id);
    ORVANE_TRY(tiles);
    // A copy, since the step executed below replaces the layer's tiles while Fade still needs the
    // earlier ones.
    const TileMap before = **tiles;
    const MaskTiles* selection = session.document.selection ? &*session.document.selection : nullptr;
    TileMap after = clear_pixel_pass(before, selection, colour);
    ORVANE_TRY(session.execute(std::make_unique<ReplaceLayerTiles>(*id, std::move(after), "Clear")));
    // Reached only after the step has gone through, so a failed execute leaves the fade source as
    // it was.
    remember_fade_source(session, *id, before, "Clear");
    return {};
}

}  // namespace orvane
