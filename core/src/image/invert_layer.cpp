#include "image/invert_layer.h"

#include <memory>

#include "image/filter_on_active_layer.h"
#include "model/fade_record.h"
#include "model/undo_steps_pixels.h"
#include "ops/adjust/invert_pixel_pass.h"
#include "pixels/tile_pixel_walk.h"

namespace orvane {

Status invert_active_layer(EditSession& session) {
    const Layer* layer = session.active_layer ? session.document.find_layer(*session.active_layer) : nullptr;
    if (!layer) return CoreError::message("no active layer");
    const LayerId id = layer->id;
    if (layer->is_group()) return CoreError::is_group(id);
    // Type layers, locked layers and smart objects are refused as every colour change
    // refuses them.
    ORVANE_TRY(check_pixels_editable(session, "image.adjust.invert", *layer));
    auto tiles = session.document.layer_tiles(id);
    ORVANE_TRY(tiles);
    const TileMap before = **tiles;
    const MaskTiles* selection = session.document.selection ? &*session.document.selection : nullptr;
    TileMap after = map_layer_pixels_in_selection(before, selection, invert_pixel_pass);
    ORVANE_TRY(session.execute(std::make_unique<ReplaceLayerTiles>(id, std::move(after), "Invert")));
    remember_fade_source(session, id, before, "Invert");
    return {};
}

}  // namespace orvane
