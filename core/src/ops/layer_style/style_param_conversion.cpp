/*
 * Builds a whole effect record from a dialog's parameter map and puts it in the style's main slot
 * for that effect. The record's table is walked twice: the first pass fills the members, the
 * second settles which optional parts stay, and finish_record then applies the rules that depend
 * on the effect kind. The record being replaced is consulted only for its gradient, its pattern
 * name and the parts a stroke already had. Any other parameter missing from the map falls back to
 * a default instead of keeping its present value, so callers should pass a complete map.
 */
#include "ops/layer_style/style_param_conversion.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include "base/numeric.h"
#include "base/overloaded.h"
#include "model/gradient_library.h"
#include "model/gradient_record.h"
#include "model/pattern_library.h"
#include "ops/layer_style/effect_param_tables.h"
#include "ops/layer_style/effect_slot.h"
#include "ops/layer_style/style_effect_list.h"

namespace orvane {
namespace {

// Typed lookups that keep a missing key apart from a present but odd value. It holds a reference
// to the map, so the map must outlive it.
class Reader {
public:
    explicit Reader(const ParamMap& params) : params_(params) {}

    std::optional<float> get(std::string_view key) const {
        const auto it = params_.find(std::string(key));
        if (it == params_.end()) return std::nullopt;
        return it->second;
    }
    float raw(std::string_view key, float missing) const { return get(key).value_or(missing); }
    // ÷100, then held in the bounds.
    float fraction(std::string_view key, float missing, const FractionBounds& bounds) const {
        const auto v = get(key);
        // The fallback is already a fraction, so it is neither divided nor clamped; a present 150
        // with bounds 0 and 1 becomes 1.5 and then 1.
        if (!v) return missing;
        const float f = *v / 100.f;
        if (f != f) return bounds.nan_to_lo ? bounds.lo : f;
        return std::clamp(f, bounds.lo, bounds.hi);
    }
    bool flag(std::string_view key, bool missing, bool inverse) const {
        const auto v = get(key);
        if (!v) return missing;
        // NaN fails both comparisons, so it reads as false whether or not the flag is inverse.
        return inverse ? *v < 0.5f : *v >= 0.5f;
    }
    BlendMode blend(std::string_view key) const {
        const auto v = get(key);
        return v ? blend_mode_from_option(*v) : BlendMode::Normal;
    }
    uint8_t option(std::string_view key, OptionRounding rounding, uint8_t highest) const {
        const auto v = get(key);
        if (!v) return 0;
        if (rounding == OptionRounding::Round)
            return uint8_t(std::clamp(round_to_i32(double(*v)), 0, int32_t(highest)));
        // Truncation ignores `highest` and clamps to the byte range: 2.6 gives 2 and 300 gives
        // 255. NaN must leave first, because converting it to an integer is undefined.
        if (*v != *v) return 0;
        return uint8_t(std::clamp(*v, 0.f, 255.f));
    }
    // Truncated toward zero as an unsigned number; negative or NaN give 0.
    uint64_t index(std::string_view key) const {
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

// The gradient choice: 0 keeps the present ramp (or the fallback), k ≥ 1 picks library
// gradient k − 1 ("Foreground to Background" past the end), resolved with the colours.
Ramp select_gradient(uint64_t k, const GradientOverlay* present, const Ramp& fallback,
                     const Rgb& foreground, const Rgb& background) {
    // This return also keeps k - 1 below from wrapping round.
    if (k == 0) {
        if (!present) return fallback;
        return Ramp{present->stops, present->alpha_stops, present->from, present->to};
    }
    const std::vector<Gradient> library = gradient_library_snapshot();
    // With two gradients in the library, k = 2 takes index 1, while k = 3 fails the test and takes
    // the built-in one.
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

// Takes the last name the library lists, or an empty text when it lists none.
std::string newest_pattern_name() {
    const std::vector<std::string> names = library_pattern_names();
    return names.empty() ? std::string() : names.back();
}

// A record built from the map, row by row of its table; `present` is the record the map
// replaces (none for a new effect). Members of a part are written into a new part, and
// the part rows decide at the end which parts stay.
template <class R>
R record_from_params(const ParamMap& params, const R* present, const Rgb& foreground,
                     const Rgb& background) {
    const Reader in(params);
    R out;
    // Row order matters: a gradient row may read a colour from `out`, so the row that sets that
    // colour has to come earlier in the table.
    for (const EffectParam<R>& p : effect_params<R>()) {
        std::visit(Overloaded{
                       [&](const NumberBinding<R>& b) { b.member.at(out) = in.raw(p.key, b.missing); },
                       [&](const PercentBinding<R>& b) {
                           b.member.at(out) = in.fraction(p.key, b.missing, b.bounds);
                       },
                       [&](const FlagBinding<R>& b) { b.member.at(out) = in.flag(p.key, b.missing, b.inverse); },
                       [&](const BlendBinding<R>& b) { b.member.at(out) = in.blend(p.key); },
                       [&](const OptionBinding<R>& b) {
                           const uint8_t option = in.option(p.key, b.rounding, b.highest);
                           b.member.at(out) = b.code_of ? b.code_of(option) : option;
                       },
                       [&](const ColorBinding<R>& b) {
                           const ChosenColor c =
                               effect_color_from_params(params, p.key, b.component_keys[0], b.component_keys[1],
                                                        b.component_keys[2], foreground, background);
                           b.choice.at(out) = c.choice;
                           b.color.at(out) = c.color;
                       },
                       [&](const GradientBinding<R>& b) {
                           Ramp fallback{{}, {}, foreground, background};
                           if (b.fading.get) {
                               // The colour comes from the record under construction, not the
                               // replaced one, so the fallback ramp follows a colour changed in
                               // the same call. Both ends share it and the ramp varies only
                               // through its alpha stops.
                               const Rgb c = b.fading.get(out);
                               fallback = Ramp{{}, {AlphaStop{0.f, 0.5f, 1.f}, AlphaStop{1.f, 0.5f, 0.f}}, c, c};
                           }
                           // Null for a new effect, and possibly for a present one without a
                           // gradient; choice 0 then uses the fallback.
                           const GradientOverlay* current = present ? b.gradient.of(*present) : nullptr;
                           set_ramp(b.gradient.at(out),
                                    select_gradient(in.index(p.key), current, fallback, foreground, background));
                       },
                       [&](const PatternBinding<R>& b) {
                           // This name stands when the map lacks the key or its index is out of
                           // range, so an existing effect keeps its pattern.
                           const std::string name = present ? b.member.get(*present)
                                                    : b.newest_when_new ? newest_pattern_name()
                                                                        : std::string();
                           b.member.at(out) = pattern_name_param(params, p.key, name);
                       },
                       [&](const PartBinding<R>&) {},
                   },
                   p.binding);
    }
    // A separate pass, because a member row handled after its part row could bring back a part
    // just switched off. A missing part key counts as off.
    for (const EffectParam<R>& p : effect_params<R>())
        if (const auto* b = std::get_if<PartBinding<R>>(&p.binding))
            b->part.set(out, in.flag(p.key, false, false));
    return out;
}

// What a record's table cannot say: an outer glow has no source (its centre stays off);
// a stroke gains the gradient or pattern part its fill type chooses and keeps a part it
// had through later changes of the fill type.
template <class R>
void finish_record(R&, EffectKind, const R*) {}

// This overload and the stroke one are plain functions, so they win over the empty template for
// their record types; other records pass through unchanged.
void finish_record(Glow& g, EffectKind kind, const Glow*) {
    if (kind == EffectKind::OuterGlow) g.center = false;
}

void finish_record(Stroke& s, EffectKind, const Stroke* present) {
    // A new stroke with fill 0 loses the gradient part that the table rows wrote; one that already
    // had a gradient keeps it, so switching the fill to 0 and back to 1 does not lose the ramp.
    if (!(s.fill == 1 || (present && present->gradient))) s.gradient.reset();
    if (!(s.fill == 2 || (present && present->pattern))) s.pattern.reset();
}

}  // namespace

BlendMode blend_mode_from_option(float value) {
    if (value != value || value < 1.f) return BlendMode::Normal;  // 0, negatives, NaN
    // The fraction is dropped: 1.9 gives 1 and so code 2. Option 26 gives code 27, and 27 or more
    // falls back to Normal.
    const int32_t n = saturate_cast<int32_t>(double(value));
    if (n >= 1 && n <= 26) return BlendMode(uint8_t(n + 1));
    return BlendMode::Normal;
}

ChosenColor effect_color_from_params(const ParamMap& params, std::string_view choice_key,
                                     std::string_view r_key, std::string_view g_key,
                                     std::string_view b_key, const Rgb& foreground,
                                     const Rgb& background) {
    const Reader in(params);
    // A missing choice key gives the default ChosenColor, which is not the same path as a present
    // 0: that one stores choice 0 with black.
    if (!in.get(choice_key)) return ChosenColor{};
    const uint8_t c = in.option(choice_key, OptionRounding::Truncate, 255);
    ChosenColor out;
    out.choice = ColorChoice(c);
    switch (c) {
        case 1: out.color = Rgb{1.f, 1.f, 1.f}; break;
        case 2: out.color = foreground; break;
        case 3: out.color = background; break;
        case 4: out.color = Rgb{1.f, 0.f, 0.f}; break;
        case 5: out.color = Rgb{1.f, 1.f, 0.745f}; break;
        // Only this choice reads the component keys; they are taken as they are, without scaling
        // or clamping, and a missing one counts as 0.
        case 6: out.color = Rgb{in.raw(r_key, 0.f), in.raw(g_key, 0.f), in.raw(b_key, 0.f)}; break;
        // Covers 0 and every code above 6; the code itself is still stored as the choice, so 9
        // stays 9 with black as its colour.
        default: out.color = Rgb{0.f, 0.f, 0.f}; break;
    }
    return out;
}

// An id that names no effect leaves the style untouched. Otherwise the slot is filled even if it
// was empty before, and the copies of a repeatable effect are not touched.
void apply_style_effect_params(LayerStyle& style, std::string_view effect_id,
                               const ParamMap& params, const Rgb& foreground,
                               const Rgb& background) {
    const std::optional<EffectKind> kind = effect_kind_from_id(effect_id);
    if (!kind) return;
    with_effect_slot(*kind, [&](auto slot) {
        auto& effect = style.*slot.member;
        // The old record moves into a local that lives until the new one is finished, since `was`
        // points into it and both calls below read through that pointer.
        const auto present = std::move(effect);
        const auto* was = present ? &*present : nullptr;
        auto made = record_from_params(params, was, foreground, background);
        finish_record(made, *kind, was);
        effect = std::move(made);
    });
}

}  // namespace orvane
