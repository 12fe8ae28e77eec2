/*
 * Builds the parameter list of a shadow or a glow effect entry by entry; the order of the
 * push_back calls is the order of the list. The numbers of a numeric entry are lowest, highest and
 * default value, and the last number of a choice entry is the index of its default option. Each
 * call fills a fresh OpSpec and returns it by value, while the glow's own option lists are built
 * once and kept.
 */
#include "ops/layer_style/effect_param_specs.h"

#include "ops/layer_style/style_params.h"

namespace orvane {

OpSpec shadow_effect_param_specs(const std::string& id, const std::string& title) {
    // The whole id is compared, so even "layer.style.drop_shadow#2" would get the inner form; the
    // title plays no part.
    const bool drop = id == "layer.style.drop_shadow";
    OpSpec spec;
    spec.id = id;
    spec.title = title;
    spec.scope = "pixels";
    auto& p = spec.params;
    p.push_back(choice_param("blend", "Blend Mode", effect_blend_options(), 3.f));
    append_color_params(p, "color", "Color", 0.f, "color_r", "color_g", "color_b", 0.f);
    p.push_back(numeric_param("opacity", "Opacity", "%", 0, 100, 75));
    p.push_back(numeric_param("angle", "Angle", "°", -180, 180, 120));
    p.push_back(choice_param("use_global", "Use Global Light", no_yes_options(), 1.f));
    p.push_back(numeric_param("distance", "Distance", "px", 0, 1000, 5));
    p.push_back(numeric_param("spread", drop ? "Spread" : "Choke", "%", 0, 100, 0));
    p.push_back(numeric_param("size", "Size", "px", 0, 250, 5));
    p.push_back(choice_param("contour", "Contour", contour_options(), 0.f));
    p.push_back(choice_param("anti_aliased", "Anti-aliased", no_yes_options(), 0.f));
    p.push_back(numeric_param("noise", "Noise", "%", 0, 100, 0));
    // Appended last, so the entries before it have the same positions in both shadow lists.
    if (drop)
        p.push_back(choice_param("knocks_out", "Layer Knocks Out Drop Shadow", no_yes_options(), 1.f));
    return spec;
}

OpSpec glow_effect_param_specs(const std::string& id, const std::string& title, bool inner) {
    OpSpec spec;
    spec.id = id;
    spec.title = title;
    spec.scope = "pixels";
    auto& p = spec.params;
    static const OptionList fill_types = make_option_list({"Color", "Gradient"});
    static const OptionList techniques = make_option_list({"Softer", "Precise"});
    static const OptionList sources = make_option_list({"Edge", "Center"});
    p.push_back(choice_param("blend", "Blend Mode", effect_blend_options(), 8.f));
    p.push_back(numeric_param("opacity", "Opacity", "%", 0, 100, 75));
    p.push_back(numeric_param("noise", "Noise", "%", 0, 100, 0));
    p.push_back(choice_param("glow_fill", "Fill Type", fill_types, 0.f));
    append_color_params(p, "color", "Color", 5.f, "color_r", "color_g", "color_b", 0.f);
    p.push_back(gradient_choice_param("gradient", "Gradient"));
    p.push_back(numeric_param("spread", inner ? "Choke" : "Spread", "%", 0, 100, 0));
    p.push_back(numeric_param("size", "Size", "px", 0, 250, 5));
    p.push_back(choice_param("technique", "Technique", techniques, 0.f));
    // This entry sits in the middle of the list, so `contour` and everything after it stand one
    // place later for an inner glow. Find entries by key, not by position.
    if (inner) p.push_back(choice_param("source", "Source", sources, 0.f));
    p.push_back(choice_param("contour", "Contour", contour_options(), 0.f));
    p.push_back(choice_param("anti_aliased", "Anti-aliased", no_yes_options(), 0.f));
    p.push_back(numeric_param("range", "Range", "%", 1, 100, 50));
    p.push_back(numeric_param("jitter", "Jitter", "%", 0, 100, 0));
    return spec;
}

}  // namespace orvane
