#pragma once
// A smart object's pixels in the host document: its contents composited (or combined by
// the stack mode), placed by the quad and cut to the host's rectangle.
#include <cstdint>
#include <optional>
#include <utility>

#include "base/rect.h"
#include "model/smart_object.h"
#include "pixels/tile_map.h"

namespace orvane {

// The contents' visible layers combined per pixel by the stack mode over the contents'
// canvas: 1 mean, 2 median (two middle values averaged), 3 maximum, 4 minimum of red,
// green and blue over the layers with alpha above 0 there, alpha their maximum; a pixel
// without such a layer stays transparent. Mode 0 is the plain composite.
TileMap stack_contents(const Document& contents, uint8_t stack_mode);

// The whole-pixel top-left (rounded, halves away from zero) when the quad is the w × h
// rectangle there, every corner within 0.001; none for any other quad (a warp).
std::optional<std::pair<int32_t, int32_t>> whole_pixel_origin(const Quad& quad, float w, float h);

// The contents placed by the quad (a whole-pixel move when the quad is the contents'
// rectangle at a whole-pixel top-left, otherwise the warp service of the layer
// services) inside `rect` of the host. The smart filters are not run here.
TileMap render_smart_object(const SmartObject& smart, const Rect& rect);

}  // namespace orvane
