/*
 * Lists, edits, reorders and removes the effects of a layer style by instance id: the plain effect
 * id for the first instance, the id with "#2", "#3" and so on for further ones. An id is split
 * into effect and number, looked up in kEffects, and for a repeatable effect with_slots supplies
 * the main slot and the copies list, where number n is copies[n - 2]. Switched-off instances are
 * kept as id texts in style.off, so renumbering has to rewrite those too. The last functions scale
 * effects, apply the global light and read light and pattern settings.
 */
#include "ops/layer_style/style_effect_list.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>

#include "ops/layer_style/style_param_conversion.h"
#include "model/pattern_library.h"
#include "ops/layer_style/style_effect_copy.h"
#include "base/numeric.h"
#include "pixels/tile_map.h"

namespace orvane {
namespace {

// The position of a row matters besides its contents: instance_texts uses the same index, and
// index 1, the stroke, is the fallback of row_of and canonical_effect_id.
struct EffectRow {
    std::string_view id;
    std::string_view display_name;
    EffectKind kind;
    // True when a style can hold copies beyond the main slot. An effect marked so also needs a
    // case in with_slots, or it would work on the stroke.
    bool repeatable;
};

// The ten effects in the order of the Layer Style dialog.
constexpr std::array<EffectRow, 10> kEffects = {{
    {"layer.style.bevel_emboss", "Bevel & Emboss", EffectKind::Bevel, false},
    {"layer.style.stroke", "Stroke", EffectKind::Stroke, true},
    {"layer.style.inner_shadow", "Inner Shadow", EffectKind::InnerShadow, true},
    {"layer.style.inner_glow", "Inner Glow", EffectKind::InnerGlow, false},
    {"layer.style.satin", "Satin", EffectKind::Satin, false},
    {"layer.style.color_overlay", "Color Overlay", EffectKind::ColorOverlay, true},
    {"layer.style.gradient_overlay", "Gradient Overlay", EffectKind::GradientOverlay, true},
    {"layer.style.pattern_overlay", "Pattern Overlay", EffectKind::PatternOverlay, false},
    {"layer.style.outer_glow", "Outer Glow", EffectKind::OuterGlow, false},
    {"layer.style.drop_shadow", "Drop Shadow", EffectKind::DropShadow, true},
}};

// The repeatable effects in the order promote_first_copies handles them.
constexpr std::array<EffectKind, 5> kRepeatable = {EffectKind::Stroke, EffectKind::InnerShadow,
                                                   EffectKind::ColorOverlay,
                                                   EffectKind::GradientOverlay, EffectKind::DropShadow};

// Compares the whole text, so an id with "#2" finds nothing and has to be split first.
const EffectRow* find_row(std::string_view id) {
    for (const EffectRow& row : kEffects)
        if (row.id == id) return &row;
    return nullptr;
}

const EffectRow& row_of(EffectKind kind) {
    for (const EffectRow& row : kEffects)
        if (row.kind == kind) return row;
    return kEffects[1];
}

// Null stands both for an unknown id and for a single-instance effect; a caller that must tell
// them apart needs find_row.
const EffectRow* find_repeatable(std::string_view id) {
    const EffectRow* row = find_row(id);
    return row && row->repeatable ? row : nullptr;
}

// The main slot and the copies list of one repeatable effect, as member pointers.
template <class T>
struct InstanceSlots {
    // Both shadows have the same T, so the type does not identify the effect; these two pointers
    // do.
    std::optional<T> LayerStyle::*main;
    std::vector<T> Copies::*copies;
    std::optional<T>& main_of(LayerStyle& s) const { return s.*main; }
    const std::optional<T>& main_of(const LayerStyle& s) const { return s.*main; }
    // The first `copies` is the style's Copies member, the second the pointer held in this struct.
    std::vector<T>& copies_of(LayerStyle& s) const { return s.copies.*copies; }
    const std::vector<T>& copies_of(const LayerStyle& s) const { return s.copies.*copies; }
};

// Calls f(slots) with the InstanceSlots of a repeatable effect (the stroke's for others).
template <class F>
decltype(auto) with_slots(EffectKind kind, F&& f) {
    // Each case passes another type, so f has to be generic and must return the same type for all
    // of them.
    switch (kind) {
        case EffectKind::InnerShadow:
            return f(InstanceSlots<Shadow>{&LayerStyle::inner_shadow, &Copies::inner_shadow});
        case EffectKind::ColorOverlay:
            return f(InstanceSlots<Overlay>{&LayerStyle::color_overlay, &Copies::color_overlay});
        case EffectKind::GradientOverlay:
            return f(InstanceSlots<GradientOverlay>{&LayerStyle::gradient_overlay, &Copies::gradient_overlay});
        case EffectKind::DropShadow:
            return f(InstanceSlots<Shadow>{&LayerStyle::drop_shadow, &Copies::drop_shadow});
        default: return f(InstanceSlots<Stroke>{&LayerStyle::stroke, &Copies::stroke});
    }
}

// Calls f(main slot, copies list) of a repeatable effect of one style.
template <class S, class F>
decltype(auto) with_instances(S& s, EffectKind kind, F&& f) {
    // A const style selects the const overloads, so f then receives const references.
    return with_slots(kind, [&](auto slots) { return f(slots.main_of(s), slots.copies_of(s)); });
}

// The five single-instance effects are handled by name because with_slots has no slots for them
// and would answer with the stroke's.
bool has_main(const LayerStyle& s, EffectKind kind) {
    switch (kind) {
        case EffectKind::Bevel: return s.bevel.has_value();
        case EffectKind::InnerGlow: return s.inner_glow.has_value();
        case EffectKind::Satin: return s.satin.has_value();
        case EffectKind::PatternOverlay: return s.pattern_overlay.has_value();
        case EffectKind::OuterGlow: return s.outer_glow.has_value();
        default:
            return with_instances(s, kind, [](const auto& main, const auto&) { return main.has_value(); });
    }
}

size_t copy_count(const LayerStyle& s, const EffectRow& row) {
    // Without this test a bevel would report the number of stroke copies.
    if (!row.repeatable) return 0;
    return with_instances(s, row.kind, [](const auto&, const auto& copies) { return copies.size(); });
}

struct InstanceTexts {
    // For each of the ten effects: instances 1 … 10 (single-instance effects: one text).
    std::array<std::vector<std::string>, 10> texts;
};

// Built once, so that canonical_effect_id can return references that stay valid. The text for
// number n is at index n - 1: the plain id first, then the id with "#2" and so on.
const InstanceTexts& instance_texts() {
    static const InstanceTexts table = [] {
        InstanceTexts t;
        for (size_t i = 0; i < kEffects.size(); ++i) {
            t.texts[i].emplace_back(kEffects[i].id);
            if (!kEffects[i].repeatable) continue;
            for (uint64_t n = 2; n <= kMaxEffectInstances; ++n)
                t.texts[i].push_back(std::string(kEffects[i].id) + "#" + std::to_string(n));
        }
        return t;
    }();
    return table;
}

// Removes entries of `off` equal to the text.
void drop_off_entries(LayerStyle& s, std::string_view id) {
    std::erase_if(s.off, [&](const std::string& e) { return e == id; });
}

}  // namespace

// "x#3" gives number 3; "x", "x#", "x#0" and "x#3a" give 1. The number is never 0, so callers may
// compute number - 2 once they have dealt with 1.
EffectInstanceRef split_effect_instance_id(std::string_view instance_id) {
    const size_t hash = instance_id.find('#');
    if (hash == std::string_view::npos) return {instance_id, 1};
    EffectInstanceRef ref{instance_id.substr(0, hash), 1};
    std::string_view digits = instance_id.substr(hash + 1);
    // from_chars accepts no plus sign, so one is skipped here and "x#+3" reads as 3.
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    if (digits.empty()) return ref;
    uint64_t n = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // A number too large for uint64_t shows up in `ec`, trailing characters in `end`; in both
    // cases the number stays 1.
    if (ec != std::errc() || end != digits.data() + digits.size() || n == 0) return ref;
    ref.number = n;
    return ref;
}

// 0 counts as 1, and numbers above the limit all get the text of the last allowed one.
// Single-instance effects ignore the number.
const std::string& canonical_effect_id(std::string_view effect_id, uint64_t number) {
    const InstanceTexts& t = instance_texts();
    for (size_t i = 0; i < kEffects.size(); ++i) {
        if (kEffects[i].id != effect_id) continue;
        if (!kEffects[i].repeatable || number <= 1) return t.texts[i].front();
        return t.texts[i][size_t(std::min<uint64_t>(number, kMaxEffectInstances) - 1)];
    }
    return t.texts[1].front();  // the stroke
}

// Expects a plain effect id; an unknown id or one with a number gives an empty view.
std::string_view effect_display_name(std::string_view effect_id) {
    const EffectRow* row = find_row(effect_id);
    return row ? row->display_name : std::string_view();
}

bool is_repeatable_effect_id(std::string_view effect_id) {
    return find_repeatable(effect_id) != nullptr;
}

std::vector<StyleEffectEntry> list_style_effects(const LayerStyle& style) {
    std::vector<StyleEffectEntry> out;
    for (const EffectRow& row : kEffects) {
        const uint64_t c = copy_count(style, row);
        // Copies keep their numbers when the main slot is empty: with two copies the loop then
        // gives #2 and #3, and with a filled main slot also the plain id.
        const uint64_t first = has_main(style, row.kind) ? 1 : 2;
        for (uint64_t n = first; n <= c + 1; ++n)
            out.push_back({canonical_effect_id(row.id, n), row.display_name});
    }
    return out;
}

// A plain repeatable id counts the main slot and the copies. Any other text is compared with the
// listed instance ids, so "layer.style.stroke#2" gives 1 when the stroke has one copy.
uint64_t count_effect_instances(const LayerStyle& style, std::string_view id) {
    if (const EffectRow* row = find_repeatable(id))
        return copy_count(style, *row) + (has_main(style, row->kind) ? 1 : 0);
    uint64_t n = 0;
    for (const StyleEffectEntry& e : list_style_effects(style))
        if (e.instance_id == id) ++n;
    return n;
}

// The wanted instance ends up in the main slot whatever its number: "layer.style.stroke#3" puts
// copies[1] there. A number past the last copy or an unknown id gives an empty style.
LayerStyle style_with_single_effect(const LayerStyle& style, std::string_view instance_id) {
    const EffectInstanceRef ref = split_effect_instance_id(instance_id);
    LayerStyle out;
    if (const EffectRow* row = find_repeatable(ref.effect_id)) {
        with_slots(row->kind, [&](auto slots) {
            const auto& copies = slots.copies_of(style);
            if (ref.number == 1)
                slots.main_of(out) = slots.main_of(style);
            else if (ref.number - 2 < copies.size())
                slots.main_of(out) = copies[size_t(ref.number - 2)];
        });
        return out;
    }
    // Repeatable effects must not come this way, because copy_style_effect would bring their
    // further instances along.
    copy_style_effect(style, out, ref.effect_id);
    return out;
}

// For a repeatable effect the main slot alone is replaced and the target's copies stay. An empty
// slot in the source empties the target's.
void copy_effect_into_style(LayerStyle& target, const LayerStyle& source,
                            std::string_view effect_id, bool switched_off) {
    if (const EffectRow* row = find_repeatable(effect_id)) {
        with_slots(row->kind, [&](auto slots) { slots.main_of(target) = slots.main_of(source); });
    } else {
        copy_style_effect(source, target, effect_id);
    }
    // The old entry goes before a new one is added, so the id is not entered twice, and without
    // `switched_off` the effect ends up on.
    drop_off_entries(target, effect_id);
    if (switched_off) target.off.emplace_back(effect_id);
}

void set_effect_instance_params(LayerStyle& style, std::string_view instance_id,
                                const ParamMap& params, const Rgb& foreground,
                                const Rgb& background) {
    const EffectInstanceRef ref = split_effect_instance_id(instance_id);
    const EffectRow* row = find_repeatable(ref.effect_id);
    // The first instance and the single-instance effects are in the main slot already and can be
    // edited in place.
    if (ref.number < 2 || !row) {
        apply_style_effect_params(style, ref.effect_id, params, foreground, background);
        return;
    }
    // A further instance is edited in the main slot of a temporary style and then moved back. If
    // it does not exist yet, the temporary starts empty and the result becomes a new instance.
    LayerStyle single = style_with_single_effect(style, instance_id);
    apply_style_effect_params(single, ref.effect_id, params, foreground, background);
    // Includes the main slot, since the limit applies to all instances together.
    const uint64_t existing = count_effect_instances(style, row->id);
    with_slots(row->kind, [&](auto slots) {
        auto& result = slots.main_of(single);
        auto& copies = slots.copies_of(style);
        // Numbers past the end are pulled back to the first free place: with two copies, #9 gives
        // 2 and is appended as #4.
        const size_t at = size_t(std::min<uint64_t>(ref.number - 2, copies.size()));
        if (result) {
            if (at < copies.size())
                copies[at] = std::move(*result);
            else if (existing < kMaxEffectInstances)  // adding one: keep to the limit
                copies.push_back(std::move(*result));
        } else if (at < copies.size()) {
            // The parameters left no effect in the slot, so the copy goes and the later ones move
            // down by one.
            copies.erase(copies.begin() + std::ptrdiff_t(at));
        }
    });
}

// Leaves style.off untouched; delete_effect_instance is the function that updates the entries as
// well.
void remove_effect_instance(LayerStyle& style, std::string_view instance_id) {
    const EffectInstanceRef ref = split_effect_instance_id(instance_id);
    if (const EffectRow* row = find_repeatable(ref.effect_id)) {
        with_instances(style, row->kind, [&](auto& main, auto& copies) {
            if (ref.number == 1) {
                main.reset();
                // The first copy moves up to fill the gap: main A with copies B and C becomes main
                // B with copy C.
                if (!copies.empty()) {
                    main = std::move(copies.front());
                    copies.erase(copies.begin());
                }
            } else if (ref.number - 2 < copies.size()) {
                copies.erase(copies.begin() + std::ptrdiff_t(ref.number - 2));
            }
        });
        return;
    }
    if (instance_id == "layer.style.satin") style.satin.reset();
    else if (instance_id == "layer.style.outer_glow") style.outer_glow.reset();
    else if (instance_id == "layer.style.inner_glow") style.inner_glow.reset();
    else if (instance_id == "layer.style.bevel_emboss") style.bevel.reset();
    else if (instance_id == "layer.style.pattern_overlay") style.pattern_overlay.reset();
}

void delete_effect_instance(LayerStyle& style, std::string_view instance_id) {
    const EffectInstanceRef ref = split_effect_instance_id(instance_id);
    const EffectRow* row = find_repeatable(ref.effect_id);
    if (!row) {
        remove_effect_instance(style, instance_id);
        drop_off_entries(style, instance_id);
        return;
    }
    // Deleting is a reorder that omits one number. Of three instances, deleting 2 keeps {1, 3},
    // and the old third becomes #2 together with its off entry. A number that does not exist keeps
    // them all.
    const uint64_t c = count_effect_instances(style, row->id);
    std::vector<uint64_t> keep;
    for (uint64_t k = 1; k <= c; ++k)
        if (k != ref.number) keep.push_back(k);
    reorder_effect_instances(style, row->id, keep);
}

// `numbers` holds the old numbers, counted from 1, in the wanted order. With three instances, {3,
// 1} makes the third the main one and the first its copy, and drops the second. A repeated number
// duplicates its instance, and an empty list removes the effect.
void reorder_effect_instances(LayerStyle& style, std::string_view effect_id,
                              std::span<const uint64_t> numbers) {
    const EffectRow* row = find_repeatable(effect_id);
    if (!row) return;
    const uint64_t c = count_effect_instances(style, row->id);
    // Every existing instance may be named; repeats beyond the limit are not added.
    const size_t cap = size_t(std::max<uint64_t>(c, kMaxEffectInstances));
    std::vector<uint64_t> kept;
    for (uint64_t k : numbers)
        if (k >= 1 && k <= c && kept.size() < cap) kept.push_back(k);
    // The off state has to be read before the entries are rewritten, because they use the old
    // numbers.
    std::vector<bool> was_off;
    for (uint64_t k : kept) {
        const std::string& id = canonical_effect_id(row->id, k);
        was_off.push_back(std::find(style.off.begin(), style.off.end(), id) != style.off.end());
    }
    with_instances(style, row->kind, [&](auto& main, auto& copies) {
        using T = typename std::decay_t<decltype(copies)>::value_type;
        // Gathers all instances before the slots are cleared. They are copied out again and not
        // moved, since `kept` may name one twice.
        std::vector<T> all;
        // c counts the main slot only when it is filled; the numbering does too.
        if (main) all.push_back(*main);
        for (const T& copy : copies) all.push_back(copy);
        main.reset();
        copies.clear();
        for (size_t i = 0; i < kept.size(); ++i) {
            const size_t at = size_t(kept[i] - 1);
            if (at >= all.size()) continue;
            if (i == 0)
                main = all[at];
            else
                copies.push_back(all[at]);
        }
    });
    // Comparing after the split removes the entries of every number, including other spellings
    // such as "#+2".
    std::erase_if(style.off, [&](const std::string& e) {
        return split_effect_instance_id(e).effect_id == row->id;
    });
    // `was_off` runs parallel to `kept`, and i + 1 is the new number: with {3, 1} and #3 switched
    // off, the plain id is entered.
    for (size_t i = 0; i < kept.size(); ++i)
        if (was_off[i]) style.off.push_back(canonical_effect_id(row->id, i + 1));
}

void promote_first_copies(LayerStyle& style) {
    for (EffectKind kind : kRepeatable) {
        const EffectRow& row = row_of(kind);
        // Tells whether the numbers have shifted. A filled main slot is left alone, so a second
        // call changes nothing.
        const bool promoted = with_instances(style, kind, [](auto& main, auto& copies) {
            if (main || copies.empty()) return false;
            main = std::move(copies.front());
            copies.erase(copies.begin());
            return true;
        });
        if (!promoted) continue;
        // The promoted copy and those after it are now one number lower, so the off entries are
        // shifted to match; entries for which the shift returns nothing are dropped.
        std::vector<std::string> off;
        for (const std::string& entry : style.off)
            if (auto shifted = shift_effect_instance_id(row.id, entry)) off.push_back(std::move(*shifted));
        style.off = std::move(off);
    }
}

// `hidden` and `off` are not effects, so they are reset on a clone before the comparison: a style
// with nothing but off entries counts as empty.
bool style_is_empty(const LayerStyle& style) {
    LayerStyle copy = style.clone();
    copy.hidden = false;
    copy.off.clear();
    return copy.eq(LayerStyle{});
}

// Multiplies lengths and the overlay scales by f, in main slots and copies alike, and leaves
// opacities and angles as they are. With f = 2, a shadow of distance 5 and size 8 gets 10 and 16.
// Calls add up: doing it twice with 2 scales by 4.
void scale_style_effects(LayerStyle& style, float f) {
    auto shadow = [f](Shadow& s) {
        s.distance *= f;
        s.size *= f;
    };
    if (style.drop_shadow) shadow(*style.drop_shadow);
    for (Shadow& s : style.copies.drop_shadow) shadow(s);
    if (style.inner_shadow) shadow(*style.inner_shadow);
    for (Shadow& s : style.copies.inner_shadow) shadow(s);
    if (style.outer_glow) style.outer_glow->size *= f;
    if (style.inner_glow) style.inner_glow->size *= f;
    if (style.stroke) style.stroke->size *= f;
    for (Stroke& s : style.copies.stroke) s.size *= f;
    if (style.gradient_overlay) style.gradient_overlay->scale *= f;
    for (GradientOverlay& g : style.copies.gradient_overlay) g.scale *= f;
    if (style.pattern_overlay) style.pattern_overlay->scale *= f;
    if (style.bevel) {
        style.bevel->size *= f;
        style.bevel->soften *= f;
    }
    if (style.satin) {
        style.satin->distance *= f;
        style.satin->size *= f;
    }
}

// Reaches the effects that follow the global light and reports whether a value differed. Shadows
// take the angle alone; the altitude goes to the bevel.
bool set_style_global_light(LayerStyle& style, float angle, float altitude) {
    bool changed = false;
    // A NaN compares unequal to everything, so it always counts as a change.
    auto shadow = [&](Shadow& s) {
        // An effect with its own light is neither changed nor counted as a change.
        if (!s.use_global) return;
        if (!(s.angle == angle)) changed = true;
        s.angle = angle;
    };
    if (style.drop_shadow) shadow(*style.drop_shadow);
    for (Shadow& s : style.copies.drop_shadow) shadow(s);
    if (style.inner_shadow) shadow(*style.inner_shadow);
    for (Shadow& s : style.copies.inner_shadow) shadow(s);
    if (style.bevel && style.bevel->use_global) {
        if (!(style.bevel->angle == angle) || !(style.bevel->altitude == altitude)) changed = true;
        style.bevel->angle = angle;
        style.bevel->altitude = altitude;
    }
    return changed;
}

// Reads a text such as "120,30" as angle and altitude. Without the entry both keep the defaults of
// GlobalLight, and a single number sets just the angle.
GlobalLight lookup_global_light(const std::map<std::string, std::string>& info) {
    GlobalLight light;
    const auto it = info.find("global_light");
    if (it == info.end()) return light;
    std::vector<float> numbers;
    std::string_view rest = it->second;
    while (true) {
        const size_t comma = rest.find(',');
        // For the last piece `comma` is npos, so substr takes the whole rest; the loop ends once
        // that piece has been read.
        std::string_view piece = rest.substr(0, comma);
        const auto space = [](char ch) {
            return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\f' || ch == '\v';
        };
        while (!piece.empty() && space(piece.front())) piece.remove_prefix(1);
        while (!piece.empty() && space(piece.back())) piece.remove_suffix(1);
        // from_chars skips neither leading spaces nor a plus sign, so both are removed beforehand.
        if (!piece.empty() && piece.front() == '+') piece.remove_prefix(1);
        float v = 0.f;
        const auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), v);
        // A piece counts when it parses to its very end. Others are passed over without holding a
        // place, so "x,30" gives an angle of 30.
        if (!piece.empty() && ec == std::errc() && end == piece.data() + piece.size()) numbers.push_back(v);
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    if (!numbers.empty()) light.angle = numbers[0];
    if (numbers.size() > 1) light.altitude = numbers[1];
    return light;
}

// The parameter's value is a position in the library's pattern names. The default name is used
// when the key is absent or the position lies past the end, so also when the library is empty.
std::string pattern_name_param(const ParamMap& params, std::string_view key,
                               std::string_view default_name) {
    const auto it = params.find(std::string(key));
    if (it == params.end()) return std::string(default_name);
    const float v = it->second;
    // `v != v` is true for a NaN alone; NaN and negative values select the first pattern. A plain
    // cast of a float too large for uint64_t would be undefined.
    const uint64_t index = (v != v || v < 0.f) ? 0 : saturate_cast<uint64_t>(double(v));
    const std::vector<std::string> names = library_pattern_names();
    if (index < names.size()) return names[size_t(index)];
    return std::string(default_name);
}

}  // namespace orvane
