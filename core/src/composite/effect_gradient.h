#pragma once
// Sampling the gradients of layer effects (gradient overlay, gradient-filled glows and
// strokes) and the box a gradient overlay is laid out over.
#include <cstddef>
#include <cstdint>

#include "composite/effect_plane.h"
#include "model/layer_style.h"
#include "pixels/pixel.h"
#include "pixels/tile_map.h"

namespace orvane {

// The colour (r, g, b) and the opacity (a) of the gradient at position t.
Rgba sample_style_gradient(const GradientOverlay& gradient, float t);

// A rectangle in effect-plane pixel coordinates (the plane's first pixel is (0, 0)).
struct GradientBox {
    float x0 = 0.f;
    float y0 = 0.f;
    float x1 = 0.f;
    float y1 = 0.f;
    friend bool operator==(const GradientBox&, const GradientBox&) = default;
};

// The box of a gradient overlay on a plane of width × height whose first pixel lies at
// document (ox, oy): the layer's alpha bounds with transparency shapes, otherwise the
// thread's document rectangle; the covered part of `shape` when that is absent.
GradientBox gradient_overlay_box(size_t width, size_t height, const EffectPlane& shape, bool transparency_shapes,
                                 const TileMap& tiles, int32_t ox, int32_t oy);

}  // namespace orvane
