#pragma once
// Small documents for the canvas commands: a canvas of a given size with raster layers
// whose pixels the tests place.
#include <initializer_list>
#include <string>
#include <vector>

#include "model/edit_session.h"
#include "support/tile_test_fixtures.h"

namespace orvane::testing {

inline Document canvas_document(uint32_t width, uint32_t height, std::initializer_list<TileMap> layers) {
    Document doc;
    doc.name = "canvas";
    doc.width = width;
    doc.height = height;
    int n = 1;
    for (const TileMap& tiles : layers) {
        Layer layer = doc.new_raster_layer("Layer " + std::to_string(n++));
        layer.content = tiles;
        doc.layers.push_back(std::move(layer));
    }
    return doc;
}

// The position pattern of fill_tile_pattern with its transparent pixels' colour cleared:
// flips and turns copy only pixels with alpha above 0.
inline TileMap pattern_of_tiles(std::initializer_list<TileCoord> coords) {
    TileMap tiles;
    for (const TileCoord c : coords) {
        fill_tile_pattern(tiles, c.tx, c.ty);
        float* t = tiles.tile_mut(c.tx, c.ty);
        for (size_t i = 0; i < kColorTileFloats; i += 4)
            if (!(t[i + 3] > 0.f)) t[i] = t[i + 1] = t[i + 2] = 0.f;
    }
    return tiles;
}

inline const TileMap& tiles_of(const EditSession& session, size_t root_index) {
    return *session.document.layers.at(root_index).tiles();
}

inline std::vector<std::string> undo_names(const EditSession& session) {
    std::vector<std::string> names;
    for (const UndoEntry& e : session.history.undo_list()) names.push_back(e.step->name());
    return names;
}

}  // namespace orvane::testing
