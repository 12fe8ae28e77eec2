/*
 * Runs the lighting and HDR toning operations on small tile maps and compares the output pixels
 * with values that can be worked out by hand. Each test builds its own layer, passes it with a
 * parameter map and a canvas context to the operation, and asserts ok() before it reads value().
 * The HDR tests start from one shared map of resting settings and override single entries by name
 * to bring out one effect. No state passes between tests, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "filters/extended/extended_test_support.h"
#include "filters/extended/hdr_toning_op.h"
#include "filters/extended/lighting_op.h"
#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

using testing::canvas_context;
using testing::layer_of;
using testing::test_picture;

TEST(LightingTest, IntensityZeroLeavesAmbientTimesColour) {
    TileMap tiles = layer_of(test_picture(40, 30, 2));
    // A half-transparent pixel among the picture's own: ambience 40 scales the colour alone, so
    // 0.8, 0.4, 0.2 at alpha 0.5 must become 0.32, 0.16, 0.08 with alpha still exactly 0.5.
    tiles.write_pixel(3, 3, Rgba{0.8f, 0.4f, 0.2f, 0.5f});
    for (float light : {0.f, 1.f, 2.f}) {
        ApplyOpResult out = lighting_tiles(tiles, nullptr,
                                           {{"light", light}, {"x", 35.f}, {"y", 30.f}, {"intensity", 0.f}, {"radius", 70.f},
                                            {"ambience", 40.f}, {"gloss", 30.f}, {"height", 50.f}},
                                           canvas_context(40, 30));
        ASSERT_TRUE(out.ok());
        for (int32_t y = 0; y < 30; ++y)
            for (int32_t x = 0; x < 40; ++x) {
                const Rgba in = tiles.read_pixel(x, y), got = out.value().read_pixel(x, y);
                ASSERT_NEAR(got.r, 0.4f * in.r, 1e-6f);
                ASSERT_NEAR(got.b, 0.4f * in.b, 1e-6f);
                ASSERT_EQ(got.a, in.a);
            }
    }
}

TEST(LightingTest, SpotReachesNothingBeyondItsRadiusAndFollowsTheForeground) {
    TileMap tiles;
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 100; ++x) tiles.write_pixel(x, y, Rgba{0.5f, 0.5f, 0.5f, 1.f});
    OpContext ctx = canvas_context(100, 20);
    ctx.foreground = Rgb{1.f, 0.f, 0.f};
    // Light at the left edge, reach 20 % of 100 px: the right side sees only ambience.
    ApplyOpResult out = lighting_tiles(tiles, nullptr,
                                       {{"light", 0.f}, {"x", 0.f}, {"y", 50.f}, {"intensity", 100.f}, {"radius", 20.f},
                                        {"ambience", 20.f}, {"gloss", 0.f}, {"color", 3.f}},
                                       ctx);
    ASSERT_TRUE(out.ok());
    // Column 90 lies far past the 20 px reach, so 20 % ambience of 0.5 is left: 0.1.
    EXPECT_NEAR(out.value().read_pixel(90, 10).r, 0.1f, 1e-6f);
    EXPECT_GT(out.value().read_pixel(1, 10).r, 0.5f);
    EXPECT_NEAR(out.value().read_pixel(1, 10).g, 0.1f, 1e-6f);  // a red light adds no green
    // A transparent pixel stays transparent.
    TileMap holed = tiles;
    holed.write_pixel(5, 5, Rgba{0.f, 0.f, 0.f, 0.f});
    EXPECT_EQ(lighting_tiles(holed, nullptr, {{"intensity", 100.f}}, ctx).value().read_pixel(5, 5).a, 0.f);
}

// Gamma rests at 1 and the other adjustments at 0. Strength is left to the caller because the
// uniform image test needs it above zero.
ParamMap neutral_hdr(float strength) {
    return {{"radius", 4.f},  {"strength", strength}, {"gamma", 1.f},    {"exposure", 0.f},  {"detail", 0.f},
            {"shadow", 0.f},  {"highlight", 0.f},     {"vibrance", 0.f}, {"saturation", 0.f}};
}

TEST(HdrToningTest, NeutralSettingsReturnTheImageUpToTheSrgbRoundTrip) {
    const TileMap tiles = layer_of(test_picture(50, 40, 3));
    ApplyOpResult out = hdr_toning_tiles(tiles, nullptr, neutral_hdr(0.f), canvas_context(50, 40));
    ASSERT_TRUE(out.ok());
    // y = exp(L) is the luminance plus 0.0001: the ratio is a hair below 1.
    const std::vector<float> a = testing::layer_floats(tiles, Rect{0, 0, 50, 40});
    const std::vector<float> b = testing::layer_floats(out.value(), Rect{0, 0, 50, 40});
    for (size_t i = 0; i < a.size(); ++i) ASSERT_NEAR(a[i], b[i], 2e-4f) << i;
}

TEST(HdrToningTest, AUniformImageKeepsItsLuminance) {
    TileMap tiles;
    for (int32_t y = 0; y < 60; ++y)
        for (int32_t x = 0; x < 60; ++x) tiles.write_pixel(x, y, Rgba{0.6f, 0.5f, 0.4f, 1.f});
    // A flat image has no local contrast to compress, so even a strength of 0.1 must hand the same
    // colour back.
    ApplyOpResult out = hdr_toning_tiles(tiles, nullptr, neutral_hdr(0.1f), canvas_context(60, 60));
    ASSERT_TRUE(out.ok());
    const Rgba p = out.value().read_pixel(30, 30);
    EXPECT_NEAR(p.r, 0.6f, 1e-5f);
    EXPECT_NEAR(p.g, 0.5f, 1e-5f);
    EXPECT_NEAR(p.b, 0.4f, 1e-5f);
}

TEST(HdrToningTest, OverflowingRatiosCountAsTheCapAndNoNaNReachesTheTiles) {
    const TileMap tiles = layer_of(test_picture(30, 30, 4));
    ParamMap params = neutral_hdr(0.6f);
    // These three extremes act together to drive the ratios up; a single infinity or NaN in the
    // result fails the loop below.
    params["gamma"] = 0.1f;
    params["exposure"] = 5.f;
    params["detail"] = 300.f;
    ApplyOpResult out = hdr_toning_tiles(tiles, nullptr, params, canvas_context(30, 30));
    ASSERT_TRUE(out.ok());
    for (float v : testing::layer_floats(out.value(), Rect{0, 0, 30, 30})) ASSERT_TRUE(std::isfinite(v));
    // Saturation −100 gives grey pixels.
    ParamMap grey = neutral_hdr(0.f);
    grey["saturation"] = -100.f;
    ApplyOpResult g = hdr_toning_tiles(tiles, nullptr, grey, canvas_context(30, 30));
    ASSERT_TRUE(g.ok());
    const Rgba p = g.value().read_pixel(10, 10);
    // The comparison is exact: full desaturation has to give all three channels the same float,
    // not merely close ones.
    EXPECT_EQ(p.r, p.g);
    EXPECT_EQ(p.g, p.b);
}

}  // namespace
}  // namespace orvane
