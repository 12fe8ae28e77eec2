/*
 * Finds a document whose drawn content is a single plain raster layer, so rows can be read
 * straight from that layer's tiles. lone_placed_layer_tiles picks the layer or returns null, and a
 * caller passes the tiles it returns to lone_layer_row for each row. The tile map still belongs to
 * the document's layer, so the pointer is good only while that layer lives.
 */
#include "composite/lone_layer_rows.h"

#include <algorithm>
#include <span>

#include "composite/raster_layer_compositor.h"
#include "ops/layer_style/style_visibility.h"
#include "pixels/blend/blend_rows.h"

namespace orvane {

namespace {

bool draws(const Layer& layer) { return layer.props.visible && layer.props.opacity > 0.f; }

// The stack draws it with its tiles alone and places them onto the clear canvas.
bool placed_alone(const Layer& layer) {
    if (!layer.is_raster() || !layer.tiles() || layer.adjustment || layer.props.clipped) return false;
    if (layer.props.knockout != kKnockoutNone || (layer.props.channels & 7) != 7) return false;
    if (visible_style(layer.style)) return false;
    // Tested on the resolved draw, not the raw layer: a disabled mask or a blend-if that changes
    // nothing is already null here, so such a layer still qualifies.
    const RasterLayerDraw d = raster_layer_draw(layer);
    return d.mode == BlendMode::Normal && d.opacity == 1.f && d.fill == 1.f && !d.mask && !d.vector_mask &&
           !d.blend_if;
}

}  // namespace

const TileMap* lone_placed_layer_tiles(const Document& doc) {
    const Layer* lone = nullptr;
    for (const Layer& l : doc.layers) {
        // A hidden layer draws nothing, but one that knocks out still changes the walk.
        if (l.props.knockout != kKnockoutNone) return nullptr;
        if (!draws(l)) continue;
        if (lone) return nullptr;
        lone = &l;
    }
    return lone && placed_alone(*lone) ? lone->tiles() : nullptr;
}

void lone_layer_row(const TileMap& tiles, int32_t x, int32_t y, int32_t count, Rgba* out) {
    const int32_t end = x + count;
    for (int32_t at = x; at < end;) {
        // Each pass stops at the tile border or the end of the row. Starting 6 pixels before a
        // border, a count of 10 gives runs of 6 and 4.
        const int32_t tile_x = tile_of(at) * kTileSize;
        const int32_t n = std::min(end, tile_x + kTileSize) - at;
        Rgba* dst = out + (at - x);
        const float* tile = tiles.tile(tile_of(at), tile_of(y));
        if (!tile)
            std::fill_n(dst, n, Rgba{});
        else
            place_rows_onto_clear(
                std::span<Rgba>(dst, size_t(n)),
                std::span<const Rgba>(
                    reinterpret_cast<const Rgba*>(tile + (size_t(in_tile(y)) * kTileSize + size_t(at - tile_x)) * 4),
                    size_t(n)));
        at += n;
    }
}

}  // namespace orvane
