/*
 * Reduces a layer style to the effects that really draw, and measures how far effects reach
 * outside the layer. visible_style works on a clone: it parses the ids in the off list, removes
 * those instances from highest number to lowest, and gives nothing when no effect remains. The
 * caller's style is never changed. style_effect_margin does not read the hidden flag or the off
 * list, so it counts whatever effects the style it is given still holds.
 */
#include "composite/style_visibility.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "model/numeric.h"

namespace orvane {
namespace {

struct InstanceRef {
    EffectKind kind;
    size_t number;  // 1 = the main slot
};

// An id without '#' means instance 1; a suffix must be a whole number from 2 up. An effect id
// followed by "#3" gives number 3, while "#1", "#", "#2x" or a number too large for size_t makes
// the id invalid.
std::optional<InstanceRef> parse_instance(std::string_view id) {
    size_t number = 1;
    std::string_view base = id;
    if (const size_t hash = id.find('#'); hash != std::string_view::npos) {
        base = id.substr(0, hash);
        const std::string_view digits = id.substr(hash + 1);
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        if (ec != std::errc() || end != digits.data() + digits.size() || number < 2) return std::nullopt;
    }
    auto kind = effect_kind_from_id(base);
    if (!kind) return std::nullopt;
    return InstanceRef{*kind, number};
}

// Copies are numbered from 2, so instance 3 is copies[1]. A number past the last copy removes
// nothing.
template <class T>
void remove_instance(std::optional<T>& main, std::vector<T>& copies, size_t number) {
    if (number == 1) {
        main.reset();
        if (!copies.empty()) {  // the first copy takes the main slot
            main = copies.front();
            copies.erase(copies.begin());
        }
    } else if (number - 2 < copies.size()) {
        copies.erase(copies.begin() + std::ptrdiff_t(number - 2));
    }
}

// These effects have no copies, so a number above 1 matches nothing.
template <class T>
void remove_single(std::optional<T>& main, size_t number) {
    if (number == 1) main.reset();
}

void remove_effect_instance(LayerStyle& s, const InstanceRef& ref) {
    switch (ref.kind) {
        case EffectKind::DropShadow: remove_instance(s.drop_shadow, s.copies.drop_shadow, ref.number); break;
        case EffectKind::InnerShadow: remove_instance(s.inner_shadow, s.copies.inner_shadow, ref.number); break;
        case EffectKind::ColorOverlay: remove_instance(s.color_overlay, s.copies.color_overlay, ref.number); break;
        case EffectKind::GradientOverlay:
            remove_instance(s.gradient_overlay, s.copies.gradient_overlay, ref.number);
            break;
        case EffectKind::Stroke: remove_instance(s.stroke, s.copies.stroke, ref.number); break;
        case EffectKind::OuterGlow: remove_single(s.outer_glow, ref.number); break;
        case EffectKind::InnerGlow: remove_single(s.inner_glow, ref.number); break;
        case EffectKind::Bevel: remove_single(s.bevel, ref.number); break;
        case EffectKind::Satin: remove_single(s.satin, ref.number); break;
        case EffectKind::PatternOverlay: remove_single(s.pattern_overlay, ref.number); break;
    }
}

}  // namespace

std::optional<LayerStyle> visible_style(const LayerStyle& style) {
    if (style.hidden) return std::nullopt;
    LayerStyle copy = style.clone();
    std::vector<InstanceRef> refs;
    for (const std::string& id : style.off)
        if (auto ref = parse_instance(id)) refs.push_back(*ref);
    // Highest instance first, so taking out a later copy never shifts an earlier one.
    std::stable_sort(refs.begin(), refs.end(),
                     [](const InstanceRef& a, const InstanceRef& b) { return a.number > b.number; });
    // With instances 1 and 3 off and copies A and B, B goes first and A then moves into the main
    // slot. The other way round, A would move first, leaving B at index 0, and number 3 would miss
    // it.
    for (const InstanceRef& ref : refs) remove_effect_instance(copy, ref);
    // The list has been applied; kept, its numbers would point at the wrong instances after the
    // shifts.
    copy.off.clear();
    if (copy.has_no_effects()) return std::nullopt;
    return copy;
}

std::optional<LayerStyle> visible_style(const std::optional<LayerStyle>& style) {
    if (!style) return std::nullopt;
    return visible_style(*style);
}

// Takes the widest single reach, not the sum, with 2 pixels to spare. A drop shadow at distance 5
// and size 10 needs 17, and a stroke of 4.5 needs 6.5, rounded up to 7. With none of the effects
// read here the margin is 0.
int32_t style_effect_margin(const LayerStyle& s) {
    double m = 0.0;
    auto widen = [&](double v) {
        // NaN is not equal to itself, so a NaN reach is skipped.
        if (v == v) m = std::max(m, v);
    };
    auto shadow = [&](const Shadow& d) { widen(double(d.distance) + double(d.size) + 2.0); };
    if (s.drop_shadow) shadow(*s.drop_shadow);
    for (const Shadow& d : s.copies.drop_shadow) shadow(d);
    if (s.outer_glow) widen(double(s.outer_glow->size) + 2.0);
    if (s.stroke) widen(double(s.stroke->size) + 2.0);
    for (const Stroke& st : s.copies.stroke) widen(double(st.size) + 2.0);
    if (s.bevel) widen(double(s.bevel->size) + double(s.bevel->soften) + 2.0);
    return saturate_cast<int32_t>(std::ceil(m));
}

}  // namespace orvane
