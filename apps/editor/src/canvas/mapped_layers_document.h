#pragma once
// A document whose layers' pixels are carried onto a smaller grid (reduced by boxes, or
// sampled at points) and composited there, for the quick pictures that stand in while the
// exact ones are made: a live preview's first picture, the Histogram's first counts.
// Only where every layer blends pixel by pixel is the composite of carried layers the
// carried composite (exactly for points, as box means for boxes).
#include <cstdint>
#include <functional>
#include <optional>

#include "model/document.h"
#include "pixels/tile_map.h"

namespace orvane {

// Whether the composite at a pixel reads the layers at that pixel alone: no layer style,
// smart object, adjustment or fill layer, vector mask, feathered or group mask, quick mask.
bool layers_blend_pixel_by_pixel(const Document& doc);

// The document at width × height with every layer's pixels and every mask layer's pixels
// carried by `carry`, the selection by `carry_mask` (alpha channels and side layers left
// out); none where layers_blend_pixel_by_pixel does not hold.
std::optional<Document> document_with_carried_layers(const Document& doc, uint32_t width, uint32_t height,
                                                     const std::function<TileMap(const TileMap&)>& carry,
                                                     const std::function<MaskTiles(const MaskTiles&)>& carry_mask);

}  // namespace orvane
