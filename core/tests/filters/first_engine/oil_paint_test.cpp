/*
 * Reads the converted stroke settings directly, then runs the whole filter on small opaque
 * pictures and looks at single pixels. A flat colour must survive strokes and relief, while a
 * vertical edge shows which way the strokes run and which side the relief darkens. Expected
 * colours carry a tolerance because a stroke is a weighted average in single precision.
 */
#include "filters/first_engine/oil_paint.h"

#include <gtest/gtest.h>

#include "filters/first_engine/first_engine_test_support.h"
#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

using testing::document;
using testing::run_engine;

TEST(OilPaintTest, ParametersConvertToStrokesAndMargins) {
    // The stored cleanliness is the parameter plus 2, and the stroke length is 2.5 times that,
    // rounded up: 0 gives 2 and 5 steps, 10 gives 12 and 30.
    const OilPaintSettings clean = oil_paint_settings({{"cleanliness", 0.f}, {"stylization", 0.f}});
    EXPECT_EQ(clean.cleanliness, 2.f);
    EXPECT_EQ(clean.stroke_length, 5);
    EXPECT_NEAR(clean.stylization, 0.6f, 1e-6f);
    const OilPaintSettings full = oil_paint_settings({{"cleanliness", 10.f}, {"stylization", 10.f}, {"shine", 5.f}});
    EXPECT_EQ(full.cleanliness, 12.f);
    EXPECT_EQ(full.stroke_length, 30);
    EXPECT_EQ(full.stylization, 10.5f);
    // The stroke's reach of 30, the smoothing's reach of ceil(3 × 10.5) = 32, and a fixed 4.
    EXPECT_EQ(full.margin(), 30 + 32 + 4);
    EXPECT_EQ(full.shine, 0.5f);
}

TEST(OilPaintTest, FlatColourStaysWithAndWithoutShine) {
    TileMap flat;
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 50; ++x) flat.write_pixel(x, y, Rgba{0.7f, 0.25f, 0.4f, 1.f});
    for (float shine : {0.f, 6.f}) {
        SCOPED_TRACE(shine);
        const TileMap out = run_engine("filter.stylize.oil_paint", flat, nullptr,
                                       {{"stylization", 4.f}, {"cleanliness", 5.f}, {"shine", shine}}, document(50, 40));
        for (int32_t y = 0; y < 40; ++y)
            for (int32_t x = 0; x < 50; ++x) {
                const Rgba p = out.read_pixel(x, y);
                ASSERT_NEAR(p.r, 0.7f, 1e-5f) << x << ", " << y;
                ASSERT_NEAR(p.g, 0.25f, 1e-5f);
                ASSERT_NEAR(p.b, 0.4f, 1e-5f);
                ASSERT_NEAR(p.a, 1.f, 1e-5f);
            }
    }
}

TEST(OilPaintTest, StrokesFollowAnEdgeAndShineDarkensItsShadedSide) {
    // A vertical edge: its tensor turns the strokes vertical, so the two sides stay apart
    // along most of their length.
    TileMap tiles;
    for (int32_t y = 0; y < 60; ++y)
        for (int32_t x = 0; x < 60; ++x) tiles.write_pixel(x, y, x < 30 ? Rgba{0.1f, 0.1f, 0.1f, 1.f} : Rgba{0.9f, 0.9f, 0.9f, 1.f});
    const TileMap out = run_engine("filter.stylize.oil_paint", tiles, nullptr, {{"stylization", 2.f}, {"cleanliness", 5.f}},
                                   document(60, 60));
    // Cleanliness 5 gives strokes of ceil(2.5 × 7) = 18 steps each way, so a horizontal stroke
    // starting 3 pixels from the edge would mix both greys.
    EXPECT_NEAR(out.read_pixel(27, 30).r, 0.1f, 1e-3f);
    EXPECT_NEAR(out.read_pixel(32, 30).r, 0.9f, 1e-3f);
    const TileMap shiny = run_engine("filter.stylize.oil_paint", tiles, nullptr,
                                     {{"stylization", 2.f}, {"cleanliness", 5.f}, {"shine", 10.f}}, document(60, 60));
    // Where the upper-left neighbour is darker than the lower-right one the relief darkens
    // (never below 0); away from the edge it changes nothing.
    EXPECT_LT(shiny.read_pixel(30, 30).r, out.read_pixel(30, 30).r - 0.1f);
    EXPECT_GE(shiny.read_pixel(30, 30).r, 0.f);
    // Column 10 is 20 pixels from the edge, out of reach of an 18-step stroke.
    EXPECT_EQ(shiny.read_pixel(10, 30), out.read_pixel(10, 30));
}

}  // namespace
}  // namespace orvane
