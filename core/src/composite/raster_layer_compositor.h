#pragma once
// Putting one raster layer's tiles onto a dense buffer through its masks and blend-if.
#include <optional>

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

}  // namespace orvane
