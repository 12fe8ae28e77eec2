#pragma once
// The descriptor of one layer-effect parameter: its key, the record member it binds, its
// unit, and what the Layer Style dialog shows of it (label, range, default, options).
// Each effect record's descriptors form one table (effect_param_tables.h), read by the
// parameter lists, by both conversions between parameter maps and records, and by the
// style file coders.
//
// A descriptor's binding is one of the kinds below; its kind says the unit, that is how
// a dialog value stands for the record member:
//   NumberBinding   px or °, a float member as it is
//   PercentBinding  %, a float member holding a fraction, shown × 100
//   FlagBinding     a two-option choice over a bool member
//   BlendBinding    a blend mode member as its option in effect_blend_options()
//   OptionBinding   a byte member (an enumeration) as an option index
//   ColorBinding    a colour choice and its resolved colour: the choice key and three
//                   component keys
//   GradientBinding the gradient choice: the ramp of a gradient ("Current" keeps it)
//   PatternBinding  a pattern name member as its position in the pattern library
//   PartBinding     whether an optional part of the record (a bevel's texture) is present
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "model/layer_style.h"
#include "model/param_spec.h"

namespace orvane {

// A member of an effect record, perhaps inside an optional part of it (a bevel's texture,
// a stroke's gradient): `get` reads an absent part as a newly made one, `at` makes an
// absent part present.
template <class R, class T>
struct MemberAccess {
    T (*get)(const R&) = nullptr;
    T& (*at)(R&) = nullptr;
};

// Whether an optional part of a record is present; `set` makes a new part or drops it.
template <class R>
struct PartAccess {
    bool (*has)(const R&) = nullptr;
    void (*set)(R&, bool present) = nullptr;
};

// The gradient of a record: the record itself (a gradient overlay) or its optional
// gradient part. `of` gives none while the part is absent; `at` makes it present.
template <class R>
struct GradientAccess {
    const GradientOverlay* (*of)(const R&) = nullptr;
    GradientOverlay& (*at)(R&) = nullptr;
};

namespace effect_param_detail {

template <class M>
struct MemberOf;
template <class C, class T>
struct MemberOf<T C::*> {
    using Record = C;
    using Type = T;
};

template <auto M>
struct Direct {
    using R = typename MemberOf<decltype(M)>::Record;
    using T = typename MemberOf<decltype(M)>::Type;
    static T get(const R& r) { return r.*M; }
    static T& at(R& r) { return r.*M; }
};

template <auto Part, auto M>
struct InPart {
    using R = typename MemberOf<decltype(Part)>::Record;
    using P = typename MemberOf<decltype(Part)>::Type::value_type;
    using T = typename MemberOf<decltype(M)>::Type;
    static T get(const R& r) {
        const std::optional<P>& part = r.*Part;
        return part ? (*part).*M : P{}.*M;
    }
    static T& at(R& r) {
        std::optional<P>& part = r.*Part;
        if (!part) part.emplace();
        return (*part).*M;
    }
};

template <auto Part>
struct Optional {
    using R = typename MemberOf<decltype(Part)>::Record;
    static bool has(const R& r) { return (r.*Part).has_value(); }
    static void set(R& r, bool present) {
        if (!present)
            (r.*Part).reset();
        else if (!(r.*Part))
            (r.*Part).emplace();
    }
    static const GradientOverlay* of(const R& r) { return r.*Part ? &*(r.*Part) : nullptr; }
    static GradientOverlay& at(R& r) {
        if (!(r.*Part)) (r.*Part).emplace();
        return *(r.*Part);
    }
};

inline const GradientOverlay* whole_of(const GradientOverlay& g) { return &g; }
inline GradientOverlay& whole_at(GradientOverlay& g) { return g; }

}  // namespace effect_param_detail

// The record member M (&Shadow::opacity).
template <auto M>
inline constexpr MemberAccess<typename effect_param_detail::Direct<M>::R,
                              typename effect_param_detail::Direct<M>::T>
    member{&effect_param_detail::Direct<M>::get, &effect_param_detail::Direct<M>::at};

// The member M of the record's optional part Part (&Bevel::texture, &BevelTexture::scale).
template <auto Part, auto M>
inline constexpr MemberAccess<typename effect_param_detail::InPart<Part, M>::R,
                              typename effect_param_detail::InPart<Part, M>::T>
    part_member{&effect_param_detail::InPart<Part, M>::get, &effect_param_detail::InPart<Part, M>::at};

// The presence of the record's optional part Part (&Bevel::texture).
template <auto Part>
inline constexpr PartAccess<typename effect_param_detail::Optional<Part>::R> part_presence{
    &effect_param_detail::Optional<Part>::has, &effect_param_detail::Optional<Part>::set};

// The record's optional gradient part Part (&Stroke::gradient).
template <auto Part>
inline constexpr GradientAccess<typename effect_param_detail::Optional<Part>::R> gradient_part{
    &effect_param_detail::Optional<Part>::of, &effect_param_detail::Optional<Part>::at};

// A gradient overlay's own gradient.
inline constexpr GradientAccess<GradientOverlay> whole_gradient{&effect_param_detail::whole_of,
                                                                &effect_param_detail::whole_at};

using OptionListFn = const OptionList& (*)();

// A numeric parameter's dialog range and default.
struct EffectRange {
    float min = 0.f;
    float max = 0.f;
    float default_value = 0.f;
};

// The bounds a percent parameter's fraction is held in after ÷ 100; a NaN takes the
// lower bound when `nan_to_lo`, else it stays NaN.
struct FractionBounds {
    float lo = -std::numeric_limits<float>::infinity();
    float hi = std::numeric_limits<float>::infinity();
    bool nan_to_lo = false;
};

enum class NumberUnit : uint8_t { Pixels, Degrees };

// For every binding `missing` is the record value a key missing from a map gives (the
// conversions' own fallback, not the dialog default).
template <class R>
struct NumberBinding {
    MemberAccess<R, float> member;
    NumberUnit unit = NumberUnit::Pixels;
    EffectRange range;
    float missing = 0.f;
};

template <class R>
struct PercentBinding {
    MemberAccess<R, float> member;
    EffectRange range;
    float missing = 0.f;
    FractionBounds bounds;
};

// Option 1 (a value ≥ 0.5) sets the member; with `inverse`, option 0 (a value < 0.5) does.
template <class R>
struct FlagBinding {
    MemberAccess<R, bool> member;
    OptionListFn options = nullptr;
    float default_option = 0.f;
    bool missing = false;
    bool inverse = false;
};

// A missing key gives Normal.
template <class R>
struct BlendBinding {
    MemberAccess<R, BlendMode> member;
    float default_option = 0.f;
};

// How an option value becomes a byte: truncated after clamping to 0 … 255 (a NaN gives 0),
// or rounded half away from zero and clamped to 0 … `highest`.
enum class OptionRounding : uint8_t { Truncate, Round };

// A missing key gives code 0. `code_of` and `option_of` translate between option indices
// and record codes where the list skips codes (none: the index is the code).
template <class R>
struct OptionBinding {
    MemberAccess<R, uint8_t> member;
    OptionListFn options = nullptr;
    float default_option = 0.f;
    OptionRounding rounding = OptionRounding::Truncate;
    uint8_t highest = 255;
    uint8_t (*code_of)(uint8_t option) = nullptr;
    float (*option_of)(uint8_t code) = nullptr;
};

// The choice row takes the descriptor's key and label; the components follow it
// unlabelled (0 … 1, step 0.001). A missing choice key gives black, choice 0.
template <class R>
struct ColorBinding {
    MemberAccess<R, ColorChoice> choice;
    MemberAccess<R, Rgb> color;
    std::array<std::string_view, 3> component_keys;
    float default_choice = 0.f;
    float component_default = 0.f;
};

// "Current" (0) keeps the present ramp; without one the ramp runs from the foreground to
// the background colour, or, when `fading` names a colour member, from that colour opaque
// to that colour transparent. Never read back: a dialog starts at "Current".
template <class R>
struct GradientBinding {
    GradientAccess<R> gradient;
    MemberAccess<R, Rgb> fading;
};

// A missing key (or a position past the library) keeps the present record's name; a new
// record gets "" or, with `newest_when_new`, the library's newest pattern.
template <class R>
struct PatternBinding {
    MemberAccess<R, std::string> member;
    bool newest_when_new = false;
};

// The part is present exactly when the flag is on (≥ 0.5; a missing key gives off).
template <class R>
struct PartBinding {
    PartAccess<R> part;
    OptionListFn options = nullptr;
};

template <class R>
using EffectBinding = std::variant<NumberBinding<R>, PercentBinding<R>, FlagBinding<R>, BlendBinding<R>,
                                   OptionBinding<R>, ColorBinding<R>, GradientBinding<R>,
                                   PatternBinding<R>, PartBinding<R>>;

// The two effects that share a record (drop and inner shadow, outer and inner glow) list
// the same rows except those kept to one variant. Every other effect is Outer.
enum class EffectVariant : uint8_t { Both, Outer, Inner };

// Inner for the inner shadow and the inner glow, Outer for every other effect.
inline EffectVariant effect_variant(EffectKind kind) {
    return kind == EffectKind::InnerShadow || kind == EffectKind::InnerGlow ? EffectVariant::Inner
                                                                             : EffectVariant::Outer;
}

template <class R>
struct EffectParam {
    std::string_view key;
    std::string_view label;
    EffectBinding<R> binding;
    EffectVariant only = EffectVariant::Both;  // the variant whose list alone shows the row
    std::string_view inner_label = {};         // the inner variant's label, when it differs

    constexpr EffectParam only_in(EffectVariant v) const {
        EffectParam p = *this;
        p.only = v;
        return p;
    }
    constexpr EffectParam labelled_inner(std::string_view l) const {
        EffectParam p = *this;
        p.inner_label = l;
        return p;
    }
    bool listed_in(EffectVariant v) const { return only == EffectVariant::Both || only == v; }
    std::string_view label_in(EffectVariant v) const {
        return v == EffectVariant::Inner && !inner_label.empty() ? inner_label : label;
    }
};

}  // namespace orvane
