/*
 * Checks the shadow and highlight operation from its single steps up to whole layers. The step
 * tests cover the tone curve, the choice of midtone table, the clip points and the entry of a
 * channel value; the layer tests compare output pixels with the input or with a value built from
 * the same tables. The tone tables are one flat array of rows 65 wide, reached through start
 * offsets, and the midtone tables are one flat byte array with three bytes per entry. The tests
 * index both arrays directly, so a change of layout has to be carried over here.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "filters/extended/extended_test_support.h"
#include "filters/extended/shadow_highlight_op.h"
#include "filters/extended/shadow_highlight_tables.h"
#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

// Clears the sliders but leaves black_clip and white_clip at their defaults. A test that wants no
// clipping has to set those two to zero itself.
ShadowHighlightParams all_zero_but_clips() {
    ShadowHighlightParams p;
    p.shadows = p.shadows_width = p.shadows_radius = 0.f;
    p.highlights = p.highlights_width = p.highlights_radius = 0.f;
    p.color = p.midtone = 0.f;
    return p;
}

TEST(ShadowHighlightTest, AllZeroButTheClipsLeavesAnInGamutImageUnchanged) {
    const TileMap tiles = testing::layer_of(testing::test_picture(70, 40, 3));
    ApplyOpResult out = shadow_highlight_op(tiles, nullptr, all_zero_but_clips());
    ASSERT_TRUE(out.ok());
    // The comparison is on 8-bit values, so float differences too small to change a byte pass. The
    // same arguments to test_picture rebuild the same picture.
    EXPECT_TRUE(testing::same_bytes(testing::bytes_of(out.value(), 70, 40), testing::test_picture(70, 40, 3)));
}

TEST(ShadowHighlightTest, ToneCurveAtFiftyIsTheQuarticAndZeroIsIdentity) {
    for (float d : {0.f, 0.1f, 0.25f, 0.5f, 0.73f, 1.f}) {
        // At d = 0.5 the quartic gives 1 − 0.5^4 = 0.9375.
        EXPECT_NEAR(shadow_highlight_tone_curve(50.f, d), 1.f - std::pow(1.f - d, 4.f), 1e-6f) << d;
        // Adding 2 puts the input outside 0 to 1: at amount 0 the curve must return it as it is,
        // without clamping.
        EXPECT_EQ(shadow_highlight_tone_curve(0.f, d + 2.f), d + 2.f);
    }
}

TEST(ShadowHighlightTest, MidtoneValuesPickTheirTablesAndFractions) {
    const uint8_t* luts = midtone_contrast_luts().data();
    // Table i starts i × kMidtoneEntries × 3 bytes into the array.
    const auto table = [&](size_t i) { return luts + i * size_t(kMidtoneEntries) * 3; };
    struct Case {
        float midtone;
        int32_t previous;  // -1: the identity grid
        size_t current;
        float fraction;
    };
    // The cases fit tables 25 apart, with the negative side starting at table 4. 30 is 5 past
    // table 0, so 5 / 25 = 0.2 of the way to table 1; 10 is 10 / 25 = 0.4 of the way from the
    // identity; −40 is 15 past table 4, so 0.6 of the way to table 5.
    for (const Case& c : {Case{30.f, 0, 1, 0.2f}, Case{10.f, -1, 0, 0.4f}, Case{-100.f, 6, 7, 1.f},
                          Case{-40.f, 4, 5, 0.6f}}) {
        SCOPED_TRACE(c.midtone);
        const std::optional<MidtoneTable> got = midtone_table_for(c.midtone);
        ASSERT_TRUE(got.has_value());
        const MidtoneTable want =
            blend_midtone_luts(c.previous < 0 ? nullptr : table(size_t(c.previous)), table(c.current), c.fraction);
        for (size_t i = 0; i < want.size(); i += 97)
            for (size_t k = 0; k < 3; ++k) ASSERT_NEAR((*got)[i][k], want[i][k], 1e-6f);
    }
    // -100 is table 7 alone.
    const std::optional<MidtoneTable> last = midtone_table_for(-100.f);
    for (size_t i = 0; i < size_t(kMidtoneEntries); i += 31) EXPECT_NEAR((*last)[i][0], float(table(7)[i * 3]) / 255.f, 1e-6f);
    // A midtone of 0 yields no table at all, so the optional has to be tested before it is
    // dereferenced.
    EXPECT_FALSE(midtone_table_for(0.f).has_value());
}

TEST(ShadowHighlightTest, EightBitBlackEntersAsOneLevel) {
    // Eight-bit data with 1 % pure black: the default black clip (0.01 %) lands in bin 0.
    std::vector<float> buffer;
    for (int32_t i = 0; i < 1000; ++i) {
        // The first ten pixels are black; the other 990 run through levels 40 to 239, which makes
        // 239 the brightest bin.
        const float v = i < 10 ? 0.f : float(40 + i % 200) / 255.f;
        buffer.insert(buffer.end(), {v, v, v, 1.f});
    }
    ShadowHighlightParams p;
    const ShadowHighlightPoints pts = shadow_highlight_clip_points(buffer, p);
    // The clip share is 0.01 % of 1000 pixels, or 0.1 pixel, and bin 0 holds ten, so the search
    // stops there. A point lies half a level into its bin: 0.5 / 255 for bin 0 and 239.5 / 255 for
    // bin 239.
    EXPECT_EQ(pts.black, 0.5f / 255.f);
    EXPECT_EQ(pts.white, 239.5f / 255.f);
    // With the eight-bit flag, black is lifted to one level. Without it, 0 lies below the black
    // point of 0.5 / 255 and comes out negative.
    EXPECT_EQ(shadow_highlight_entry_channel(0.f, pts, true), 1.f / 255.f);
    EXPECT_LT(shadow_highlight_entry_channel(0.f, pts, false), 0.f);
    // No counted pixel: nothing is clipped.
    const std::vector<float> clear(40, 0.f);
    const ShadowHighlightPoints none = shadow_highlight_clip_points(clear, p);
    EXPECT_EQ(none.black, 0.f);
    EXPECT_EQ(none.white, 1.f);
}

TEST(ShadowHighlightTest, TransparentLayerComesBackUnchanged) {
    TileMap tiles;
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 30; ++x) tiles.write_pixel(x, y, Rgba{0.f, 0.f, 0.f, 0.f});
    ApplyOpResult out = shadow_highlight_op(tiles, nullptr, ShadowHighlightParams{});
    ASSERT_TRUE(out.ok());
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 30; ++x) ASSERT_EQ(out.value().read_pixel(x, y), (Rgba{0.f, 0.f, 0.f, 0.f}));
    // A map without tiles has no area to work on, and the result is an empty map rather than an
    // error.
    ApplyOpResult empty = shadow_highlight_op(TileMap{}, nullptr, ShadowHighlightParams{});
    ASSERT_TRUE(empty.ok());
    EXPECT_TRUE(empty.value().empty());
}

TEST(ShadowHighlightTest, ShadowsLightenDarkPixelsAndHighlightsDarkenBrightOnes) {
    TileMap tiles;
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x) {
            const float v = x < 32 ? 0.15f : 0.9f;
            tiles.write_pixel(x, y, Rgba{v, v, v, 1.f});
        }
    ShadowHighlightParams p;
    p.highlights = 50.f;
    // With both clips at zero the change measured below comes from the shadow and highlight
    // sliders, not from a stretch between clip points.
    p.black_clip = p.white_clip = 0.f;
    ApplyOpResult out = shadow_highlight_op(tiles, nullptr, p);
    ASSERT_TRUE(out.ok());
    // Columns 5 and 60 lie well away from the step at x = 32. The bound of 0.16 asks for a rise of
    // more than 0.01, which rounding could not produce.
    EXPECT_GT(out.value().read_pixel(5, 30).r, 0.16f);
    EXPECT_LT(out.value().read_pixel(60, 30).r, 0.9f);
}

TEST(ShadowHighlightTest, FiftyOnUniformGreyMovesTowardTheQuarticByTheWidthMask) {
    const float grey = 0.3f;
    TileMap tiles;
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 40; ++x) tiles.write_pixel(x, y, Rgba{grey, grey, grey, 1.f});
    ShadowHighlightParams p = all_zero_but_clips();
    p.black_clip = p.white_clip = 0.f;
    p.shadows = 50.f;
    p.shadows_width = 50.f;  // row 10 alone
    p.shadows_radius = 30.f;
    ApplyOpResult out = shadow_highlight_op(tiles, nullptr, p);
    ASSERT_TRUE(out.ok());
    // The base is the grey itself; the mask is row 10 of the shadow width table there.
    const uint16_t* row = shadow_highlight_tone_tables().data() + kShadowWidthStart + 10 * 65;
    // Grey 0.3 falls at 0.3 × 64 = 19.2, so the mask is read a fifth of the way from column 19 to
    // column 20. This needs grey below 1: at 1 the column would be 64 and row[i + 1] would belong
    // to the next row.
    const float e = grey * 64.f;
    const int32_t i = int32_t(e);
    const float mask = (float(row[i]) + (e - float(i)) * (float(row[i + 1]) - float(row[i]))) / 65535.f;
    // The quartic gives 1 − 0.7^4 = 0.7599 for 0.3, and the mask says how much of that step of
    // 0.4599 is taken.
    const float want = grey + mask * (1.f - std::pow(1.f - grey, 4.f) - grey);
    for (int32_t y = 0; y < 40; y += 7)
        for (int32_t x = 0; x < 40; x += 7) ASSERT_NEAR(out.value().read_pixel(x, y).g, want, 2e-5f) << x << "," << y;
}

TEST(ShadowHighlightTest, AFarSpreadLayerIsRefusedUnchanged) {
    TileMap tiles;
    tiles.write_pixel(0, 0, Rgba{0.5f, 0.5f, 0.5f, 1.f});
    // Two pixels are written, but their bounding box is 60001 × 60001, about 3.6 billion pixels.
    // The limit therefore has to apply to the box, not to the tiles in use.
    tiles.write_pixel(60000, 60000, Rgba{0.5f, 0.5f, 0.5f, 1.f});
    ApplyOpResult out = shadow_highlight_op(tiles, nullptr, ShadowHighlightParams{});
    ASSERT_FALSE(out.ok());
    EXPECT_EQ(out.error().text(), "the area is too large to process");
}

TEST(ShadowHighlightTest, SameBytesOnOneThreadAndOnAll) {
    TileMap tiles = testing::layer_of(testing::test_picture(300, 270, 7), 3, 2);
    // 0.123456 × 255 is about 31.48, so this pixel takes the layer off the 8-bit grid.
    tiles.write_pixel(10, 10, Rgba{0.3f, 0.123456f, 0.9f, 0.5f});
    ShadowHighlightParams p;
    p.highlights = 40.f;
    p.highlights_radius = 12.f;
    p.midtone = 30.f;
    p.color = -40.f;
    // Both runs use the same layer and settings and must agree pixel for pixel, so no result may
    // depend on how the work is split among threads.
    auto [one, all] = testing::with_pool_of_one_and_all([&] { return shadow_highlight_op(tiles, nullptr, p); });
    ASSERT_TRUE(one.ok());
    ASSERT_TRUE(all.ok());
    EXPECT_TRUE(testing::same_pixels(one.value(), all.value()));
}

TEST(ShadowHighlightTablesTest, EveryGivenValueIsExact) {
    const auto& t = shadow_highlight_tone_tables();
    const auto at = [&](int32_t start, int32_t row, int32_t col) { return int32_t(t[size_t(start + row * 65 + col)]); };
    // The nine values stand at columns 0, 8, 16 and so on up to 64 of one row.
    struct Row {
        int32_t start, row;
        std::array<int32_t, 9> values;
    };
    const Row rows[] = {
        {kGainTableStart, 0, {2823, 3205, 3666, 4205, 4836, 5579, 6516, 6476, 6476}},
        {kGainTableStart, 4, {9306, 9767, 10339, 11018, 11818, 12759, 13840, 14265, 14265}},
        {kGainTableStart, 14, {28052, 23710, 20735, 18773, 17553, 16864, 16521, 16455, 16455}},
        {kGainTableStart, 19, {38236, 30149, 24560, 20872, 18581, 17281, 16652, 16544, 16544}},
        {kShadowWidthStart, 0, {65535, 11384, 629, 0, 0, 0, 0, 0, 0}},
        {kShadowWidthStart, 5, {65493, 31790, 10847, 3251, 853, 251, 0, 0, 0}},
        {kShadowWidthStart, 10, {65496, 47392, 30918, 18448, 9933, 4656, 1601, 237, 0}},
        {kShadowWidthStart, 15, {65535, 55402, 45472, 35966, 26981, 18710, 11256, 4757, 369}},
        {kShadowWidthStart, 20, {65535, 57343, 49129, 40979, 32892, 24879, 16774, 8620, 1340}},
        {kHighlightWidthStart, 0, {65535, 9871, 573, 3, 2, 1, 2, 4, 26}},
        {kHighlightWidthStart, 5, {65037, 30150, 10276, 3107, 817, 260, 2, 4, 26}},
        {kHighlightWidthStart, 10, {65141, 46425, 30257, 18004, 9725, 4504, 1489, 262, 26}},
        {kHighlightWidthStart, 15, {65485, 54889, 45040, 35587, 26730, 18385, 10947, 4450, 362}},
        {kHighlightWidthStart, 20, {65535, 56914, 48758, 40654, 32641, 24553, 16403, 8190, 1046}},
    };
    for (const Row& r : rows)
        for (int32_t i = 0; i < 9; ++i) EXPECT_EQ(at(r.start, r.row, 8 * i), r.values[size_t(i)]) << r.start << " " << r.row << " " << i;
    for (int32_t c = 0; c < 65; ++c) {
        // Gain row 9 is flat across its whole width, and in both width tables row 19 is a copy of
        // row 20.
        EXPECT_EQ(at(kGainTableStart, 9, c), 16384);
        EXPECT_EQ(at(kShadowWidthStart, 19, c), at(kShadowWidthStart, 20, c));
        EXPECT_EQ(at(kHighlightWidthStart, 19, c), at(kHighlightWidthStart, 20, c));
    }
    // The gain rows are level from column 51 on, which is why the last two sampled values of each
    // gain row above are equal, such as 6476 and 6476 in row 0.
    for (int32_t row = 0; row < 20; ++row)
        for (int32_t c = 51; c < 65; ++c) EXPECT_EQ(at(kGainTableStart, row, c), at(kGainTableStart, row, 64));
    // Column 49 is higher than both sampled neighbours, 6516 at column 48 and 6476 at column 56.
    // The sampled columns miss this bump, so it is pinned by itself.
    EXPECT_EQ(at(kGainTableStart, 0, 49), 7169);
    EXPECT_EQ(at(kGainTableStart, 1, 48), 10444);

    // Grey axes of the midtone tables, at a few grid points (the whole axes are the anchors).
    const uint8_t* luts = midtone_contrast_luts().data();
    // The grid has 33 steps on each of three axes, and 33 × 33 + 33 + 1 = 1123 moves one step
    // along all three at once. n = 32 gives 35936, the last of 33^3 = 35937 entries. Just the
    // first byte of the triple is read.
    const auto grey = [&](size_t table, int32_t n) { return int32_t(luts[(table * kMidtoneEntries + size_t(n) * 1123) * 3]); };
    const int32_t axis3[] = {0, 8, 15, 21, 26, 29, 31, 33, 34, 36, 39, 45, 53, 65, 82, 103, 129,
                             155, 176, 192, 203, 211, 217, 219, 220, 222, 223, 226, 229, 234, 241, 248, 255};
    const int32_t axis7[] = {0, 9, 19, 30, 43, 54, 67, 77, 87, 96, 104, 110, 115, 119, 123, 125, 128,
                             130, 132, 136, 141, 147, 152, 160, 170, 180, 191, 202, 214, 226, 237, 247, 255};
    for (int32_t n = 0; n < 33; ++n) {
        EXPECT_EQ(grey(3, n), axis3[n]);
        EXPECT_EQ(grey(7, n), axis7[n]);
    }
    EXPECT_EQ(grey(0, 16), 128);
    EXPECT_EQ(grey(4, 8), 71);
}

}  // namespace
}  // namespace orvane
