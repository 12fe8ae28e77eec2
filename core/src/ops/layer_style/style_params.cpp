#include "ops/layer_style/style_params.h"

#include <utility>

#include "ops/layer_style/effect_param_specs.h"
#include "model/pattern_library.h"
#include "model/gradient_library.h"

namespace orvane {

const OptionList& effect_blend_options() {
    static const OptionList list = make_option_list(
        {"Normal", "Dissolve", "Darken", "Multiply", "Color Burn", "Linear Burn", "Darker Color",
         "Lighten", "Screen", "Color Dodge", "Linear Dodge (Add)", "Lighter Color", "Overlay",
         "Soft Light", "Hard Light", "Vivid Light", "Linear Light", "Pin Light", "Hard Mix",
         "Difference", "Exclusion", "Subtract", "Divide", "Hue", "Saturation", "Color",
         "Luminosity"});
    return list;
}

const OptionList& color_choice_options() {
    static const OptionList list = make_option_list(
        {"Black", "White", "Foreground", "Background", "Red", "Pale Yellow", "Custom…"});
    return list;
}

const OptionList& contour_options() {
    static const OptionList list = make_option_list(
        {"Linear", "Cone", "Cone - Inverted", "Cove - Deep", "Cove - Shallow", "Gaussian",
         "Half Round", "Ring", "Ring - Double", "Rolling Slope - Descending", "Rounded Steps",
         "Sawtooth 1"});
    return list;
}

const OptionList& no_yes_options() {
    static const OptionList list = make_option_list({"No", "Yes"});
    return list;
}

ParamSpec numeric_param(std::string key, std::string label, std::string unit, float min,
                        float max, float default_value, float step) {
    ParamSpec p;
    p.key = std::move(key);
    p.label = std::move(label);
    p.unit = std::move(unit);
    p.min = min;
    p.max = max;
    p.default_value = default_value;
    p.step = step;
    return p;
}

ParamSpec choice_param(std::string key, std::string label, const OptionList& options,
                       float default_value) {
    ParamSpec p = numeric_param(std::move(key), std::move(label), "", 0.f,
                                float(options->size() - 1), default_value, 1.f);
    p.options = options;
    return p;
}

ParamSpec gradient_choice_param(std::string key, std::string label) {
    static const std::vector<std::string> leading{"Current"};
    return choice_param(std::move(key), std::move(label), interned_gradient_choices(leading), 0.f);
}

void append_color_params(std::vector<ParamSpec>& out, const std::string& key,
                         const std::string& label, float choice_default,
                         const std::string& r_key, const std::string& g_key,
                         const std::string& b_key, float component_default) {
    out.push_back(choice_param(key, label, color_choice_options(), choice_default));
    for (const std::string* k : {&r_key, &g_key, &b_key})
        out.push_back(numeric_param(*k, "", "", 0.f, 1.f, component_default, 0.001f));
}

namespace {

OpSpec effect_spec(std::string id, std::string title) {
    OpSpec spec;
    spec.id = std::move(id);
    spec.title = std::move(title);
    spec.scope = "pixels";
    return spec;
}

OpSpec bevel_spec() {
    OpSpec spec = effect_spec("layer.style.bevel_emboss", "Bevel & Emboss…");
    static const OptionList styles =
        make_option_list({"Inner Bevel", "Outer Bevel", "Emboss", "Pillow Emboss"});
    static const OptionList techniques = make_option_list({"Smooth", "Chisel Hard", "Chisel Soft"});
    static const OptionList directions = make_option_list({"Up", "Down"});
    auto& p = spec.params;
    p.push_back(choice_param("style", "Style", styles, 0));
    p.push_back(choice_param("technique", "Technique", techniques, 0));
    p.push_back(numeric_param("depth", "Depth", "%", 1, 1000, 100));
    p.push_back(choice_param("direction", "Direction", directions, 0));
    p.push_back(numeric_param("size", "Size", "px", 0, 250, 5));
    p.push_back(numeric_param("soften", "Soften", "px", 0, 16, 0));
    p.push_back(numeric_param("angle", "Angle", "°", -180, 180, 120));
    p.push_back(choice_param("use_global", "Use Global Light", no_yes_options(), 1));
    p.push_back(numeric_param("altitude", "Altitude", "°", 0, 90, 30));
    p.push_back(choice_param("gloss", "Gloss Contour", contour_options(), 0));
    p.push_back(choice_param("gloss_aa", "Anti-aliased", no_yes_options(), 0));
    p.push_back(choice_param("highlight_mode", "Highlight Mode", effect_blend_options(), 8));
    append_color_params(p, "highlight_color", "Highlight Color", 1, "hi_r", "hi_g", "hi_b", 1.f);
    p.push_back(numeric_param("highlight", "Highlight Opacity", "%", 0, 100, 75));
    p.push_back(choice_param("shadow_mode", "Shadow Mode", effect_blend_options(), 3));
    append_color_params(p, "shadow_color", "Shadow Color", 0, "lo_r", "lo_g", "lo_b", 0.f);
    p.push_back(numeric_param("shadow", "Shadow Opacity", "%", 0, 100, 75));
    p.push_back(choice_param("texture", "Texture", no_yes_options(), 0));
    p.push_back(pattern_choice_param("texture_pattern", "Texture Pattern"));
    p.push_back(numeric_param("texture_scale", "Texture Scale", "%", 1, 1000, 100));
    p.push_back(numeric_param("texture_depth", "Texture Depth", "%", -1000, 1000, 100));
    p.push_back(choice_param("texture_invert", "Invert Texture", no_yes_options(), 0));
    p.push_back(choice_param("shape", "Contour", no_yes_options(), 0));
    p.push_back(choice_param("shape_contour", "Contour Shape", contour_options(), 0));
    p.push_back(choice_param("shape_aa", "Contour Anti-aliased", no_yes_options(), 0));
    p.push_back(numeric_param("shape_range", "Contour Range", "%", 1, 100, 50));
    return spec;
}

OpSpec stroke_spec() {
    OpSpec spec = effect_spec("layer.style.stroke", "Stroke…");
    static const OptionList positions = make_option_list({"Outside", "Inside", "Center"});
    static const OptionList fills = make_option_list({"Color", "Gradient", "Pattern"});
    static const OptionList styles =
        make_option_list({"Linear", "Radial", "Angle", "Reflected", "Shape Burst"});
    auto& p = spec.params;
    p.push_back(numeric_param("size", "Size", "px", 1, 250, 3));
    p.push_back(choice_param("position", "Position", positions, 0));
    p.push_back(choice_param("blend", "Blend Mode", effect_blend_options(), 0));
    p.push_back(numeric_param("opacity", "Opacity", "%", 0, 100, 100));
    p.push_back(choice_param("fill_type", "Fill Type", fills, 0));
    append_color_params(p, "color", "Color", 0, "color_r", "color_g", "color_b", 0.f);
    p.push_back(gradient_choice_param("gradient", "Gradient"));
    p.push_back(choice_param("reverse", "Reverse", no_yes_options(), 0));
    p.push_back(choice_param("gradient_style", "Style", styles, 0));
    p.push_back(numeric_param("angle", "Angle", "°", -180, 180, 90));
    p.push_back(numeric_param("scale", "Scale", "%", 10, 150, 100));
    p.push_back(pattern_choice_param("pattern", "Pattern"));
    p.push_back(numeric_param("pattern_scale", "Pattern Scale", "%", 1, 1000, 100));
    return spec;
}

OpSpec color_overlay_spec() {
    OpSpec spec = effect_spec("layer.style.color_overlay", "Color Overlay…");
    auto& p = spec.params;
    p.push_back(choice_param("blend", "Blend Mode", effect_blend_options(), 0));
    append_color_params(p, "color", "Color", 2, "color_r", "color_g", "color_b", 0.f);
    p.push_back(numeric_param("opacity", "Opacity", "%", 0, 100, 100));
    return spec;
}

OpSpec gradient_overlay_spec() {
    OpSpec spec = effect_spec("layer.style.gradient_overlay", "Gradient Overlay…");
    static const OptionList styles =
        make_option_list({"Linear", "Radial", "Angle", "Reflected", "Diamond"});
    auto& p = spec.params;
    p.push_back(choice_param("blend", "Blend Mode", effect_blend_options(), 0));
    p.push_back(numeric_param("opacity", "Opacity", "%", 0, 100, 100));
    p.push_back(gradient_choice_param("gradient", "Gradient"));
    p.push_back(choice_param("reverse", "Reverse", no_yes_options(), 0));
    p.push_back(choice_param("style", "Style", styles, 0));
    p.push_back(numeric_param("angle", "Angle", "°", -180, 180, 90));
    p.push_back(numeric_param("scale", "Scale", "%", 10, 150, 100));
    return spec;
}

OpSpec satin_spec() {
    OpSpec spec = effect_spec("layer.style.satin", "Satin…");
    auto& p = spec.params;
    p.push_back(choice_param("blend", "Blend Mode", effect_blend_options(), 3));
    append_color_params(p, "color", "Color", 0, "color_r", "color_g", "color_b", 0.f);
    p.push_back(numeric_param("opacity", "Opacity", "%", 0, 100, 50));
    p.push_back(numeric_param("angle", "Angle", "°", -180, 180, 19));
    p.push_back(numeric_param("distance", "Distance", "px", 1, 250, 11));
    p.push_back(numeric_param("size", "Size", "px", 0, 250, 14));
    p.push_back(choice_param("invert", "Invert", no_yes_options(), 1));
    p.push_back(choice_param("contour", "Contour", contour_options(), 0));
    p.push_back(choice_param("anti_aliased", "Anti-aliased", no_yes_options(), 0));
    return spec;
}

OpSpec pattern_overlay_spec() {
    OpSpec spec = effect_spec("layer.style.pattern_overlay", "Pattern Overlay…");
    auto& p = spec.params;
    p.push_back(choice_param("blend", "Blend Mode", effect_blend_options(), 0));
    p.push_back(numeric_param("opacity", "Opacity", "%", 0, 100, 100));
    p.push_back(pattern_choice_param("pattern", "Pattern"));
    p.push_back(numeric_param("scale", "Scale", "%", 1, 1000, 100));
    return spec;
}

}  // namespace

std::vector<OpSpec> layer_style_param_specs() {
    std::vector<OpSpec> out;
    out.reserve(10);
    out.push_back(bevel_spec());
    out.push_back(stroke_spec());
    out.push_back(shadow_effect_param_specs("layer.style.inner_shadow", "Inner Shadow…"));
    out.push_back(glow_effect_param_specs("layer.style.inner_glow", "Inner Glow…", true));
    out.push_back(color_overlay_spec());
    out.push_back(gradient_overlay_spec());
    out.push_back(satin_spec());
    out.push_back(pattern_overlay_spec());
    out.push_back(glow_effect_param_specs("layer.style.outer_glow", "Outer Glow…", false));
    out.push_back(shadow_effect_param_specs("layer.style.drop_shadow", "Drop Shadow…"));
    return out;
}

}  // namespace orvane
