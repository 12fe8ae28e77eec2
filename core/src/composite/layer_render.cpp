// Drawing one layer of the stack: raster layers through their masks and blend-if,
// groups in place (Pass Through) or isolated, styled layers through the effect renderer.
#include <algorithm>
#include <cmath>

#include "composite/composite_context.h"
#include "composite/compositor.h"
#include "composite/layer_effects.h"
#include "composite/raster_layer_compositor.h"
#include "ops/layer_style/style_visibility.h"
#include "base/numeric.h"

namespace orvane {
namespace {

// Null when the mask is absent or disabled, so callers test only the pointer. It points into the
// layer, which must outlive it.
const LayerMask* active_mask(const Layer& layer) {
    return layer.mask && layer.mask->enabled ? &*layer.mask : nullptr;
}

const VectorMask* active_vector_mask(const Layer& layer) {
    return layer.vector_mask && layer.vector_mask->enabled ? &*layer.vector_mask : nullptr;
}

// The layer must be a raster one, as its tiles are dereferenced unchecked. With a visible style,
// masks, opacity and mode are all left to the effects path.
void render_raster(const Layer& layer, DenseBuffer& buffer) {
    const TileMap& tiles = *layer.tiles();
    if (auto style = visible_style(layer.style)) {
        composite_layer_with_masked_effects(layer, tiles, *style, layer.props, buffer);
        return;
    }
    const RasterLayerDraw draw = raster_layer_draw(layer);
    composite_raster_layers(std::span<const RasterLayerDraw>(&draw, 1), buffer);
}

// Pass Through through a copy: the children composite onto a copy of what lies below,
// which is then mixed in by opacity and masks.
void render_pass_through_mixed(const Layer& group, DenseBuffer& buffer) {
    const Rect& rect = buffer.rect;
    // The copy starts with the backdrop in it, so the children's blend modes see what lies below
    // the group.
    DenseBuffer copy = buffer;
    composite_layer_stack(*group.children(), copy, false);
    if (composite_is_8bit()) round_buffer_to_8bit(copy);
    const float op8 = quantize_opacity(group.props.opacity);
    const LayerMask* mask = active_mask(group);
    const VectorMask* vmask = active_vector_mask(group);
    std::shared_ptr<const TileMap> coverage = mask ? mask->feathered_coverage() : nullptr;
    for_buffer_pixels(buffer.pixels.size(), [&](size_t first, size_t end) {
        for (size_t i = first; i < end; ++i) {
            const int32_t x = rect.x + int32_t(i % size_t(rect.width));
            const int32_t y = rect.y + int32_t(i / size_t(rect.width));
            float v = op8;
            if (mask) v *= mask->sample_with(coverage.get(), x, y);
            if (vmask) v *= vector_mask_value(*vmask, x, y);
            Rgba& p = buffer.pixels[i];
            const Rgba& c = copy.pixels[i];
            // A plain mix, alpha included, because the copy already contains the backdrop;
            // compositing it over the buffer would count the backdrop twice. With red 0.2 below,
            // 0.6 in the copy and v = 0.5, the result is 0.4.
            p.r = p.r + (c.r - p.r) * v;
            p.g = p.g + (c.g - p.g) * v;
            p.b = p.b + (c.b - p.b) * v;
            p.a = p.a + (c.a - p.a) * v;
        }
    });
}

void render_group(const Layer& group, DenseBuffer& buffer) {
    const bool pass_through = group.props.blend_mode == BlendMode::PassThrough;
    if (pass_through) {
        // The copy is needed only when something weakens the group. An opacity of 0.999 or more
        // counts as full, and the children then draw straight onto the buffer.
        if (active_mask(group) || active_vector_mask(group) || group.props.opacity < 0.999f)
            render_pass_through_mixed(group, buffer);
        else
            composite_layer_stack(*group.children(), buffer, false);
        return;
    }
    // Starting from transparent keeps the children's blend modes from seeing the backdrop. The
    // isolated render applies the group's masks, while its mode and opacity wait for the final
    // blend.
    DenseBuffer isolated = zeroed_buffer(buffer.rect);
    render_layer_isolated(group, isolated);
    if (composite_is_8bit()) round_buffer_to_8bit(isolated);
    blend_buffer_onto(buffer, isolated, group.props.blend_mode, quantize_opacity(group.props.opacity));
}

// A group with a visible style is flattened over a rectangle grown by the effects'
// reach and drawn as one raster layer with the group's masks and style.
void render_styled_group(const Layer& group, const LayerStyle& style, DenseBuffer& buffer) {
    const Rect& rect = buffer.rect;
    // Effects inside the buffer can come from group pixels outside it, so the group is flattened
    // with this margin on all sides. A buffer at x = 100, 50 wide, with a margin of 10 gives x =
    // 90, width 70. The sums are 64-bit so that they cannot overflow before being clamped to 32
    // bits.
    const int32_t m = style_effect_margin(style);
    const int64_t gx = int64_t(rect.x) - m, gy = int64_t(rect.y) - m;
    const int64_t gw = int64_t(rect.width) + 2 * int64_t(m), gh = int64_t(rect.height) + 2 * int64_t(m);
    const Rect grown{saturate_cast<int32_t>(double(gx)), saturate_cast<int32_t>(double(gy)),
                     saturate_cast<int32_t>(double(gw)), saturate_cast<int32_t>(double(gh))};
    // Flattened without the group's masks, which the effects call at the end applies; masking here
    // as well would count them twice.
    DenseBuffer flattened = zeroed_buffer(grown);
    composite_layer_stack(*group.children(), flattened, false);
    if (composite_is_8bit()) round_buffer_to_8bit(flattened);
    const TileMap tiles = dense_buffer_to_tiles(flattened);
    LayerProps props = group.props;
    // The children are already merged apart from the backdrop, so nothing is left to pass through
    // and the result is blended as one layer.
    if (props.blend_mode == BlendMode::PassThrough) props.blend_mode = BlendMode::Normal;
    composite_layer_with_masked_effects(group, tiles, style, props, buffer);
}

}  // namespace

// Entry point for a layer with its own mode, opacity, masks and style. Groups hand their children
// to composite_layer_stack, which calls back here for children it does not draw in plain runs, so
// nesting recurses. Visibility, clipping, knockout and channel limits are handled by that walk,
// not here.
void render_layer_for_composite(const Layer& layer, DenseBuffer& buffer) {
    if (buffer.rect.empty()) return;
    if (layer.is_raster()) {
        render_raster(layer, buffer);
        return;
    }
    // Tested before the group's mode, so a styled Pass Through group is flattened too.
    if (auto style = visible_style(layer.style)) {
        render_styled_group(layer, *style, buffer);
        return;
    }
    render_group(layer, buffer);
}

// Renders the layer's content and masks while ignoring its own opacity, fill, mode and style. The
// stack walk uses the resulting alpha as the shape for clipping and knockout. The buffer should
// come in zeroed, because a group's masks scale all the alpha found in it.
void render_layer_isolated(const Layer& layer, DenseBuffer& buffer) {
    const Rect& rect = buffer.rect;
    if (rect.empty()) return;
    if (layer.is_raster()) {
        composite_raster_layer(*layer.tiles(), active_mask(layer), active_vector_mask(layer), buffer,
                               BlendMode::Normal, 1.f, 1.f, nullptr);
        return;
    }
    composite_layer_stack(*layer.children(), buffer, false);
    const VectorMask* vmask = active_vector_mask(layer);
    const LayerMask* mask = active_mask(layer);
    if (!vmask && !mask) return;
    // Fetched once for all pixels and held here, so the raw pointer used in the loop stays valid.
    std::shared_ptr<const TileMap> coverage = mask ? mask->feathered_coverage() : nullptr;
    for_buffer_pixels(buffer.pixels.size(), [&](size_t first, size_t end) {
        for (size_t i = first; i < end; ++i) {
            const int32_t x = rect.x + int32_t(i % size_t(rect.width));
            const int32_t y = rect.y + int32_t(i / size_t(rect.width));
            // Only alpha is scaled because colours are not premultiplied. Both masks multiply:
            // alpha 0.8 under two values of 0.5 becomes 0.2.
            if (vmask) buffer.pixels[i].a *= vector_mask_value(*vmask, x, y);
            if (mask) buffer.pixels[i].a *= mask->sample_with(coverage.get(), x, y);
        }
    });
}

}  // namespace orvane
