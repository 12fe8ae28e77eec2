/*
 * Follows Reduce Noise from its parameters to its pixels. The settings are checked as numbers
 * first, then whole runs show that disabled controls leave only a trip through Lab and that
 * smoothing and sharpening differ in effect. The chroma median is called on its own, on one plane
 * of floats, and compared with scipy.
 */
#include "filters/first_engine/reduce_noise.h"

#include <gtest/gtest.h>

#include <cmath>

#include "filters/first_engine/first_engine_test_support.h"
#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

using testing::document;
using testing::run_engine;

TEST(ReduceNoiseTest, TheDefaultsGiveTheirSettings) {
    const NoiseSettings s =
        noise_settings({{"strength", 6.f}, {"preserve", 60.f}, {"color", 45.f}, {"sharpen", 25.f}});
    EXPECT_EQ(s.gain(), 0.f);
    EXPECT_EQ(s.window(), 1);
    EXPECT_NEAR(s.sharpen_amount(), 0.14f, 1e-7f);
    EXPECT_EQ(s.color_radius, 6);
    EXPECT_EQ(s.margin(), 9);
    const NoiseSettings strong = noise_settings({{"strength", 9.f}, {"preserve", 20.f}, {"color", 100.f}});
    EXPECT_EQ(strong.window(), 2);
    // The factor 0.6 equals 1 − 20/50, in line with the gain being 0 at preserve 50 and at 60,
    // whatever the strength.
    EXPECT_NEAR(strong.gain(), 0.6f * (0.055f * 9.f + 0.45f), 1e-6f);
    EXPECT_EQ(strong.color_radius, 13);
    EXPECT_EQ(noise_settings({{"preserve", 50.f}, {"strength", 10.f}}).gain(), 0.f);
    // The radius does not fall to 0 with the colour parameter; what switches the median off is its
    // blend weight, min(0 / 30, 1) = 0.
    EXPECT_EQ(noise_settings({}).color_radius, 1);
}

TEST(ReduceNoiseTest, WithEverythingOffPixelsComeBackThroughLab) {
    TileMap tiles = testing::layer_of(testing::test_picture(64, 48, 3));
    tiles.write_pixel(2, 2, Rgba{0.3f, 0.7f, 0.2f, 0.f});
    tiles.write_pixel(3, 2, Rgba{0.3f, 0.7f, 0.2f, 0.4f});
    const TileMap out = run_engine("filter.noise.reduce", tiles, nullptr,
                                   {{"strength", 0.f}, {"preserve", 60.f}, {"color", 0.f}, {"sharpen", 0.f}},
                                   document(64, 48));
    for (int32_t y = 0; y < 48; ++y)
        for (int32_t x = 0; x < 64; ++x) {
            if (x == 2 && y == 2) {
                // Its colour is not compared, only its alpha.
                ASSERT_EQ(out.read_pixel(x, y).a, 0.f);  // transparent stays transparent
                continue;
            }
            const Rgba want = tiles.read_pixel(x, y), got = out.read_pixel(x, y);
            // Colour passes through Lab and back in floating point, hence the tolerance; alpha
            // takes no part in that and must match exactly.
            ASSERT_NEAR(got.r, want.r, 1e-4f) << x << ", " << y;
            ASSERT_NEAR(got.g, want.g, 1e-4f) << x << ", " << y;
            ASSERT_NEAR(got.b, want.b, 1e-4f) << x << ", " << y;
            ASSERT_EQ(got.a, want.a);
        }
}

TEST(ReduceNoiseTest, SmoothingAndSharpeningChangeLightnessNoise) {
    const TileMap tiles = testing::layer_of(testing::test_picture(64, 48, 8));
    // Preserve has to be low here, since from the settings above a value of 50 brings the gain to
    // 0 even at strength 10.
    const TileMap smooth = run_engine("filter.noise.reduce", tiles, nullptr, {{"strength", 10.f}, {"preserve", 0.f}},
                                      document(64, 48));
    const TileMap sharp = run_engine("filter.noise.reduce", tiles, nullptr, {{"sharpen", 100.f}}, document(64, 48));
    EXPECT_FALSE(testing::same_pixels(smooth, tiles));
    EXPECT_FALSE(testing::same_pixels(sharp, tiles));
    EXPECT_FALSE(testing::same_pixels(smooth, sharp));
}

TEST(ReduceNoiseTest, TheChromaMedianIsScipysMedianOfTheQuantisedPlane) {
    ORVANE_REQUIRE_PEER(testing::scipy_present());
    const int32_t w = 37, h = 23;
    std::vector<float> plane(size_t(w) * size_t(h));
    uint32_t seed = 17;
    for (float& v : plane) {
        // Unsigned overflow wraps, so the sequence repeats on every run. The top byte gives −128
        // to 127, hence values from −114.95 to 114.55, which stay inside the byte range once 128
        // is added.
        seed = seed * 1664525u + 1013904223u;
        v = float(int32_t(seed >> 24) - 128) * 0.9f + 0.25f;  // a* values, off the whole numbers
    }
    // Colour 45 caps the blend weight at 1 and 18 gives 0.6. For a value of 1.15 whose window has
    // the median 131, that is 3, the results are 3 and 1.15 + 1.85 × 0.6 = 2.26.
    for (const auto& [radius, color] : {std::pair{2, 45.f}, std::pair{6, 18.f}}) {
        SCOPED_TRACE(radius);
        // The blend works in place, so the copy keeps the plane intact as the peer's input.
        std::vector<float> got = plane;
        chroma_median_blend(got, w, h, radius, color);
        const std::vector<float> expected = testing::numpy_floats(
            {plane}, {"(" + std::to_string(h) + ", " + std::to_string(w) + ")"},
            "import scipy.ndimage as ndi\n"
            "x = x0.astype(np.float64)\n"
            "q = np.clip(np.sign(x) * np.floor(np.abs(x) + 0.5) + 128, 0, 255).astype(np.uint8)\n"
            "m = ndi.median_filter(q, size=" + std::to_string(2 * radius + 1) + ", mode='nearest').astype(np.float64)\n"
            "result = x + (m - 128 - x) * min(" + std::to_string(color) + " / 30, 1)");
        ASSERT_EQ(expected.size(), got.size());
        for (size_t i = 0; i < got.size(); ++i) ASSERT_NEAR(got[i], expected[i], 1e-4f) << i;
    }
}

}  // namespace
}  // namespace orvane
