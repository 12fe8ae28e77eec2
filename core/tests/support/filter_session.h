#pragma once
// Editing sessions over one raster layer, for the tests of operations run on the active
// layer.
#include <string>

#include "model/edit_session.h"
#include "pixels/pixel.h"

namespace orvane::testing {

// A w × h document whose one layer (active, named `name`) is filled with `fill`.
inline EditSession session_with_layer(int32_t w, int32_t h, Rgba fill, std::string name = "Layer 1") {
    Document doc;
    doc.name = "filters";
    doc.width = uint32_t(w);
    doc.height = uint32_t(h);
    Layer layer = doc.new_raster_layer(std::move(name));
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) layer.tiles()->write_pixel(x, y, fill);
    doc.layers.push_back(std::move(layer));
    EditSession session(std::move(doc));
    session.active_layer = session.document.layers.back().id;
    return session;
}

inline const TileMap& active_tiles(const EditSession& session) {
    return *session.document.find_layer(*session.active_layer)->tiles();
}

}  // namespace orvane::testing
