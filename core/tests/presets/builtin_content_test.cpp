// The built-in patterns and brush tips, their value noise, and the seeding of empty
// libraries at start.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "layers/brush_library.h"
#include "model/pattern_library.h"
#include "presets/builtin_brush_tips.h"
#include "presets/builtin_patterns.h"
#include "presets/value_noise.h"

namespace orvane {
namespace {

// Pixels lie row by row with four floats each, so column 16 of row 0 starts at index 64. The row
// is widened to size_t before the multiplication. Bounds are not checked, and channel must be 0 to
// 3.
float pixel(const Pattern& p, uint32_t c, uint32_t r, int channel = 0) {
    return p.pixels[(size_t(r) * p.width + c) * 4 + channel];
}

TEST(ValueNoise, RepeatsWrapsAndHitsGridValuesAtCorners) {
    EXPECT_EQ(value_noise(7, 16, 0.3f, 0.6f), value_noise(7, 16, 0.3f, 0.6f));
    // 0.3125 is 5/16, and both it and 1.3125 are exact in a float, so a shift by one whole period
    // can be compared with ==. The pair -0.25 and 0.75 below is exact too and covers wrapping from
    // the negative side.
    EXPECT_EQ(value_noise(7, 16, 0.3125f, 0.6f), value_noise(7, 16, 1.3125f, 0.6f));
    EXPECT_EQ(value_noise(7, 16, -0.25f, 0.4f), value_noise(7, 16, 0.75f, 0.4f));
    EXPECT_NE(value_noise(7, 16, 0.3f, 0.6f), value_noise(8, 16, 0.3f, 0.6f));
    // The grid value of corner (i, j) = (3, 1) of a 4 × 4 grid is the 8th output.
    uint64_t state = 99;
    // Rebuilds the grid value with a 64-bit generator that starts from the seed and wraps modulo
    // 2^64. Its top 24 bits divided by 2^24 give a float in [0, 1) without rounding. Corner (3, 1)
    // has index 3 + 4 · 1 = 7, hence the inclusive bound and eight steps.
    float v = 0.f;
    for (int k = 0; k <= 3 + 4 * 1; ++k) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        v = float(state >> 40) / 16777216.f;
    }
    // 3/4 and 1/4 land exactly on a grid corner, so no neighbour is blended in and the result must
    // equal v exactly.
    EXPECT_EQ(value_noise(99, 4, 3.f / 4.f, 1.f / 4.f), v);
    const float f = fbm(3, 0.2f, 0.7f);
    EXPECT_GE(f, 0.f);
    EXPECT_LE(f, 1.f);
}

TEST(BuiltinPatterns, FourteenInTableOrderWithTheirSizesAndMarks) {
    const std::vector<Pattern> patterns = default_patterns();
    const std::vector<std::string> names = {"Checkerboard", "Stripes", "Diagonal Lines", "Polka Dots", "Grid",
                                            "Bricks", "Hexagons", "Weave", "Canvas", "Paper", "Wood Grain",
                                            "Noise", "Clouds", "Bubbles"};
    EXPECT_EQ(collect_pattern_names(patterns), names);
    for (const Pattern& p : patterns) {
        ASSERT_EQ(p.pixels.size(), size_t(p.width) * p.height * 4) << p.name;
        for (size_t i = 3; i < p.pixels.size(); i += 4) ASSERT_EQ(p.pixels[i], 1.f) << p.name;
        for (float v : p.pixels) ASSERT_TRUE(v >= 0.f && v <= 1.f) << p.name;
    }
    EXPECT_EQ(patterns[0].width, 32u);
    EXPECT_FLOAT_EQ(pixel(patterns[0], 0, 0), 0.55f);
    // Columns 0 and 16 lie in different squares of the 32-wide tile. For the stripes below,
    // columns 15 and 16 pin the change of shade to one exact pixel.
    EXPECT_FLOAT_EQ(pixel(patterns[0], 16, 0), 0.85f);
    EXPECT_FLOAT_EQ(pixel(patterns[1], 15, 0), 0.9f);
    EXPECT_FLOAT_EQ(pixel(patterns[1], 16, 0), 0.6f);
    EXPECT_EQ(patterns[5].width, 64u);
    EXPECT_EQ(patterns[13], default_pattern());
}

TEST(BuiltinPatterns, HexagonBordersAreHalfGrey) {
    const Pattern hex = hexagon_pattern();
    ASSERT_EQ(hex.width, 56u);
    ASSERT_EQ(hex.height, 97u);
    // The lattice: spacing 56, row pitch 48.5, every other row shifted by 28.
    size_t border = 0, inside = 0;
    for (uint32_t r = 0; r < hex.height; ++r)
        for (uint32_t c = 0; c < hex.width; ++c) {
            // Distances to the nearest and second nearest lattice points. Nearly equal distances
            // put the pixel on the border between two cells; a clear difference puts it inside
            // one.
            double d1 = 1e9, d2 = 1e9;
            // The range reaches beyond the tile so that cells centred outside it also count near
            // the edges. In C++ -1 % 2 is -1, so comparing with 0 shifts row -1 as well.
            for (int row = -1; row <= 3; ++row)
                for (int col = -1; col <= 3; ++col) {
                    const double x = col * 56.0 + (row % 2 != 0 ? 28.0 : 0.0), y = row * 48.5;
                    const double d = std::hypot(c + 0.5 - x, r + 0.5 - y);
                    if (d < d1) {
                        d2 = d1;
                        d1 = d;
                    } else if (d < d2) {
                        d2 = d;
                    }
                }
            // Pixel (0, 0), centred at (0.5, 0.5), has d1 ≈ 0.7 and d2 ≈ 55.3 and counts as
            // inside. Differences from 0.3 to 1.7, such as about 1.0 at pixel (28, 0), are left
            // unchecked.
            if (d2 - d1 < 0.3) {
                ++border;
                EXPECT_FLOAT_EQ(pixel(hex, c, r), 0.5f) << c << "," << r;
            } else if (d2 - d1 > 1.7) {
                ++inside;
                EXPECT_FLOAT_EQ(pixel(hex, c, r), 0.9f) << c << "," << r;
            }
        }
    // Without these counts the test would pass even if neither branch were ever entered.
    EXPECT_GT(border, 20u);
    EXPECT_GT(inside, 3000u);
}

TEST(BuiltinBrushTips, SixteenTipsInTableOrder) {
    const std::vector<SampledBrush> tips = default_brush_tips();
    const std::vector<std::string> names = {"Soft Round", "Chalk",     "Charcoal",   "Spatter",
                                            "Stipple",    "Dry Brush", "Rough Round", "Sponge",
                                            "Grass",      "Leaf",      "Star",       "Ink Splash",
                                            "Hatching",   "Calligraphic", "Square",  "Smoke"};
    ASSERT_EQ(tips.size(), names.size());
    for (size_t i = 0; i < tips.size(); ++i) {
        EXPECT_EQ(tips[i].name, names[i]);
        EXPECT_EQ(tips[i].width, 96u);
        EXPECT_EQ(tips[i].height, 96u);
        ASSERT_EQ(tips[i].tip.size(), 96u * 96u);
        float peak = 0.f;
        for (float v : tips[i].tip) {
            ASSERT_TRUE(v >= 0.f && v <= 1.f) << names[i];
            peak = std::max(peak, v);
        }
        EXPECT_GT(peak, 0.2f) << names[i] << " paints nothing";
    }
    auto at = [](const SampledBrush& b, uint32_t c, uint32_t r) { return b.tip[size_t(r) * 96 + c]; };
    const SampledBrush& square = tips[14];
    EXPECT_EQ(at(square, 48, 48), 1.f);
    const SampledBrush& soft = tips[0];
    // The centre of a 96-wide tip falls between pixels 47 and 48, so pixel 48 is slightly off
    // centre (48.5 / 48 - 1 ≈ 0.01 on each axis) and needs a tolerance.
    EXPECT_NEAR(at(soft, 48, 48), 1.f, 0.01f);
    for (uint32_t r = 0; r < 96; ++r)
        for (uint32_t c = 0; c < 96; ++c) {
            // Maps pixel centres to -1 … 1 across the tip. Column 85 gives about 0.78 and is not
            // checked for the square on its own account; column 86 gives about 0.802 and must be
            // empty.
            const float nx = (c + 0.5f) / 96.f * 2.f - 1.f, ny = (r + 0.5f) / 96.f * 2.f - 1.f;
            if (std::max(std::abs(nx), std::abs(ny)) >= 0.8f) {
                EXPECT_EQ(at(square, c, r), 0.f) << c << "," << r;
            }
            if (std::hypot(nx, ny) >= 1.f) {
                EXPECT_EQ(at(soft, c, r), 0.f) << c << "," << r;
            }
        }
    for (uint32_t c = 0; c < 96; ++c) {
        EXPECT_EQ(at(tips[8], c, 94), 0.f);  // below the grass's base line
        EXPECT_EQ(at(tips[8], c, 95), 0.f);
    }
    EXPECT_EQ(default_brush_tips(), tips);
}

// The libraries are process-wide: each test empties them first and last.
struct LibrarySeeding : ::testing::Test {
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }
    // Also called in mid-test to begin another scenario: once a library is empty, the next
    // ensure_brush_library() seeds it again.
    static void clear() {
        replace_brush_library({});
        replace_library_patterns({});
    }
};

TEST_F(LibrarySeeding, EmptyLibrariesGetTheBuiltInsOnce) {
    ensure_brush_library();
    const std::vector<std::string> brushes = brush_library_names();
    ASSERT_EQ(brushes.size(), 16u);
    EXPECT_EQ(brushes.front(), "Soft Round");
    EXPECT_EQ(brushes.back(), "Smoke");
    EXPECT_EQ(brush_library_get(14)->name, "Square");
    EXPECT_FALSE(brush_library_get(16).has_value());
    const std::vector<std::string> patterns = library_pattern_names();
    EXPECT_EQ(patterns, collect_pattern_names(default_patterns()));
    ensure_brush_library();
    // A second call must not append another set: the 16 names stay 16.
    EXPECT_EQ(brush_library_names(), brushes);
    EXPECT_EQ(library_pattern_names(), patterns);
}

// The tips are drawn on first use: whatever call comes first sees them in place.
TEST_F(LibrarySeeding, TheFirstCallAfterSeedingSeesTheTipsFirst) {
    const SampledBrush mine{"Mine", {0.5f}, 1, 1};
    ensure_brush_library();
    // The returned index proves the order: 16 means the tips were already in place, while 0 would
    // mean they came in after the new brush.
    EXPECT_EQ(brush_library_add(mine), 16u);
    EXPECT_EQ(*brush_library_get(16), mine);
    EXPECT_EQ(brush_library_get(0)->tip, default_brush_tips().front().tip);

    clear();
    ensure_brush_library();
    brush_library_remove(0);
    EXPECT_EQ(brush_library_names().front(), "Chalk");

    clear();
    ensure_brush_library();
    replace_brush_library({mine});  // what loading a brush store does
    EXPECT_EQ(brush_library_snapshot(), std::vector<SampledBrush>{mine});
}

TEST_F(LibrarySeeding, LibrariesHoldingEntriesAreLeftAlone) {
    const SampledBrush mine{"Mine", {0.5f}, 1, 1};
    brush_library_add(mine);
    ensure_brush_library();
    EXPECT_EQ(brush_library_names(), std::vector<std::string>{"Mine"});
    EXPECT_EQ(*brush_library_get(0), mine);
    EXPECT_EQ(library_pattern_names().size(), 14u);  // seeded on its own

    clear();
    // The reverse case: one opaque red 1 × 1 pattern keeps the pattern library from being seeded,
    // while the empty brush library still gets its tips.
    append_library_pattern(Pattern{"Tile", 1, 1, {1, 0, 0, 1}});
    ensure_brush_library();
    EXPECT_EQ(library_pattern_names(), std::vector<std::string>{"Tile"});
    EXPECT_EQ(brush_library_names().size(), 16u);
}

}  // namespace
}  // namespace orvane
