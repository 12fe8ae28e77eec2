#pragma once
// Drawing a layer together with its layer effects.
#include "pixels/dense_buffer.h"
#include "model/layer_style.h"
#include "model/layer.h"

namespace orvane {

// How the layer and its effects go onto the buffer: the layer's mode, opacity and fill
// (quantised), and its interior and transparency-shape options.
struct EffectDrawRecord {
    BlendMode mode = BlendMode::Normal;
    float opacity = 1.f;
    float fill = 1.f;
    bool blend_interior = false;
    bool transparency_shapes = true;
};

// The effect renderer (render_layer_effects) with the record's settings: draws the
// layer's pixels and every effect of `style` (the style to be seen) onto the buffer.
void render_layer_with_effects(const TileMap& tiles, const LayerMask* mask, const VectorMask* vector_mask,
                               const LayerStyle& style, const EffectDrawRecord& record, DenseBuffer& buffer);

// A layer and its effects drawn alone onto a new zeroed buffer of `rect`, in Normal at
// opacity 1 with the given fill, interior blending off and transparency shapes on (the
// road of Dissolve).
DenseBuffer render_layer_effects_buffer(const TileMap& tiles, const LayerMask* mask, const VectorMask* vector_mask,
                                        const LayerStyle& style, float fill, const Rect& rect);

// Draws a layer with its effects: Dissolve goes through a separate buffer, every other
// mode straight through the effect renderer.
void composite_layer_with_effects(const TileMap& tiles, const LayerMask* mask, const VectorMask* vector_mask,
                                  const LayerStyle& style, const LayerProps& props, DenseBuffer& buffer);

// As composite_layer_with_effects, applying a mask that hides effects to layer and
// effects together: `masks_of` supplies the masks, `props` the properties that apply.
void composite_layer_with_masked_effects(const Layer& masks_of, const TileMap& tiles, const LayerStyle& style,
                                         const LayerProps& props, DenseBuffer& buffer);

}  // namespace orvane
