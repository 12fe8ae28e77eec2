/*
 * Exercises selective colour at three depths: reading parameters, changing one pixel and running
 * the whole engine operation. selective_color_settings turns the loose keys into a table of rows,
 * one per colour range, holding cyan, magenta, yellow and black as fractions, plus a flag for
 * absolute or relative change. selective_color_pixel applies that table to a single colour, and
 * the engine runs do the same work over a tile map. Expected values are exact except in the
 * whole-level check.
 */
#include "filters/first_engine/selective_color.h"

#include <gtest/gtest.h>

#include <cmath>

#include "filters/first_engine/first_engine_test_support.h"
#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

using testing::document;
using testing::run_engine;

TEST(SelectiveColorTest, AllZeroLeavesEveryPixelAsItWas) {
    TileMap tiles = testing::layer_of(testing::test_picture(60, 40, 2));
    // 0.123456 × 255 is about 31.48, so this pixel lies between two 8-bit levels and would change
    // if the zero case still rounded through them.
    tiles.write_pixel(3, 3, Rgba{0.123456f, 0.654321f, 0.5f, 0.25f});
    // The row and the method are not zero here; it is the ink amounts alone that make the
    // operation leave the picture as it is.
    const ParamMap zeros = {{"colors", 3.f}, {"cyan", 0.f}, {"method", 1.f}, {"blues_black", 0.f}};
    EXPECT_TRUE(testing::same_pixels(run_engine("image.adjust.selective_color", tiles, nullptr, zeros, document(60, 40)),
                                     tiles));
}

TEST(SelectiveColorTest, TheChosenRowIsTheDialogsInksWhateverItsOwnKeysSay) {
    const SelectiveColorSettings s = selective_color_settings(
        {{"colors", 0.f}, {"cyan", 50.f}, {"black", -20.f}, {"reds_cyan", -30.f}, {"reds_yellow", 70.f},
         {"greens_magenta", 40.f}, {"method", 0.6f}});
    // Row 0 is chosen, so its own reds keys give way entirely: yellow is 0 because the plain key
    // is absent, not 0.7 from reds_yellow.
    EXPECT_EQ(s.table[0], (std::array<float, 4>{0.5f, 0.f, 0.f, -0.2f}));
    // A row that is not chosen still reads its own keys, so greens_magenta 40 becomes 0.4 in the
    // second column.
    EXPECT_EQ(s.table[2], (std::array<float, 4>{0.f, 0.4f, 0.f, 0.f}));
    EXPECT_TRUE(s.absolute);
    // `colors` beyond the list takes the last row; negative the first.
    EXPECT_EQ(selective_color_settings({{"colors", 12.f}, {"yellow", 10.f}}).table[8][2], 0.1f);
    EXPECT_EQ(selective_color_settings({{"colors", -3.f}, {"yellow", 10.f}}).table[0][2], 0.1f);
    EXPECT_FALSE(selective_color_settings({}).absolute);
}

struct PixelCase {
    const char* what;
    ParamMap params;
    Rgba in;
    Rgba expected;
};

TEST(SelectiveColorTest, RangesChangeTheInkTheyHold) {
    // The results are compared exactly, so each expectation has to be the very float the code
    // yields. In the last case −50 % cyan lifts red from 0 by 127.5 levels, which lands on level
    // 128.
    const PixelCase cases[] = {
        // Pure red has no cyan room: a relative +100 % cyan in the reds changes nothing.
        {"relative cyan on pure red", {{"colors", 0.f}, {"cyan", 100.f}}, {1, 0, 0, 1}, {1, 0, 0, 1}},
        // Absolute +100 % cyan takes the whole red level away.
        {"absolute cyan on pure red", {{"colors", 0.f}, {"cyan", 100.f}, {"method", 1.f}}, {1, 0, 0, 1}, {0, 0, 0, 1}},
        // Black −100 % in the neutrals removes all their ink: grey 0.5 becomes white.
        {"neutrals without black", {{"colors", 7.f}, {"black", -100.f}}, {0.5f, 0.5f, 0.5f, 0.5f}, {1, 1, 1, 0.5f}},
        // Whites reach only white; a grey is left alone by them.
        {"whites skip a grey", {{"colors", 6.f}, {"cyan", 100.f}, {"method", 1.f}}, {0.4f, 0.4f, 0.4f, 1},
         {0.4f, 0.4f, 0.4f, 1}},
        {"blacks on black, absolute", {{"colors", 8.f}, {"cyan", -50.f}, {"method", 1.f}}, {0, 0, 0, 1},
         {128 / 255.f, 0, 0, 1}},
    };
    for (const PixelCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(selective_color_pixel(c.in, selective_color_settings(c.params)), c.expected);
    }
}

TEST(SelectiveColorTest, EightBitPicturesStayOnWholeLevelsAndOffGridOnesUseFloats) {
    const TileMap tiles = testing::layer_of(testing::test_picture(80, 50, 6));
    // The plain inks fill row 1 while the named keys fill other rows, so several ranges act in the
    // same run.
    const ParamMap params = {{"colors", 1.f},       {"cyan", 37.f},        {"magenta", -55.f},   {"black", 12.f},
                             {"reds_cyan", -40.f},   {"greens_yellow", 63.f}, {"neutrals_black", 25.f},
                             {"blues_magenta", 80.f}, {"whites_cyan", -70.f}};
    for (float method : {0.f, 1.f}) {
        ParamMap p = params;
        p["method"] = method;
        const TileMap out = run_engine("image.adjust.selective_color", tiles, nullptr, p, document(80, 50));
        size_t changed = 0;
        for (int32_t y = 0; y < 50; ++y)
            for (int32_t x = 0; x < 80; ++x) {
                const Rgba o = out.read_pixel(x, y);
                for (float v : {o.r, o.g, o.b}) ASSERT_NEAR(v * 255.f, std::round(v * 255.f), 1e-3f) << x << ", " << y;
                // Without this count, a run that did nothing to a whole-level picture would pass
                // the level check; more than a quarter of the 4000 pixels must differ.
                changed += o == tiles.read_pixel(x, y) ? 0 : 1;
            }
        EXPECT_GT(changed, 1000u);
    }
    // Off the grid the float path runs: a relative change is not a whole level.
    const Rgba off{0.7012345f, 0.2f, 0.1f, 1.f};
    const Rgba out = selective_color_pixel(off, selective_color_settings({{"colors", 0.f}, {"cyan", 30.f}}));
    EXPECT_NE(out.r * 255.f, std::round(out.r * 255.f));
    // More cyan means less red, so the result has to fall as well as leave the grid.
    EXPECT_LT(out.r, off.r);
}

}  // namespace
}  // namespace orvane
