// The layer-stack walk: clipping groups, knockout, channel restrictions and adjustment
// layers over one list of siblings, and the flattening of a whole document.
#include <vector>

#include "composite/composite_context.h"
#include "composite/composite_part.h"
#include "composite/compositor.h"
#include "composite/layer_effects.h"
#include "pixels/blend/pixel_compositing.h"
#include "pixels/cached_tile_reader.h"
#include "composite/raster_layer_compositor.h"
#include "ops/layer_style/style_visibility.h"
#include "base/numeric.h"
#include "ops/apply_op.h"

namespace orvane {
namespace {

// Enough layers per row walk to keep a row in cache across them; more gain nothing.
constexpr size_t kPlainRunLimit = 64;

bool draws(const Layer& layer) { return layer.props.visible && layer.props.opacity > 0.f; }

// Opacity and fill of a clipped layer, each on the 1/255 grid.
float clipped_factor(const Layer& layer) {
    return quantize_opacity(std::min(1.f, layer.props.opacity)) * quantize_opacity(layer.props.fill);
}

// The clipped run above the base at `base`: indices base + 1 … end − 1.
size_t clipping_group_end(const LayerChildren& layers, size_t base) {
    size_t end = base + 1;
    while (end < layers.size() && layers[end].props.clipped) ++end;
    return end;
}

void draw_clipped_as_group(const LayerChildren& layers, size_t base, size_t end, DenseBuffer& buffer) {
    const Layer& j = layers[base];
    DenseBuffer p = zeroed_buffer(buffer.rect);
    render_layer_isolated(j, p);
    for (size_t q = base + 1; q < end; ++q) {
        const Layer& clip = layers[q];
        if (!draws(clip)) continue;
        if (clip.adjustment) {
            apply_adjustment_layer(p, *clip.adjustment, clip);
            continue;
        }
        DenseBuffer z = zeroed_buffer(buffer.rect);
        render_layer_isolated(clip, z);
        blend_buffer_masked(p, z, clip.props.blend_mode, quantize_opacity(std::min(1.f, clip.props.opacity)));
    }
    if (j.is_raster()) {
        if (auto style = visible_style(j.style)) {
            const TileMap tiles = dense_buffer_to_tiles(p);
            composite_layer_with_effects(tiles, nullptr, nullptr, *style, j.props, buffer);
            return;
        }
    }
    blend_buffer_onto(buffer, p, j.props.blend_mode, clipped_factor(j));
}

void draw_clipped_one_by_one(const LayerChildren& layers, size_t base, size_t end, DenseBuffer& buffer) {
    const Layer& j = layers[base];
    render_layer_for_composite(j, buffer);
    DenseBuffer shape = zeroed_buffer(buffer.rect);
    render_layer_isolated(j, shape);
    for (size_t q = base + 1; q < end; ++q) {
        const Layer& clip = layers[q];
        if (!draws(clip)) continue;
        if (clip.adjustment) {
            DenseBuffer adjusted = buffer;
            apply_adjustment_layer(adjusted, *clip.adjustment, clip);
            for_buffer_pixels(buffer.pixels.size(), [&](size_t first, size_t last) {
                for (size_t i = first; i < last; ++i) {
                    const float k = shape.pixels[i].a;
                    Rgba& b = buffer.pixels[i];
                    const Rgba& a = adjusted.pixels[i];
                    b.r = b.r + (a.r - b.r) * k;
                    b.g = b.g + (a.g - b.g) * k;
                    b.b = b.b + (a.b - b.b) * k;
                    b.a = b.a + (a.a - b.a) * k;
                }
            });
            continue;
        }
        DenseBuffer z = zeroed_buffer(buffer.rect);
        render_layer_isolated(clip, z);
        for_buffer_pixels(z.pixels.size(), [&](size_t first, size_t last) {
            for (size_t i = first; i < last; ++i) z.pixels[i].a *= shape.pixels[i].a;
        });
        blend_buffer_onto(buffer, z, clip.props.blend_mode, clipped_factor(clip));
    }
}

// A layer the stack draws with its tiles alone: a raster layer without a visible style,
// knockout, channel restriction or clipped layers that draw.
bool draws_plainly(const LayerChildren& layers, size_t base, size_t end) {
    const Layer& j = layers[base];
    if (!j.is_raster() || j.adjustment || j.props.knockout != kKnockoutNone || (j.props.channels & 7) != 7)
        return false;
    for (size_t q = base + 1; q < end; ++q)
        if (draws(layers[q])) return false;
    return !visible_style(j.style);
}

void restore_channels(DenseBuffer& buffer, const DenseBuffer& saved, uint8_t channels) {
    const bool keep_r = (channels & 1) == 0, keep_g = (channels & 2) == 0, keep_b = (channels & 4) == 0;
    for_buffer_pixels(buffer.pixels.size(), [&](size_t first, size_t end) {
        for (size_t i = first; i < end; ++i) {
            if (keep_r) buffer.pixels[i].r = saved.pixels[i].r;
            if (keep_g) buffer.pixels[i].g = saved.pixels[i].g;
            if (keep_b) buffer.pixels[i].b = saved.pixels[i].b;
        }
    });
}

}  // namespace

bool layer_tree_uses_knockout(const Layer& layer) {
    if (layer.props.knockout != kKnockoutNone) return true;
    if (const LayerChildren* children = layer.children())
        for (const Layer& child : *children)
            if (layer_tree_uses_knockout(child)) return true;
    return false;
}

void knock_out_layer(const Layer& layer, DenseBuffer& buffer, const DenseBuffer& backdrop) {
    DenseBuffer shape = zeroed_buffer(buffer.rect);
    render_layer_isolated(layer, shape);
    const float o = quantize_opacity(layer.props.opacity);
    // Pixel i of the backdrop, whose rectangle may differ from the buffer's.
    const size_t n = std::min(buffer.pixels.size(), backdrop.pixels.size());
    for_buffer_pixels(n, [&](size_t first, size_t end) {
        for (size_t i = first; i < end; ++i) {
            Rgba& p = buffer.pixels[i];
            const Rgba& k = backdrop.pixels[i];
            const float f = o * shape.pixels[i].a;
            const float g = (1.f - f) * p.a;
            const float fk = f * k.a;
            const float h = g + fk;
            if (h > 0.f) {
                p.r = (fk * k.r + g * p.r) / h;
                p.g = (fk * k.g + g * p.g) / h;
                p.b = (fk * k.b + g * p.b) / h;
            }
            p.a = h > 0.f ? h : 0.f;
        }
    });
}

void apply_adjustment_layer(DenseBuffer& buffer, const Adjustment& adjustment, const Layer& layer) {
    const Rect& rect = buffer.rect;
    if (rect.empty()) return;
    // The pixels below as tiles, built on the pool (one write_pixel a pixel took most of a
    // large adjustment's time); only pixels with alpha above zero are stored, as before.
    const TileMap below = TileMap::from_pixel_rows(rect, buffer.pixels);
    ParamMap params = adjustment.params;
    params["legacy_pivot"] = 127.f / 255.f;
    ApplyOpResult result =
        apply_op(adjustment.op, below, nullptr, params, OpContext{rect, adjustment.foreground, adjustment.background});
    if (!result.ok()) return;  // a failed adjustment leaves what lies below as it was
    const TileMap adjusted = std::move(result).value();

    const LayerMask* mask = layer.mask && layer.mask->enabled ? &*layer.mask : nullptr;
    std::shared_ptr<const TileMap> coverage = mask ? mask->feathered_coverage() : nullptr;
    const float op8 = quantize_opacity(layer.props.opacity);
    const float fill8 = quantize_opacity(layer.props.fill);
    const BlendMode mode = layer.props.blend_mode;
    const bool special = fill8 < 1.f && is_special_fill_mode(mode);
    const float factor = special ? op8 : op8 * fill8;
    for_buffer_pixels(buffer.pixels.size(), [&](size_t first, size_t end) {
        CachedTileReader read_adjusted(adjusted);  // the adjusted pixels are read along rows
        for (size_t i = first; i < end; ++i) {
            Rgba& p = buffer.pixels[i];
            if (!(p.a > 0.f)) continue;
            const int32_t x = rect.x + int32_t(i % size_t(rect.width));
            const int32_t y = rect.y + int32_t(i / size_t(rect.width));
            // A mask whose layer is a group counts as fully revealing.
            const float m = mask ? (mask->layer && mask->layer->is_group() ? 1.f : mask->sample_with(coverage.get(), x, y))
                                 : 1.f;
            const float weight = factor * m;
            if (weight <= 0.f) continue;
            const Rgba a = read_adjusted(x, y);
            if (special && p.a >= 1.f) {
                Rgba result = p;
                if (blend_pixel_special_fill_exact(result, Rgba{a.r, a.g, a.b, fill8}, mode)) {
                    p.r = p.r + (result.r - p.r) * weight;
                    p.g = p.g + (result.g - p.g) * weight;
                    p.b = p.b + (result.b - p.b) * weight;
                    continue;
                }
            }
            blend_pixel_with_coverage(p, Rgba{a.r, a.g, a.b, 1.f}, mode, weight);
        }
    });
}

namespace {

// The stack walk; with `unset` the buffer's pixels are not yet written: a first run of plain
// layers clears each row as it draws it, anything else clears the buffer first.
void composite_stack(const LayerChildren& layers, DenseBuffer& buffer, bool top_level, bool unset) {
    if (buffer.rect.empty()) return;
    const auto clear_if_unset = [&] {
        if (unset) clear_buffer(buffer);
        unset = false;
    };
    std::optional<DenseBuffer> group_backdrop;
    for (const Layer& l : layers)
        if (l.props.knockout != kKnockoutNone) {
            clear_if_unset();
            group_backdrop = buffer;
            break;
        }

    std::vector<RasterLayerDraw> plain_run;
    for (size_t base = 0; base < layers.size();) {
        const size_t end = clipping_group_end(layers, base);
        const Layer& j = layers[base];
        const size_t this_base = base;
        base = end;
        if (!draws(j)) continue;

        // Consecutive plain layers go onto the buffer together, row by row.
        if (draws_plainly(layers, this_base, end)) {
            plain_run.push_back(raster_layer_draw(j));
            size_t next = base;
            while (next < layers.size() && plain_run.size() < kPlainRunLimit) {
                const size_t next_end = clipping_group_end(layers, next);
                if (draws(layers[next])) {
                    if (!draws_plainly(layers, next, next_end)) break;
                    plain_run.push_back(raster_layer_draw(layers[next]));
                }
                next = next_end;
            }
            base = next;
            composite_raster_layers(plain_run, buffer, unset);
            unset = false;
            plain_run.clear();
            continue;
        }

        clear_if_unset();
        std::optional<DenseBuffer> saved;
        if ((j.props.channels & 7) != 7) saved = buffer;

        if (j.adjustment) {
            apply_adjustment_layer(buffer, *j.adjustment, j);
        } else {
            if (j.is_raster() && j.props.knockout != kKnockoutNone && group_backdrop) {
                const auto& deep = composite_context().deep_knockout_backdrop;
                const bool use_deep = deep && (top_level || j.props.knockout == kKnockoutDeep);
                knock_out_layer(j, buffer, use_deep ? *deep : *group_backdrop);
            }
            bool any_clipped = false;
            for (size_t q = this_base + 1; q < end; ++q) any_clipped = any_clipped || draws(layers[q]);
            if (!any_clipped)
                render_layer_for_composite(j, buffer);
            else if (j.props.blend_clipped)
                draw_clipped_as_group(layers, this_base, end, buffer);
            else
                draw_clipped_one_by_one(layers, this_base, end, buffer);
        }
        if (saved) restore_channels(buffer, *saved, j.props.channels);
    }
    clear_if_unset();
}

}  // namespace

void composite_layer_stack(const LayerChildren& layers, DenseBuffer& buffer, bool top_level) {
    composite_stack(layers, buffer, top_level, false);
}

namespace {

DenseBuffer composite_over_exactly(const Document& doc, const Rect& rect) {
    DenseBuffer buffer = uninitialised_buffer(rect);
    if (rect.width <= 0 || rect.height <= 0) return buffer;

    CompositeContext& context = composite_context();
    // The settings hold for this composite only: what the thread had before (an enclosing
    // composite's, or none) comes back after it, so a later render on this thread never
    // takes this document's depth or rectangle.
    const CompositeContext outer = context;
    context.deep_knockout_backdrop.reset();
    for (const Layer& l : doc.layers) {
        if (!layer_tree_uses_knockout(l)) continue;
        auto backdrop = std::make_shared<DenseBuffer>(zeroed_buffer(rect));
        if (!doc.layers.empty() && doc.layers[0].is_raster() && doc.layers[0].props.name == "Background")
            render_layer_for_composite(doc.layers[0], *backdrop);
        context.deep_knockout_backdrop = std::move(backdrop);
        break;
    }
    context.is_8bit = doc.bit_depth == 8;
    context.document_rect = Rect{0, 0, saturate_cast<int32_t>(double(doc.width)), saturate_cast<int32_t>(double(doc.height))};

    composite_stack(doc.layers, buffer, true, true);
    context = outer;
    return buffer;
}

}  // namespace

DenseBuffer composite_visible_layers(const Document& doc, const Rect& rect) {
    // A band, a cell or a single pixel cut near a layer's edge would lose the interior
    // effects drawn from beyond it.
    if (const std::optional<Rect> grown = interior_effect_context(doc, rect))
        return cut_buffer(composite_over_exactly(doc, *grown), rect);
    return composite_over_exactly(doc, rect);
}

}  // namespace orvane
