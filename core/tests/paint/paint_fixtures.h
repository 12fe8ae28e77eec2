#pragma once
// A document with one raster layer for the brush tests, and strokes driven the way the
// application drives them (begin, add_point, finish, execute).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "model/document.h"
#include "model/edit_session.h"
#include "paint/brush_stroke.h"

namespace orvane::testing {

inline Document paint_doc(uint32_t w, uint32_t h) {
    Document doc;
    doc.name = "paint";
    doc.width = w;
    doc.height = h;
    doc.bit_depth = 32;
    Layer layer = doc.new_raster_layer("Layer 1");
    EXPECT_TRUE(doc.insert_layer(LayerPlace{std::nullopt, 0}, std::move(layer)).ok());
    return doc;
}

inline LayerId only_layer(const Document& doc) { return doc.layers.back().id; }

// A stroke watched from its first dab: every dab it stamps is in dab_log.
inline BrushStroke logged_stroke(Document& doc, BrushParams params, StrokeSample first) {
    auto s = BrushStroke::prepare(doc, only_layer(doc), std::move(params), first);
    EXPECT_TRUE(s.ok());
    s->log_dabs = true;
    EXPECT_TRUE(s->add_point(doc, first).ok());
    return std::move(*s);
}

// Both maps hold the same tiles at the same places with the same bytes.
inline bool same_bytes(const TileMap& a, const TileMap& b) {
    if (a.sorted_coords() != b.sorted_coords()) return false;
    for (const TileCoord c : a.sorted_coords())
        if (std::memcmp(a.tile(c.tx, c.ty), b.tile(c.tx, c.ty), kColorTileFloats * sizeof(float)) != 0) return false;
    return true;
}

// A copy holding tiles of its own, so later writes to `tiles` leave it as it is.
inline TileMap deep_copy(const TileMap& tiles) {
    TileMap out;
    for (const TileCoord c : tiles.sorted_coords()) out.put_tile(c.tx, c.ty, copy_tile(*tiles.shared_tile(c.tx, c.ty)));
    return out;
}

inline Rgba pixel(const Document& doc, int32_t x, int32_t y) {
    return (*doc.layer_tiles(doc.layers.back().id))->read_pixel(x, y);
}

}  // namespace orvane::testing
