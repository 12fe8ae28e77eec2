#include "ops/layer_style/style_effect_params.h"

#include "ops/layer_style/style_effect_list.h"
#include "model/pattern_library.h"

namespace orvane {
namespace {

float flag(bool v) { return v ? 1.f : 0.f; }
float choice(ColorChoice c) { return float(uint8_t(c)); }

void add_color(StyleEffectParamList& out, std::string_view key, ColorChoice c, const Rgb& rgb,
               std::string_view r, std::string_view g, std::string_view b) {
    out.emplace_back(key, choice(c));
    out.emplace_back(r, rgb.r);
    out.emplace_back(g, rgb.g);
    out.emplace_back(b, rgb.b);
}

StyleEffectParamList shadow_params(const Shadow& s) {
    StyleEffectParamList p;
    p.emplace_back("blend", blend_option_of(s.blend));
    add_color(p, "color", s.color_choice, s.color, "color_r", "color_g", "color_b");
    p.emplace_back("opacity", s.opacity * 100.f);
    p.emplace_back("angle", s.angle);
    p.emplace_back("use_global", flag(s.use_global));
    p.emplace_back("distance", s.distance);
    p.emplace_back("spread", s.spread * 100.f);
    p.emplace_back("size", s.size);
    p.emplace_back("contour", float(s.contour));
    p.emplace_back("knocks_out", flag(s.knocks_out));
    p.emplace_back("noise", s.noise * 100.f);
    p.emplace_back("anti_aliased", flag(s.anti_aliased));
    return p;
}

StyleEffectParamList glow_params(const Glow& g) {
    StyleEffectParamList p;
    p.emplace_back("blend", blend_option_of(g.blend));
    add_color(p, "color", g.color_choice, g.color, "color_r", "color_g", "color_b");
    p.emplace_back("opacity", g.opacity * 100.f);
    p.emplace_back("spread", g.spread * 100.f);
    p.emplace_back("size", g.size);
    p.emplace_back("source", flag(g.center));
    p.emplace_back("contour", float(g.contour));
    p.emplace_back("technique", flag(g.precise));
    p.emplace_back("range", g.range * 100.f);
    p.emplace_back("noise", g.noise * 100.f);
    p.emplace_back("glow_fill", flag(g.gradient.has_value()));
    p.emplace_back("jitter", g.jitter * 100.f);
    p.emplace_back("anti_aliased", flag(g.anti_aliased));
    return p;
}

StyleEffectParamList satin_params(const Satin& s) {
    StyleEffectParamList p;
    p.emplace_back("blend", blend_option_of(s.blend));
    add_color(p, "color", s.color_choice, s.color, "color_r", "color_g", "color_b");
    p.emplace_back("opacity", s.opacity * 100.f);
    p.emplace_back("angle", s.angle);
    p.emplace_back("distance", s.distance);
    p.emplace_back("size", s.size);
    p.emplace_back("invert", flag(s.invert));
    p.emplace_back("contour", float(s.contour));
    p.emplace_back("anti_aliased", flag(s.anti_aliased));
    return p;
}

StyleEffectParamList overlay_params(const Overlay& o) {
    StyleEffectParamList p;
    p.emplace_back("blend", blend_option_of(o.blend));
    add_color(p, "color", o.color_choice, o.color, "color_r", "color_g", "color_b");
    p.emplace_back("opacity", o.opacity * 100.f);
    return p;
}

StyleEffectParamList gradient_overlay_params(const GradientOverlay& g) {
    StyleEffectParamList p;
    p.emplace_back("blend", blend_option_of(g.blend));
    p.emplace_back("opacity", g.opacity * 100.f);
    p.emplace_back("reverse", flag(g.reverse));
    p.emplace_back("style", float(g.style));
    p.emplace_back("angle", g.angle);
    p.emplace_back("scale", g.scale * 100.f);
    return p;
}

StyleEffectParamList pattern_overlay_params(const PatternOverlay& o) {
    StyleEffectParamList p;
    p.emplace_back("blend", blend_option_of(o.blend));
    p.emplace_back("opacity", o.opacity * 100.f);
    p.emplace_back("pattern", pattern_index_by_name(o.pattern));
    p.emplace_back("scale", o.scale * 100.f);
    return p;
}

// Linear, Radial, Angle stay; Shape Burst is option 4; Reflected and Diamond option 3.
float stroke_style_option(uint8_t style) {
    if (style <= 2) return float(style);
    return style == 5 ? 4.f : 3.f;
}

StyleEffectParamList stroke_params(const Stroke& s) {
    StyleEffectParamList p;
    p.emplace_back("size", s.size);
    p.emplace_back("position", float(s.position));
    p.emplace_back("blend", blend_option_of(s.blend));
    p.emplace_back("opacity", s.opacity * 100.f);
    add_color(p, "color", s.color_choice, s.color, "color_r", "color_g", "color_b");
    p.emplace_back("fill_type", float(s.fill));
    const GradientOverlay* g = s.gradient ? &*s.gradient : nullptr;
    p.emplace_back("reverse", g ? flag(g->reverse) : 0.f);
    p.emplace_back("gradient_style", g ? stroke_style_option(g->style) : 0.f);
    p.emplace_back("angle", g ? g->angle : 90.f);
    p.emplace_back("scale", g ? g->scale * 100.f : 100.f);
    p.emplace_back("pattern", pattern_index_by_name(s.pattern ? s.pattern->pattern : std::string()));
    p.emplace_back("pattern_scale", s.pattern ? s.pattern->scale * 100.f : 100.f);
    return p;
}

StyleEffectParamList bevel_params(const Bevel& b) {
    StyleEffectParamList p;
    p.emplace_back("style", float(b.style));
    p.emplace_back("technique", float(b.technique));
    p.emplace_back("depth", b.depth * 100.f);
    p.emplace_back("direction", b.up ? 0.f : 1.f);
    p.emplace_back("size", b.size);
    p.emplace_back("soften", b.soften);
    p.emplace_back("angle", b.angle);
    p.emplace_back("use_global", flag(b.use_global));
    p.emplace_back("altitude", b.altitude);
    p.emplace_back("gloss", float(b.gloss));
    p.emplace_back("highlight_mode", blend_option_of(b.highlight_blend));
    add_color(p, "highlight_color", b.highlight_choice, b.highlight_color, "hi_r", "hi_g", "hi_b");
    p.emplace_back("highlight", b.highlight * 100.f);
    p.emplace_back("shadow_mode", blend_option_of(b.shadow_blend));
    add_color(p, "shadow_color", b.shadow_choice, b.shadow_color, "lo_r", "lo_g", "lo_b");
    p.emplace_back("shadow", b.shadow * 100.f);
    const BevelTexture* t = b.texture ? &*b.texture : nullptr;
    p.emplace_back("texture", flag(t != nullptr));
    p.emplace_back("texture_pattern", pattern_index_by_name(t ? t->pattern : std::string()));
    p.emplace_back("texture_scale", t ? t->scale * 100.f : 100.f);
    p.emplace_back("texture_depth", t ? t->depth * 100.f : 100.f);
    p.emplace_back("texture_invert", t ? flag(t->invert) : 0.f);
    p.emplace_back("gloss_aa", flag(b.gloss_aa));
    const BevelShape* s = b.shape ? &*b.shape : nullptr;
    p.emplace_back("shape_aa", s ? flag(s->anti_aliased) : 0.f);
    p.emplace_back("shape", flag(s != nullptr));
    p.emplace_back("shape_contour", s ? float(s->contour) : 0.f);
    p.emplace_back("shape_range", s ? s->range * 100.f : 50.f);
    return p;
}

}  // namespace

float blend_option_of(BlendMode mode) {
    if (mode == BlendMode::Normal || mode == BlendMode::PassThrough) return 0.f;
    return float(uint8_t(mode)) - 1.f;
}

std::optional<StyleEffectParamList> style_effect_params(const LayerStyle& style,
                                                        std::string_view instance_id) {
    const LayerStyle single = style_with_single_effect(style, instance_id);
    const std::optional<EffectKind> kind =
        effect_kind_from_id(split_effect_instance_id(instance_id).effect_id);
    if (!kind) return std::nullopt;
    switch (*kind) {
        case EffectKind::DropShadow:
            if (single.drop_shadow) return shadow_params(*single.drop_shadow);
            break;
        case EffectKind::InnerShadow:
            if (single.inner_shadow) return shadow_params(*single.inner_shadow);
            break;
        case EffectKind::OuterGlow:
            if (single.outer_glow) return glow_params(*single.outer_glow);
            break;
        case EffectKind::InnerGlow:
            if (single.inner_glow) return glow_params(*single.inner_glow);
            break;
        case EffectKind::Bevel:
            if (single.bevel) return bevel_params(*single.bevel);
            break;
        case EffectKind::ColorOverlay:
            if (single.color_overlay) return overlay_params(*single.color_overlay);
            break;
        case EffectKind::GradientOverlay:
            if (single.gradient_overlay) return gradient_overlay_params(*single.gradient_overlay);
            break;
        case EffectKind::Stroke:
            if (single.stroke) return stroke_params(*single.stroke);
            break;
        case EffectKind::Satin:
            if (single.satin) return satin_params(*single.satin);
            break;
        case EffectKind::PatternOverlay:
            if (single.pattern_overlay) return pattern_overlay_params(*single.pattern_overlay);
            break;
    }
    return std::nullopt;
}

ParamMap to_param_map(const StyleEffectParamList& list) {
    ParamMap out;
    for (const auto& [key, value] : list) out[std::string(key)] = value;
    return out;
}

}  // namespace orvane
