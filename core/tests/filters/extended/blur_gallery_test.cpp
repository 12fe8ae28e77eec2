/*
 * Tests the field, path, spin, iris and tilt-shift blurs, each of which varies its strength over
 * the canvas. Field blur is compared with the plain box blur it must equal when its strength is
 * constant. The others are checked by region: where the strength is zero or the selection is empty
 * the pixels must be exact copies, and somewhere else the picture must change.
 */
#include "filters/extended/blur_gallery_ops.h"

#include <gtest/gtest.h>

#include <cmath>

#include "filters/extended/extended_test_support.h"
#include "pixels/blur/blur_dense_buffer.h"
#include "pixels/blur/blur_passes.h"
#include "pixels/blur/buffer_sampling.h"
#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

using testing::canvas_context;
using testing::layer_of;
using testing::test_picture;

TEST(BlurGalleryTest, FieldOfTenEverywhereIsTheBoxBlurOfTen) {
    const TileMap tiles = layer_of(test_picture(60, 50, 2));
    ApplyOpResult out = field_blur_tiles(tiles, nullptr, {{"top", 10.f}, {"bottom", 10.f}}, canvas_context(60, 50));
    ASSERT_TRUE(out.ok());
    // The same padded read (margin 12, edges repeated) blurred directly.
    const Rect padded{-12, -12, 84, 74};
    std::vector<float> buffer = read_tiles_to_buffer(tiles, padded).value();
    // Padding has to come before the blur. The margin holds no picture yet, and blurring it as
    // read would draw transparency into the pixels near the border.
    pad_buffer_edges_clamped(buffer, padded, Rect{0, 0, 60, 50});
    box_blur_buffer(buffer, 84, 74, 10.f, 3);
    // Building the tiles from the same padded rectangle puts buffer cell (12, 12) back at pixel
    // (0, 0), so both results use canvas coordinates.
    const TileMap expected = TileMap::from_dense_rect(padded, buffer);
    for (int32_t y = 0; y < 50; ++y)
        for (int32_t x = 0; x < 60; ++x) {
            const Rgba e = expected.read_pixel(x, y), g = out.value().read_pixel(x, y);
            ASSERT_NEAR(g.r, e.r, 1e-6f) << x << "," << y;
            ASSERT_NEAR(g.a, e.a, 1e-6f);
        }
}

TEST(BlurGalleryTest, FieldBelowHalfAPixelLeavesTheLayer) {
    const TileMap tiles = layer_of(test_picture(30, 30, 3));
    // Strengths of 0 and 0.4 both lie under the limit of half a pixel, so the input must come back
    // unchanged.
    ApplyOpResult off = field_blur_tiles(tiles, nullptr, {{"top", 0.f}, {"bottom", 0.4f}}, canvas_context(30, 30));
    ASSERT_TRUE(off.ok());
    EXPECT_TRUE(testing::same_pixels(off.value(), tiles));
    // The limit itself already blurs: 0.5 at one end is enough to change the layer.
    ApplyOpResult on = field_blur_tiles(tiles, nullptr, {{"top", 0.f}, {"bottom", 0.5f}}, canvas_context(30, 30));
    ASSERT_TRUE(on.ok());
    EXPECT_FALSE(testing::same_pixels(on.value(), tiles));
}

TEST(BlurGalleryTest, PathBlurOfOneSampleResamplesAtPixelCentres) {
    const TileMap tiles = layer_of(test_picture(40, 30, 4));
    // With one sample there is nothing to average, so the result equals the input only if the
    // sample falls exactly on the pixel centre. An offset of half a pixel would mix neighbours.
    ApplyOpResult out = path_blur_tiles(tiles, nullptr, {{"speed", 0.5f}, {"end", 30.f}}, canvas_context(40, 30));
    ASSERT_TRUE(out.ok());
    EXPECT_TRUE(testing::same_pixels(out.value(), tiles));
    ApplyOpResult moved = path_blur_tiles(tiles, nullptr, {{"speed", 20.f}, {"end", 30.f}}, canvas_context(40, 30));
    ASSERT_TRUE(moved.ok());
    EXPECT_FALSE(testing::same_pixels(moved.value(), tiles));
}

TEST(BlurGalleryTest, SpinKeepsPixelsBeyondTheFadeAndUnselectedPixels) {
    const TileMap tiles = layer_of(test_picture(80, 80, 5));
    MaskTiles selection;
    for (int32_t y = 0; y < 80; ++y)
        for (int32_t x = 0; x < 50; ++x) selection.write_value(x, y, 1.f);
    // Radius 50 % of 80, halved: ρ = 20 about (40, 40); beyond 23 px nothing moves.
    ApplyOpResult out = spin_blur_tiles(tiles, &selection, {{"angle", 40.f}, {"cx", 50.f}, {"cy", 50.f}, {"radius", 50.f}},
                                        canvas_context(80, 80));
    ASSERT_TRUE(out.ok());
    bool moved = false;
    for (int32_t y = 0; y < 80; ++y)
        for (int32_t x = 0; x < 80; ++x) {
            // Distances run from pixel centres, hence the 0.5. Pixel (40, 16) is 23.505 from the
            // centre and must stay; (40, 17) at 22.506 is still within the fade.
            const float d = std::hypot(x + 0.5f - 40.f, y + 0.5f - 40.f);
            const bool same = out.value().read_pixel(x, y) == tiles.read_pixel(x, y);
            // The extra 0.01 leaves room for float error at the rim of the fade. Pixels inside may
            // also happen to stay equal, so there just one change is required.
            if (d > 1.15f * 20.f + 0.01f || x >= 50) {
                ASSERT_TRUE(same) << x << "," << y;
            } else {
                moved = moved || !same;
            }
        }
    EXPECT_TRUE(moved);
}

TEST(BlurGalleryTest, IrisKeepsTheSharpCentreAndTiltShiftItsBand) {
    const TileMap tiles = layer_of(test_picture(100, 100, 6));
    ApplyOpResult iris = iris_blur_tiles(tiles, nullptr,
                                         {{"blur", 12.f}, {"cx", 50.f}, {"cy", 50.f}, {"rx", 60.f}, {"ry", 60.f}, {"feather", 50.f}},
                                         canvas_context(100, 100));
    ASSERT_TRUE(iris.ok());
    // Equality without a tolerance: the sharp area has to keep its values, not come close to them.
    EXPECT_EQ(iris.value().read_pixel(50, 50), tiles.read_pixel(50, 50));
    // This corner pixel is about 67 pixels from the centre, far outside the iris.
    EXPECT_NE(iris.value().read_pixel(2, 2), tiles.read_pixel(2, 2));
    ApplyOpResult tilt = tilt_shift_blur_tiles(tiles, nullptr,
                                               {{"blur", 12.f}, {"cy", 50.f}, {"focus", 20.f}, {"transition", 20.f}},
                                               canvas_context(100, 100));
    ASSERT_TRUE(tilt.ok());
    // Row 45 is 4.5 pixels from the line at 50 and so inside the focus band, whereas row 2 below
    // is 47.5 away and must be blurred.
    for (int32_t x = 0; x < 100; ++x) ASSERT_EQ(tilt.value().read_pixel(x, 45), tiles.read_pixel(x, 45));
    EXPECT_NE(tilt.value().read_pixel(50, 2), tiles.read_pixel(50, 2));
}

}  // namespace
}  // namespace orvane
