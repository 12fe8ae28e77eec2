/*
 * Inverts the active layer in two halves: one checks the layer and packs the pass into a detached
 * run, the other carries that run out on the session. Callers that want to work the pixels apart
 * use the first half alone.
 */
#include "image/invert_layer.h"

#include "image/filter_on_active_layer.h"
#include "ops/adjust/invert_pixel_pass.h"
#include "pixels/tile_pixel_walk.h"

namespace orvane {

Result<DetachedLayerRun> detach_invert_active_layer(const EditSession& session) {
    const Layer* layer = session.active_layer ? session.document.find_layer(*session.active_layer) : nullptr;
    if (!layer) return CoreError::message("no active layer");
    const LayerId id = layer->id;
    // Groups are turned away before the editability check so that they report their own error.
    if (layer->is_group()) return CoreError::is_group(id);
    // Type layers, locked layers and smart objects are refused as every colour change
    // refuses them.
    ORVANE_TRY(check_pixels_editable(session, "image.adjust.invert", *layer));
    // The pass captures nothing and works only on the tiles and selection handed to it, so it does
    // not depend on the session while it runs.
    return detach_layer_pass(session, id, "image.adjust.invert", "Invert",
                             [](const TileMap& tiles, const MaskTiles* selection) {
                                 return map_layer_pixels_in_selection(tiles, selection, invert_pixel_pass);
                             });
}

Status invert_active_layer(EditSession& session) {
    return run_detached_layer_run(session, detach_invert_active_layer(session));
}

}  // namespace orvane
