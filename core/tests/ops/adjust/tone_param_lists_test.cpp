/*
 * Checks how a flat map of float parameters is read as levels rows, curve points, curve tables and
 * single values. The curve tests go from map to points and from points to a sampled table, and
 * curve_lut_from_params covers both steps in one call. Each test builds its own maps, so none
 * depends on another having run.
 */
#include "ops/adjust/tone_param_lists.h"

#include <gtest/gtest.h>

#include "ops/adjust/composed_key_params.h"

namespace orvane {
namespace {

TEST(LevelsChannelRows, TheChosenChannelReadsThePlainKeys) {
    const ParamMap params{{"channel", 2.f},       {"in_black", 10.f},      {"green_in_black", 99.f},
                          {"red_in_black", 20.f}, {"blue_out_white", 7.f}, {"rgb_gamma", 1.5f}};
    const auto rows = levels_channel_rows(params);
    EXPECT_EQ(rows[2].in_black, 10.f);  // green: the plain key, even with "green_in_black" there
    // Red is not the chosen channel, so its row reads the prefixed key and not the plain 10.
    EXPECT_EQ(rows[1].in_black, 20.f);
    EXPECT_EQ(rows[3].out_white, 7.f);
    EXPECT_EQ(rows[0].gamma, 1.5f);
    EXPECT_EQ(rows[0].in_white, 0.f);  // a missing key reads 0
    // "channel" 7 selects the last row.
    EXPECT_EQ(levels_channel_rows({{"channel", 7.f}, {"gamma", 3.f}})[3].gamma, 3.f);
}

TEST(CurvePoints, CountsBelowTwoGiveNoCurveAndAtMostFourteenAreRead) {
    EXPECT_FALSE(read_curve_points({{"rn", 1.f}, {"rx0", 0.f}, {"ry0", 0.f}}, "r"));
    EXPECT_FALSE(read_curve_points({{"rn", -3.f}}, "r"));
    // The map claims 20 points and holds them all, so a result of 14 comes from the reader's limit
    // and not from missing keys.
    ParamMap twenty{{"n", 20.f}};
    for (int i = 0; i < 20; ++i) {
        twenty["x" + std::to_string(i)] = float(i * 10);
        twenty["y" + std::to_string(i)] = 255.f;
    }
    const auto points = read_curve_points(twenty, "");
    ASSERT_TRUE(points);
    EXPECT_EQ(points->size(), 14u);
    // The last point read has i = 13, so its x is 13 · 10 = 130 before the division by 255.
    EXPECT_FLOAT_EQ(points->back().x, 130.f / 255.f);
    // (255, 0) becomes (1, 0); points are sorted by x.
    const auto sorted =
        read_curve_points({{"gn", 2.f}, {"gx0", 255.f}, {"gy0", 0.f}, {"gx1", 0.f}, {"gy1", 255.f}}, "g");
    ASSERT_TRUE(sorted);
    EXPECT_EQ(sorted->front().x, 0.f);
    EXPECT_EQ(sorted->back().x, 1.f);
    EXPECT_EQ(sorted->back().y, 0.f);
}

TEST(CurvePoints, PointsCloserThanATenThousandthCollapseAndTheCurveIsDropped) {
    // The gap is 0.00005 · 255 = 0.01275 levels, which is 0.00005 after division by 255: half the
    // smallest distance kept.
    const float x = 100.f, close = 100.f + 0.00005f * 255.f;
    EXPECT_FALSE(read_curve_points({{"bn", 2.f}, {"bx0", x}, {"by0", 0.f}, {"bx1", close}, {"by1", 255.f}}, "b"));
    EXPECT_FALSE(curve_lut_from_params({{"bn", 2.f}, {"bx0", x}, {"bx1", close}}, "b"));
    const auto kept =
        read_curve_points({{"bn", 3.f}, {"bx0", x}, {"by0", 1.f}, {"bx1", close}, {"by1", 2.f}, {"bx2", 200.f}}, "b");
    ASSERT_TRUE(kept);
    ASSERT_EQ(kept->size(), 2u);
    EXPECT_EQ(kept->front().y, 1.f / 255.f);  // the first of the close pair stays
}

TEST(CurveTable, TheIdentityEndsAtExactlyOneAndSamplesAreClamped) {
    const std::vector<float> identity = curve_table_from_points({});
    ASSERT_EQ(identity.size(), 1024u);
    EXPECT_EQ(identity.back(), 1.f);
    EXPECT_EQ(identity[0], 0.f);
    const std::vector<float> line = curve_table_from_points({{0.f, 0.f}, {1.f, 1.f}});
    EXPECT_NEAR(line[511], 511.f / 1023.f, 1e-6f);
    // A curve that overshoots is held to 0 … 1.
    const std::vector<float> wild = curve_table_from_points({{0.f, 0.f}, {0.1f, 1.f}, {0.2f, 0.f}, {1.f, 1.f}});
    for (float v : wild) {
        EXPECT_GE(v, 0.f);
        EXPECT_LE(v, 1.f);
    }
}

TEST(ComposedKeys, ReadPrefixedAndScaledValues) {
    const ParamMap params{{"rg", 150.f}, {"mc", -20.f}, {"reds_hue", 12.6f}, {"hue", 5.f}, {"blues_hue", 1e9f}};
    EXPECT_EQ(param_percent_by_composed_key(params, "r", 'g'), 1.5f);
    EXPECT_EQ(param_by_composed_key(params, "m", 'c'), -20.f);
    EXPECT_EQ(param_by_composed_key(params, "b", 'c'), 0.f);
    EXPECT_EQ(param_as_rounded_int(params, "reds", 1, 0, "hue"), 13);
    // With both numbers equal the plain "hue" is read, although "reds_hue" is there.
    EXPECT_EQ(param_as_rounded_int(params, "reds", 1, 1, "hue"), 5);
    // 1e9 is held to 32767, the largest signed 16-bit value.
    EXPECT_EQ(param_as_rounded_int(params, "blues", 5, 0, "hue"), 32767);
    EXPECT_EQ(op_param({}, "anything"), 0.f);
}

}  // namespace
}  // namespace orvane
