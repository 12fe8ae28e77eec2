/*
 * Carries pixels between the tile map and the filters in two ways. For neighbourhood filters it
 * reads the layer's area plus a margin into one float buffer; the filter fills a second buffer
 * over the same padded area, and just the unpadded part goes back through the selection. For
 * filters that need one pixel and its position, it copies the map and calls a function on the
 * pixels of the chosen tiles in parallel.
 */
#include "filters/first_engine/engine_frame.h"

#include "base/parallel.h"
#include "filters/filter_region.h"
#include "pixels/blur/blur_dense_buffer.h"
#include "pixels/blur/buffer_sampling.h"

namespace orvane {
namespace {

CoreError too_large() { return CoreError::message("the area is too large to process"); }

}  // namespace

Result<ContentRead> read_content_rect(const TileMap& tiles, const OpContext& context, int32_t margin) {
    ContentRead read;
    read.work = filter_content_rect(tiles, context.rect);
    // A rectangle that cannot be grown gives the same error as an oversized buffer, so callers
    // have one size failure to handle.
    const std::optional<Rect> padded = grow_rect_checked(read.work, margin);
    if (!padded) return too_large();
    read.padded = *padded;
    Result<std::vector<float>> pixels = read_tiles_to_buffer(tiles, read.padded);
    if (!pixels.ok()) return pixels.error();
    read.pixels = std::move(pixels).value();
    pad_buffer_edges_clamped(read.pixels, read.padded, context.rect);
    return read;
}

Status check_buffer_room(const Rect& r, size_t channels) {
    if (!dense_buffer_floats(r, channels)) return too_large();
    return {};
}

Result<std::vector<float>> checked_zero_buffer(const Rect& r, size_t channels) {
    const std::optional<size_t> floats = dense_buffer_floats(r, channels);
    if (!floats) return too_large();
    return std::vector<float>(*floats, 0.f);
}

TileMap write_content_back(const TileMap& tiles, const ContentRead& read, std::span<const float> output,
                           const MaskTiles* selection) {
    return merge_filtered_rect(tiles, read.padded, output, read.work, selection);
}

Result<TileMap> map_pixels_with_positions(const TileMap& tiles, const MaskTiles* selection,
                                          const PositionedPixelFn& fn) {
    TileMap out = tiles;
    std::vector<TileCoord> coords;
    for (const TileCoord& c : tiles.sorted_coords())
        if (!selection || selection->has_tile(c.tx, c.ty)) coords.push_back(c);
    // Private copies first (the map itself is not touched from the pool).
    std::vector<float*> writable;
    // Entry t belongs to coords[t], so one index below finds both a tile's pixels and its
    // selection weights.
    for (const TileCoord& c : coords) writable.push_back(out.tile_mut(c.tx, c.ty));
    const bool finished = stoppable_for_index(coords.size(), [&](size_t t) {
        const TileCoord c = coords[t];
        const float* weights = selection ? selection->tile(c.tx, c.ty) : nullptr;
        float* pixels = writable[t];
        for (int32_t py = 0; py < kTileSize; ++py)
            for (int32_t px = 0; px < kTileSize; ++px) {
                const size_t i = size_t(py) * kTileSize + size_t(px);
                // Pixels hold four floats but weights one, hence i * 4 beside i. Pixel (3, 5) of
                // tile (-1, 0) is passed as x = 3 - kTileSize, y = 5.
                fn(c.tx * kTileSize + px, c.ty * kTileSize + py, pixels + i * 4, weights ? weights[i] : 1.f);
            }
    });
    // The partly filtered copy is dropped here; the input map was not changed.
    if (!finished) return CoreError::stopped();
    return out;
}

}  // namespace orvane
