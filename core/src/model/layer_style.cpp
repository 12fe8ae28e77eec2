/*
 * Ties each effect kind to its text id and to its place in a style record: a main slot and, for
 * the repeatable kinds, a list of further instances. Copying one effect between styles is the base
 * operation; comparing two styles by effect id extracts that effect from both into otherwise blank
 * styles and tests those for equality. Entries naming an effect instance are parsed and renumbered
 * as text, apart from the style itself. The functions share no state beyond the constant id table.
 * A new effect kind has to be added to the table and to the switches and tests alike.
 */
#include "model/layer_style.h"

#include <array>
#include <charconv>

namespace orvane {

namespace {

// Indexed by the numeric value of EffectKind, so the order must be that of the enum. Too few
// entries would still compile and leave empty ids at the end.
constexpr std::array<std::string_view, kEffectKindCount> kEffectIds = {
    "layer.style.drop_shadow",      "layer.style.inner_shadow", "layer.style.outer_glow",
    "layer.style.inner_glow",       "layer.style.bevel_emboss", "layer.style.color_overlay",
    "layer.style.gradient_overlay", "layer.style.stroke",       "layer.style.satin",
    "layer.style.pattern_overlay",
};

// A style holding only the named effect of `source`: its slot and its further instances.
LayerStyle extract_effect(const LayerStyle& source, EffectKind kind) {
    // Starts from a default style, so `hidden` and `off` have the same values in every extract and
    // cannot influence a comparison.
    LayerStyle out;
    copy_effect_slots(source, out, kind);
    return out;
}

// The instance number after "#": unsigned decimal, a leading "+" allowed; 1 when
// missing or unreadable, and 0 counts as 1.
uint64_t parse_instance(std::string_view digits) {
    // from_chars does not accept a plus sign, so one is removed first; a second one makes the text
    // unreadable.
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    uint64_t n = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // The number must use up the whole text: "2x", "-3" and a value too large for 64 bits all give
    // 1.
    if (ec != std::errc() || end != digits.data() + digits.size() || digits.empty()) return 1;
    return n == 0 ? 1 : n;
}

}  // namespace

Rgb resolve_color_choice(ColorChoice choice, const Rgb& foreground, const Rgb& background, const Rgb& custom) {
    switch (choice) {
        case ColorChoice::Black: return Rgb{0.f, 0.f, 0.f};
        case ColorChoice::White: return Rgb{1.f, 1.f, 1.f};
        case ColorChoice::Foreground: return foreground;
        case ColorChoice::Background: return background;
        case ColorChoice::Red: return Rgb{1.f, 0.f, 0.f};
        // The same numbers as the default colour of Glow, whose default choice is PaleYellow;
        // change both together, or a new glow's stored colour no longer matches its choice.
        case ColorChoice::PaleYellow: return Rgb{1.f, 1.f, 0.745f};
        case ColorChoice::Custom: break;
    }
    return custom;
}

// The further instances are tested too, because a style can hold copies while the main slot is
// empty.
bool LayerStyle::has_no_effects() const {
    return !drop_shadow && !inner_shadow && !outer_glow && !inner_glow && !bevel && !color_overlay &&
           !gradient_overlay && !stroke && !satin && !pattern_overlay && copies.all_empty();
}

// Needs one of the ten declared kinds, as the index is not checked. The returned view refers to
// constant text and stays valid.
std::string_view effect_kind_id(EffectKind kind) { return kEffectIds[size_t(kind)]; }

// Matches the whole text, so an id with an instance suffix such as "layer.style.stroke#2" gives
// none; strip the suffix first.
std::optional<EffectKind> effect_kind_from_id(std::string_view id) {
    for (size_t i = 0; i < kEffectIds.size(); ++i) {
        if (kEffectIds[i] == id) return EffectKind(i);
    }
    return std::nullopt;
}

// These are the kinds that have a list in Copies; keep this in step with style_copy_count and
// copy_effect_slots.
bool effect_is_repeatable(EffectKind kind) {
    switch (kind) {
        case EffectKind::DropShadow:
        case EffectKind::InnerShadow:
        case EffectKind::ColorOverlay:
        case EffectKind::GradientOverlay:
        case EffectKind::Stroke: return true;
        default: return false;
    }
}

// Looks at the main slot alone: an effect that is switched off or in a hidden style still counts,
// and one present only as copies does not.
bool style_has_effect(const LayerStyle& s, EffectKind kind) {
    switch (kind) {
        case EffectKind::DropShadow: return s.drop_shadow.has_value();
        case EffectKind::InnerShadow: return s.inner_shadow.has_value();
        case EffectKind::OuterGlow: return s.outer_glow.has_value();
        case EffectKind::InnerGlow: return s.inner_glow.has_value();
        case EffectKind::Bevel: return s.bevel.has_value();
        case EffectKind::ColorOverlay: return s.color_overlay.has_value();
        case EffectKind::GradientOverlay: return s.gradient_overlay.has_value();
        case EffectKind::Stroke: return s.stroke.has_value();
        case EffectKind::Satin: return s.satin.has_value();
        case EffectKind::PatternOverlay: return s.pattern_overlay.has_value();
    }
    return false;
}

// The main instance is not included: a stroke with two further instances gives 2, not 3.
size_t style_copy_count(const LayerStyle& s, EffectKind kind) {
    switch (kind) {
        case EffectKind::DropShadow: return s.copies.drop_shadow.size();
        case EffectKind::InnerShadow: return s.copies.inner_shadow.size();
        case EffectKind::ColorOverlay: return s.copies.color_overlay.size();
        case EffectKind::GradientOverlay: return s.copies.gradient_overlay.size();
        case EffectKind::Stroke: return s.copies.stroke.size();
        default: return 0;
    }
}

bool style_effect_differs(const LayerStyle& a, const LayerStyle& b, std::string_view effect_id) {
    const std::optional<EffectKind> kind = effect_kind_from_id(effect_id);
    if (!kind) return false;
    // The extracted styles carry the effect's further instances, so the equality
    // compares those lists too.
    return !extract_effect(a, *kind).eq(extract_effect(b, *kind));
}

// Example for a removed "layer.style.stroke": the entry "layer.style.stroke#3" becomes
// "layer.style.stroke#2", "#2" becomes the bare id, and the bare id gives none. The number of the
// removed instance is not passed in, so the shift is the one that follows the loss of instance 1.
std::optional<std::string> shift_effect_instance_id(std::string_view removed_effect_id, std::string_view entry) {
    const size_t hash = entry.find('#');
    const std::string_view effect = entry.substr(0, hash);
    const uint64_t instance = hash == std::string_view::npos ? 1 : parse_instance(entry.substr(hash + 1));
    // Entries of other effects are returned character for character, without tidying their suffix.
    if (effect != removed_effect_id) return std::string(entry);
    if (instance == 1) return std::nullopt;
    const uint64_t lowered = instance - 1;
    std::string out(effect);
    // Instance 1 is written without a suffix, the form in which a main instance is named.
    if (lowered >= 2) out += "#" + std::to_string(lowered);
    return out;
}

// Assigns rather than merges: a target with two stroke copies ends up with none if the source has
// none. `hidden` and `off` are left alone, so a caller that wants the switched-off state must
// carry it over itself.
void copy_effect_slots(const LayerStyle& source, LayerStyle& target, EffectKind kind) {
    switch (kind) {
        case EffectKind::DropShadow:
            target.drop_shadow = source.drop_shadow;
            target.copies.drop_shadow = source.copies.drop_shadow;
            break;
        case EffectKind::InnerShadow:
            target.inner_shadow = source.inner_shadow;
            target.copies.inner_shadow = source.copies.inner_shadow;
            break;
        case EffectKind::OuterGlow: target.outer_glow = source.outer_glow; break;
        case EffectKind::InnerGlow: target.inner_glow = source.inner_glow; break;
        case EffectKind::Bevel: target.bevel = source.bevel; break;
        case EffectKind::ColorOverlay:
            target.color_overlay = source.color_overlay;
            target.copies.color_overlay = source.copies.color_overlay;
            break;
        case EffectKind::GradientOverlay:
            target.gradient_overlay = source.gradient_overlay;
            target.copies.gradient_overlay = source.copies.gradient_overlay;
            break;
        case EffectKind::Stroke:
            target.stroke = source.stroke;
            target.copies.stroke = source.copies.stroke;
            break;
        case EffectKind::Satin: target.satin = source.satin; break;
        case EffectKind::PatternOverlay: target.pattern_overlay = source.pattern_overlay; break;
    }
}

}  // namespace orvane
