#pragma once
// Gaussian Blur of a tile map's rectangle worked out band by band: the rows flow through the
// blur's passes (blur_steps.h) a band at a time, each column pass keeping only the rows its
// window still reaches, and every finished band of tiles is stored before the next begins.
// The floats are exactly those of the whole-buffer passes (blur_buffer_by_radius over
// read_tiles_to_buffer), while the memory held is a few bands per pass, not the rectangle.
#include <optional>

#include "base/rect.h"
#include "pixels/tile_bands.h"
#include "pixels/tile_map.h"

namespace orvane {

// The pixels of `rect` read premultiplied from `tiles`; with a clamp rectangle the
// transparent pixels beyond it repeat its edge pixels first (fill_outside_clamp_rect) and
// are cleared after the blur; then blurred by `radius` as blur_buffer_by_radius blurs, and
// stored as straight-alpha tiles as TileMap::from_dense_rect stores a buffer. Once the
// stop flag named for this thread is raised (base/cancel_flag.h) the bands still to come
// are skipped and the map holds only the bands finished before.
TileMap blur_tile_rect_in_bands(const TileMap& tiles, const Rect& rect, float radius, const std::optional<Rect>& clamp);

// The same blur with each finished row of tiles handed to `sink` as it is made instead of
// kept (each band the row of tiles clipped to the rectangle): the parts together are the map blur_tile_rect_in_bands returns, and the memory
// held is the passes' rows and one band.
void blur_tile_rect_to_bands(const TileMap& tiles, const Rect& rect, float radius, const std::optional<Rect>& clamp,
                             const TileBandSink& sink);

}  // namespace orvane
