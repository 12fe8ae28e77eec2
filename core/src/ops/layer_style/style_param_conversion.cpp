#include "ops/layer_style/style_param_conversion.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "ops/layer_style/style_effect_list.h"
#include "model/pattern_library.h"
#include "base/numeric.h"
#include "model/gradient_library.h"
#include "model/gradient_record.h"

namespace orvane {
namespace {

class Reader {
public:
    explicit Reader(const ParamMap& params) : params_(params) {}

    std::optional<float> get(const std::string& key) const {
        const auto it = params_.find(key);
        if (it == params_.end()) return std::nullopt;
        return it->second;
    }
    float raw(const std::string& key, float absent) const { return get(key).value_or(absent); }
    float percent(const std::string& key, float absent_fraction) const {
        const auto v = get(key);
        return v ? *v / 100.f : absent_fraction;
    }
    // ÷100, then clamped; a NaN takes the lower bound.
    float percent_clamped(const std::string& key, float absent_fraction, float lo, float hi) const {
        const auto v = get(key);
        if (!v) return absent_fraction;
        const float f = *v / 100.f;
        if (f != f) return lo;
        return std::clamp(f, lo, hi);
    }
    bool flag(const std::string& key, bool absent) const {
        const auto v = get(key);
        return v ? *v >= 0.5f : absent;
    }
    BlendMode blend(const std::string& key) const {
        const auto v = get(key);
        return v ? blend_mode_from_option(*v) : BlendMode::Normal;
    }
    // Clamped to 0 … 255 and truncated.
    uint8_t byte(const std::string& key, uint8_t absent) const {
        const auto v = get(key);
        if (!v) return absent;
        if (*v != *v) return 0;
        return uint8_t(std::clamp(*v, 0.f, 255.f));
    }
    // Rounded half away from zero, then clamped to lo … hi.
    uint8_t rounded(const std::string& key, uint8_t absent, int lo, int hi) const {
        const auto v = get(key);
        if (!v) return absent;
        const int32_t n = round_to_i32(double(*v));
        return uint8_t(std::clamp(n, lo, hi));
    }
    uint8_t contour(const std::string& key) const { return rounded(key, 0, 0, 11); }
    // Truncated toward zero as an unsigned number; negative or NaN give 0.
    uint64_t index(const std::string& key) const {
        const auto v = get(key);
        if (!v || *v != *v || *v < 0.f) return 0;
        return saturate_cast<uint64_t>(double(*v));
    }
    const ParamMap& map() const { return params_; }

private:
    const ParamMap& params_;
};

struct Ramp {
    std::vector<ColorStop> stops;
    std::vector<AlphaStop> alpha_stops;
    Rgb from;
    Rgb to;
};

// The "gradient" choice: 0 keeps the present ramp (or the fallback), k ≥ 1 picks library
// gradient k − 1 ("Foreground to Background" past the end), resolved with the colours.
Ramp select_gradient(const Reader& in, const std::optional<GradientOverlay>& present,
                     const Ramp& fallback, const Rgb& foreground, const Rgb& background) {
    const uint64_t k = in.index("gradient");
    if (k == 0) {
        if (!present) return fallback;
        return Ramp{present->stops, present->alpha_stops, present->from, present->to};
    }
    const std::vector<Gradient> library = gradient_library_snapshot();
    const Gradient chosen = k - 1 < library.size() ? library[size_t(k - 1)] : builtin_basic_gradient(0);
    ResolvedGradient r = gradient_resolve_colors(chosen, foreground, background);
    return Ramp{std::move(r.stops), std::move(r.alpha_stops), r.from, r.to};
}

void set_ramp(GradientOverlay& g, Ramp ramp) {
    g.stops = std::move(ramp.stops);
    g.alpha_stops = std::move(ramp.alpha_stops);
    g.from = ramp.from;
    g.to = ramp.to;
}

// 0, 1, 2 stay; option 4 is Shape Burst (5); 3 and everything else Reflected (3).
uint8_t stroke_gradient_style(uint8_t option) {
    if (option <= 2) return option;
    return option == 4 ? 5 : 3;
}

Bevel bevel_from_params(const Reader& in, const std::optional<Bevel>& present,
                        const Rgb& foreground, const Rgb& background) {
    Bevel b;
    b.style = in.byte("style", 0);
    b.technique = in.rounded("technique", 0, 0, 2);
    b.depth = in.percent("depth", 0.f);
    const auto direction = in.get("direction");
    b.up = direction ? *direction < 0.5f : true;
    b.size = in.raw("size", 0.f);
    b.soften = in.raw("soften", 0.f);
    b.angle = in.raw("angle", 0.f);
    b.altitude = in.raw("altitude", 0.f);
    b.highlight = in.percent("highlight", 0.f);
    b.shadow = in.percent("shadow", 0.f);
    b.use_global = in.flag("use_global", false);
    b.highlight_blend = in.blend("highlight_mode");
    const ChosenColor hi = bevel_color_from_params(in.map(), "highlight_color", "hi_r", "hi_g",
                                                   "hi_b", foreground, background);
    b.highlight_color = hi.color;
    b.highlight_choice = hi.choice;
    b.shadow_blend = in.blend("shadow_mode");
    const ChosenColor lo = bevel_color_from_params(in.map(), "shadow_color", "lo_r", "lo_g",
                                                   "lo_b", foreground, background);
    b.shadow_color = lo.color;
    b.shadow_choice = lo.choice;
    b.gloss = in.contour("gloss");
    b.gloss_aa = in.flag("gloss_aa", false);
    if (in.flag("texture", false)) {
        BevelTexture t;
        const std::string present_name =
            present && present->texture ? present->texture->pattern : std::string();
        t.pattern = pattern_name_param(in.map(), "texture_pattern", present_name);
        t.scale = in.percent("texture_scale", 0.f);
        t.depth = in.percent("texture_depth", 0.f);
        t.invert = in.flag("texture_invert", false);
        b.texture = std::move(t);
    }
    if (in.flag("shape", false)) {
        BevelShape s;
        s.contour = in.contour("shape_contour");
        s.range = in.percent_clamped("shape_range", 0.5f, 0.01f, 1.f);
        s.anti_aliased = in.flag("shape_aa", false);
        b.shape = s;
    }
    return b;
}

Satin satin_from_params(const Reader& in, const ChosenColor& c) {
    Satin s;
    s.blend = in.blend("blend");
    s.color = c.color;
    s.color_choice = c.choice;
    s.opacity = in.percent("opacity", 0.f);
    s.angle = in.raw("angle", 0.f);
    s.distance = in.raw("distance", 0.f);
    s.size = in.raw("size", 0.f);
    s.invert = in.flag("invert", false);
    s.contour = in.contour("contour");
    s.anti_aliased = in.flag("anti_aliased", false);
    return s;
}

GradientOverlay gradient_overlay_from_params(const Reader& in,
                                             const std::optional<GradientOverlay>& present,
                                             const Rgb& foreground, const Rgb& background) {
    GradientOverlay g;
    set_ramp(g, select_gradient(in, present, Ramp{{}, {}, foreground, background}, foreground,
                                background));
    g.blend = in.blend("blend");
    g.opacity = in.percent("opacity", 0.f);
    g.angle = in.raw("angle", 0.f);
    g.reverse = in.flag("reverse", false);
    g.style = in.byte("style", 0);
    g.scale = in.percent("scale", 0.f);
    return g;
}

PatternOverlay pattern_overlay_from_params(const Reader& in,
                                           const std::optional<PatternOverlay>& present) {
    std::string default_name;
    if (present) {
        default_name = present->pattern;
    } else {
        const std::vector<std::string> names = library_pattern_names();
        if (!names.empty()) default_name = names.back();
    }
    PatternOverlay p;
    p.pattern = pattern_name_param(in.map(), "pattern", default_name);
    p.blend = in.blend("blend");
    p.opacity = in.percent("opacity", 0.f);
    p.scale = in.percent("scale", 0.f);
    return p;
}

Stroke stroke_from_params(const Reader& in, const std::optional<Stroke>& present,
                          const ChosenColor& c, const Rgb& foreground, const Rgb& background) {
    Stroke s;
    s.fill = in.rounded("fill_type", 0, 0, 2);
    s.blend = in.blend("blend");
    s.color = c.color;
    s.color_choice = c.choice;
    s.opacity = in.percent("opacity", 0.f);
    s.size = in.raw("size", 0.f);
    s.position = in.byte("position", 0);
    const std::optional<GradientOverlay> old_gradient = present ? present->gradient : std::nullopt;
    const std::optional<PatternOverlay> old_pattern = present ? present->pattern : std::nullopt;
    // A stroke keeps its gradient and pattern through later changes of the fill type.
    if (s.fill == 1 || old_gradient) {
        GradientOverlay g;
        set_ramp(g, select_gradient(in, old_gradient, Ramp{{}, {}, foreground, background},
                                    foreground, background));
        g.angle = in.raw("angle", 90.f);
        g.reverse = in.flag("reverse", false);
        g.style = stroke_gradient_style(in.rounded("gradient_style", 0, 0, 255));
        g.scale = in.percent("scale", 1.f);
        g.opacity = 1.f;
        g.blend = BlendMode::Normal;
        s.gradient = std::move(g);
    }
    if (s.fill == 2 || old_pattern) {
        PatternOverlay p;
        p.pattern = pattern_name_param(in.map(), "pattern", old_pattern ? old_pattern->pattern : "");
        const auto scale = in.get("pattern_scale");
        p.scale = scale ? std::max(*scale, 1.f) / 100.f : 1.f;
        p.opacity = 1.f;
        p.blend = BlendMode::Normal;
        s.pattern = std::move(p);
    }
    return s;
}

ChosenColor standard_color(const ParamMap& params, const Rgb& fg, const Rgb& bg) {
    return effect_color_from_params(params, "color", "color_r", "color_g", "color_b", fg, bg);
}

}  // namespace

BlendMode blend_mode_from_option(float value) {
    if (value != value || value < 1.f) return BlendMode::Normal;  // 0, negatives, NaN
    const int32_t n = saturate_cast<int32_t>(double(value));
    if (n >= 1 && n <= 26) return BlendMode(uint8_t(n + 1));
    return BlendMode::Normal;
}

ChosenColor effect_color_from_params(const ParamMap& params, const std::string& choice_key,
                                     const std::string& r_key, const std::string& g_key,
                                     const std::string& b_key, const Rgb& foreground,
                                     const Rgb& background) {
    const Reader in(params);
    if (!in.get(choice_key)) return ChosenColor{};
    const uint8_t c = in.byte(choice_key, 0);
    ChosenColor out;
    out.choice = ColorChoice(c);
    switch (c) {
        case 1: out.color = Rgb{1.f, 1.f, 1.f}; break;
        case 2: out.color = foreground; break;
        case 3: out.color = background; break;
        case 4: out.color = Rgb{1.f, 0.f, 0.f}; break;
        case 5: out.color = Rgb{1.f, 1.f, 0.745f}; break;
        case 6: out.color = Rgb{in.raw(r_key, 0.f), in.raw(g_key, 0.f), in.raw(b_key, 0.f)}; break;
        default: out.color = Rgb{0.f, 0.f, 0.f}; break;
    }
    return out;
}

ChosenColor bevel_color_from_params(const ParamMap& params, const std::string& choice_key,
                                    const std::string& r_key, const std::string& g_key,
                                    const std::string& b_key, const Rgb& foreground,
                                    const Rgb& background) {
    return effect_color_from_params(params, choice_key, r_key, g_key, b_key, foreground, background);
}

Shadow shadow_from_params(const ParamMap& params, const Rgb& color, ColorChoice choice) {
    const Reader in(params);
    Shadow s;
    s.blend = in.blend("blend");
    s.color = color;
    s.color_choice = choice;
    s.opacity = in.percent("opacity", 0.f);
    s.angle = in.raw("angle", 0.f);
    s.distance = in.raw("distance", 0.f);
    s.spread = in.percent("spread", 0.f);
    s.size = in.raw("size", 0.f);
    s.use_global = in.flag("use_global", false);
    s.contour = in.contour("contour");
    s.knocks_out = in.flag("knocks_out", true);
    s.noise = in.percent_clamped("noise", 0.f, 0.f, 1.f);
    s.anti_aliased = in.flag("anti_aliased", false);
    return s;
}

Glow glow_from_params(const ParamMap& params, const Rgb& color, ColorChoice choice, bool center,
                      const std::optional<GradientOverlay>& previous_gradient,
                      const Rgb& foreground, const Rgb& background) {
    const Reader in(params);
    Glow g;
    g.blend = in.blend("blend");
    g.color = color;
    g.color_choice = choice;
    g.opacity = in.percent("opacity", 0.f);
    g.spread = in.percent("spread", 0.f);
    g.size = in.raw("size", 0.f);
    g.contour = in.contour("contour");
    g.precise = in.flag("technique", false);
    g.range = in.percent_clamped("range", 0.01f, 0.01f, 1.f);
    g.noise = in.percent_clamped("noise", 0.f, 0.f, 1.f);
    g.jitter = in.percent_clamped("jitter", 0.f, 0.f, 1.f);
    g.anti_aliased = in.flag("anti_aliased", false);
    g.center = center;
    if (in.flag("glow_fill", false)) {
        const Ramp fallback{{}, {AlphaStop{0.f, 0.5f, 1.f}, AlphaStop{1.f, 0.5f, 0.f}}, color, color};
        GradientOverlay grad;
        set_ramp(grad, select_gradient(in, previous_gradient, fallback, foreground, background));
        grad.opacity = 1.f;
        grad.angle = 90.f;
        grad.scale = 1.f;
        grad.reverse = false;
        grad.blend = BlendMode::Normal;
        grad.style = 0;
        g.gradient = std::move(grad);
    }
    return g;
}

void apply_style_effect_params(LayerStyle& style, std::string_view effect_id,
                               const ParamMap& params, const Rgb& foreground,
                               const Rgb& background) {
    const std::optional<EffectKind> kind = effect_kind_from_id(effect_id);
    if (!kind) return;
    const Reader in(params);
    switch (*kind) {
        case EffectKind::DropShadow:
        case EffectKind::InnerShadow: {
            const ChosenColor c = standard_color(params, foreground, background);
            Shadow s = shadow_from_params(params, c.color, c.choice);
            (*kind == EffectKind::DropShadow ? style.drop_shadow : style.inner_shadow) = s;
            break;
        }
        case EffectKind::OuterGlow:
        case EffectKind::InnerGlow: {
            const bool inner = *kind == EffectKind::InnerGlow;
            std::optional<Glow>& slot = inner ? style.inner_glow : style.outer_glow;
            const std::optional<GradientOverlay> previous = slot ? slot->gradient : std::nullopt;
            const ChosenColor c = standard_color(params, foreground, background);
            slot = glow_from_params(params, c.color, c.choice, inner && in.flag("source", false),
                                    previous, foreground, background);
            break;
        }
        case EffectKind::Bevel:
            style.bevel = bevel_from_params(in, style.bevel, foreground, background);
            break;
        case EffectKind::Satin:
            style.satin = satin_from_params(in, standard_color(params, foreground, background));
            break;
        case EffectKind::ColorOverlay: {
            const ChosenColor c = standard_color(params, foreground, background);
            Overlay o;
            o.blend = in.blend("blend");
            o.color = c.color;
            o.color_choice = c.choice;
            o.opacity = in.percent("opacity", 0.f);
            style.color_overlay = o;
            break;
        }
        case EffectKind::GradientOverlay: {
            std::optional<GradientOverlay> present = std::move(style.gradient_overlay);
            style.gradient_overlay = gradient_overlay_from_params(in, present, foreground, background);
            break;
        }
        case EffectKind::PatternOverlay:
            style.pattern_overlay = pattern_overlay_from_params(in, style.pattern_overlay);
            break;
        case EffectKind::Stroke: {
            std::optional<Stroke> present = std::move(style.stroke);
            style.stroke = stroke_from_params(in, present, standard_color(params, foreground, background),
                                              foreground, background);
            break;
        }
    }
}

}  // namespace orvane
