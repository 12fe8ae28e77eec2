/*
 * Checks the conversion between the flat number maps of the effect dialogs and the effect records,
 * in both directions. apply_style_effect_params fills one main slot from a map, and
 * style_effect_params lists a slot's values again. The tests fix how missing, fractional and
 * out-of-range numbers are treated, which differs from key to key, and which parts of a record
 * survive a change of fill. A round trip over all parameter specs then ties the two directions
 * together. Pattern names and positions depend on the library the fixture sets up.
 */
#include "ops/layer_style/style_param_conversion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ops/layer_style/style_params.h"
#include "model/pattern_library.h"
#include "ops/layer_style/style_effect_params.h"
#include "model/gradient_library.h"
#include "model/gradient_record.h"
#include "support/style_library_fixture.h"

namespace orvane {
namespace {

// The foreground and background colours differ in each component, so swapping them would show.
const Rgb kFg{0.9f, 0.2f, 0.1f};
const Rgb kBg{0.1f, 0.3f, 0.8f};

class StyleConversionTest : public test::StyleLibraryTest {
protected:
    // The style is taken by value and returned, so a test can apply a map to an earlier result and
    // still compare against it.
    static LayerStyle applied(std::string_view id, const ParamMap& map, LayerStyle style = {}) {
        apply_style_effect_params(style, id, map, kFg, kBg);
        return style;
    }
};

TEST_F(StyleConversionTest, EffectColourChoices) {
    struct Case {
        float choice;
        Rgb color;
        uint8_t stored;
    };
    // Choices 0 to 6 are black, white, foreground, background, red, yellow and custom, with
    // fractions cut off, so 6.9 is custom. An unknown choice paints black but keeps its number for
    // storage, held to what a byte can take: 9 stays 9 and 300 becomes 255.
    for (const Case& c : {Case{0, {0, 0, 0}, 0}, Case{1, {1, 1, 1}, 1}, Case{2, kFg, 2}, Case{3, kBg, 3},
                          Case{4, {1, 0, 0}, 4}, Case{5, {1, 1, 0.745f}, 5}, Case{6, {0.25f, 2.f, 0}, 6},
                          Case{9, {0, 0, 0}, 9}, Case{300, {0, 0, 0}, 255}, Case{6.9f, {0.25f, 2.f, 0}, 6}}) {
        // The custom colour lacks blue (0) and is not clamped.
        const LayerStyle s =
            applied("layer.style.color_overlay", {{"color", c.choice}, {"color_r", 0.25f}, {"color_g", 2.f}});
        ASSERT_TRUE(s.color_overlay);
        EXPECT_EQ(s.color_overlay->color, c.color) << c.choice;
        EXPECT_EQ(uint8_t(s.color_overlay->color_choice), c.stored) << c.choice;
    }
    // Without a "color" key the choice counts as 0, so the result is black and the custom red
    // given here is ignored.
    const LayerStyle none = applied("layer.style.color_overlay", {{"color_r", 0.5f}});
    EXPECT_EQ(none.color_overlay->color, (Rgb{0, 0, 0}));
    EXPECT_EQ(none.color_overlay->color_choice, ColorChoice::Black);
}

TEST_F(StyleConversionTest, BlendOptionsAndIndices) {
    struct Case {
        float option;
        BlendMode mode;
    };
    // Fractions are cut, so 8.9 is option 8, Screen. The last option is 26; anything above it or
    // below 0 falls back to Normal rather than to the nearest end.
    for (const Case& c : {Case{0, BlendMode::Normal}, Case{1, BlendMode::Dissolve}, Case{3, BlendMode::Multiply},
                          Case{8.9f, BlendMode::Screen}, Case{26, BlendMode::Luminosity}, Case{27, BlendMode::Normal},
                          Case{1e9f, BlendMode::Normal}, Case{-3, BlendMode::Normal}}) {
        EXPECT_EQ(blend_mode_from_option(c.option), c.mode) << c.option;
    }
    // The contour is rounded, so 4.5 gives 5, and held between 0 and 11. The stroke's position is
    // cut instead: 1.9 gives 1.
    const LayerStyle contour = applied("layer.style.satin", {{"contour", 4.5f}});
    EXPECT_EQ(contour.satin->contour, 5);
    EXPECT_EQ(applied("layer.style.satin", {{"contour", 30.f}}).satin->contour, 11);
    EXPECT_EQ(applied("layer.style.satin", {{"contour", -2.f}}).satin->contour, 0);
    EXPECT_EQ(applied("layer.style.stroke", {{"position", 1.9f}}).stroke->position, 1);
}

TEST_F(StyleConversionTest, EmptyMapDropShadowIsBlackNormalZeros) {
    // A missing key is read as 0 and does not fall back to the record's own default: a fresh
    // Shadow has opacity 0.75, this one 0. The exception is knocks_out, which stays true when its
    // key is absent.
    const LayerStyle s = applied("layer.style.drop_shadow", {});
    ASSERT_TRUE(s.drop_shadow);
    const Shadow& d = *s.drop_shadow;
    EXPECT_EQ(d.blend, BlendMode::Normal);
    EXPECT_EQ(d.color, (Rgb{0, 0, 0}));
    EXPECT_EQ(d.color_choice, ColorChoice::Black);
    EXPECT_EQ(d.opacity, 0.f);
    EXPECT_EQ(d.angle, 0.f);
    EXPECT_EQ(d.distance, 0.f);
    EXPECT_EQ(d.spread, 0.f);
    EXPECT_EQ(d.size, 0.f);
    EXPECT_EQ(d.contour, 0);
    EXPECT_EQ(d.noise, 0.f);
    EXPECT_TRUE(d.knocks_out);
    EXPECT_FALSE(d.use_global);
    EXPECT_FALSE(d.anti_aliased);
    // An inner shadow's map never has knocks_out.
    EXPECT_TRUE(applied("layer.style.inner_shadow", {{"opacity", 50.f}}).inner_shadow->knocks_out);
    // The dialog's value is a percentage; 250 would be 2.5 and is held at 1.
    EXPECT_EQ(applied("layer.style.drop_shadow", {{"noise", 250.f}}).drop_shadow->noise, 1.f);
}

TEST_F(StyleConversionTest, OnlyTheNamedSlotChanges) {
    LayerStyle style;
    style.satin = Satin{};
    style.hidden = true;
    style.off = {"layer.style.satin"};
    style.copies.drop_shadow.push_back(Shadow{});
    LayerStyle expected = style;
    const LayerStyle changed = applied("layer.style.drop_shadow", {{"size", 7.f}}, style);
    // With the new shadow put into the old style, comparing whole styles shows that the satin, the
    // copies, the hidden flag and the off list were not touched.
    expected.drop_shadow = changed.drop_shadow;
    EXPECT_EQ(changed, expected);
    // Applying a map takes bare effect ids. The numbered id changes nothing although a second drop
    // shadow exists, and neither does an id that is no effect.
    EXPECT_EQ(applied("layer.style.drop_shadow#2", {{"size", 7.f}}, style), style);
    EXPECT_EQ(applied("layer.style.blending_options", {{"size", 7.f}}, style), style);
}

TEST_F(StyleConversionTest, GlowRangeGradientAndSource) {
    // The range never reaches 0; both an explicit 0 and a missing key end at 0.01.
    EXPECT_EQ(applied("layer.style.outer_glow", {{"range", 0.f}}).outer_glow->range, 0.01f);
    EXPECT_EQ(applied("layer.style.outer_glow", {}).outer_glow->range, 0.01f);
    // The source key counts for the inner glow only; the outer glow shares the record but ignores
    // it.
    EXPECT_FALSE(applied("layer.style.outer_glow", {{"source", 1.f}}).outer_glow->center);
    EXPECT_TRUE(applied("layer.style.inner_glow", {{"source", 1.f}}).inner_glow->center);

    // Fill with gradient, "Current" on a glow without one: a ramp of the glow colour
    // from opaque to transparent.
    const LayerStyle ramp = applied("layer.style.outer_glow", {{"glow_fill", 1.f}, {"color", 4.f}});
    ASSERT_TRUE(ramp.outer_glow->gradient);
    const GradientOverlay& g = *ramp.outer_glow->gradient;
    // The ramp lives in from and to alone. Both ends are the glow's red (choice 4), and the fade
    // comes from the two alpha stops.
    EXPECT_TRUE(g.stops.empty());
    EXPECT_EQ(g.from, (Rgb{1, 0, 0}));
    EXPECT_EQ(g.to, (Rgb{1, 0, 0}));
    ASSERT_EQ(g.alpha_stops.size(), 2u);
    EXPECT_EQ(g.alpha_stops[0], (AlphaStop{0.f, 0.5f, 1.f}));
    EXPECT_EQ(g.alpha_stops[1], (AlphaStop{1.f, 0.5f, 0.f}));
    EXPECT_EQ(g.angle, 90.f);
    EXPECT_EQ(g.scale, 1.f);
    EXPECT_EQ(g.opacity, 1.f);

    // A library gradient, then "Current" keeps it; fill type Color drops it.
    LayerStyle lib = applied("layer.style.outer_glow", {{"glow_fill", 1.f}, {"gradient", 3.f}});
    ASSERT_TRUE(lib.outer_glow->gradient);
    EXPECT_EQ(lib.outer_glow->gradient->to, (Rgb{1, 1, 1}));  // "Black, White"
    const std::vector<ColorStop> stops = lib.outer_glow->gradient->stops;
    // The earlier style is passed in again, because "Current" (option 0) can only keep a gradient
    // that is already there.
    lib = applied("layer.style.outer_glow", {{"glow_fill", 1.f}, {"gradient", 0.f}}, lib);
    EXPECT_EQ(lib.outer_glow->gradient->stops, stops);
    lib = applied("layer.style.outer_glow", {{"glow_fill", 0.f}}, lib);
    EXPECT_FALSE(lib.outer_glow->gradient);
}

TEST_F(StyleConversionTest, GradientOverlaySelection) {
    // No key means option 0, "Current". With no earlier overlay to keep, the result is a plain
    // foreground to background ramp without stops.
    const LayerStyle current = applied("layer.style.gradient_overlay", {});
    ASSERT_TRUE(current.gradient_overlay);
    EXPECT_TRUE(current.gradient_overlay->stops.empty());
    EXPECT_TRUE(current.gradient_overlay->alpha_stops.empty());
    EXPECT_EQ(current.gradient_overlay->from, kFg);
    EXPECT_EQ(current.gradient_overlay->to, kBg);

    // A position past the library also runs from foreground to background, but written out as two
    // colour stops, unlike the "Current" case above.
    const LayerStyle past = applied("layer.style.gradient_overlay", {{"gradient", 500.f}});
    ASSERT_EQ(past.gradient_overlay->stops.size(), 2u);
    EXPECT_EQ(past.gradient_overlay->from, kFg);
    EXPECT_EQ(past.gradient_overlay->to, kBg);
    EXPECT_EQ(past.gradient_overlay->stops[1].color, kBg);

    // Library gradient 52 (option 52) is "Candy", three colours.
    const LayerStyle candy = applied("layer.style.gradient_overlay", {{"gradient", 52.f}, {"style", 4.f}});
    ASSERT_EQ(candy.gradient_overlay->stops.size(), 3u);
    EXPECT_EQ(candy.gradient_overlay->to, (Rgb{0.5f, 0.85f, 1.f}));
    EXPECT_EQ(candy.gradient_overlay->style, 4);
    // "Current" keeps the ramp.
    const LayerStyle kept = applied("layer.style.gradient_overlay", {{"gradient", 0.f}}, candy);
    EXPECT_EQ(kept.gradient_overlay->stops, candy.gradient_overlay->stops);
}

TEST_F(StyleConversionTest, StrokeKeepsItsFillPartsAndMapsStyles) {
    // Choosing the gradient fill creates the gradient part, and just that one: the pattern stays
    // absent.
    LayerStyle s = applied("layer.style.stroke", {{"fill_type", 1.f}, {"gradient_style", 4.f}});
    ASSERT_TRUE(s.stroke->gradient);
    EXPECT_EQ(s.stroke->gradient->style, 5);
    EXPECT_EQ(s.stroke->gradient->angle, 90.f);
    EXPECT_EQ(s.stroke->gradient->scale, 1.f);
    EXPECT_FALSE(s.stroke->pattern);
    s = applied("layer.style.stroke", {{"fill_type", 0.f}}, s);
    EXPECT_TRUE(s.stroke->gradient);  // kept while another fill is chosen
    EXPECT_EQ(s.stroke->fill, 0);
    // On a fresh stroke the colour fill creates no gradient, so the one kept above came from the
    // earlier style.
    EXPECT_FALSE(applied("layer.style.stroke", {{"fill_type", 0.f}}).stroke->gradient);

    struct Case {
        float option;
        uint8_t style;
    };
    // The stroke's options match the stored styles up to 3, but option 4 is stored as 5. The value
    // is rounded, so 2.5 gives 3, and 7, past the list, also ends at 3.
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{4, 5}, Case{7, 3}, Case{2.5f, 3}}) {
        const LayerStyle t = applied("layer.style.stroke", {{"fill_type", 1.f}, {"gradient_style", c.option}});
        EXPECT_EQ(t.stroke->gradient->style, c.style) << c.option;
    }

    const LayerStyle p = applied("layer.style.stroke", {{"fill_type", 2.f}, {"pattern", 1.f}, {"pattern_scale", 0.f}});
    ASSERT_TRUE(p.stroke->pattern);
    EXPECT_EQ(p.stroke->pattern->pattern, "P1");
    // A scale of 0 is raised to 0.01.
    EXPECT_EQ(p.stroke->pattern->scale, 0.01f);
}

TEST_F(StyleConversionTest, PatternDefaultsWithEmptyLibrary) {
    // The fixture's patterns are taken away here. Position 0 is then past the end, and with no
    // newest pattern to fall back on the name is empty, while the parts themselves are still
    // created.
    ASSERT_TRUE(replace_library_patterns({}));
    const LayerStyle bevel = applied("layer.style.bevel_emboss", {{"texture", 1.f}, {"texture_pattern", 0.f}});
    ASSERT_TRUE(bevel.bevel->texture);
    EXPECT_EQ(bevel.bevel->texture->pattern, "");
    const LayerStyle stroke = applied("layer.style.stroke", {{"fill_type", 2.f}});
    EXPECT_EQ(stroke.stroke->pattern->pattern, "");
    EXPECT_EQ(applied("layer.style.pattern_overlay", {}).pattern_overlay->pattern, "");
}

TEST_F(StyleConversionTest, PatternOverlayDefaultsToPresentThenNewest) {
    // With no earlier overlay, the default is the last pattern in the library.
    EXPECT_EQ(applied("layer.style.pattern_overlay", {}).pattern_overlay->pattern, "P4");
    LayerStyle s;
    s.pattern_overlay = PatternOverlay{};
    s.pattern_overlay->pattern = "mine";
    // Position 99 does not exist, so the name already in the overlay wins over the newest pattern.
    // It need not be in the library: "mine" is not.
    EXPECT_EQ(applied("layer.style.pattern_overlay", {{"pattern", 99.f}}, s).pattern_overlay->pattern, "mine");
    EXPECT_EQ(applied("layer.style.pattern_overlay", {{"pattern", 2.f}}, s).pattern_overlay->pattern, "P2");
}

TEST_F(StyleConversionTest, BevelTextureAndShapeReadOnlyWhenOn) {
    // The texture and shape values are ignored while their switches are missing, so neither part
    // is created.
    const LayerStyle off = applied("layer.style.bevel_emboss",
                                   {{"texture_scale", 50.f}, {"shape_range", 20.f}, {"direction", 1.f}});
    EXPECT_FALSE(off.bevel->texture);
    EXPECT_FALSE(off.bevel->shape);
    // Direction 1 means down, and a missing direction counts as 0, which is up.
    EXPECT_FALSE(off.bevel->up);
    EXPECT_TRUE(applied("layer.style.bevel_emboss", {}).bevel->up);
    const LayerStyle on = applied("layer.style.bevel_emboss", {{"shape", 1.f}, {"technique", 7.f}});
    ASSERT_TRUE(on.bevel->shape);
    // Here a missing key does not read as 0: a shape switched on without a range gets 50 percent.
    // The technique is held at its highest value, 2.
    EXPECT_EQ(on.bevel->shape->range, 0.5f);
    EXPECT_EQ(on.bevel->technique, 2);
}

// Dialog values that a spec would accept, unlike the defaults in places.
ParamMap sample_values(const OpSpec& spec) {
    ParamMap m;
    int i = 0;
    for (const ParamSpec& p : spec.params) {
        ++i;
        // The gradient choice is not read back, so it cannot take part in the comparison.
        if (p.key == "gradient") continue;
        float v;
        // The running index gives neighbouring rows different values, so two swapped members would
        // be noticed. The remainder keeps a choice inside its list.
        if (p.is_choice())
            v = float(i % int(p.option_count()));
        else if (p.step < 1.f)
            v = 0.125f * float(i % 8);
        else
            v = std::min(p.max, p.min + float(7 * i % 90));
        m[p.key] = v;
    }
    if (m.count("color")) m["color"] = 6.f;  // custom colours read back as given
    if (m.count("highlight_color")) m["highlight_color"] = 6.f;
    if (m.count("shadow_color")) m["shadow_color"] = 6.f;
    // With these switches off, the rows below them would not be stored and could not read back as
    // given. The fill types further down do the same for the gradient rows.
    if (m.count("texture")) m["texture"] = 1.f;
    if (m.count("shape")) m["shape"] = 1.f;
    if (spec.id == "layer.style.stroke") m["fill_type"] = 1.f;
    if (spec.id == "layer.style.outer_glow" || spec.id == "layer.style.inner_glow") m["glow_fill"] = 1.f;
    return m;
}

TEST_F(StyleConversionTest, EveryEffectReadsBackTheMapItWasSetFrom) {
    for (const OpSpec& spec : layer_style_param_specs()) {
        SCOPED_TRACE(spec.id);
        const ParamMap given = sample_values(spec);
        LayerStyle style;
        if (spec.id == "layer.style.stroke") {
            // Give the stroke its pattern part first, then switch to the gradient fill.
            ParamMap first = given;
            // The pattern rows are stored only while the pattern fill is chosen. The part then
            // survives the switch to the gradient, so both sets of rows can be compared.
            first["fill_type"] = 2.f;
            apply_style_effect_params(style, spec.id, first, kFg, kBg);
        }
        apply_style_effect_params(style, spec.id, given, kFg, kBg);
        const std::optional<StyleEffectParamList> back = style_effect_params(style, spec.id);
        ASSERT_TRUE(back.has_value());
        const ParamMap read = to_param_map(*back);
        // The loop runs over the given keys and not the read ones, because the read-back may hold
        // more, such as the inner shadow's knocks_out.
        for (const auto& [key, value] : given) {
            ASSERT_TRUE(read.count(key)) << key;
            // Percentages are divided on the way in and multiplied on the way out, which can cost
            // the last bits; hence the tolerant comparison.
            EXPECT_FLOAT_EQ(read.at(key), value) << key;
        }
        EXPECT_EQ(read.count("gradient"), 0u);
    }
}

TEST_F(StyleConversionTest, ReadingBackFixedValues) {
    LayerStyle s;
    s.drop_shadow = Shadow{};
    s.copies.stroke.push_back(Stroke{});
    s.stroke = Stroke{};
    s.stroke->gradient = GradientOverlay{};
    s.stroke->gradient->style = 4;  // Diamond
    s.satin = Satin{};
    s.bevel = Bevel{};
    // A missing key gives -1, which none of the checks below expects. The list must be present,
    // since it is read without a test.
    auto value = [](const std::optional<StyleEffectParamList>& list, std::string_view key) {
        for (const auto& [k, v] : *list)
            if (k == key) return v;
        return -1.f;
    };
    const auto shadow = style_effect_params(s, "layer.style.drop_shadow");
    ASSERT_TRUE(shadow);
    EXPECT_EQ(shadow->size(), 15u);
    EXPECT_EQ(value(shadow, "blend"), 3.f);  // Multiply
    EXPECT_FLOAT_EQ(value(shadow, "opacity"), 75.f);
    // The empty number after '#' counts as instance 1, so this reads the main slot.
    EXPECT_EQ(value(style_effect_params(s, "layer.style.drop_shadow#"), "blend"), 3.f);
    // No stroke option is stored as style 4, so it reads back as option 3.
    EXPECT_EQ(value(style_effect_params(s, "layer.style.stroke"), "gradient_style"), 3.f);
    ASSERT_TRUE(style_effect_params(s, "layer.style.stroke#2"));
    // The copy has neither a gradient nor a pattern, and its rows read as if both were new: angle
    // 90 and scale 100 percent.
    const auto plain = style_effect_params(s, "layer.style.stroke#2");
    EXPECT_EQ(value(plain, "angle"), 90.f);
    EXPECT_EQ(value(plain, "scale"), 100.f);
    EXPECT_EQ(value(plain, "pattern"), 4.f);  // the position an empty name gives
    EXPECT_FALSE(style_effect_params(s, "layer.style.stroke#3"));
    // Satin has a single instance, so the suffix is ignored, whereas a third stroke would have to
    // exist.
    EXPECT_TRUE(style_effect_params(s, "layer.style.satin#4"));
    const auto bevel = style_effect_params(s, "layer.style.bevel_emboss");
    EXPECT_EQ(bevel->size(), 32u);
    // The bevel has no shape part: its range reads as that of a new one, while the switch itself
    // reads 0.
    EXPECT_EQ(value(bevel, "shape_range"), 50.f);
    EXPECT_EQ(value(bevel, "shape"), 0.f);
    // An id that is no effect and an effect the style lacks both give no list, rather than an
    // empty one.
    EXPECT_FALSE(style_effect_params(s, "layer.style.blending_options"));
    EXPECT_FALSE(style_effect_params(s, "layer.style.outer_glow"));
}

}  // namespace
}  // namespace orvane
