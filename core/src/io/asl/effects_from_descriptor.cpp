/*
 * Builds a LayerStyle from a Photoshop effects object. layer_style_from_lfx2 reads the effects
 * stored under single keys, then the lists that can hold several instances of one effect, handing
 * each enabled object to a converter that returns a complete struct. Converters report no errors:
 * an item that yields no value takes the fallback given beside its key. Pattern names come through
 * a resolver supplied by the caller, for which resolve_pattern_reference does the lookup by id or
 * name.
 */
#include "io/asl/effects_from_descriptor.h"

#include <algorithm>
#include <compare>

#include "io/descriptor/descriptor_lookup.h"
#include "io/descriptor/descriptor_objects.h"

namespace orvane {

namespace {

using Items = std::span<const DescItem>;

float number(Items items, std::string_view key, float stored_default) {
    return descriptor_number_at(items, key).value_or(stored_default);
}
// The fallback is in the file's unit and is divided as well: a stored or default 75 becomes 0.75.
// Passing 0.75 as the default would give 0.0075.
float percent(Items items, std::string_view key, float stored_default) {
    return number(items, key, stored_default) / 100.f;
}
bool flag(Items items, std::string_view key, bool fallback) {
    return descriptor_bool_at(items, key).value_or(fallback);
}
// The view points into the descriptor's own string and must not outlive it. A missing key gives an
// empty view, which matches none of the compared names, so callers end at their last choice.
std::string_view enum_of(Items items, std::string_view key) {
    const std::string* v = descriptor_enum_at(items, key);
    return v ? std::string_view(*v) : std::string_view();
}
// Keeps a glow or contour range between 1% and 100%; a stored 0 becomes 0.01, so the range is
// never zero.
float clamp_range(float v) { return std::clamp(v, 0.01f, 1.f); }

// Gives an empty name when there is no reference, no resolver or no answer. The effect itself is
// kept, and collecting pattern names later skips the empty one.
std::string pattern_name(Items items, const PatternResolver& resolve) {
    const Descriptor* ref = descriptor_object_at(items, "Ptrn");
    if (!ref || !resolve) return {};
    return resolve(*ref).value_or(std::string());
}

std::string plain_name(const std::string& text) {
    const size_t eq = text.rfind('=');
    return eq == std::string::npos ? text : text.substr(eq + 1);
}

// Shared by gradient overlays and gradient strokes. Opacity is left for the caller to set, and
// blend stays Normal unless the caller replaces it.
GradientOverlay gradient_from(Items items, bool stroke_styles) {
    GradientOverlay g;
    g.blend = BlendMode::Normal;
    EffectStops stops = gradient_stops_from_descriptor(items);
    // The end colours are copied before the stops are moved out below. Without any stops the
    // gradient runs from black to white.
    g.from = stops.stops.empty() ? Rgb{0.f, 0.f, 0.f} : stops.stops.front().color;
    g.to = stops.stops.empty() ? Rgb{1.f, 1.f, 1.f} : stops.stops.back().color;
    g.stops = std::move(stops.stops);
    g.alpha_stops = std::move(stops.alpha_stops);
    g.angle = number(items, "Angl", 90.f);
    g.reverse = flag(items, "Rvrs", false);
    const std::string_view type = enum_of(items, "Type");
    // "Angl" is a style here, although the same four letters are the key of the angle above.
    // "shapeburst" counts only for strokes; in an overlay it becomes 0, as do missing and unknown
    // types.
    g.style = type == "Rdl " ? 1 : type == "Angl" ? 2 : type == "Rflc" ? 3 : type == "Dmnd" ? 4
            : (stroke_styles && type == "shapeburst") ? 5 : 0;
    g.scale = percent(items, "Scl ", 100.f);
    return g;
}

// A single-key effect: present when its key holds an object that is switched on.
template <class T, class Convert>
void read_single(Items items, std::string_view key, std::optional<T>& slot, Convert convert) {
    // A missing or disabled object leaves the slot untouched, so the effect stays absent.
    const Descriptor* obj = descriptor_object_at(items, key);
    if (!obj || !effect_object_enabled(*obj)) return;
    slot = convert(obj->items);
}

// A "…Multi" list with an instance switched on replaces the single key's result: the
// first becomes the effect, the others its copies.
template <class T, class Convert>
void read_multi(Items items, std::string_view key, std::optional<T>& slot, std::vector<T>& copies, Convert convert) {
    const DescValue::List* list = descriptor_list_at(items, key);
    if (!list) return;
    const std::vector<const Descriptor*> objects = enabled_effect_objects(*list);
    // With nothing enabled in the list, the result of the single key stands.
    if (objects.empty()) return;
    slot = convert(objects[0]->items);
    copies.clear();
    for (size_t i = 1; i < objects.size(); ++i) copies.push_back(convert(objects[i]->items));
}

// Each choice below compares the stored id with the known names and gives 0 for anything else, so
// an unfamiliar style or technique still produces a bevel.
Bevel bevel_from(Items items, const PatternResolver& resolve) {
    Bevel b;
    const std::string_view style = enum_of(items, "bvlS");
    b.style = style == "OtrB" ? 1 : style == "Embs" ? 2 : style == "PlEb" ? 3 : 0;
    const std::string_view technique = enum_of(items, "bvlT");
    b.technique = technique == "PrBL" ? 1 : technique == "Slmt" ? 2 : 0;
    b.depth = percent(items, "srgR", 100.f);
    // Only an explicit "Out " turns the bevel down; a missing direction means up.
    b.up = enum_of(items, "bvlD") != "Out ";
    b.size = number(items, "blur", 5.f);
    b.soften = number(items, "Sftn", 0.f);
    b.angle = number(items, "lagl", 120.f);
    b.altitude = number(items, "Lald", 30.f);
    b.use_global = flag(items, "uglg", false);
    b.highlight_blend = descriptor_blend_mode(items, "hglM", BlendMode::Screen);
    b.highlight_color = descriptor_color(items, "hglC").value_or(Rgb{1.f, 1.f, 1.f});
    b.highlight_choice = ColorChoice::Custom;
    b.highlight = percent(items, "hglO", 75.f);
    b.shadow_blend = descriptor_blend_mode(items, "sdwM", BlendMode::Multiply);
    b.shadow_color = descriptor_color(items, "sdwC").value_or(Rgb{0.f, 0.f, 0.f});
    b.shadow_choice = ColorChoice::Custom;
    b.shadow = percent(items, "sdwO", 75.f);
    // The gloss contour is under "TrnS" and the shape contour under "MpgS" further down. Swapping
    // the keys would exchange the two curves.
    b.gloss = descriptor_contour(items, "TrnS");
    b.gloss_aa = flag(items, "antialiasGloss", false);
    // Contour and texture are read only when their switch is on. Otherwise the optional stays
    // empty, even if the object still carries their settings.
    if (flag(items, "useShape", false)) {
        BevelShape shape;
        shape.contour = descriptor_contour(items, "MpgS");
        shape.range = clamp_range(percent(items, "Inpr", 50.f));
        shape.anti_aliased = flag(items, "AntA", false);
        b.shape = shape;
    }
    if (flag(items, "useTexture", false)) {
        BevelTexture texture;
        texture.pattern = pattern_name(items, resolve);
        texture.scale = percent(items, "Scl ", 100.f);
        texture.depth = percent(items, "textureDepth", 100.f);
        texture.invert = flag(items, "InvT", false);
        b.texture = texture;
    }
    return b;
}

// The shared overlay converter takes whole descriptors, so the items are copied into a temporary
// one. One descriptor goes in and the first overlay is taken out, which relies on the converter
// returning an entry for it.
Overlay overlay_from(Items items) {
    Descriptor d;
    d.items.assign(items.begin(), items.end());
    return overlays_from_descriptors(std::span<const Descriptor>(&d, 1)).front();
}

Satin satin_from(Items items) {
    Satin s;
    s.blend = descriptor_blend_mode(items, "Md  ", BlendMode::Multiply);
    s.color = descriptor_color(items, "Clr ").value_or(Rgb{0.f, 0.f, 0.f});
    s.color_choice = ColorChoice::Custom;
    s.opacity = percent(items, "Opct", 50.f);
    s.angle = number(items, "lagl", 19.f);
    s.distance = number(items, "Dstn", 11.f);
    s.size = number(items, "blur", 14.f);
    // A missing "Invr" means inverted, whereas most switches here fall back to off.
    s.invert = flag(items, "Invr", true);
    s.contour = descriptor_contour(items, "MpgS");
    s.anti_aliased = flag(items, "AntA", false);
    return s;
}

PatternOverlay pattern_overlay_from(Items items, const PatternResolver& resolve) {
    PatternOverlay p;
    p.blend = descriptor_blend_mode(items, "Md  ", BlendMode::Normal);
    p.opacity = percent(items, "Opct", 100.f);
    p.pattern = pattern_name(items, resolve);
    p.scale = percent(items, "Scl ", 100.f);
    return p;
}

}  // namespace

// Only a stored false disables an effect. An object without "enab" counts as switched on.
bool effect_object_enabled(const Descriptor& object) {
    const auto enab = descriptor_bool_at(object.items, "enab");
    return !(enab && !*enab);
}

// Keeps the list's order and skips elements that are not objects. The pointers refer into the
// list, so it must outlive them and stay unchanged.
std::vector<const Descriptor*> enabled_effect_objects(const DescValue::List& list) {
    std::vector<const Descriptor*> out;
    for (const DescValue& element : list)
        if (const Descriptor* obj = element.as_object(); obj && effect_object_enabled(*obj)) out.push_back(obj);
    return out;
}

// Without a "Grad" object both lists come back empty, and the callers choose their own fallback
// colours.
EffectStops gradient_stops_from_descriptor(Items items) {
    EffectStops out;
    const Descriptor* grad = descriptor_object_at(items, "Grad");
    if (!grad) return out;
    if (const DescValue::List* colours = descriptor_list_at(grad->items, "Clrs")) {
        for (const DescValue& e : *colours) {
            const Descriptor* s = e.as_object();
            if (!s) continue;
            // Locations run from 0 to 4096, so 2048 becomes 0.5. Midpoints are percentages, and 50
            // also becomes 0.5.
            out.stops.push_back(ColorStop{number(s->items, "Lctn", 0.f) / 4096.f, percent(s->items, "Mdpn", 50.f),
                                          descriptor_color(s->items, "Clr ").value_or(Rgb{0.f, 0.f, 0.f})});
        }
    }
    if (const DescValue::List* alphas = descriptor_list_at(grad->items, "Trns")) {
        for (const DescValue& e : *alphas) {
            const Descriptor* s = e.as_object();
            if (!s) continue;
            out.alpha_stops.push_back(AlphaStop{number(s->items, "Lctn", 0.f) / 4096.f,
                                                percent(s->items, "Mdpn", 50.f), percent(s->items, "Opct", 100.f)});
        }
    }
    // strong_order ranks every float, NaN included, so the comparison stays a valid ordering for
    // the sort; a plain less-than would not with a NaN position from a damaged file.
    const auto by_pos = [](const auto& a, const auto& b) { return std::strong_order(a.pos, b.pos) < 0; };
    // Stable sorting keeps stops at the same position in file order, which preserves the direction
    // of a hard colour edge.
    std::stable_sort(out.stops.begin(), out.stops.end(), by_pos);
    std::stable_sort(out.alpha_stops.begin(), out.alpha_stops.end(), by_pos);
    return out;
}

// Serves drop and inner shadows alike, so both get the same fallbacks, such as 75% opacity and an
// angle of 120.
Shadow shadow_from_descriptor(Items items) {
    Shadow s;
    s.blend = descriptor_blend_mode(items, "Md  ", BlendMode::Multiply);
    s.color = descriptor_color(items, "Clr ").value_or(Rgb{0.f, 0.f, 0.f});
    s.color_choice = ColorChoice::Custom;
    s.opacity = percent(items, "Opct", 75.f);
    s.angle = number(items, "lagl", 120.f);
    s.use_global = flag(items, "uglg", false);
    s.distance = number(items, "Dstn", 5.f);
    s.spread = percent(items, "Ckmt", 0.f);
    s.size = number(items, "blur", 5.f);
    s.contour = descriptor_contour(items, "TrnS");
    s.noise = percent(items, "Nose", 0.f);
    s.anti_aliased = flag(items, "AntA", false);
    // Falls back to true: a shadow that does not mention the item is knocked out by its layer.
    s.knocks_out = flag(items, "layerConceals", true);
    return s;
}

// The caller decides `center`: outer glows pass false, inner glows pass whether "glwS" is "SrcC".
Glow glow_from_descriptor(Items items, bool center) {
    Glow g;
    g.blend = descriptor_blend_mode(items, "Md  ", BlendMode::Screen);
    EffectStops stops = gradient_stops_from_descriptor(items);
    // The glow's own colour wins, then the first gradient stop, then a pale yellow. The stop is
    // copied here because the stops may be moved away below.
    const Rgb first = stops.stops.empty() ? Rgb{1.f, 1.f, 0.745f} : stops.stops.front().color;
    g.color = descriptor_color(items, "Clr ").value_or(first);
    g.color_choice = ColorChoice::Custom;
    g.opacity = percent(items, "Opct", 75.f);
    g.spread = percent(items, "Ckmt", 0.f);
    g.size = number(items, "blur", 5.f);
    g.contour = descriptor_contour(items, "TrnS");
    g.precise = enum_of(items, "GlwT") == "PrBL";
    g.range = clamp_range(percent(items, "Inpr", 50.f));
    g.noise = percent(items, "Nose", 0.f);
    g.jitter = percent(items, "ShdN", 0.f);
    g.anti_aliased = flag(items, "AntA", false);
    g.center = center;
    // A gradient is used only when there is no plain colour object, so an object holding both
    // becomes a solid glow.
    if (!descriptor_object_at(items, "Clr ") && descriptor_object_at(items, "Grad")) {
        GradientOverlay grad;
        grad.from = stops.stops.empty() ? Rgb{1.f, 1.f, 1.f} : stops.stops.front().color;
        grad.to = stops.stops.empty() ? Rgb{1.f, 1.f, 1.f} : stops.stops.back().color;
        grad.stops = std::move(stops.stops);
        grad.alpha_stops = std::move(stops.alpha_stops);
        // Of the gradient only its stops come from the file. The other values are fixed to neutral
        // ones, since opacity and blend are already held by the glow itself.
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

GradientOverlay gradient_overlay_from_descriptor(Items items) {
    GradientOverlay g = gradient_from(items, false);
    // Replaces the Normal that gradient_from set with the overlay's own mode.
    g.blend = descriptor_blend_mode(items, "Md  ", BlendMode::Normal);
    g.opacity = percent(items, "Opct", 100.f);
    return g;
}

Stroke stroke_from_descriptor(Items items, const PatternResolver& resolve_pattern) {
    Stroke s;
    s.blend = descriptor_blend_mode(items, "Md  ", BlendMode::Normal);
    EffectStops stops = gradient_stops_from_descriptor(items);
    // The colour is filled in for every kind of stroke: its own colour first, then the first
    // gradient stop, then black.
    s.color = descriptor_color(items, "Clr ").value_or(stops.stops.empty() ? Rgb{0.f, 0.f, 0.f}
                                                                           : stops.stops.front().color);
    s.color_choice = ColorChoice::Custom;
    s.opacity = percent(items, "Opct", 100.f);
    s.size = number(items, "Sz  ", 3.f);
    const std::string_view position = enum_of(items, "Styl");
    // Missing and unknown positions give 0, as do unknown fills below, which leaves a plain colour
    // stroke without gradient or pattern.
    s.position = position == "InsF" ? 1 : position == "CtrF" ? 2 : 0;
    const std::string_view fill = enum_of(items, "PntT");
    s.fill = fill == "GrFl" ? 1 : fill == "Ptrn" ? 2 : 0;
    if (s.fill == 1) {
        // Passing true lets "shapeburst" through as style 5.
        GradientOverlay g = gradient_from(items, true);
        // The stroke's opacity was already read into the stroke, so the gradient inside it stays
        // fully opaque.
        g.opacity = 1.f;
        s.gradient = std::move(g);
    }
    if (s.fill == 2) {
        PatternOverlay p;
        p.pattern = pattern_name(items, resolve_pattern);
        p.scale = percent(items, "Scl ", 100.f);
        s.pattern = std::move(p);
    }
    return s;
}

// A matching id wins and gives the record's own name, even if the reference carries another one.
// If no id matches, the reference's name is used after its last '=', so "x=Bricks" gives "Bricks".
// Only a reference with no match and no name gives nothing.
std::optional<std::string> resolve_pattern_reference(Items items, std::span<const PatternRecord> patterns) {
    if (const std::string* id = descriptor_text_at(items, "Idnt"); id && !patterns.empty()) {
        for (const PatternRecord& p : patterns)
            if (p.id == *id) return p.pattern.name;
    }
    if (const std::string* name = descriptor_text_at(items, "Nm  ")) return plain_name(*name);
    return std::nullopt;
}

LayerStyle layer_style_from_lfx2(const Descriptor& effects, const PatternResolver& resolve_pattern) {
    const Items items = effects.items;
    LayerStyle style;
    // The file stores whether effects are shown and the style whether they are hidden, hence the
    // negation. Without the switch the style keeps its initial value.
    if (const auto master = descriptor_bool_at(items, "masterFXSwitch")) style.hidden = !*master;
    read_single(items, "DrSh", style.drop_shadow, shadow_from_descriptor);
    read_single(items, "IrSh", style.inner_shadow, shadow_from_descriptor);
    read_single(items, "OrGl", style.outer_glow, [](Items i) { return glow_from_descriptor(i, false); });
    read_single(items, "IrGl", style.inner_glow,
                [](Items i) { return glow_from_descriptor(i, enum_of(i, "glwS") == "SrcC"); });
    read_single(items, "ebbl", style.bevel, [&](Items i) { return bevel_from(i, resolve_pattern); });
    read_single(items, "SoFi", style.color_overlay, overlay_from);
    read_single(items, "GrFl", style.gradient_overlay, gradient_overlay_from_descriptor);
    const auto stroke = [&](Items i) { return stroke_from_descriptor(i, resolve_pattern); };
    read_single(items, "FrFX", style.stroke, stroke);
    // The lists must come after the single keys, because an enabled list entry replaces what the
    // single key gave. With three enabled shadows, the first becomes the effect and the other two
    // its copies.
    read_multi(items, "dropShadowMulti", style.drop_shadow, style.copies.drop_shadow, shadow_from_descriptor);
    read_multi(items, "innerShadowMulti", style.inner_shadow, style.copies.inner_shadow, shadow_from_descriptor);
    read_multi(items, "solidFillMulti", style.color_overlay, style.copies.color_overlay, overlay_from);
    read_multi(items, "gradientFillMulti", style.gradient_overlay, style.copies.gradient_overlay,
               gradient_overlay_from_descriptor);
    read_multi(items, "frameFXMulti", style.stroke, style.copies.stroke, stroke);
    // Satin and the pattern overlay, like the glows and the bevel, are read from a single key only
    // and have no list to merge.
    read_single(items, "ChFX", style.satin, satin_from);
    read_single(items, "patternFill", style.pattern_overlay,
                [&](Items i) { return pattern_overlay_from(i, resolve_pattern); });
    return style;
}

}  // namespace orvane
