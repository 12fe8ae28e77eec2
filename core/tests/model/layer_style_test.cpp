/*
 * Checks the layer style record: the initial values of its effects, copying and comparing whole
 * styles, and the ids that name an effect. The first instance of an effect sits in a field of the
 * style under the bare id, and further ones sit in `copies` under ids such as "#2". Emptiness,
 * comparison and the renumbering of ids all have to take both places into account. The colour
 * choice test covers how a named choice turns into a colour.
 */
#include "model/layer_style.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orvane {
namespace {

TEST(LayerStyleRecord, EmptyStyle) {
    const LayerStyle s;
    EXPECT_TRUE(s.has_no_effects());
    EXPECT_FALSE(s.hidden);
    EXPECT_TRUE(s.off.empty());
    EXPECT_TRUE(s.copies.all_empty());
    LayerStyle hidden_only;
    hidden_only.hidden = true;
    hidden_only.off = {"layer.style.satin"};
    EXPECT_TRUE(hidden_only.has_no_effects());  // hidden and off hold no effect
    LayerStyle copy_only;
    // A further instance counts as an effect even while the style's own drop shadow field is
    // empty.
    copy_only.copies.drop_shadow.push_back(Shadow{});
    EXPECT_FALSE(copy_only.has_no_effects());
}

TEST(LayerStyleRecord, InitialValues) {
    // The initial values are compared exactly, since they are constants and no arithmetic comes
    // between. A changed default would alter the look of each effect created without explicit
    // settings.
    const Shadow sh;
    EXPECT_EQ(sh.blend, BlendMode::Multiply);
    EXPECT_EQ(sh.color, (Rgb{0, 0, 0}));
    EXPECT_EQ(sh.color_choice, ColorChoice::Black);
    EXPECT_EQ(sh.opacity, 0.75f);
    EXPECT_EQ(sh.angle, 120.f);
    EXPECT_EQ(sh.distance, 5.f);
    EXPECT_EQ(sh.size, 5.f);
    EXPECT_TRUE(sh.use_global);
    EXPECT_TRUE(sh.knocks_out);
    EXPECT_FALSE(sh.anti_aliased);

    const Glow g;
    EXPECT_EQ(g.blend, BlendMode::Screen);
    // The stored colour and the choice agree: PaleYellow resolves to the same blue of 0.745, so
    // resolving the choice does not shift that component of a new glow.
    EXPECT_EQ(g.color, (Rgb{1.f, 1.f, 0.745f}));
    EXPECT_EQ(g.color_choice, ColorChoice::PaleYellow);
    EXPECT_EQ(g.range, 0.5f);
    EXPECT_FALSE(g.center || g.precise || g.gradient);

    const Bevel b;
    EXPECT_EQ(b.depth, 1.f);
    EXPECT_TRUE(b.up);
    EXPECT_EQ(b.altitude, 30.f);
    EXPECT_EQ(b.highlight_blend, BlendMode::Screen);
    EXPECT_EQ(b.highlight_color, (Rgb{1, 1, 1}));
    EXPECT_EQ(b.highlight_choice, ColorChoice::White);
    EXPECT_EQ(b.shadow_blend, BlendMode::Multiply);
    // Texture and shape are optional parts that start out absent; their own initial values,
    // checked next, matter once they are added.
    EXPECT_FALSE(b.texture || b.shape);
    EXPECT_EQ(BevelTexture{}.scale, 1.f);
    EXPECT_EQ(BevelTexture{}.depth, 1.f);
    EXPECT_EQ(BevelShape{}.range, 0.5f);

    const Satin sa;
    EXPECT_EQ(sa.opacity, 0.5f);
    EXPECT_EQ(sa.angle, 19.f);
    EXPECT_EQ(sa.distance, 11.f);
    EXPECT_EQ(sa.size, 14.f);
    EXPECT_TRUE(sa.invert);

    EXPECT_EQ(Overlay{}.color_choice, ColorChoice::Foreground);
    EXPECT_EQ(Overlay{}.opacity, 1.f);
    const GradientOverlay go;
    EXPECT_EQ(go.angle, 90.f);
    EXPECT_EQ(go.scale, 1.f);
    EXPECT_EQ(go.style, 0);
    // A new gradient overlay has no stops of its own, so code that reads them must cope with empty
    // lists.
    EXPECT_TRUE(go.stops.empty() && go.alpha_stops.empty());
    EXPECT_EQ(PatternOverlay{}.scale, 1.f);
    const Stroke st;
    EXPECT_EQ(st.size, 3.f);
    EXPECT_EQ(st.opacity, 1.f);
    EXPECT_EQ(st.position, 0);
    EXPECT_EQ(st.fill, 0);
}

TEST(ColorChoices, ResolveTable) {
    // The nine components all differ, so a mix-up of the three colours or of their channels cannot
    // pass unnoticed.
    const Rgb fg{0.1f, 0.2f, 0.3f}, bg{0.4f, 0.5f, 0.6f}, custom{0.7f, 0.8f, 0.9f};
    EXPECT_EQ(resolve_color_choice(ColorChoice::Black, fg, bg, custom), (Rgb{0, 0, 0}));
    EXPECT_EQ(resolve_color_choice(ColorChoice::White, fg, bg, custom), (Rgb{1, 1, 1}));
    EXPECT_EQ(resolve_color_choice(ColorChoice::Foreground, fg, bg, custom), fg);
    EXPECT_EQ(resolve_color_choice(ColorChoice::Background, fg, bg, custom), bg);
    EXPECT_EQ(resolve_color_choice(ColorChoice::Red, fg, bg, custom), (Rgb{1, 0, 0}));
    const Rgb pale = resolve_color_choice(ColorChoice::PaleYellow, fg, bg, custom);
    EXPECT_EQ(pale.b, 0.745f);  // exactly 0.745, not 190/255
    EXPECT_NE(pale.b, 190.f / 255.f);
    EXPECT_EQ(resolve_color_choice(ColorChoice::Custom, fg, bg, custom), custom);
    // A value outside the known choices falls back to the custom colour instead of failing.
    EXPECT_EQ(resolve_color_choice(ColorChoice(42), fg, bg, custom), custom);
}

TEST(LayerStyleRecord, CopiesAreDeepAndEqualityCoversEveryPart) {
    // Fills a part at each depth: an optional effect, a gradient inside it, a list inside that, a
    // further instance and an entry in `off`. A copy or comparison that stops half-way is caught
    // by one of them.
    LayerStyle a;
    a.stroke = Stroke{};
    a.stroke->gradient = GradientOverlay{};
    a.stroke->gradient->stops.push_back(ColorStop{0.f, 0.5f, Rgb{1, 0, 0}});
    a.copies.stroke.push_back(Stroke{});
    a.off.push_back("layer.style.stroke#2");
    LayerStyle b = a.clone();
    EXPECT_TRUE(a.eq(b));
    b.stroke->gradient->stops[0].color.g = 0.5f;
    EXPECT_FALSE(a.eq(b));
    // The clone's stop was changed and the source still reads 0, so the nested lists are not
    // shared.
    EXPECT_EQ(a.stroke->gradient->stops[0].color.g, 0.f);

    // Each check starts from a fresh clone, so exactly one part differs and a part left out of the
    // comparison shows up.
    b = a.clone();
    b.copies.stroke[0].size = 4.f;
    EXPECT_FALSE(a.eq(b));
    b = a.clone();
    b.off.clear();
    EXPECT_FALSE(a.eq(b));
    b = a.clone();
    b.hidden = true;
    EXPECT_FALSE(a.eq(b));
    b = a.clone();
    b.stroke->gradient->alpha_stops.push_back(AlphaStop{});
    EXPECT_FALSE(a.eq(b));

    LayerStyle n;
    n.satin = Satin{};
    n.satin->opacity = std::nanf("");
    // The comparison follows float equality, so even an untouched clone counts as different once a
    // NaN is inside.
    EXPECT_FALSE(n.eq(n.clone()));  // a NaN is never equal
}

// A stroke's gradient survives a switch to Color; a glow switched to Color loses it.
TEST(LayerStyleRecord, StrokeKeepsGradientWhileColorFilled) {
    // `fill` only selects what the stroke paints with, 0 for the colour and 1 for the gradient.
    // The gradient is stored beside it, so switching there and back keeps the angle of 33.
    Stroke s;
    s.fill = 1;
    s.gradient = GradientOverlay{};
    s.gradient->angle = 33.f;
    s.fill = 0;
    ASSERT_TRUE(s.gradient);
    s.fill = 1;
    EXPECT_EQ(s.gradient->angle, 33.f);
}

TEST(EffectIds, TableAndRepeatable) {
    EXPECT_EQ(effect_kind_id(EffectKind::Bevel), "layer.style.bevel_emboss");
    EXPECT_EQ(effect_kind_id(EffectKind::PatternOverlay), "layer.style.pattern_overlay");
    // Runs over all the kinds by number, so a kind whose id is missing or used twice breaks the
    // round trip.
    for (int i = 0; i < kEffectKindCount; ++i) {
        const EffectKind k = EffectKind(i);
        EXPECT_EQ(effect_kind_from_id(effect_kind_id(k)), k);
    }
    // An instance suffix is not part of the kind's id, so a caller has to split it off before the
    // lookup.
    EXPECT_FALSE(effect_kind_from_id("layer.style.drop_shadow#2"));
    EXPECT_FALSE(effect_kind_from_id("layer.style.bevel"));
    int repeatable = 0;
    // Adds the bool as 0 or 1, which counts the repeatable kinds.
    for (int i = 0; i < kEffectKindCount; ++i) repeatable += effect_is_repeatable(EffectKind(i));
    EXPECT_EQ(repeatable, 5);
    EXPECT_TRUE(effect_is_repeatable(EffectKind::GradientOverlay));
    EXPECT_FALSE(effect_is_repeatable(EffectKind::Satin));
}

TEST(EffectDiffers, OnlyTheNamedEffectCounts) {
    LayerStyle a, b;
    a.satin = Satin{};
    b.satin = Satin{};
    a.drop_shadow = Shadow{};  // differs, but is not asked about
    EXPECT_FALSE(style_effect_differs(a, b, "layer.style.satin"));
    EXPECT_TRUE(style_effect_differs(a, b, "layer.style.drop_shadow"));
    EXPECT_TRUE(style_effect_differs(a, LayerStyle{}, "layer.style.satin"));  // present in a only
    // An unknown id compares nothing and reports no difference rather than an error.
    EXPECT_FALSE(style_effect_differs(a, b, "layer.style.nothing"));
    // The further instances of the effect count too.
    b.drop_shadow = Shadow{};
    // Both styles now hold one default shadow and are equal; the further instance added next, on
    // one side only, makes them differ again.
    EXPECT_FALSE(style_effect_differs(a, b, "layer.style.drop_shadow"));
    b.copies.drop_shadow.push_back(Shadow{});
    EXPECT_TRUE(style_effect_differs(a, b, "layer.style.drop_shadow"));
    EXPECT_FALSE(style_effect_differs(a, b, "layer.style.stroke"));
}

TEST(EffectInstances, InstanceAtCountsFromOne) {
    std::vector<Shadow> list(2);
    list[1].distance = 9.f;
    // Numbers match the id suffixes, so number 2 is list[1]. Both 0 and a number past the end give
    // nothing, and 0 must not wrap round to a huge index.
    EXPECT_FALSE(style_instance_at(list, 0));
    EXPECT_EQ(style_instance_at(list, 2)->distance, 9.f);
    EXPECT_FALSE(style_instance_at(list, 3));
}

TEST(EffectInstances, ShiftAfterRemoval) {
    struct Case {
        const char* entry;
        std::optional<std::string> expected;
    };
    // Removing the first drop shadow moves the others down by one. No value means the entry named
    // the removed instance and goes with it. "#2" loses its suffix on becoming the first, "#12"
    // becomes "#11", and a sign as in "#+3" is accepted but not written back.
    const Case cases[] = {
        {"layer.style.drop_shadow", std::nullopt},
        {"layer.style.drop_shadow#1", std::nullopt},
        {"layer.style.drop_shadow#0", std::nullopt},   // 0 counts as 1
        {"layer.style.drop_shadow#x", std::nullopt},   // unreadable counts as 1
        {"layer.style.drop_shadow#2", "layer.style.drop_shadow"},
        {"layer.style.drop_shadow#+3", "layer.style.drop_shadow#2"},
        {"layer.style.drop_shadow#12", "layer.style.drop_shadow#11"},
        {"layer.style.stroke#2", "layer.style.stroke#2"},  // another effect stays
        {"layer.style.satin", "layer.style.satin"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shift_effect_instance_id("layer.style.drop_shadow", c.entry), c.expected) << c.entry;
}

}  // namespace
}  // namespace orvane
