/*
 * Ties the parameters of each layer effect to members of its record in compile-time tables and
 * hands these out through the effect_params specialisations. The builders at the top turn key,
 * label, member and numbers into an EffectParam, whose binding type tells how the value is
 * converted. Because the tables are constexpr, option lists appear in them as function addresses
 * and are built when first asked for. Two values in a row must be kept apart: the default shown in
 * the list, and the `missing` value that the member takes when the key is absent.
 */
#include "ops/layer_style/effect_param_tables.h"

#include <limits>

#include "ops/layer_style/style_params.h"

namespace orvane {
namespace {

// Row builders, so that each row of a table reads as key, label, member, then numbers.

template <class R>
constexpr EffectParam<R> pixels(std::string_view key, std::string_view label, MemberAccess<R, float> m,
                                EffectRange range, float missing = 0.f) {
    // `range` holds lowest, highest and default value as listed. The default and `missing` may
    // differ: a shadow's `distance` is listed with 5, but an absent key gives 0.
    return {key, label, NumberBinding<R>{m, NumberUnit::Pixels, range, missing}};
}

// Takes the same arguments as pixels. The stroke's angle is the one row that passes `missing`, 90,
// which equals its listed default; the other angles become 0 without their key.
template <class R>
constexpr EffectParam<R> degrees(std::string_view key, std::string_view label, MemberAccess<R, float> m,
                                 EffectRange range, float missing = 0.f) {
    return {key, label, NumberBinding<R>{m, NumberUnit::Degrees, range, missing}};
}

// The list speaks in percent while the record holds a fraction, so `range` is given in percent but
// `missing` and `bounds` in fractions. The glow's `range` row shows both: {1, 100, 50} in percent,
// then 0.01 for an absent key and bounds from 0.01 to 1.
template <class R>
constexpr EffectParam<R> percent(std::string_view key, std::string_view label, MemberAccess<R, float> m,
                                 EffectRange range, float missing = 0.f, FractionBounds bounds = {}) {
    return {key, label, PercentBinding<R>{m, range, missing, bounds}};
}

// Option 1 sets the member and option 0 clears it. `default_option` and `missing` may disagree:
// `use_global` is listed with option 1, yet an absent key gives false, while `knocks_out` is on in
// both cases. Other two-entry lists fit as well: with glow_techniques, option 1 ("Precise") sets
// `precise`.
template <class R>
constexpr EffectParam<R> flag(std::string_view key, std::string_view label, MemberAccess<R, bool> m,
                              float default_option, bool missing = false,
                              OptionListFn options = &no_yes_options) {
    return {key, label, FlagBinding<R>{m, options, default_option, missing, false}};
}

// Option 0 sets the member; a missing key sets it too.
template <class R>
constexpr EffectParam<R> inverse_flag(std::string_view key, std::string_view label,
                                      MemberAccess<R, bool> m, OptionListFn options) {
    // The last `true` turns the meaning round: for the bevel's direction, option 0 ("Up") sets
    // `up` and option 1 ("Down") clears it. The `true` before it is the missing value, given in
    // terms of the member and not of the option.
    return {key, label, FlagBinding<R>{m, options, 0.f, true, true}};
}

// `default_option` is a position in the blend list, not a BlendMode value. A row cannot choose
// what an absent key gives, since the binding takes no such argument.
template <class R>
constexpr EffectParam<R> blend(std::string_view key, std::string_view label, MemberAccess<R, BlendMode> m,
                               float default_option) {
    return {key, label, BlendBinding<R>{m, default_option}};
}

// With both translators null, the position in the list is itself the code kept in the member, and
// option 0 is the default. The row chooses how a fractional value becomes whole: 1.6 is 1 when
// truncated and 2 when rounded. A `highest` of 255 is the top of uint8_t and so sets no tighter
// limit.
template <class R>
constexpr EffectParam<R> option(std::string_view key, std::string_view label, MemberAccess<R, uint8_t> m,
                                OptionListFn options, OptionRounding rounding = OptionRounding::Truncate,
                                uint8_t highest = 255) {
    return {key, label, OptionBinding<R>{m, options, 0.f, rounding, highest, nullptr, nullptr}};
}

// A list that skips record codes: rounded, then translated by `code_of` and `option_of`.
template <class R>
constexpr EffectParam<R> coded_option(std::string_view key, std::string_view label, MemberAccess<R, uint8_t> m,
                                      OptionListFn options, uint8_t (*code_of)(uint8_t),
                                      float (*option_of)(uint8_t)) {
    // Since 255 lets any option number through, `code_of` has to give a usable code for numbers
    // outside the list too. The two functions belong together, one for each direction.
    return {key, label, OptionBinding<R>{m, options, 0.f, OptionRounding::Round, 255, code_of, option_of}};
}

template <class R>
constexpr EffectParam<R> contour(std::string_view key, std::string_view label, MemberAccess<R, uint8_t> m) {
    // The contour rows of all the tables come through here, so they share the rounding and the
    // highest option. A contour list with options past 11 needs this number raised.
    return option(key, label, m, &contour_options, OptionRounding::Round, 11);
}

// One row covers the colour choice and three component keys. The keys are given per row because
// the bevel has two colours in one parameter map, and the prefixes hi_ and lo_ keep them apart.
// `component_default` serves all three components: 1 for the bevel's highlight, 0 for the other
// colours.
template <class R>
constexpr EffectParam<R> color(std::string_view key, std::string_view label,
                               MemberAccess<R, ColorChoice> choice, MemberAccess<R, Rgb> rgb,
                               std::array<std::string_view, 3> component_keys, float default_choice,
                               float component_default) {
    return {key, label, ColorBinding<R>{choice, rgb, component_keys, default_choice, component_default}};
}

// `fading` is the colour that a new ramp fades out. The glow passes its own; the stroke and the
// gradient overlay leave it empty.
template <class R>
constexpr EffectParam<R> gradient(std::string_view key, std::string_view label, GradientAccess<R> g,
                                  MemberAccess<R, Rgb> fading = {}) {
    return {key, label, GradientBinding<R>{g, fading}};
}

// The pattern overlay passes true for `newest_when_new`; the bevel's texture and the stroke's
// pattern keep false.
template <class R>
constexpr EffectParam<R> pattern(std::string_view key, std::string_view label,
                                 MemberAccess<R, std::string> m, bool newest_when_new = false) {
    return {key, label, PatternBinding<R>{m, newest_when_new}};
}

// Binds a choice to the presence of an optional part instead of to a value: option 1 means that
// the part is there. The bevel's texture shows this as No and Yes, the glow's fill type as Color
// and Gradient.
template <class R>
constexpr EffectParam<R> part(std::string_view key, std::string_view label, PartAccess<R> p,
                              OptionListFn options = &no_yes_options) {
    return {key, label, PartBinding<R>{p, options}};
}

// Fractions held in 0 … 1.
constexpr FractionBounds kWithinOne{0.f, 1.f, true};

// The option lists of single effects.

const OptionList& glow_fill_types() {
    // Built on the first call and returned by reference, like the lists below. The order carries
    // meaning: index 1, "Gradient", is the state in which the glow has its gradient part, so the
    // entries cannot be swapped freely.
    static const OptionList list = make_option_list({"Color", "Gradient"});
    return list;
}

const OptionList& glow_techniques() {
    static const OptionList list = make_option_list({"Softer", "Precise"});
    return list;
}

const OptionList& glow_sources() {
    static const OptionList list = make_option_list({"Edge", "Center"});
    return list;
}

const OptionList& bevel_styles() {
    // The index is stored in the bevel record as its style, so inserting an entry anywhere but at
    // the end would change what existing records mean.
    static const OptionList list =
        make_option_list({"Inner Bevel", "Outer Bevel", "Emboss", "Pillow Emboss"});
    return list;
}

const OptionList& bevel_techniques() {
    static const OptionList list = make_option_list({"Smooth", "Chisel Hard", "Chisel Soft"});
    return list;
}

const OptionList& bevel_directions() {
    static const OptionList list = make_option_list({"Up", "Down"});
    return list;
}

const OptionList& stroke_positions() {
    static const OptionList list = make_option_list({"Outside", "Inside", "Center"});
    return list;
}

const OptionList& stroke_fills() {
    // The stroke's `fill_type` row has 2 as its highest option, the last index here; a fourth fill
    // needs that number raised as well.
    static const OptionList list = make_option_list({"Color", "Gradient", "Pattern"});
    return list;
}

const OptionList& stroke_gradient_styles() {
    // Index 4 here is not code 4, which is why the stroke's row goes through the two functions
    // below. In gradient_overlay_styles the index is the code, with Diamond as 4.
    static const OptionList list =
        make_option_list({"Linear", "Radial", "Angle", "Reflected", "Shape Burst"});
    return list;
}

const OptionList& gradient_overlay_styles() {
    static const OptionList list =
        make_option_list({"Linear", "Radial", "Angle", "Reflected", "Diamond"});
    return list;
}

// A stroke's gradient styles lack Diamond: options 0, 1, 2 are the codes; option 4 is
// Shape Burst (5); 3 and everything else Reflected (3).
uint8_t stroke_gradient_code(uint8_t option) {
    // For example, 1 stays 1, 4 becomes 5, and a 9 from outside the list becomes 3. No option
    // leads to code 4.
    if (option <= 2) return option;
    return option == 4 ? 5 : 3;
}

// Linear, Radial, Angle stay; Shape Burst is option 4; Reflected and Diamond option 3.
float stroke_gradient_option(uint8_t code) {
    // Code 5 becomes option 4 and then 5 again, but code 4 becomes option 3 and comes back as 3: a
    // stroke's Diamond does not survive the way through the list.
    if (code <= 2) return float(code);
    return code == 5 ? 4.f : 3.f;
}

// Keys, order and ranges are those of shadow_effect_param_specs, so a change to one has to be made
// in the other for the two to agree. `noise` carries the bounds 0 to 1, while `opacity` and
// `spread` leave the bounds at their defaults.
constexpr EffectParam<Shadow> kShadow[] = {
    blend("blend", "Blend Mode", member<&Shadow::blend>, 3),
    color("color", "Color", member<&Shadow::color_choice>, member<&Shadow::color>,
          {"color_r", "color_g", "color_b"}, 0, 0),
    percent("opacity", "Opacity", member<&Shadow::opacity>, {0, 100, 75}),
    degrees("angle", "Angle", member<&Shadow::angle>, {-180, 180, 120}),
    flag("use_global", "Use Global Light", member<&Shadow::use_global>, 1),
    pixels("distance", "Distance", member<&Shadow::distance>, {0, 1000, 5}),
    percent("spread", "Spread", member<&Shadow::spread>, {0, 100, 0}).labelled_inner("Choke"),
    pixels("size", "Size", member<&Shadow::size>, {0, 250, 5}),
    contour("contour", "Contour", member<&Shadow::contour>),
    flag("anti_aliased", "Anti-aliased", member<&Shadow::anti_aliased>, 0),
    percent("noise", "Noise", member<&Shadow::noise>, {0, 100, 0}, 0, kWithinOne),
    flag("knocks_out", "Layer Knocks Out Drop Shadow", member<&Shadow::knocks_out>, 1, true)
        .only_in(EffectVariant::Outer),
};

// Keys, order and ranges are those of glow_effect_param_specs. An absent `range` key gives 0.01,
// the lower bound of that row, and not the listed 50 %.
constexpr EffectParam<Glow> kGlow[] = {
    blend("blend", "Blend Mode", member<&Glow::blend>, 8),
    percent("opacity", "Opacity", member<&Glow::opacity>, {0, 100, 75}),
    percent("noise", "Noise", member<&Glow::noise>, {0, 100, 0}, 0, kWithinOne),
    part("glow_fill", "Fill Type", part_presence<&Glow::gradient>, &glow_fill_types),
    color("color", "Color", member<&Glow::color_choice>, member<&Glow::color>,
          {"color_r", "color_g", "color_b"}, 5, 0),
    // After the colour: a new ramp fades the glow's colour out.
    gradient("gradient", "Gradient", gradient_part<&Glow::gradient>, member<&Glow::color>),
    percent("spread", "Spread", member<&Glow::spread>, {0, 100, 0}).labelled_inner("Choke"),
    pixels("size", "Size", member<&Glow::size>, {0, 250, 5}),
    flag("technique", "Technique", member<&Glow::precise>, 0, false, &glow_techniques),
    flag("source", "Source", member<&Glow::center>, 0, false, &glow_sources).only_in(EffectVariant::Inner),
    contour("contour", "Contour", member<&Glow::contour>),
    flag("anti_aliased", "Anti-aliased", member<&Glow::anti_aliased>, 0),
    percent("range", "Range", member<&Glow::range>, {1, 100, 50}, 0.01f, {0.01f, 1.f, true}),
    percent("jitter", "Jitter", member<&Glow::jitter>, {0, 100, 0}, 0, kWithinOne),
};

// The rows that reach into the optional texture and shape go through part_member, and the `part`
// row of each stands ahead of them; keep that order when adding a row. `texture_depth` may be
// negative: -1000 % is -10 as a fraction. An absent `shape_range` gives 0.5, which matches its
// listed 50 %.
constexpr EffectParam<Bevel> kBevel[] = {
    option("style", "Style", member<&Bevel::style>, &bevel_styles),
    option("technique", "Technique", member<&Bevel::technique>, &bevel_techniques, OptionRounding::Round, 2),
    percent("depth", "Depth", member<&Bevel::depth>, {1, 1000, 100}),
    inverse_flag("direction", "Direction", member<&Bevel::up>, &bevel_directions),
    pixels("size", "Size", member<&Bevel::size>, {0, 250, 5}),
    pixels("soften", "Soften", member<&Bevel::soften>, {0, 16, 0}),
    degrees("angle", "Angle", member<&Bevel::angle>, {-180, 180, 120}),
    flag("use_global", "Use Global Light", member<&Bevel::use_global>, 1),
    degrees("altitude", "Altitude", member<&Bevel::altitude>, {0, 90, 30}),
    contour("gloss", "Gloss Contour", member<&Bevel::gloss>),
    flag("gloss_aa", "Anti-aliased", member<&Bevel::gloss_aa>, 0),
    blend("highlight_mode", "Highlight Mode", member<&Bevel::highlight_blend>, 8),
    color("highlight_color", "Highlight Color", member<&Bevel::highlight_choice>,
          member<&Bevel::highlight_color>, {"hi_r", "hi_g", "hi_b"}, 1, 1),
    percent("highlight", "Highlight Opacity", member<&Bevel::highlight>, {0, 100, 75}),
    blend("shadow_mode", "Shadow Mode", member<&Bevel::shadow_blend>, 3),
    color("shadow_color", "Shadow Color", member<&Bevel::shadow_choice>, member<&Bevel::shadow_color>,
          {"lo_r", "lo_g", "lo_b"}, 0, 0),
    percent("shadow", "Shadow Opacity", member<&Bevel::shadow>, {0, 100, 75}),
    part("texture", "Texture", part_presence<&Bevel::texture>),
    pattern("texture_pattern", "Texture Pattern", part_member<&Bevel::texture, &BevelTexture::pattern>),
    percent("texture_scale", "Texture Scale", part_member<&Bevel::texture, &BevelTexture::scale>,
            {1, 1000, 100}),
    percent("texture_depth", "Texture Depth", part_member<&Bevel::texture, &BevelTexture::depth>,
            {-1000, 1000, 100}),
    flag("texture_invert", "Invert Texture", part_member<&Bevel::texture, &BevelTexture::invert>, 0),
    part("shape", "Contour", part_presence<&Bevel::shape>),
    contour("shape_contour", "Contour Shape", part_member<&Bevel::shape, &BevelShape::contour>),
    flag("shape_aa", "Contour Anti-aliased", part_member<&Bevel::shape, &BevelShape::anti_aliased>, 0),
    percent("shape_range", "Contour Range", part_member<&Bevel::shape, &BevelShape::range>, {1, 100, 50},
            0.5f, {0.01f, 1.f, true}),
};

// The stroke's gradient and pattern parts have no row of their own: the fill type decides
// which one a stroke gains (style_param_conversion.cpp).
constexpr EffectParam<Stroke> kStroke[] = {
    pixels("size", "Size", member<&Stroke::size>, {1, 250, 3}),
    option("position", "Position", member<&Stroke::position>, &stroke_positions),
    blend("blend", "Blend Mode", member<&Stroke::blend>, 0),
    percent("opacity", "Opacity", member<&Stroke::opacity>, {0, 100, 100}),
    option("fill_type", "Fill Type", member<&Stroke::fill>, &stroke_fills, OptionRounding::Round, 2),
    color("color", "Color", member<&Stroke::color_choice>, member<&Stroke::color>,
          {"color_r", "color_g", "color_b"}, 0, 0),
    gradient("gradient", "Gradient", gradient_part<&Stroke::gradient>),
    flag("reverse", "Reverse", part_member<&Stroke::gradient, &GradientOverlay::reverse>, 0),
    coded_option("gradient_style", "Style", part_member<&Stroke::gradient, &GradientOverlay::style>,
                 &stroke_gradient_styles, &stroke_gradient_code, &stroke_gradient_option),
    degrees("angle", "Angle", part_member<&Stroke::gradient, &GradientOverlay::angle>, {-180, 180, 90}, 90.f),
    percent("scale", "Scale", part_member<&Stroke::gradient, &GradientOverlay::scale>, {10, 150, 100}, 1.f),
    pattern("pattern", "Pattern", part_member<&Stroke::pattern, &PatternOverlay::pattern>),
    // At least 1 %; a NaN stays.
    percent("pattern_scale", "Pattern Scale", part_member<&Stroke::pattern, &PatternOverlay::scale>,
            {1, 1000, 100}, 1.f, {0.01f, std::numeric_limits<float>::infinity(), false}),
};

// The colour choice defaults to option 2 here, where the shadow, the satin and the stroke start
// from option 0.
constexpr EffectParam<Overlay> kOverlay[] = {
    blend("blend", "Blend Mode", member<&Overlay::blend>, 0),
    color("color", "Color", member<&Overlay::color_choice>, member<&Overlay::color>,
          {"color_r", "color_g", "color_b"}, 2, 0),
    percent("opacity", "Opacity", member<&Overlay::opacity>, {0, 100, 100}),
};

// This record is bound with whole_gradient because it is the gradient itself, whereas the glow and
// the stroke hold theirs as a part. `style` needs no translation, as the position in the list is
// the code.
constexpr EffectParam<GradientOverlay> kGradientOverlay[] = {
    blend("blend", "Blend Mode", member<&GradientOverlay::blend>, 0),
    percent("opacity", "Opacity", member<&GradientOverlay::opacity>, {0, 100, 100}),
    gradient("gradient", "Gradient", whole_gradient),
    flag("reverse", "Reverse", member<&GradientOverlay::reverse>, 0),
    option("style", "Style", member<&GradientOverlay::style>, &gradient_overlay_styles),
    degrees("angle", "Angle", member<&GradientOverlay::angle>, {-180, 180, 90}),
    percent("scale", "Scale", member<&GradientOverlay::scale>, {10, 150, 100}),
};

// `invert` is listed as on, but an absent key leaves it false. `distance` starts at 1 and not at 0
// like the shadow's.
constexpr EffectParam<Satin> kSatin[] = {
    blend("blend", "Blend Mode", member<&Satin::blend>, 3),
    color("color", "Color", member<&Satin::color_choice>, member<&Satin::color>,
          {"color_r", "color_g", "color_b"}, 0, 0),
    percent("opacity", "Opacity", member<&Satin::opacity>, {0, 100, 50}),
    degrees("angle", "Angle", member<&Satin::angle>, {-180, 180, 19}),
    pixels("distance", "Distance", member<&Satin::distance>, {1, 250, 11}),
    pixels("size", "Size", member<&Satin::size>, {0, 250, 14}),
    flag("invert", "Invert", member<&Satin::invert>, 1),
    contour("contour", "Contour", member<&Satin::contour>),
    flag("anti_aliased", "Anti-aliased", member<&Satin::anti_aliased>, 0),
};

// `scale` is listed from 1 to 1000 % without bounds of its own, unlike the stroke's
// `pattern_scale`, which passes a lower bound of 0.01.
constexpr EffectParam<PatternOverlay> kPatternOverlay[] = {
    blend("blend", "Blend Mode", member<&PatternOverlay::blend>, 0),
    percent("opacity", "Opacity", member<&PatternOverlay::opacity>, {0, 100, 100}),
    pattern("pattern", "Pattern", member<&PatternOverlay::pattern>, true),
    percent("scale", "Scale", member<&PatternOverlay::scale>, {1, 1000, 100}),
};

}  // namespace

// The header gives the general template no body, so asking for a record type without a
// specialisation fails when linking. The span points at a static array, so its rows stay valid for
// the whole run of the program.
template <>
std::span<const EffectParam<Shadow>> effect_params<Shadow>() {
    return kShadow;
}
// Serves the outer and the inner glow alike. Rows marked with only_in are in the span for both, so
// code that builds a visible list has to leave out those of the other variant.
template <>
std::span<const EffectParam<Glow>> effect_params<Glow>() {
    return kGlow;
}
template <>
std::span<const EffectParam<Bevel>> effect_params<Bevel>() {
    return kBevel;
}
template <>
std::span<const EffectParam<Satin>> effect_params<Satin>() {
    return kSatin;
}
template <>
std::span<const EffectParam<Overlay>> effect_params<Overlay>() {
    return kOverlay;
}
template <>
std::span<const EffectParam<GradientOverlay>> effect_params<GradientOverlay>() {
    return kGradientOverlay;
}
// The rows of the gradient and pattern parts are handed out whichever fill the stroke has at the
// moment.
template <>
std::span<const EffectParam<Stroke>> effect_params<Stroke>() {
    return kStroke;
}
template <>
std::span<const EffectParam<PatternOverlay>> effect_params<PatternOverlay>() {
    return kPatternOverlay;
}

}  // namespace orvane
