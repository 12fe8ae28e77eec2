/*
 * Walks the flat records once, bottom first, with a stack of sibling lists: a divider opens a new
 * list, a folder closes the top list into a group layer, and another record becomes a raster layer
 * in the top list. Layers and their masks are made through the document in that order, so the walk
 * also decides who gets which id. Colour and mask pixels are moved out of the records, which hold
 * empty tile maps afterwards. Whatever cannot be carried over is added to the shared warnings list
 * and the walk goes on.
 */
#include "io/psd/psd_layer_tree.h"

#include <array>

#include "io/asl/effects_from_descriptor.h"
#include "io/asl/vector_mask_records.h"
#include "io/psd/psd_keys.h"
#include "io/psd/psd_utilities.h"
#include "ops/layer_style/style_effect_list.h"
#include "ops/op_registry.h"

namespace orvane {
namespace {

// A section type counts only together with a section key; without one the record is an ordinary
// layer whatever its type says.
bool is_folder(const PsdLayerRecord& r) {
    return r.section_key != PsdSectionKey::None && (r.section_type == 1 || r.section_type == 2);
}
bool is_divider(const PsdLayerRecord& r) { return r.section_key != PsdSectionKey::None && r.section_type == 3; }

// Covers what groups and plain layers have in common. The blend mode is left to the callers,
// because a group may take it from its section block and a layer warns when the key is unknown.
void set_common_props(LayerProps& p, const PsdLayerRecord& r) {
    p.name = r.name;
    p.visible = !r.hidden;
    p.opacity = r.opacity / 255.f;
    p.clipped = r.clipping != 0;
    p.blend_if = r.blending;
    p.color = r.sheet_color;
    p.channels = r.flags.blend_channels;
    p.blend_interior = r.flags.blend_interior;
    p.blend_clipped = r.flags.blend_clipped;
    p.transparency_shapes = r.flags.transparency_shapes;
    p.mask_hides_effects = r.flags.mask_hides_effects;
    p.vector_mask_hides_effects = r.flags.vector_mask_hides_effects;
    // The top bit locks everything and is independent of the three low bits: 0x80000005 sets
    // locked, lock_transparency (1) and lock_position (4), but not lock_pixels (2).
    p.locked = (r.protection & 0x80000000u) != 0;
    p.lock_transparency = (r.protection & 1u) != 0;
    p.lock_pixels = (r.protection & 2u) != 0;
    p.lock_position = (r.protection & 4u) != 0;
}

// The channel number comes from the file, so values past the table fall back to the first name and
// cannot index outside it.
const char* channel_name(uint8_t channel) {
    static constexpr std::array<const char*, 4> kNames = {"Gray", "Red", "Green", "Blue"};
    return channel < 4 ? kNames[channel] : "Gray";
}

Layer make_group(PsdLayerRecord& r, LayerChildren children, Document& doc, std::vector<std::string>& warnings) {
    Layer group = doc.new_group_layer(r.name);
    group.content = std::move(children);
    // The section block's own blend key replaces the record's key, but only when the block really
    // carried one.
    const std::span<const uint8_t, 4> key =
        r.section_key == PsdSectionKey::WithKey ? std::span<const uint8_t, 4>(r.section_blend_key)
                                                : std::span<const uint8_t, 4>(r.blend_key);
    set_common_props(group.props, r);
    group.props.blend_mode = psd_blend_mode_from_key(key).value_or(BlendMode::Normal);
    group.mask = psd_layer_mask(doc, r);
    if (r.effects) warnings.push_back("the effects of group '" + r.name + "' were dropped");
    return group;
}

// Needs r.adjustment to be set, since it is dereferenced at once. A reading that is neither
// Unconverted nor ConvertedAdjustment leaves the layer without an adjustment and without a
// warning.
void attach_adjustment(Layer& layer, const PsdLayerRecord& r, std::vector<std::string>& warnings) {
    const auto& [key, read] = *r.adjustment;
    if (std::holds_alternative<Unconverted>(read)) {
        warnings.push_back("the adjustment '" + key + "' of layer '" + r.name + "' is not supported; it has no effect");
        return;
    }
    const auto* converted = std::get_if<ConvertedAdjustment>(&read);
    if (!converted) return;
    Adjustment adjustment;
    adjustment.op = converted->op_id;
    // Defaults go in first and the file's values then overwrite them by key, so a parameter the
    // file does not mention still has a value. The other order would undo the file's settings.
    if (std::optional<OpSpec> spec = find_filter_op_spec(converted->op_id)) adjustment.params = default_op_param_map(*spec);
    for (const NamedValue& v : converted->params) adjustment.params[v.key] = v.value;
    adjustment.foreground = Rgb{0.f, 0.f, 0.f};
    adjustment.background = Rgb{1.f, 1.f, 1.f};
    layer.adjustment = std::move(adjustment);
}

// Needs r.fill to be set. An empty rectangle means the record brought no drawn pixels, and only
// then is the vector mask parsed and attached, covering the whole canvas.
void attach_fill(Layer& layer, const PsdLayerRecord& r, const Document& doc, std::vector<std::string>& warnings) {
    if (r.rect.empty()) {
        // Fill sources are drawn by a level above this one; until it is plugged in the
        // layer keeps its live fill and no pixels of its own.
        warnings.push_back("the fill of layer '" + r.name + "' could not be drawn");
        if (std::optional<PsdVectorMask> vm =
                parse_psd_path_records(r.vector_mask, float(doc.width), float(doc.height))) {
            VectorMask mask;
            mask.path = std::move(vm->path);
            mask.invert = vm->inverted;
            mask.enabled = vm->enabled;
            mask.bounds = Rect{0, 0, int32_t(doc.width), int32_t(doc.height)};
            layer.vector_mask = std::move(mask);
        }
    }
    // The record is const here, so the layer gets a clone and the record keeps its own fill.
    if (r.vector_mask.empty()) layer.fill = r.fill->clone();
}

Layer make_layer(PsdLayerRecord& r, Document& doc, std::span<const PatternRecord> patterns,
                 std::vector<std::string>& warnings) {
    Layer layer = doc.new_raster_layer(r.name);
    layer.content = std::move(r.pixels);
    // A moved-from map has no promised content, so the record is given a fresh empty one.
    r.pixels = TileMap();
    set_common_props(layer.props, r);
    if (std::optional<BlendMode> mode = psd_blend_mode_from_key(r.blend_key)) {
        layer.props.blend_mode = *mode;
    } else {
        warn_unknown_blend_mode(warnings, r.name);
        layer.props.blend_mode = BlendMode::Normal;
    }
    layer.props.fill = r.fill_opacity / 255.f;
    layer.props.knockout = r.knockout;
    if (r.several_ranges && r.blending) {
        warnings.push_back("layer '" + r.name + "' blends on several channels; only " +
                           channel_name(r.blending->channel) + " was kept");
    }
    layer.mask = psd_layer_mask(doc, r);
    if (r.adjustment) attach_adjustment(layer, r, warnings);
    if (r.fill) attach_fill(layer, r, doc, warnings);
    if (r.effects) {
        if (r.effects->ok()) {
            // The lambda copies the span, not the patterns, so the caller's pattern list must stay
            // alive while the style is being read.
            const PatternResolver resolve = [patterns](const Descriptor& ref) {
                return resolve_pattern_reference(ref.items, patterns);
            };
            LayerStyle style = layer_style_from_lfx2(r.effects->value(), resolve);
            if (!style_is_empty(style)) layer.style = std::move(style);
        } else {
            warnings.push_back("the layer effects of '" + r.name + "' could not be read");
        }
    }
    return layer;
}

}  // namespace

// The stack holds the root list at the bottom, and it is never popped. Divider, A, folder G, B
// runs as [root][ ], then [root][A], then [root: G(A)], then [root: G(A), B]. A folder without an
// open divider becomes an empty group instead of swallowing the root's layers.
LayerChildren build_psd_layer_tree(std::vector<PsdLayerRecord>& records, Document& doc,
                                   std::span<const PatternRecord> patterns, std::vector<std::string>& warnings) {
    std::vector<LayerChildren> stack(1);
    for (PsdLayerRecord& r : records) {
        if (is_folder(r)) {
            LayerChildren children;
            if (stack.size() > 1) {
                children = std::move(stack.back());
                stack.pop_back();
            }
            Layer group = make_group(r, std::move(children), doc, warnings);
            stack.back().push_back(std::move(group));
        } else if (is_divider(r)) {
            stack.emplace_back();
        } else {
            Layer layer = make_layer(r, doc, patterns, warnings);
            stack.back().push_back(std::move(layer));
        }
    }
    // Dividers without a folder leave lists on the stack. Each is appended to the list below it,
    // so nested leftovers sink step by step to the root in their bottom-first order, with one
    // warning per open list.
    while (stack.size() > 1) {
        LayerChildren top = std::move(stack.back());
        stack.pop_back();
        warnings.push_back("unterminated group; its layers were placed at the root");
        for (Layer& l : top) stack.back().push_back(std::move(l));
    }
    return std::move(stack.front());
}

}  // namespace orvane
