/*
 * Resizes the active layer's picture by seam carving while the canvas keeps its size. The layer is
 * read into a dense image, carved to the new width, then transposed so that the same width-only
 * call can carve the height, and transposed back. The session is changed only by the final tile
 * replacement, so an error before it leaves the document as it was.
 */
#include "image/content_aware_scale.h"

#include <algorithm>
#include <memory>

#include "model/edit_session.h"
#include "model/undo_steps_pixels.h"
#include "pixels/blur/blur_dense_buffer.h"
#include "pixels/seam_carving.h"

namespace orvane {
namespace {

uint32_t side_target(uint32_t target, uint32_t side) {
    if (target == 0) return 1;
    // The doubling is done in 64 bits so that it cannot wrap. For a side of 100, a target of 500
    // becomes 200.
    return uint32_t(std::min<uint64_t>(target, uint64_t(side) * 2));
}

}  // namespace

Status content_aware_scale(EditSession& session, uint32_t width, uint32_t height) {
    Result<LayerId> active = session.active_layer_id();
    if (!active.ok()) return std::move(active).error();
    const Document& doc = session.document;
    Result<const TileMap*> tiles = doc.layer_tiles(*active);
    if (!tiles.ok()) return std::move(tiles).error();
    const uint32_t W = doc.width, H = doc.height;
    // The working copy, its transposed twin and a widened picture of up to twice the side.
    if (!dense_buffer_floats(Rect{0, 0, int32_t(std::min<uint64_t>(uint64_t(W) * 2, INT32_MAX)),
                                  int32_t(std::min<uint64_t>(uint64_t(H) * 2, INT32_MAX))},
                             8))
        return CoreError::message("the area is too large to process");

    RgbaImage image;
    image.width = W;
    image.height = H;
    image.pixels.resize(size_t(W) * H);
    // Only canvas pixels are read, so layer content beyond the canvas is not in the replacement
    // tiles.
    for (uint32_t y = 0; y < H; ++y)
        for (uint32_t x = 0; x < W; ++x) image.pixels[size_t(y) * W + x] = (*tiles)->read_pixel(int32_t(x), int32_t(y));

    image = remove_seams(std::move(image), side_target(width, W));
    image = remove_seams(transpose_rgba(image), side_target(height, H));
    image = transpose_rgba(image);

    // Half the difference centres the picture: on a canvas 100 wide, a width of 60 starts at 20
    // and a width of 200 at -50.
    const int32_t ox = (int32_t(W) - int32_t(image.width)) / 2;
    const int32_t oy = (int32_t(H) - int32_t(image.height)) / 2;
    TileMap scaled = TileMap::from_pixel_rows(Rect{ox, oy, int32_t(image.width), int32_t(image.height)}, image.pixels);
    return session.execute(std::make_unique<ReplaceLayerTiles>(*active, std::move(scaled), "Content-Aware Scale"));
}

}  // namespace orvane
