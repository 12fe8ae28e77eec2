/*
 * Checks the repair of damaged gradients, the resolving of foreground and background colours, and
 * the gradient library with the name lists built from it. The library is state shared by the whole
 * process, so a test that edits it resets it first and again at the end. The choice lists are
 * shared objects, which is why the tests compare their addresses and not just their contents. The
 * last test covers the default values taken from parameter specs.
 */
#include "model/gradient_library.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/gradient_record.h"
#include "model/param_spec.h"

namespace orvane {
namespace {

TEST(GradientRecord, NormalizeRepairsEmptySingleAndOutOfRangeStops) {
    Gradient empty;
    const Gradient e = gradient_normalized(empty);
    ASSERT_EQ(e.stops.size(), 2u);
    // Two black stops at 0 and 1 and two opaque alpha stops stand in for the empty lists, so the
    // result spans the full range with a proper segment.
    EXPECT_EQ(e.stops[0], (GradientStop{0.f, 0.5f, 0, Rgb{0, 0, 0}}));
    EXPECT_EQ(e.stops[1], (GradientStop{1.f, 0.5f, 0, Rgb{0, 0, 0}}));
    ASSERT_EQ(e.alpha_stops.size(), 2u);
    EXPECT_EQ(e.alpha_stops[0], (AlphaStop{0.f, 0.5f, 1.f}));
    EXPECT_EQ(e.alpha_stops[1], (AlphaStop{1.f, 0.5f, 1.f}));

    Gradient one;
    one.stops = {GradientStop{0.3f, 0.2f, 2, Rgb{0.1f, 0.2f, 0.3f}}};
    const Gradient o = gradient_normalized(one);
    ASSERT_EQ(o.stops.size(), 2u);
    // The single stop at 0.3 is spread to both ends. Its kind 2 and its colour are kept, while its
    // position and its mid-point of 0.2 give way to 0, 1 and 0.5.
    EXPECT_EQ(o.stops[0], (GradientStop{0.f, 0.5f, 2, Rgb{0.1f, 0.2f, 0.3f}}));
    EXPECT_EQ(o.stops[1], (GradientStop{1.f, 0.5f, 2, Rgb{0.1f, 0.2f, 0.3f}}));

    Gradient wild;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    wild.stops = {GradientStop{1.7f, 0.5f, 0, Rgb{2, -1, nan}}, GradientStop{-0.2f, 0.5f, 0, {}},
                  GradientStop{nan, 0.5f, 0, {}}};
    wild.smoothness = 2.5f;
    const Gradient w = gradient_normalized(wild);
    ASSERT_EQ(w.stops.size(), 3u);
    // -0.2 and NaN both become 0 and keep their order; 1.7 becomes 1 and sorts last.
    EXPECT_EQ(w.stops[0].pos, 0.f);
    EXPECT_EQ(w.stops[1].pos, 0.f);
    EXPECT_EQ(w.stops[2].pos, 1.f);
    // The colour (2, -1, NaN) becomes (1, 0, 0): each component is clamped to 0 … 1 and a NaN
    // counts as 0. The smoothness of 2.5 is clamped to 1 in the same way.
    EXPECT_EQ(w.stops[2].color, (Rgb{1, 0, 0}));
    EXPECT_EQ(w.smoothness, 1.f);
}

TEST(GradientRecord, NormalizeSortsStablyByPosition) {
    Gradient g;
    g.stops = {GradientStop{0.8f, 0.5f, 0, Rgb{1, 0, 0}}, GradientStop{0.2f, 0.5f, 0, Rgb{0, 0, 1}},
               GradientStop{0.2f, 0.5f, 0, Rgb{0, 1, 0}}};
    const Gradient n = gradient_normalized(g);
    // Blue and green share position 0.2 and keep their given order; red at 0.8 was given first and
    // goes last. The order of tied stops matters, because it decides which colour lies on which
    // side of a hard edge.
    EXPECT_EQ(n.stops[0].color, (Rgb{0, 0, 1}));
    EXPECT_EQ(n.stops[1].color, (Rgb{0, 1, 0}));
    EXPECT_EQ(n.stops[2].color, (Rgb{1, 0, 0}));
}

TEST(GradientRecord, ResolveColorsByKind) {
    const Rgb fg{0.9f, 0.1f, 0.2f}, bg{0.1f, 0.8f, 0.3f};
    const ResolvedGradient r = gradient_resolve_colors(builtin_basic_gradient(0), fg, bg);
    ASSERT_EQ(r.stops.size(), 2u);
    // `from` is the first resolved stop and `to` the last one, here the colours passed in for
    // foreground and background.
    EXPECT_EQ(r.from, fg);
    EXPECT_EQ(r.to, bg);
    EXPECT_EQ(r.stops[1].color, bg);
    const ResolvedGradient t = gradient_resolve_colors(builtin_basic_gradient(1), fg, bg);
    EXPECT_EQ(t.from, fg);
    // Both ends carry the foreground colour; the fade to transparent lies in the alpha stops
    // alone, whose last value is 0.
    EXPECT_EQ(t.to, fg);
    ASSERT_EQ(t.alpha_stops.size(), 2u);
    EXPECT_EQ(t.alpha_stops[1].alpha, 0.f);
    const ResolvedGradient bw = gradient_resolve_colors(builtin_basic_gradient(2), fg, bg);
    EXPECT_EQ(bw.from, (Rgb{0, 0, 0}));
    EXPECT_EQ(bw.to, (Rgb{1, 1, 1}));
    // An index below the range falls back to the first built-in gradient.
    EXPECT_EQ(builtin_basic_gradient(-7).name, "Foreground to Background");
    EXPECT_EQ(builtin_basic_gradient(2).group, "Basics");
}

TEST(GradientLibrary, BuiltInSetHasFiftyTwoGradientsInGroupOrder) {
    const std::vector<Gradient> lib = default_gradient_library();
    ASSERT_EQ(lib.size(), 52u);
    EXPECT_EQ(lib[0].name, "Foreground to Background");
    EXPECT_EQ(lib[2].name, "Black, White");
    // Two neighbouring entries have the same name, so a name alone does not pick out one gradient.
    EXPECT_EQ(lib[3].name, "Black, White");
    EXPECT_EQ(lib[3].group, "Presets");
    EXPECT_EQ(lib[15].name, "Sky");
    EXPECT_EQ(lib[15].group, "Blues");
    EXPECT_EQ(lib[51].name, "Candy");
    // Rainbow: six colours at 0, 0.2, … 1.
    const Gradient& rainbow = lib[49];
    ASSERT_EQ(rainbow.name, "Rainbow");
    ASSERT_EQ(rainbow.stops.size(), 6u);
    EXPECT_FLOAT_EQ(rainbow.stops[1].pos, 0.2f);
    EXPECT_EQ(rainbow.stops[5].pos, 1.f);
    const Gradient& chrome = lib[48];
    ASSERT_EQ(chrome.name, "Chrome");
    EXPECT_FLOAT_EQ(chrome.stops[1].pos, 1.f / 3.f);
}

TEST(GradientLibrary, InternedChoicesAreSharedUntilTheNamesChange) {
    // Starts from the built-in set, whatever an earlier test left in the library.
    reset_gradient_library();
    const OptionList a = interned_gradient_choices({"Current"});
    const OptionList b = interned_gradient_choices({"Current"});
    EXPECT_EQ(a.get(), b.get());
    // One leading entry given by the caller plus the 52 built-in names.
    ASSERT_EQ(a->size(), 53u);
    EXPECT_EQ((*a)[0], "Current");
    EXPECT_EQ((*a)[1], "Foreground to Background");
    const OptionList other = interned_gradient_choices({"X"});
    EXPECT_NE(other.get(), a.get());

    append_library_gradients({builtin_basic_gradient(2)});
    const OptionList longer = interned_gradient_choices({"Current"});
    EXPECT_NE(longer.get(), a.get());
    EXPECT_EQ(longer->size(), 54u);
    remove_library_gradient(1000);  // past the end: nothing
    EXPECT_EQ(gradient_library_snapshot().size(), 53u);
    // Index 52 is the gradient appended above, the last of 53.
    remove_library_gradient(52);
    // The names are the earlier ones again, and the list still held in `a` is found rather than an
    // equal one built. Lists are thus matched by their names, not by a count of library changes.
    EXPECT_EQ(interned_gradient_choices({"Current"}).get(), a.get());

    replace_library_gradients({});
    EXPECT_TRUE(gradient_library_snapshot().empty());
    // With an empty library just the caller's leading entry remains.
    EXPECT_EQ(interned_gradient_choices({"Current"})->size(), 1u);
    reset_gradient_library();
    EXPECT_EQ(gradient_library_snapshot().size(), 52u);
}

TEST(GradientLibrary, StopsFromColorListsAreEvenlySpaced) {
    const Rgb c{0.2f, 0.4f, 0.6f};
    struct Case {
        size_t n;
        std::vector<float> positions;
    };
    // Stop i of n lies at i / (n - 1), so five colours are 0.25 apart. One colour would make that
    // a division by zero and gets position 0; no colours give no stops. These positions are exact
    // in binary, so plain equality will do.
    const Case cases[] = {{1, {0.f}}, {2, {0.f, 1.f}}, {5, {0.f, 0.25f, 0.5f, 0.75f, 1.f}}, {0, {}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.n);
        const std::vector<Rgb> colors(k.n, c);
        const std::vector<GradientStop> stops = stops_from_colors(colors);
        ASSERT_EQ(stops.size(), k.n);
        for (size_t i = 0; i < k.n; ++i) {
            EXPECT_EQ(stops[i].pos, k.positions[i]);
            EXPECT_EQ(stops[i].mid, 0.5f);
            EXPECT_EQ(stops[i].kind, 0);
            EXPECT_EQ(stops[i].color, c);
        }
    }
}

TEST(ParamSpecDefaults, EveryKeyWithItsLaterDefault) {
    std::vector<ParamSpec> specs(3);
    specs[0].key = "a", specs[0].default_value = 500.f, specs[0].max = 1.f;  // not clamped
    specs[1].key = "b", specs[1].default_value = 2.f;
    specs[2].key = "a", specs[2].default_value = 3.f;
    // Three specs give two entries: the second spec with key "a" overwrites the 500 of the first
    // with 3.
    EXPECT_EQ(default_param_map(specs), (ParamMap{{"a", 3.f}, {"b", 2.f}}));
    EXPECT_TRUE(default_param_map({}).empty());
}

}  // namespace
}  // namespace orvane
