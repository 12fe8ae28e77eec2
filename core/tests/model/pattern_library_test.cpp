/*
 * Checks the built-in pattern, the shared pattern library with the choice parameter made from it,
 * and the reading and shrinking of pattern pixels. The library is state that outlives a single
 * test, so the tests that use it run on a fixture that empties it before and after. Tests that
 * only work on pattern values need no fixture. Names may repeat in the library, and lookup by name
 * and index by name settle such a tie in opposite ways.
 */
#include "model/pattern_library.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

// All four channels get v, alpha included, so one pixel value is enough to tell patterns apart.
// Widening w to size_t first keeps the product from being computed in 32 bits.
Pattern solid(std::string name, uint32_t w, uint32_t h, float v) {
    Pattern p{std::move(name), w, h, {}};
    p.pixels.assign(size_t(w) * h * 4, v);
    return p;
}

class PatternLibraryTest : public ::testing::Test {
protected:
    void SetUp() override { replace_library_patterns({}); }
    void TearDown() override { replace_library_patterns({}); }
};

TEST(DefaultPattern, BubblesRingsAndGround) {
    const Pattern p = default_pattern();
    EXPECT_EQ(p.name, "Bubbles");
    ASSERT_EQ(p.pixels.size(), 32u * 32u * 4u);
    auto at = [&](int x, int y) { return pattern_pixel_wrapped(p, 32, 32, x, y); };
    // The comparison is exact, and 0.85f + 0.05f need not round to the same float as 0.9f, so the
    // sum is spelled out.
    EXPECT_EQ(at(0, 0), (Rgba{0.85f, 0.85f, 0.85f + 0.05f, 1.f}));
    // (27, 23): centre (27.5, 23.5) lies 3.54 from (24, 24), within 1.2 of 4: ring A.
    EXPECT_EQ(at(27, 23), (Rgba{0.5f, 0.5f, 0.55f, 1.f}));
    // (15, 9): centre (15.5, 9.5) lies 5.52 from (10, 10): ring B.
    EXPECT_EQ(at(15, 9), (Rgba{0.5f, 0.5f, 0.55f, 1.f}));
    // The pixel's centre (24.5, 24.5) lies 0.71 from (24, 24), well inside the ring's band around
    // radius 4.
    EXPECT_EQ(at(24, 24).r, 0.85f);  // the ring's centre is ground
}

TEST_F(PatternLibraryTest, EmptyLibrary) {
    // An empty name falls back to the built-in pattern here. That pattern is not an entry of the
    // library, so asking for "Bubbles" by name finds nothing.
    ASSERT_TRUE(find_library_pattern("").has_value());
    EXPECT_EQ(find_library_pattern("")->name, "Bubbles");
    EXPECT_FALSE(find_library_pattern("Bubbles").has_value());
    EXPECT_EQ(pattern_index_by_name("x"), 0.f);
    const ParamSpec spec = pattern_choice_param("pattern", "Pattern");
    // Even an empty library offers one choice, so the index range is 0 to 0 and never inverted.
    ASSERT_EQ(spec.option_count(), 1u);
    EXPECT_EQ((*spec.options)[0], "Bubbles");
    EXPECT_EQ(spec.min, 0.f);
    EXPECT_EQ(spec.max, 0.f);
    EXPECT_EQ(spec.default_value, 0.f);
    EXPECT_EQ(spec.key, "pattern");
    EXPECT_EQ(spec.label, "Pattern");
    EXPECT_EQ(spec.unit, "");
}

TEST_F(PatternLibraryTest, DuplicateNamesNewestFoundOldestIndexed) {
    ASSERT_TRUE(append_library_pattern(solid("A", 1, 1, 0.1f)).has_value());
    ASSERT_TRUE(append_library_pattern(solid("B", 1, 1, 0.2f)).has_value());
    ASSERT_TRUE(append_library_pattern(solid("A", 1, 1, 0.3f)).has_value());
    // Lookup takes the newest "A" (0.3), while the index below points at the oldest, entry 0.
    EXPECT_EQ(find_library_pattern("A")->pixels[0], 0.3f);
    EXPECT_EQ(pattern_index_by_name("A"), 0.f);
    // An unknown name gives the last index, 2 of three entries. The empty name likewise leads to
    // the newest pattern.
    EXPECT_EQ(pattern_index_by_name("missing"), 2.f);
    EXPECT_EQ(find_library_pattern("")->pixels[0], 0.3f);
    EXPECT_EQ(library_pattern_names(), (std::vector<std::string>{"A", "B", "A"}));
}

// Only byte-equal names go, every one of them, and the rest keep their order.
TEST_F(PatternLibraryTest, RemovingANameTakesEveryPatternOfItAndKeepsTheOrder) {
    for (const char* name : {"A", "B", "A", "a", "C"}) ASSERT_TRUE(append_library_pattern(solid(name, 1, 1, 0.f)).has_value());
    EXPECT_EQ(remove_library_patterns("A"), 2u);
    EXPECT_EQ(library_pattern_names(), (std::vector<std::string>{"B", "a", "C"}));
    EXPECT_EQ(remove_library_patterns("A"), 0u);
    // An empty name removes nothing, although a lookup with it would return a pattern.
    EXPECT_EQ(remove_library_patterns(""), 0u);
    EXPECT_EQ(library_pattern_names(), (std::vector<std::string>{"B", "a", "C"}));
}

TEST_F(PatternLibraryTest, ChoiceListIsSharedUntilNamesChange) {
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(append_library_pattern(solid("P" + std::to_string(i), 1, 1, 0.f)).has_value());
    const ParamSpec a = pattern_choice_param("pattern", "Pattern");
    const ParamSpec b = pattern_choice_param("texture_pattern", "Texture Pattern");
    // The options depend on the library's names, not on key or label, so both parameters point to
    // the same list. With five patterns the top index is 4, which is also the default: the newest
    // pattern.
    EXPECT_EQ(a.options.get(), b.options.get());
    EXPECT_EQ(a.max, 4.f);
    EXPECT_EQ(a.default_value, 4.f);
    ASSERT_TRUE(append_library_pattern(solid("P5", 1, 1, 0.f)).has_value());
    const ParamSpec c = pattern_choice_param("pattern", "Pattern");
    // A changed set of names gets a new list. The old one is kept alive by the pointer that a
    // still holds.
    EXPECT_NE(c.options.get(), a.options.get());
    EXPECT_EQ(a.options->size(), 5u);  // a list handed out stays valid and unchanged
    EXPECT_EQ(c.max, 5.f);
}

TEST(PatternSampling, WrappedPixelsRepeatBothWays) {
    // Red is 0, 1 in the upper row and 2, 3 in the lower. Column -1 wraps to 1, row -1 wraps to 1,
    // and (5, 7) wraps to (1, 1).
    Pattern p{"g", 2, 2, {0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 1, 3, 3, 3, 1}};
    EXPECT_EQ(pattern_pixel_wrapped(p, 2, 2, -1, 0).r, 1.f);
    EXPECT_EQ(pattern_pixel_wrapped(p, 2, 2, 0, -1).r, 2.f);
    EXPECT_EQ(pattern_pixel_wrapped(p, 2, 2, 5, 7).r, 3.f);
}

TEST(PatternSampling, ScaleHalvesWhileFactorIsSmall) {
    struct Case {
        float factor, expected;
        int halvings;
    };
    // 1 × 4 pattern of values 0, 1, 2, 3 (one channel shown, all four set alike).
    Pattern p{"s", 4, 1, {}};
    for (int i = 0; i < 4; ++i)
        for (int c = 0; c < 4; ++c) p.pixels.push_back(float(i));
    // The factor doubles with each halving until it is above 0.5: 0.25 goes to 0.5 and then 1,
    // while 0.6 stays. A factor of 0 ends at 0.64, which is 0.01 doubled six times.
    for (const Case& c : {Case{0.25f, 1.f, 2}, Case{0.6f, 0.6f, 0}, Case{0.5f, 1.f, 1}, Case{0.f, 0.64f, 6}}) {
        const ScaledPattern s = scale_pattern(p, c.factor, false);
        EXPECT_FLOAT_EQ(s.factor, c.expected) << c.factor;
        // The size stays at 4 after any number of halvings; the shrunken content repeats inside
        // it.
        EXPECT_EQ(s.pattern.width, 4u);
        if (c.halvings == 1) {
            // texel x averages columns 2x and 2x + 1 (rows wrap onto the one row).
            EXPECT_FLOAT_EQ(s.pattern.pixels[0], 0.5f);
            EXPECT_FLOAT_EQ(s.pattern.pixels[4], 2.5f);
            // Index 8 is texel 2: its columns 4 and 5 wrap to 0 and 1, so the first average
            // appears again.
            EXPECT_FLOAT_EQ(s.pattern.pixels[8], 0.5f);
        }
        if (c.halvings == 0) {
            EXPECT_EQ(s.pattern.pixels, p.pixels);
        }
    }
    Pattern q{"q", 2, 1, {0, 0, 0, 0, 0.003f, 0.003f, 0.003f, 0.003f}};
    // With true, averages are rounded to steps of 1/255; with false, as above, they keep values
    // such as 2.5.
    const ScaledPattern r = scale_pattern(q, 0.5f, true);
    EXPECT_FLOAT_EQ(r.pattern.pixels[0], 0.f);  // 0.0015 · 255 = 0.38 rounds to 0
}

}  // namespace
}  // namespace orvane
