/*
 * Checks the motion blur on small pictures whose result can be worked out by hand. A distance of
 * zero must return the layer, a white dot must turn into a line of equal samples, and a slanted
 * blur must move brightness without adding or losing any. The tests call motion_blur_tiles
 * directly with no selection and a canvas that covers the layer exactly.
 */
#include "filters/motion_blur_op.h"

#include <gtest/gtest.h>

#include "filters/filter_test_images.h"
#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

OpContext canvas(int32_t width, int32_t height) {
    OpContext c;
    c.rect = Rect{0, 0, width, height};
    return c;
}

// The background is opaque black, not transparent, so alpha is 1 everywhere and a sample's weight
// can be read straight from the red channel.
TileMap black_with_white_dot(int32_t width, int32_t height, int32_t x, int32_t y) {
    TileMap m;
    for (int32_t py = 0; py < height; ++py)
        for (int32_t px = 0; px < width; ++px)
            m.write_pixel(px, py, px == x && py == y ? Rgba{1.f, 1.f, 1.f, 1.f} : Rgba{0.f, 0.f, 0.f, 1.f});
    return m;
}

TEST(MotionBlurOpTest, DistanceZeroChangesNothing) {
    const TileMap tiles = testing::layer_of(testing::test_picture(300, 40, 11));
    // Off the 8-bit grid and half transparent: only the premultiplied round trip remains.
    TileMap fine = tiles;
    for (int32_t x = 0; x < 300; ++x) fine.write_pixel(x, 7, Rgba{0.3f, 0.12345f, 0.8f, 0.4f});
    // With no distance the angle has nothing to act on, so each of these must give the same
    // result.
    for (float angle : {0.f, 37.f, 90.f, -60.f}) {
        SCOPED_TRACE(angle);
        ApplyOpResult out = motion_blur_tiles(tiles, nullptr, {{"distance", 0.f}, {"angle", angle}}, canvas(300, 40));
        ASSERT_TRUE(out.ok());
        // The test picture comes back exactly, unlike the finer values below.
        EXPECT_TRUE(testing::same_pixels(out.value(), tiles));
        ApplyOpResult out_fine =
            motion_blur_tiles(fine, nullptr, {{"distance", 0.f}, {"angle", angle}}, canvas(300, 40));
        ASSERT_TRUE(out_fine.ok());
        for (int32_t y = 0; y < 40; ++y)
            for (int32_t x = 0; x < 300; ++x) {
                const Rgba a = out_fine.value().read_pixel(x, y), b = fine.read_pixel(x, y);
                ASSERT_NEAR(a.r, b.r, 1e-6f);
                ASSERT_NEAR(a.g, b.g, 1e-6f);
                ASSERT_NEAR(a.b, b.b, 1e-6f);
                // Colour is multiplied by alpha and divided back, which can cost a rounding step;
                // alpha itself goes through unchanged and must be equal.
                ASSERT_EQ(a.a, b.a);
            }
    }
}

TEST(MotionBlurOpTest, ADotBecomesALineOfEqualSamples) {
    const TileMap dot = black_with_white_dot(30, 30, 15, 12);
    // Distance 4: five samples, centred.
    ApplyOpResult across = motion_blur_tiles(dot, nullptr, {{"distance", 4.f}, {"angle", 0.f}}, canvas(30, 30));
    ASSERT_TRUE(across.ok());
    // Each of the five samples carries a fifth of the white, 255 / 5 = 51, on pixels 13 to 17, two
    // on either side of the dot at 15.
    for (int32_t x = 10; x < 21; ++x)
        EXPECT_EQ(across.value().read_pixel(x, 12).r, x >= 13 && x <= 17 ? 51.f / 255.f : 0.f) << x;
    EXPECT_EQ(across.value().read_pixel(15, 11).r, 0.f);
    // Straight down the motion runs along the column; distance 3 (four samples) reaches
    // one further on one side.
    ApplyOpResult down = motion_blur_tiles(dot, nullptr, {{"distance", 3.f}, {"angle", 90.f}}, canvas(30, 30));
    ASSERT_TRUE(down.ok());
    int lit = 0;
    // Four samples give 255 / 4 = 63.75, and the tolerance of 0.51 accepts rounding to 63 or 64.
    // An even number cannot be centred on a pixel, so the test counts the lit pixels and does not
    // fix which side gets the extra one.
    for (int32_t y = 5; y < 20; ++y) {
        const float v = down.value().read_pixel(15, y).r;
        if (v > 0.f) {
            ++lit;
            EXPECT_NEAR(v * 255.f, 63.75f, 0.51f) << y;
        }
    }
    EXPECT_EQ(lit, 4);
    // A neighbouring column stays black, so the motion has no sideways spread.
    EXPECT_EQ(down.value().read_pixel(14, 12).r, 0.f);
}

TEST(MotionBlurOpTest, DiagonalMotionSpreadsADotAlongTheDiagonalKeepingItsSum) {
    // A grey off the 8-bit grid keeps the continuous path and the cubic lobes unclamped.
    const float grey = 0.1234f;
    TileMap dot;
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 40; ++x) dot.write_pixel(x, y, Rgba{x == 20 && y == 20 ? 1.f : grey, 0.f, 0.f, 1.f});
    ApplyOpResult out = motion_blur_tiles(dot, nullptr, {{"distance", 10.f}, {"angle", 45.f}}, canvas(40, 40));
    ASSERT_TRUE(out.ok());
    double sum = 0.0, off_diagonal = 0.0;
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 40; ++x) {
            // Subtracting the background leaves only what the dot added, 1 - 0.1234 = 0.8766 in
            // total. The line reaches about 5 pixels from the centre, far from the edges, so none
            // of it is lost there.
            const double v = double(out.value().read_pixel(x, y).r) - grey;
            sum += v;
            // 45° runs up and to the right on screen (y grows downwards).
            if (std::abs((x - 20) + (y - 20)) > 3) off_diagonal += std::fabs(v);
        }
    EXPECT_NEAR(sum, 1.0 - grey, 1e-3);
    // On the line x and y offsets cancel: pixel (23, 17) gives 3 - 3 = 0. The margin of 3 leaves
    // room for the resampling kernel, and absolute values keep its negative lobes from cancelling
    // positive ones.
    EXPECT_LT(off_diagonal, 1e-3);
}

}  // namespace
}  // namespace orvane
