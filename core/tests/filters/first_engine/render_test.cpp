/*
 * Tests the two render filters, Fibers and Lens Flare, at the level of settings, of single
 * computed points and of whole runs. Fibers makes a texture from document coordinates and a seed
 * key and overwrites the layer with it, so the source pixels must not matter. Lens Flare computes
 * light around a point and screens it over what is there, so transparent and unselected pixels
 * must come through unchanged.
 */
#include "filters/first_engine/fibers.h"
#include "filters/first_engine/lens_flare.h"
#include "filters/first_engine/lens_flare_tables.h"

#include <gtest/gtest.h>

#include "filters/first_engine/first_engine_test_support.h"
#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

using testing::document;
using testing::run_engine;

TEST(FibersTest, SeedsAndScales) {
    EXPECT_EQ(fibers_settings({}).key, 0xF1B3u);
    EXPECT_EQ(fibers_settings({{"seed", 0.f}}).key, 0xF1B3u);
    // The seed is combined with the constant 0xF1B3 by exclusive or, so seed 0 leaves the constant
    // and seed 1 flips its lowest bit.
    EXPECT_EQ(fibers_settings({{"seed", 1.f}}).key, 0xF1B2u);
    // Variance and strength are raised to at least 1, so 0.2 and −4 must give exactly the scales
    // of 1 and 1.
    const FibersSettings low = fibers_settings({{"variance", 0.2f}, {"strength", -4.f}});
    const FibersSettings one = fibers_settings({{"variance", 1.f}, {"strength", 1.f}});
    EXPECT_EQ(low.x_scale, one.x_scale);
    EXPECT_EQ(low.y_scale, one.y_scale);
    EXPECT_EQ(low.contrast, one.contrast);
}

TEST(FibersTest, TheTextureBelongsToTheDocumentAndReplacesThePixels) {
    const TileMap a = testing::layer_of(testing::test_picture(80, 60, 1), -20, 0);
    TileMap b;
    // A layer with a single faint pixel still has to receive the full texture, also in places
    // where it holds nothing.
    b.write_pixel(5, 5, Rgba{0.2f, 0.2f, 0.2f, 0.3f});
    const ParamMap params = {{"variance", 16.f}, {"strength", 4.f}};
    OpContext context = document(50, 40);
    // With black and white the mix foreground + v × (background − foreground) is v itself, so the
    // red channel can be compared directly with fibers_value below.
    context.foreground = Rgb{0.f, 0.f, 0.f};
    context.background = Rgb{1.f, 1.f, 1.f};
    const TileMap fa = run_engine("filter.render.fibers", a, nullptr, params, context);
    const TileMap fb = run_engine("filter.render.fibers", b, nullptr, params, context);
    EXPECT_TRUE(testing::same_pixels(fa, fb));
    EXPECT_FALSE(testing::same_pixels(fa, run_engine("filter.render.fibers", a, nullptr, {{"seed", 1.f}}, context)));
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 50; ++x) ASSERT_EQ(fa.read_pixel(x, y).a, 1.f);
    EXPECT_EQ(fa.read_pixel(-5, 5).a, 0.f);  // beyond the document: not kept without a selection
    const FibersSettings s = fibers_settings(params);
    const Rgba p = fa.read_pixel(17, 23);
    EXPECT_EQ(p.r, fibers_value(s, 17, 23));
}

TEST(LensFlareTest, SettingsFollowTheRectangle) {
    const LensFlareSettings s = lens_flare_settings({{"lens", 2.9f}, {"cx", 25.f}, {"cy", 50.f}, {"brightness", 150.f}},
                                                    document(640, 480));
    EXPECT_EQ(s.lens, 2u);  // "105mm Prime": truncated
    // The centre is in percent of the rectangle: 25 of 640 is 160 and 50 of 480 is 240.
    EXPECT_EQ(s.flare_x, 160.f);
    EXPECT_EQ(s.flare_y, 240.f);
    EXPECT_EQ(s.brightness, 1.5f);
    EXPECT_EQ(s.scale, 1.f);
    // A lens number past the end is held at the last one, 3.
    EXPECT_EQ(lens_flare_settings({{"lens", 9.f}}, document(10, 10)).lens, 3u);
    // A missing brightness reads as 0 but is raised to one percent.
    EXPECT_EQ(lens_flare_settings({}, document(10, 10)).brightness, 0.01f);
}

TEST(LensFlareTest, WhiteAtTheCentreAndTwiceAsLargeOnATwiceAsWidePicture) {
    for (uint32_t lens = 0; lens < 4; ++lens) {
        SCOPED_TRACE(lens);
        const ParamMap params = {{"lens", float(lens)}, {"cx", 30.f}, {"cy", 40.f}, {"brightness", 100.f}};
        const LensFlareSettings small = lens_flare_settings(params, document(640, 400));
        const LensFlareSettings large = lens_flare_settings(params, document(1280, 800));
        const std::array<float, 3> centre = render_lens_flare(small, small.flare_x, small.flare_y);
        // Channels are on a 0 to 255 scale and may exceed it, so the centre is tested as at least
        // 255.
        for (float c : centre) EXPECT_GE(c, 255.f);
        for (const auto& [x, y] : {std::pair{200.f, 170.f}, std::pair{330.f, 190.f}, std::pair{500.f, 300.f}}) {
            // The flare sits at (192, 160) in the small picture and (384, 320) in the large one.
            // Doubling the point, say (200, 170) to (400, 340), doubles its offset from (8, 10) to
            // (16, 20), so equal colours mean the pattern scales with the picture.
            const std::array<float, 3> a = render_lens_flare(small, x, y), b = render_lens_flare(large, 2 * x, 2 * y);
            // The tolerance is relative for bright channels and stays at 0.001 for values below 1,
            // where a relative one would shrink to nothing.
            for (size_t c = 0; c < 3; ++c) EXPECT_NEAR(a[c], b[c], 1e-3f * std::max(1.f, a[c])) << x << ", " << y;
        }
    }
    // The tables hold the rows the lenses are known by.
    EXPECT_EQ(flare_lens_table(0).rays_a.rays.size(), 40u);
    EXPECT_EQ(flare_lens_table(3).rays_b.rays.size(), 54u);
    EXPECT_EQ(flare_lens_table(0).rays_a.falloff[3], (FlareColour{13, 134, 166}));
    EXPECT_EQ(flare_lens_table(3).elements[0].profile[0], (FlareColour{0, 27, 31}));
    EXPECT_EQ(flare_lens_table(3).elements[0].profile[17], (FlareColour{0, 0, 0}));
    EXPECT_EQ(flare_lens_table(2).glow[0], (FlareColour{255, 255, 255}));
    EXPECT_EQ(flare_lens_table(2).glow[84], (FlareColour{0, 0, 0}));
    EXPECT_GT(flare_lens_table(2).glow[83][0], 0.f);
}

TEST(LensFlareTest, ScreensOpaquePixelsInsideTheSelectionOnly) {
    TileMap tiles;
    for (int32_t y = 0; y < 100; ++y)
        for (int32_t x = 0; x < 300; ++x) tiles.write_pixel(x, y, x == 10 && y == 10 ? Rgba{0.2f, 0.3f, 0.4f, 0.f} : Rgba{0.1f, 0.1f, 0.1f, 1.f});
    MaskTiles selection;
    for (int32_t y = 0; y < 100; ++y)
        for (int32_t x = 0; x < 256; ++x) selection.write_value(x, y, 1.f);
    const TileMap out = run_engine("filter.render.lens_flare", tiles, &selection,
                                   {{"cx", 10.f}, {"cy", 30.f}, {"brightness", 100.f}}, document(300, 100));
    // Screening with full light gives 1 − (1 − 0.1) × (1 − 1) = 1, whatever the pixel held.
    EXPECT_EQ(out.read_pixel(30, 30), (Rgba{1.f, 1.f, 1.f, 1.f}));
    // This pixel is inside the selection, so its zero alpha alone keeps it unchanged.
    EXPECT_EQ(out.read_pixel(10, 10), tiles.read_pixel(10, 10));
    EXPECT_EQ(out.read_pixel(280, 50), tiles.read_pixel(280, 50));  // a tile the selection lacks
}

}  // namespace
}  // namespace orvane
