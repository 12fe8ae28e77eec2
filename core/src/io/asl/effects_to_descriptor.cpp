/*
 * Writes a LayerStyle by visiting its effects in a fixed order and handing each to a function that
 * knows that effect's keys. Single effects go through effect_object and repeatable ones through
 * repeatable, which chooses between one object and a list; both ask is_on for the "enab" value.
 * The writer is the shared state: items land in whichever object is open, so every begun object
 * needs its end_descriptor, while a list has no closing call and relies on its count. Glows,
 * gradient overlays and strokes share write_effect_gradient. The encode functions put the header
 * and root object around the items.
 */
#include "io/asl/effects_to_descriptor.h"

#include <algorithm>
#include <string>

#include "base/numeric.h"
#include "io/descriptor/descriptor_lookup.h"
#include "io/descriptor/descriptor_objects.h"

namespace orvane {

namespace {

using Patterns = std::span<const PatternRecord>;

// Model fractions become percentages, so 0.75 is written as 75. Nothing is clamped here: a bevel
// depth of 2.5 goes out as 250.
void percent(DescriptorWriter& w, std::string_view key, float fraction) {
    w.write_unit_float(key, "#Prc", double(fraction * 100.f));
}
void pixels(DescriptorWriter& w, std::string_view key, float v) { w.write_unit_float(key, "#Pxl", double(v)); }
void blend(DescriptorWriter& w, std::string_view key, BlendMode mode) {
    w.write_enum(key, "BlnM", blend_mode_descriptor_key(mode));
}
// Cuts toward zero instead of rounding: a stop at 0.3 gives 0.3 × 4096 = 1228.8 and is stored as
// 1228.
int32_t truncated(float product) { return saturate_cast<int32_t>(double(product)); }

// The order of a table is the meaning of the model's code, so entries must not be reordered. A
// code past the end takes the last entry and never reads outside the table: with three techniques,
// code 7 gives "Slmt".
template <size_t N>
std::string_view pick(const std::string_view (&ids)[N], uint8_t code) {
    return ids[code < N ? code : N - 1];
}

// The style's `off` list names the first instance by the bare kind id and later ones with a
// number, so the second drop shadow is the id followed by "#2". An instance that is not listed
// counts as on.
bool is_on(const LayerStyle& style, EffectKind kind, size_t instance) {
    std::string id(effect_kind_id(kind));
    if (instance >= 2) id += "#" + std::to_string(instance);
    return std::find(style.off.begin(), style.off.end(), id) == style.off.end();
}

void shadow_items(DescriptorWriter& w, const Shadow& s, bool drop) {
    blend(w, "Md  ", s.blend);
    w.write_rgb_color("Clr ", s.color);
    percent(w, "Opct", s.opacity);
    w.write_bool("uglg", s.use_global);
    w.write_angle("lagl", s.angle);
    pixels(w, "Dstn", s.distance);
    // Spread is a fraction in the model but is stored times 100 under the pixel unit, so 0.25
    // becomes 25 "#Pxl" and not a "#Prc" value.
    pixels(w, "Ckmt", s.spread * 100.f);
    pixels(w, "blur", s.size);
    write_contour(w, "TrnS", s.contour);
    percent(w, "Nose", s.noise);
    w.write_bool("AntA", s.anti_aliased);
    // Only a drop shadow carries this item; all the others are common to both kinds of shadow.
    if (drop) w.write_bool("layerConceals", s.knocks_out);
}

void glow_items(DescriptorWriter& w, const Glow& g, bool inner) {
    blend(w, "Md  ", g.blend);
    // A glow is written with either a gradient or a plain colour, never both, so the presence of
    // "Grad" or "Clr " tells which one it uses.
    if (g.gradient) {
        write_effect_gradient(w, g.gradient->from, g.gradient->to, g.gradient->stops, g.gradient->alpha_stops, 1.f);
    } else {
        w.write_rgb_color("Clr ", g.color);
    }
    percent(w, "Opct", g.opacity);
    w.write_enum("GlwT", "BETE", g.precise ? "PrBL" : "SfBL");
    pixels(w, "Ckmt", g.spread * 100.f);
    pixels(w, "blur", g.size);
    percent(w, "Nose", g.noise);
    percent(w, "ShdN", g.jitter);
    w.write_bool("AntA", g.anti_aliased);
    write_contour(w, "TrnS", g.contour);
    percent(w, "Inpr", g.range);
    if (inner) w.write_enum("glwS", "IGSr", g.center ? "SrcC" : "SrcE");
}

void bevel_items(DescriptorWriter& w, const Bevel& b, Patterns patterns) {
    static constexpr std::string_view kTechniques[] = {"SfBL", "PrBL", "Slmt"};
    static constexpr std::string_view kStyles[] = {"InrB", "OtrB", "Embs", "PlEb"};
    blend(w, "hglM", b.highlight_blend);
    w.write_rgb_color("hglC", b.highlight_color);
    percent(w, "hglO", b.highlight);
    blend(w, "sdwM", b.shadow_blend);
    w.write_rgb_color("sdwC", b.shadow_color);
    percent(w, "sdwO", b.shadow);
    w.write_enum("bvlT", "bvlT", pick(kTechniques, b.technique));
    w.write_enum("bvlS", "BESl", pick(kStyles, b.style));
    w.write_bool("uglg", b.use_global);
    w.write_angle("lagl", b.angle);
    w.write_angle("Lald", b.altitude);
    percent(w, "srgR", b.depth);
    pixels(w, "blur", b.size);
    w.write_enum("bvlD", "BESs", b.up ? "In  " : "Out ");
    write_contour(w, "TrnS", b.gloss);
    w.write_bool("antialiasGloss", b.gloss_aa);
    pixels(w, "Sftn", b.soften);
    // The two switches, here and for the texture, are written even when the part is absent, so the
    // descriptor says false outright. The part's own items follow only when it exists.
    w.write_bool("useShape", b.shape.has_value());
    if (b.shape) {
        write_contour(w, "MpgS", b.shape->contour);
        w.write_bool("AntA", b.shape->anti_aliased);
        percent(w, "Inpr", b.shape->range);
    }
    w.write_bool("useTexture", b.texture.has_value());
    if (b.texture) {
        w.write_bool("InvT", b.texture->invert);
        w.write_bool("Algn", true);
        percent(w, "Scl ", b.texture->scale);
        percent(w, "textureDepth", b.texture->depth);
        write_pattern_ref(w, b.texture->pattern, patterns);
    }
}

void color_overlay_items(DescriptorWriter& w, const Overlay& o) {
    blend(w, "Md  ", o.blend);
    w.write_rgb_color("Clr ", o.color);
    percent(w, "Opct", o.opacity);
}

void gradient_overlay_items(DescriptorWriter& w, const GradientOverlay& g) {
    static constexpr std::string_view kStyles[] = {"Lnr ", "Rdl ", "Angl", "Rflc", "Dmnd"};
    blend(w, "Md  ", g.blend);
    percent(w, "Opct", g.opacity);
    write_effect_gradient(w, g.from, g.to, g.stops, g.alpha_stops, 1.f);
    w.write_angle("Angl", g.angle);
    w.write_enum("Type", "GrdT", pick(kStyles, g.style));
    w.write_bool("Rvrs", g.reverse);
    w.write_bool("Algn", true);
    percent(w, "Scl ", g.scale);
}

void stroke_items(DescriptorWriter& w, const Stroke& s, Patterns patterns) {
    static constexpr std::string_view kPositions[] = {"OutF", "InsF", "CtrF"};
    // Strokes have a sixth style that gradient overlays lack. Code 5 gives "shapeburst" here,
    // while the five-entry table of the overlay would turn it into "Dmnd".
    static constexpr std::string_view kStyles[] = {"Lnr ", "Rdl ", "Angl", "Rflc", "Dmnd", "shapeburst"};
    // The fill code alone does not decide: its data must be there too. A stroke with fill 2 but no
    // pattern leaves both flags false and is written as "SClr" with its colour, so the paint type
    // never announces items that do not follow.
    const bool gradient = s.fill == 1 && s.gradient;
    const bool pattern = s.fill == 2 && s.pattern;
    w.write_enum("Styl", "FStl", pick(kPositions, s.position));
    w.write_enum("PntT", "FrFl", gradient ? "GrFl" : pattern ? "Ptrn" : "SClr");
    blend(w, "Md  ", s.blend);
    percent(w, "Opct", s.opacity);
    pixels(w, "Sz  ", s.size);
    w.write_rgb_color("Clr ", s.color);
    if (gradient) {
        const GradientOverlay& g = *s.gradient;
        write_effect_gradient(w, g.from, g.to, g.stops, g.alpha_stops, 1.f);
        w.write_angle("Angl", g.angle);
        w.write_enum("Type", "GrdT", pick(kStyles, g.style));
        w.write_bool("Rvrs", g.reverse);
        w.write_bool("Algn", true);
        percent(w, "Scl ", g.scale);
    }
    if (pattern) {
        write_pattern_ref(w, s.pattern->pattern, patterns);
        percent(w, "Scl ", s.pattern->scale);
        w.write_bool("Lnkd", true);
    }
}

void satin_items(DescriptorWriter& w, const Satin& s) {
    blend(w, "Md  ", s.blend);
    w.write_rgb_color("Clr ", s.color);
    w.write_bool("Invr", s.invert);
    percent(w, "Opct", s.opacity);
    w.write_angle("lagl", s.angle);
    pixels(w, "Dstn", s.distance);
    pixels(w, "blur", s.size);
    write_contour(w, "MpgS", s.contour);
    w.write_bool("AntA", s.anti_aliased);
}

void pattern_overlay_items(DescriptorWriter& w, const PatternOverlay& p, Patterns patterns) {
    blend(w, "Md  ", p.blend);
    percent(w, "Opct", p.opacity);
    write_pattern_ref(w, p.pattern, patterns);
    percent(w, "Scl ", p.scale);
    w.write_bool("Algn", true);
}

// One effect object under its key: "enab", then the effect's items.
template <class Items>
void effect_object(DescriptorWriter& w, std::string_view key, bool on, Items items) {
    // The key doubles as the object's class id. "enab" comes first, and the callback then adds its
    // items to the object opened here.
    w.begin_object(key, key);
    w.write_bool("enab", on);
    items();
    w.end_descriptor();
}

// A repeatable effect: a "…Multi" list when it has further instances, else one object.
template <class T, class Items>
void repeatable(DescriptorWriter& w, const LayerStyle& style, EffectKind kind, std::string_view multi_key,
                std::string_view key, const std::optional<T>& main, const std::vector<T>& copies, Items items) {
    // Without copies the effect keeps its plain key, and a missing main instance writes nothing at
    // all.
    if (copies.empty()) {
        if (main) effect_object(w, key, is_on(style, kind, 1), [&] { items(*main); });
        return;
    }
    // The count is written ahead of the elements, so it has to match the calls to element below: a
    // main instance and two copies announce 3.
    w.begin_list(multi_key, uint32_t(copies.size() + (main ? 1 : 0)));
    // Copies are numbered from 2 even when there is no main instance, so each keeps the id that
    // `off` uses for it. Two copies without a main one are looked up as "#2" and "#3", not as the
    // bare id and "#2".
    size_t instance = main ? 1 : 2;
    const auto element = [&](const T& effect) {
        w.begin_list_object(key);
        // The counter advances once per element, so the calls must stay in the order main, then
        // copies.
        w.write_bool("enab", is_on(style, kind, instance++));
        items(effect);
        w.end_descriptor();
    };
    if (main) element(*main);
    for (const T& copy : copies) element(copy);
}

}  // namespace

void write_effect_gradient(DescriptorWriter& w, const Rgb& from, const Rgb& to, std::span<const ColorStop> stops,
                           std::span<const AlphaStop> alpha_stops, float smoothness) {
    // These vectors live for the whole function because the spans below may point into them. The
    // two lists fall back independently: a gradient with five colours and no opacity stops keeps
    // its colours and gets two opaque stops.
    const std::vector<ColorStop> two_colours = {ColorStop{0.f, 0.5f, from}, ColorStop{1.f, 0.5f, to}};
    const std::vector<AlphaStop> two_alphas = {AlphaStop{0.f, 0.5f, 1.f}, AlphaStop{1.f, 0.5f, 1.f}};
    if (stops.empty()) stops = two_colours;
    if (alpha_stops.empty()) alpha_stops = two_alphas;
    w.begin_object("Grad", "Grdn");
    w.write_text("Nm  ", "Custom");
    w.write_enum("GrdF", "GrdF", "CstS");
    // Smoothness is clamped to 0–1 and then rounded, unlike the stop positions: 0.3 gives 1229
    // here but 1228 as a location.
    w.write_double("Intr", std::round(double(std::clamp(smoothness, 0.f, 1.f) * 4096.f)));
    w.begin_list("Clrs", uint32_t(stops.size()));
    for (const ColorStop& s : stops) {
        w.begin_list_object("Clrt");
        w.write_rgb_color("Clr ", s.color);
        w.write_enum("Type", "Clry", "UsrS");
        w.write_long("Lctn", truncated(s.pos * 4096.f));
        w.write_long("Mdpn", truncated(s.mid * 100.f));
        w.end_descriptor();
    }
    w.begin_list("Trns", uint32_t(alpha_stops.size()));
    for (const AlphaStop& s : alpha_stops) {
        w.begin_list_object("TrnS");
        percent(w, "Opct", s.alpha);
        w.write_long("Lctn", truncated(s.pos * 4096.f));
        w.write_long("Mdpn", truncated(s.mid * 100.f));
        w.end_descriptor();
    }
    w.end_descriptor();
}

void write_layer_style_effects(DescriptorWriter& w, const LayerStyle& style, Patterns patterns) {
    percent(w, "Scl ", 1.f);
    // Hiding the whole style clears only this master switch. The effects are still written with
    // their own "enab" values, so the choice of each instance is kept.
    w.write_bool("masterFXSwitch", !style.hidden);
    repeatable(w, style, EffectKind::DropShadow, "dropShadowMulti", "DrSh", style.drop_shadow,
               style.copies.drop_shadow, [&](const Shadow& s) { shadow_items(w, s, true); });
    repeatable(w, style, EffectKind::InnerShadow, "innerShadowMulti", "IrSh", style.inner_shadow,
               style.copies.inner_shadow, [&](const Shadow& s) { shadow_items(w, s, false); });
    // An effect that cannot repeat is always instance 1, so `off` lists it by its bare id.
    if (style.outer_glow)
        effect_object(w, "OrGl", is_on(style, EffectKind::OuterGlow, 1), [&] { glow_items(w, *style.outer_glow, false); });
    if (style.inner_glow)
        effect_object(w, "IrGl", is_on(style, EffectKind::InnerGlow, 1), [&] { glow_items(w, *style.inner_glow, true); });
    if (style.bevel)
        effect_object(w, "ebbl", is_on(style, EffectKind::Bevel, 1), [&] { bevel_items(w, *style.bevel, patterns); });
    repeatable(w, style, EffectKind::ColorOverlay, "solidFillMulti", "SoFi", style.color_overlay,
               style.copies.color_overlay, [&](const Overlay& o) { color_overlay_items(w, o); });
    repeatable(w, style, EffectKind::GradientOverlay, "gradientFillMulti", "GrFl", style.gradient_overlay,
               style.copies.gradient_overlay, [&](const GradientOverlay& g) { gradient_overlay_items(w, g); });
    repeatable(w, style, EffectKind::Stroke, "frameFXMulti", "FrFX", style.stroke, style.copies.stroke,
               [&](const Stroke& s) { stroke_items(w, s, patterns); });
    if (style.satin) effect_object(w, "ChFX", is_on(style, EffectKind::Satin, 1), [&] { satin_items(w, *style.satin); });
    if (style.pattern_overlay)
        effect_object(w, "patternFill", is_on(style, EffectKind::PatternOverlay, 1),
                      [&] { pattern_overlay_items(w, *style.pattern_overlay, patterns); });
}

std::vector<uint8_t> encode_lfx2_descriptor(const LayerStyle& style, Patterns patterns) {
    DescriptorWriter w;
    w.put_u32(0);
    w.put_u32(16);
    // The root object must be closed before the bytes are taken, and write_layer_style_effects
    // only appends to it.
    w.begin_descriptor("null");
    write_layer_style_effects(w, style, patterns);
    w.end_descriptor();
    return w.take_bytes();
}

LayerEffectsBlock encode_layer_effects_block(const LayerStyle& style, Patterns patterns) {
    // The flag looks at the same copies that make repeatable write a list, so a style with just
    // one instance of each effect stays a plain block.
    return LayerEffectsBlock{encode_lfx2_descriptor(style, patterns), !style.copies.all_empty()};
}

}  // namespace orvane
