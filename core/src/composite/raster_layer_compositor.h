#pragma once
// Putting one raster layer's tiles onto a dense buffer through its masks and blend-if.
#include <optional>
#include <span>

#include "pixels/blend/blend_mode.h"
#include "pixels/dense_buffer.h"
#include "model/layer.h"

namespace orvane {

// The value a blend-if range is tested against: the record's channel, or grey.
float blend_if_channel_value(const BlendIf& record, const Rgba& pixel);
// The weight of a blend-if range (black-low, black-high, white-low, white-high) at v.
float blend_if_ramp(const std::array<float, 4>& range, float v);
// Whether a blend-if record changes anything.
bool blend_if_is_active(const std::optional<BlendIf>& record);

// Value of a vector mask's coverage at a document pixel (0 where it has no tile).
float vector_mask_value(const VectorMask& mask, int32_t x, int32_t y);

// Draws `tiles` onto the buffer in `mode` at `opacity` and `fill` (already quantised),
// through the layer mask and vector mask when given and the blend-if ranges when given.
void composite_raster_layer(const TileMap& tiles, const LayerMask* mask, const VectorMask* vector_mask,
                            DenseBuffer& buffer, BlendMode mode, float opacity, float fill, const BlendIf* blend_if);

// One raster layer's drawing: its tiles, its enabled masks, mode, quantised opacity and fill,
// and its blend-if ranges when they change anything.
struct RasterLayerDraw {
    const TileMap* tiles = nullptr;
    const LayerMask* mask = nullptr;
    const VectorMask* vector_mask = nullptr;
    BlendMode mode = BlendMode::Normal;
    float opacity = 1.f;
    float fill = 1.f;
    const BlendIf* blend_if = nullptr;
};

// The drawing of a raster layer as the stack composites it (the layer outlives the result).
RasterLayerDraw raster_layer_draw(const Layer& layer);

// composite_raster_layer of each draw in order, taken row by row: a row receives every layer
// before the pool moves on, so it stays in cache. Pixels do not depend on one another, so
// the bytes are those of drawing the layers one after another. With `clear_first` the
// buffer's pixels are unset and each row is made transparent just before its first layer,
// while it is in cache, instead of in a pass of its own.
void composite_raster_layers(std::span<const RasterLayerDraw> draws, DenseBuffer& buffer, bool clear_first = false);

}  // namespace orvane
