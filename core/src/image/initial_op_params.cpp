/*
 * Works out what a dialog shows when it opens: a copy of the registry's OpSpec is looked up by id,
 * then rule functions overwrite its defaults one after another. Each rule writes only into that
 * copy and reads the session as const, so opening a dialog leaves the document alone. The order of
 * the rules matters, since a later one replaces what an earlier one set for the same key. Layer
 * rules share one resolved layer, which may be null; the document rules run without it. The
 * transparency scan flattens the canvas and is therefore asked for by Trim alone.
 */
#include "image/initial_op_params.h"

#include "image/image_size.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <string>

#include "composite/compositor.h"
#include "model/pattern_library.h"
#include "ops/layer_style/style_effect_list.h"
#include "ops/layer_style/style_effect_params.h"
#include "ops/op_registry.h"

namespace orvane {
namespace {

// The id as a menu gives it, without the fill's kind; initial_op_params appends the kind before
// the registry is searched.
constexpr std::string_view kContentOptions = "layer.content_options";

// Rows flattened at a time by document_has_transparency.
constexpr int32_t kTransparencyBandRows = 256;

// A key the spec does not have is passed over silently, so rules may offer more values than a
// dialog has parameters.
void set_default(OpSpec& spec, std::string_view key, float value) {
    for (ParamSpec& p : spec.params)
        if (p.key == key) p.default_value = value;
}

// The session's active layer, or the layer owning the active mask or filter mask.
const Layer* rule_layer(const EditSession& session) {
    if (!session.active_layer) return nullptr;
    LayerId id = *session.active_layer;
    // The style, adjustment and properties the rules read sit on the owning layer, so a mask's id
    // is exchanged for its owner's before the lookup.
    if (const auto owner = session.document.find_mask_owner(id))
        id = *owner;
    else if (const auto side_owner = session.document.side_layer_owner(id))
        id = *side_owner;
    return session.document.find_layer(id);
}

// Parameters the fill says nothing about keep the registry's default. The pattern is stored by
// name but the dialog wants its index, and a gradient key opens on 0 whatever the fill holds.
void fill_layer_rule(OpSpec& spec, const FillSource& fill) {
    for (ParamSpec& p : spec.params) {
        if (p.key == "pattern")
            p.default_value = pattern_index_by_name(fill.pattern);
        else if (p.key == "color_r")
            p.default_value = fill.color.r;
        else if (p.key == "color_g")
            p.default_value = fill.color.g;
        else if (p.key == "color_b")
            p.default_value = fill.color.b;
        else if (p.key == "gradient")
            p.default_value = 0.f;
        else if (const auto it = fill.params.find(p.key); it != fill.params.end())
            p.default_value = it->second;
    }
}

// The global light goes in first and the layer's own effect values second, so a stored angle wins
// over the shared one. `base` picks the rule, while `full_id` still carries the instance number
// and so reads the values of that very effect.
void layer_style_rule(OpSpec& spec, std::string_view base, std::string_view full_id, const EditSession& session,
                      const Layer* layer) {
    if (base == "layer.style.drop_shadow" || base == "layer.style.inner_shadow" || base == "layer.style.bevel_emboss") {
        const GlobalLight light = lookup_global_light(session.document.info);
        set_default(spec, "angle", light.angle);
        set_default(spec, "altitude", light.altitude);
    }
    if (!layer || !layer->style) return;
    if (const auto values = style_effect_params(*layer->style, full_id))
        for (const auto& [key, value] : *values) set_default(spec, key, value);
}

// Stored range ends are fractions and the dialog counts to 255, so 0.5 shows as 127.5. Without a
// range the ends are 0, 0, 255, 255, which shuts no value out.
void blend_range_defaults(OpSpec& spec, const char* prefix, const std::array<float, 4>* range) {
    static constexpr const char* kEnds[4] = {"black", "black_split", "white_split", "white"};
    static constexpr float kNone[4] = {0.f, 0.f, 255.f, 255.f};
    for (size_t i = 0; i < 4; ++i)
        set_default(spec, std::string(prefix) + kEnds[i], range ? (*range)[i] * 255.f : kNone[i]);
}

void blending_options_rule(OpSpec& spec, const LayerProps& props) {
    set_default(spec, "opacity", props.opacity * 100.f);
    set_default(spec, "fill", props.fill * 100.f);
    set_default(spec, "blend", blend_option_of(props.blend_mode));
    // The channel mask holds one bit per channel from the lowest up: 5 (binary 101) gives ch_r 1,
    // ch_g 0 and ch_b 1.
    set_default(spec, "ch_r", float(props.channels & 1u));
    set_default(spec, "ch_g", float((props.channels >> 1) & 1u));
    set_default(spec, "ch_b", float((props.channels >> 2) & 1u));
    set_default(spec, "knockout", float(props.knockout));
    set_default(spec, "blend_if", props.blend_if ? float(props.blend_if->channel) : 0.f);
    blend_range_defaults(spec, "this_", props.blend_if ? &props.blend_if->this_range : nullptr);
    blend_range_defaults(spec, "under_", props.blend_if ? &props.blend_if->under : nullptr);
    set_default(spec, "blend_interior", props.blend_interior ? 1.f : 0.f);
    set_default(spec, "blend_clipped", props.blend_clipped ? 1.f : 0.f);
    set_default(spec, "transparency_shapes", props.transparency_shapes ? 1.f : 0.f);
    set_default(spec, "mask_hides", props.mask_hides_effects ? 1.f : 0.f);
    set_default(spec, "vmask_hides", props.vector_mask_hides_effects ? 1.f : 0.f);
}

// The mixer's sliders show one output row: monochrome's "m" row, else the "output" row.
void channel_mixer_row(OpSpec& spec, const ParamMap& params) {
    // An empty result means the key is absent, which the caller must tell apart from a stored 0.
    const auto value = [&](const std::string& key) {
        const auto it = params.find(key);
        return it == params.end() ? std::optional<float>{} : std::optional<float>{it->second};
    };
    int row = 0;
    // Monochrome is asked first, so its row 3 wins even when an output row is stored as well.
    if (const auto mono = value("monochrome"); mono && *mono >= 0.5f)
        row = 3;
    else if (const auto output = value("output")) {
        const float r = std::round(*output);
        // The value is brought into 0 to 2 before it becomes an int, since converting NaN or a
        // huge float is undefined. 1.4 gives row 1, 7 gives row 2 and -3 gives row 0.
        row = r >= 2.f ? 2 : r > 0.f ? int(r) : 0;  // NaN too
    }
    const std::string letter(1, "rgbm"[row]);
    const char* sliders[4] = {"red", "green", "blue", "constant"};
    const char* columns[4] = {"r", "g", "b", "c"};
    // Each key is the row's letter followed by the column's: for row 1 the red slider reads "gr"
    // and the constant reads "gc". A missing entry shows as 0.
    for (size_t i = 0; i < 4; ++i) set_default(spec, sliders[i], value(letter + columns[i]).value_or(0.f));
    set_default(spec, "output", float(row));
}

// All stored settings are copied first; the mixer row comes after them because it replaces the
// "output" just copied with the row really shown.
void adjustment_rule(OpSpec& spec, std::string_view id, const Adjustment& adjustment) {
    for (const auto& [key, value] : adjustment.params) set_default(spec, key, value);
    if (id.ends_with("adjust.channel_mixer")) channel_mixer_row(spec, adjustment.params);
}

void document_rule(OpSpec& spec, std::string_view id, const EditSession& session, const Layer* layer) {
    const Document& doc = session.document;
    if (id == "image.size" || id == "image.canvas_size" || id == "edit.content_aware_scale") {
        set_default(spec, "width", float(doc.width));
        set_default(spec, "height", float(doc.height));
    }
    // The dialog shows the resolution the document has, never 0.
    if (id == "image.size") set_default(spec, "resolution", document_resolution(doc));
    // The id is compared first so that the costly flattening runs for Trim only. A fully opaque
    // document opens on choice 1.
    if (id == "image.trim" && !document_has_transparency(session)) set_default(spec, "based", 1.f);
    // The labels are replaced unless the layer is the Background, which keeps the registry's own;
    // having no layer counts as not being the Background.
    if (id == "filter.other.offset" && !(layer && doc.is_background_layer(layer->id))) {
        const OptionList labels = make_option_list({"Set to Transparent", "Repeat Edge Pixels", "Wrap Around"});
        for (ParamSpec& p : spec.params)
            if (p.key == "edges") p.options = labels;
    }
    if (id == "layer.style.global_light") {
        const GlobalLight light = lookup_global_light(doc.info);
        set_default(spec, "angle", light.angle);
        set_default(spec, "altitude", light.altitude);
    }
}

}  // namespace

std::optional<OpSpec> initial_op_params(const EditSession& session, std::string_view id) {
    std::string full_id(id);
    std::optional<FillSource> fill;
    if (id == kContentOptions) {
        fill = session.active_fill_source();
        if (!fill) return std::nullopt;
        full_id += "." + fill->kind;
    }
    // The instance suffix is cut off for the registry and the comparisons below; `full_id` keeps
    // it for the style rule.
    const std::string base(split_effect_instance_id(full_id).effect_id);
    std::optional<OpSpec> spec = find_op_spec(base);
    if (!spec) return std::nullopt;
    const Layer* layer = rule_layer(session);

    if (base.starts_with("layer.content_options.")) {
        // The fill was already read above when the id came without a kind; a caller that names the
        // kind itself gets it read here.
        if (!fill) fill = session.active_fill_source();
        if (fill) fill_layer_rule(*spec, *fill);
    }
    if (base.starts_with("layer.style.")) layer_style_rule(*spec, base, full_id, session, layer);
    if (base == "layer.style.blending_options" && layer) blending_option_defaults(*spec, layer->props);
    // The stored settings apply only when the dialog belongs to this layer's own operation;
    // another adjustment's dialog keeps its registry defaults.
    if (layer && layer->adjustment && layer->adjustment->op == base) adjustment_rule(*spec, base, *layer->adjustment);
    document_rule(*spec, base, session, layer);
    return spec;
}

void blending_option_defaults(OpSpec& spec, const LayerProps& props) { blending_options_rule(spec, props); }

bool document_has_transparency(const EditSession& session) {
    const Document& doc = session.document;
    // The size is unsigned while Rect is given signed values, so it is capped before the cast to
    // keep it from turning negative.
    const int32_t width = int32_t(std::min<uint32_t>(doc.width, INT32_MAX));
    const int32_t height = int32_t(std::min<uint32_t>(doc.height, INT32_MAX));
    for (int32_t top = 0; top < height; top += kTransparencyBandRows) {
        // The last band is cut to what remains: a height of 600 gives bands of 256, 256 and 88
        // rows.
        const int32_t rows = std::min(kTransparencyBandRows, height - top);
        const DenseBuffer band = composite_visible_layers(doc, Rect{0, top, width, rows});
        // The scan ends at the first pixel that is not fully opaque, so only an opaque canvas is
        // flattened to its end.
        for (const Rgba& p : band.pixels)
            if (p.a < 1.f) return true;
    }
    return false;
}

}  // namespace orvane
