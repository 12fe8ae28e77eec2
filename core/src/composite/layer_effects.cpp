/*
 * Draws a layer's pixels and effects onto a float buffer that is both backdrop and target, so it
 * must already hold what lies below. The outermost step decides which masks shape the layer before
 * its effects and which scale the finished result. The middle one quantises opacity and fill and
 * either draws directly or goes through a separate buffer. The innermost passes the record's
 * settings to the effect renderer.
 */
#include "composite/layer_effects.h"

#include "composite/effect_renderer.h"
#include "composite/raster_layer_compositor.h"
#include "base/numeric.h"

namespace orvane {

void render_layer_with_effects(const TileMap& tiles, const LayerMask* mask, const VectorMask* vector_mask,
                               const LayerStyle& style, const EffectDrawRecord& record, DenseBuffer& buffer) {
    // The renderer takes fill before mode and opacity, unlike the field order of the record.
    render_layer_effects(tiles, mask, vector_mask, style, record.fill, record.mode, record.opacity,
                         record.blend_interior, record.transparency_shapes, buffer.pixels, buffer.rect);
}

DenseBuffer render_layer_effects_buffer(const TileMap& tiles, const LayerMask* mask, const VectorMask* vector_mask,
                                        const LayerStyle& style, float fill, const Rect& rect) {
    DenseBuffer out = zeroed_buffer(rect);
    // Filled by position: mode, opacity, fill, interior, shapes. Swapping the two floats would
    // still compile.
    const EffectDrawRecord record{BlendMode::Normal, 1.f, fill, false, true};
    render_layer_with_effects(tiles, mask, vector_mask, style, record, out);
    return out;
}

void composite_layer_with_effects(const TileMap& tiles, const LayerMask* mask, const VectorMask* vector_mask,
                                  const LayerStyle& style, const LayerProps& props, DenseBuffer& buffer) {
    const float op8 = quantize_opacity(props.opacity);
    const float fill8 = quantize_opacity(props.fill);
    if (props.blend_mode != BlendMode::Dissolve) {
        const EffectDrawRecord record{props.blend_mode, op8, fill8, props.blend_interior, props.transparency_shapes};
        render_layer_with_effects(tiles, mask, vector_mask, style, record, buffer);
        return;
    }
    // Fill is spent here and opacity only in the blend below, so each counts once.
    const DenseBuffer alone =
        render_layer_effects_buffer(tiles, mask, vector_mask, style, fill8, buffer.rect);
    blend_buffer_onto(buffer, alone, BlendMode::Dissolve, op8);
}

void composite_layer_with_masked_effects(const Layer& masks_of, const TileMap& tiles, const LayerStyle& style,
                                         const LayerProps& props, DenseBuffer& buffer) {
    const LayerMask* mask = masks_of.mask && masks_of.mask->enabled ? &*masks_of.mask : nullptr;
    const VectorMask* vmask = masks_of.vector_mask && masks_of.vector_mask->enabled ? &*masks_of.vector_mask : nullptr;
    const bool mask_hides = mask && props.mask_hides_effects;
    const bool vmask_hides = vmask && props.vector_mask_hides_effects;
    if (!mask_hides && !vmask_hides) {
        composite_layer_with_effects(tiles, mask, vmask, style, props, buffer);
        return;
    }
    // The drawing below overwrites the buffer, and the mix at the end needs the pixels from before
    // it.
    const DenseBuffer before = buffer;
    // A mask that hides effects is withheld here, otherwise it would shape the layer and then
    // count again in the mix.
    composite_layer_with_effects(tiles, mask_hides ? nullptr : mask, vmask_hides ? nullptr : vmask, style, props,
                                 buffer);
    const Rect& rect = buffer.rect;
    std::shared_ptr<const TileMap> coverage = mask_hides ? mask->feathered_coverage() : nullptr;
    for_buffer_pixels(buffer.pixels.size(), [&](size_t first, size_t end) {
        for (size_t i = first; i < end; ++i) {
            const int32_t x = rect.x + int32_t(i % size_t(rect.width));
            const int32_t y = rect.y + int32_t(i / size_t(rect.width));
            // The share of the new drawing that stays: 0 restores the old pixel, 1 keeps the drawn
            // one. With old alpha 0.2, drawn alpha 0.8 and a mask value of 0.5, the result is 0.2
            // + 0.6 × 0.5 = 0.5.
            float d = 1.f;
            if (mask_hides) d *= mask->sample_with(coverage.get(), x, y);
            if (vmask_hides) d *= vector_mask_value(*vmask, x, y);
            const Rgba& o = before.pixels[i];
            Rgba& p = buffer.pixels[i];
            p.r = o.r + (p.r - o.r) * d;
            p.g = o.g + (p.g - o.g) * d;
            p.b = o.b + (p.b - o.b) * d;
            p.a = o.a + (p.a - o.a) * d;
        }
    });
}

}  // namespace orvane
