/*
 * Exercises the sharpening filters and the box blur on small painted layers. Most of them compare
 * a pixel with a blurred copy, so flat areas give a known result and edges show the effect.
 * Passing the canvas as clamp rectangle keeps its border from acting as an edge, while the box
 * blur has no such argument and fades there. The unsharp step and the smart sharpen strengths are
 * also tested alone as plain arithmetic. Empty and oversized layers are expected to be handled
 * alike by the four filters.
 */
#include "pixels/blur/sharpen_filters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

TileMap filled(int32_t w, int32_t h, const std::function<Rgba(int32_t, int32_t)>& colour) {
    TileMap m;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) m.write_pixel(x, y, colour(x, y));
    return m;
}

TEST(HighPassTiles, FlatLayerTurnsHalfGreyAndKeepsAlpha) {
    const TileMap flat = filled(40, 30, [](int32_t, int32_t) { return Rgba{0.8f, 0.1f, 0.3f, 0.6f}; });
    // On a flat layer each pixel equals its blur, so the difference is 0 and just the grey offset
    // of 0.5 is left. Without the clamp rectangle the blur would mix in transparency near the
    // border.
    auto out = high_pass_tiles(flat, 4.f, nullptr, Rect{0, 0, 40, 30});
    ASSERT_TRUE(out.ok());
    // Two opposite corners and the middle, because the corners are where a wrong edge fill would
    // show first.
    for (auto [x, y] : {std::pair{0, 0}, {20, 15}, {39, 29}}) {
        const Rgba p = out->read_pixel(x, y);
        EXPECT_NEAR(p.r, 0.5f, 1e-5f);
        EXPECT_NEAR(p.g, 0.5f, 1e-5f);
        EXPECT_NEAR(p.b, 0.5f, 1e-5f);
        EXPECT_NEAR(p.a, 0.6f, 1e-6f);
    }
    EXPECT_EQ(out->read_pixel(45, 10).a, 0.f);  // transparent pixels never change
}

TEST(UnsharpMaskStep, ThresholdTakesLevelsOffTheDifferenceKeepingItsSign) {
    const double q = 65536.0;  // amount 100 %
    EXPECT_EQ(unsharp_mask_step(114.0, 100.0, q, 0.f), 14.0);
    // The difference of 14 loses the 10 levels of the threshold, leaving 4, instead of passing
    // whole once it is above it.
    EXPECT_EQ(unsharp_mask_step(114.0, 100.0, q, 10.f), 4.0);
    EXPECT_EQ(unsharp_mask_step(86.0, 100.0, q, 10.f), -4.0);
    // A difference equal to the threshold gives exactly 0, so the step has no jump there.
    EXPECT_EQ(unsharp_mask_step(110.0, 100.0, q, 10.f), 0.0);
    EXPECT_EQ(unsharp_mask_step(114.0, 100.0, 0.0, 0.f), 0.0);  // amount 0
}

TEST(UnsharpMaskTiles, AmountZeroLeavesEightBitPixelsAndSharpensEdgesOtherwise) {
    const TileMap edge = filled(30, 30, [](int32_t x, int32_t) {
        // 51 and 204 are whole 8-bit levels, so a round trip through that grid returns the same
        // pixels and amount 0 can be compared exactly.
        const float v = x < 15 ? 51.f / 255.f : 204.f / 255.f;
        return Rgba{v, v, v, 1.f};
    });
    auto none = unsharp_mask_tiles(edge, 2.f, 0.f, 0.f, nullptr, Rect{0, 0, 30, 30});
    ASSERT_TRUE(none.ok());
    EXPECT_TRUE(testing::same_pixels(*none, edge));
    auto sharp = unsharp_mask_tiles(edge, 2.f, 1.f, 0.f, nullptr, Rect{0, 0, 30, 30});
    ASSERT_TRUE(sharp.ok());
    // Next to the edge the blur pulls the dark side up, so adding the difference pushes it below
    // 51. The bright side overshoots 204 in the same way.
    EXPECT_LT(sharp->read_pixel(14, 5).r, 51.f / 255.f);
    EXPECT_GT(sharp->read_pixel(15, 5).r, 204.f / 255.f);
    EXPECT_EQ(sharp->read_pixel(0, 5).r, 51.f / 255.f);  // the clamp keeps the border flat
}

TEST(SmartSharpenStrengths, InterpolatedInTheStrengthTable) {
    struct Case {
        double f, k1, k2;
    };
    // k2 is not monotonic: it rises to 0.015 at 0.25 and is negative by 1.0, so the small
    // strengths need a case of their own.
    for (const Case& c : {Case{0.0, 0.0, 0.0}, Case{1.0, 0.905, -0.008}, Case{2.5, 2.55, -0.395},
                          Case{0.25, 0.21, 0.015}, Case{4.0, 4.2, -0.86}}) {
        SCOPED_TRACE(c.f);
        const auto [k1, k2] = smart_sharpen_strengths(c.f);
        // The interpolated decimals have no exact binary form, hence a tiny tolerance instead of
        // equality.
        EXPECT_NEAR(k1, c.k1, 1e-12);
        EXPECT_NEAR(k2, c.k2, 1e-12);
    }
}

TEST(SmartSharpenTiles, RadiusZeroOnlySnapsColoursToTheEightBitGrid) {
    const TileMap layer = filled(20, 20, [](int32_t x, int32_t y) {
        return Rgba{0.5004f, float(x) / 19.f, float(y) / 19.f, 1.f};
    });
    // Strength 250 is far from neutral, so an unsharpened result shows that radius 0 alone turns
    // the effect off.
    auto out = smart_sharpen_tiles(layer, 0.f, 250.f, nullptr);
    ASSERT_TRUE(out.ok());
    for (auto [x, y] : {std::pair{0, 0}, {7, 13}, {19, 19}}) {
        const Rgba before = layer.read_pixel(x, y), after = out->read_pixel(x, y);
        // 0.5004 * 255 = 127.602 comes down to level 127, where rounding to nearest would give
        // 128. The added 0.001 keeps a value just under a whole level from losing one.
        EXPECT_EQ(after.r, std::floor(before.r * 255.f + 0.001f) / 255.f);
        EXPECT_EQ(after.g, std::floor(before.g * 255.f + 0.001f) / 255.f);
        EXPECT_EQ(after.a, 1.f);
    }
}

TEST(BoxBlurTiles, FadesAtTheBorderWithoutAnEdgeFill) {
    const TileMap layer = filled(40, 40, [](int32_t, int32_t) { return Rgba{0.2f, 0.4f, 0.6f, 1.f}; });
    auto out = box_blur_tiles(layer, 2.f, nullptr);
    ASSERT_TRUE(out.ok());
    // Half width 2 makes a window of 5; at x = 0 two of its columns lie off the layer, leaving
    // 3/5. Row 20 is far from the top and bottom, so the other axis costs nothing.
    EXPECT_NEAR(out->read_pixel(0, 20).a, 3.f / 5.f, 1e-6f);
    EXPECT_NEAR(out->read_pixel(20, 20).a, 1.f, 1e-6f);
    // Colour and alpha fade by the same factor while premultiplied, so dividing them gives back
    // the original red.
    EXPECT_NEAR(out->read_pixel(0, 20).r, 0.2f, 1e-6f);
}

TEST(SharpenFilters, EmptyLayersGiveEmptyMapsAndFarApartTilesAreRefused) {
    TileMap far;
    far.write_pixel(0, 0, Rgba{1, 1, 1, 1});
    // Held tiles are few, but the filters need one buffer over the whole span between them, which
    // cannot be made.
    far.write_pixel(2000000000, 2000000000, Rgba{1, 1, 1, 1});
    // The lambdas fix the extra arguments, so filters with different parameter lists share one
    // signature and one loop.
    const std::function<Result<TileMap>(const TileMap&)> filters[] = {
        [](const TileMap& t) { return box_blur_tiles(t, 3.f, nullptr); },
        [](const TileMap& t) { return high_pass_tiles(t, 3.f, nullptr, std::nullopt); },
        [](const TileMap& t) { return unsharp_mask_tiles(t, 3.f, 1.f, 0.f, nullptr, std::nullopt); },
        [](const TileMap& t) { return smart_sharpen_tiles(t, 3.f, 100.f, nullptr); },
    };
    for (const auto& filter : filters) {
        auto empty = filter(TileMap{});
        ASSERT_TRUE(empty.ok());
        EXPECT_TRUE(empty->empty());
        auto refused = filter(far);
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error(), CoreError::message("the area is too large to process"));
    }
}

}  // namespace
}  // namespace orvane
