#include "filters/first_engine/replace_color.h"

#include <gtest/gtest.h>

#include "filters/first_engine/first_engine_test_support.h"
#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

using testing::document;

TEST(ReplaceColorTest, TheRegisteredDefaultsSampleTheForeground) {
    // Defaults as registered: fuzziness 40, no shifts, sample_r = sample_g = sample_b = −1.
    const ParamMap defaults = {{"fuzziness", 40.f}, {"hue", 0.f},       {"saturation", 0.f}, {"lightness", 0.f},
                               {"sample_r", -1.f},  {"sample_g", -1.f}, {"sample_b", -1.f}};
    const OpContext context = document(4, 4);
    const ReplaceColorSettings s = replace_color_settings(defaults, context);
    const RoundedLab foreground =
        rounded_lab_of_color(context.foreground.r, context.foreground.g, context.foreground.b);
    EXPECT_EQ(s.record.low, foreground);
    EXPECT_EQ(s.record.high, foreground);
    EXPECT_EQ(s.record.fuzziness, 40);
    EXPECT_EQ(s.record.fuzziness_third, 13);
    EXPECT_EQ(s.record.mode, 0);
}

TEST(ReplaceColorTest, ASampleWithMissingKeysReadsThemAsZero) {
    const ReplaceColorSettings s = replace_color_settings({{"sample_r", 0.5f}}, document(4, 4));
    EXPECT_EQ(s.record.low, rounded_lab_of_color(0.5f, 0.f, 0.f));
    // A negative green or blue is taken as 0; only a negative red means the foreground.
    const ReplaceColorSettings t =
        replace_color_settings({{"sample_r", 0.5f}, {"sample_g", -0.4f}, {"sample_b", 0.f}}, document(4, 4));
    EXPECT_EQ(t.record.low, s.record.low);
    EXPECT_EQ(replace_color_settings({}, document(4, 4)).record.low, rounded_lab_of_color(0.f, 0.f, 0.f));
}

TEST(ReplaceColorTest, OnlyColoursNearTheSampleMove) {
    const Rgba near{0.5f, 0.1f, 0.1f, 1.f}, close{0.52f, 0.12f, 0.1f, 1.f}, far{0.1f, 0.3f, 0.9f, 1.f};
    const TileMap tiles = testing::map_of({{0, 0, near}, {1, 0, close}, {2, 0, far}});
    const ParamMap params = {{"fuzziness", 40.f}, {"hue", 120.f}, {"saturation", 0.f}, {"lightness", 0.f},
                             {"sample_r", 0.5f},  {"sample_g", 0.1f}, {"sample_b", 0.1f}};
    const TileMap out = testing::run_engine("image.adjust.replace_color", tiles, nullptr, params, document(3, 1));
    // The sample itself turns a third of the hue circle: red to green.
    const Rgba moved = out.read_pixel(0, 0);
    EXPECT_GT(moved.g, moved.r);
    EXPECT_EQ(moved.a, 1.f);
    // A neighbour moves part of the way, a far colour not at all.
    const Rgba partly = out.read_pixel(1, 0);
    EXPECT_NE(partly, close);
    EXPECT_EQ(out.read_pixel(2, 0), far);
}

}  // namespace
}  // namespace orvane
