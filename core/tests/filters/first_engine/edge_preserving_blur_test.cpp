/*
 * Tests two blurs that smooth areas but keep edges: smart blur, which also has modes that draw the
 * edges, and surface blur, which weighs neighbours by their difference in colour. Flat pictures
 * must come back unchanged, and two-tone pictures show on which side of the threshold a step
 * falls. A numpy sum over the full window gives surface blur an outside reference. The helpers
 * halves and expect_near_map build and compare the pictures for both.
 */
#include "filters/first_engine/smart_blur.h"
#include "filters/first_engine/surface_blur.h"

#include <gtest/gtest.h>

#include "filters/first_engine/first_engine_test_support.h"
#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

using testing::document;
using testing::run_engine;

// Columns below width / 2 get the left colour, so a width of 40 puts the last left column at 19
// and the first right one at 20.
TileMap halves(int32_t width, int32_t height, Rgba left, Rgba right) {
    TileMap m;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) m.write_pixel(x, y, x < width / 2 ? left : right);
    return m;
}

// The ASSERT macros require a void function, and they leave only this helper: the calling test
// carries on after a mismatch. Alpha is compared exactly, whatever the tolerance.
void expect_near_map(const TileMap& got, const TileMap& want, int32_t width, int32_t height, float tolerance) {
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const Rgba a = got.read_pixel(x, y), b = want.read_pixel(x, y);
            ASSERT_NEAR(a.r, b.r, tolerance) << x << ", " << y;
            ASSERT_NEAR(a.g, b.g, tolerance) << x << ", " << y;
            ASSERT_NEAR(a.b, b.b, tolerance) << x << ", " << y;
            ASSERT_EQ(a.a, b.a) << x << ", " << y;
        }
}

TEST(SmartBlurTest, RadiiConvertThroughTheTable) {
    struct Case {
        float radius, sigma;
        size_t n;
        int32_t iterations, margin;
    };
    // The expected margins fit (n − 1) · iterations + 2, since each pass reaches n − 1 pixels
    // further: 2 · 4 + 2 = 10, 4 · 6 + 2 = 26 and 23 · 6 + 2 = 140. A change to the weights or
    // passes has to move the margin with it.
    for (const Case& c : {Case{0.1f, 0.338f, 3, 4, 10}, Case{3.f, 1.23f, 5, 6, 26}, Case{100.f, 7.4f, 24, 6, 140}}) {
        SCOPED_TRACE(c.radius);
        const SmartBlurSettings s = smart_blur_settings(c.radius, 25.f, 1.f, 0.f);
        EXPECT_NEAR(s.sigma, c.sigma, 1e-6f);
        EXPECT_EQ(s.weights.size(), c.n);
        EXPECT_EQ(s.weights[0], 1.f);
        EXPECT_EQ(s.iterations, c.iterations);
        EXPECT_EQ(s.margin(), c.margin);
    }
    const SmartBlurSettings low = smart_blur_settings(3.f, 0.f, 0.f, 9.f);
    // Threshold 0 still acts as 0.1 of a level, which keeps the smoothing threshold above zero at
    // about 0.00053.
    EXPECT_NEAR(low.smooth_threshold, 0.1f * 0.85f / 255.f * 1.6f, 1e-9f);
    // A mode beyond the last one, here 9, is limited to 2.
    EXPECT_EQ(low.mode, 2);
}

TEST(SmartBlurTest, FlatColourStaysAndACoherentEdgeIsNeverCrossed) {
    const TileMap flat = halves(60, 40, Rgba{0.3f, 0.6f, 0.2f, 1.f}, Rgba{0.3f, 0.6f, 0.2f, 1.f});
    const ParamMap params = {{"radius", 3.f}, {"threshold", 25.f}, {"quality", 1.f}};
    expect_near_map(run_engine("filter.blur.smart", flat, nullptr, params, document(60, 40)), flat, 60, 40, 1e-6f);
    // A step of 0.12 is below the smoothing threshold (0.157) but above the edge threshold
    // (0.080): only the barrier keeps the two sides apart.
    const TileMap step = halves(60, 40, Rgba{0.4f, 0.4f, 0.4f, 1.f}, Rgba{0.52f, 0.52f, 0.52f, 1.f});
    expect_near_map(run_engine("filter.blur.smart", step, nullptr, params, document(60, 40)), step, 60, 40, 1e-6f);
    // Noise is smoothed.
    const TileMap noisy = testing::layer_of(testing::test_picture(60, 40, 3));
    // This rules out a filter that passes the two checks above merely by copying its input.
    EXPECT_FALSE(testing::same_pixels(run_engine("filter.blur.smart", noisy, nullptr, params, document(60, 40)), noisy));
}

TEST(SmartBlurTest, EdgeOnlyOnFlatColourIsBlackWithItsAlpha) {
    // Both halves have the same colour, so there is no edge to draw, and alpha 0.6 shows that the
    // black output keeps the layer's transparency.
    TileMap tiles = halves(40, 30, Rgba{0.8f, 0.2f, 0.5f, 0.6f}, Rgba{0.8f, 0.2f, 0.5f, 0.6f});
    const TileMap out = run_engine("filter.blur.smart", tiles, nullptr, {{"radius", 2.f}, {"threshold", 20.f}, {"mode", 1.f}},
                                   document(40, 30));
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 40; ++x) ASSERT_EQ(out.read_pixel(x, y), (Rgba{0.f, 0.f, 0.f, 0.6f})) << x << ", " << y;
    // Overlay Edge draws white where the halves meet and keeps the rest.
    const TileMap two = halves(40, 30, Rgba{0.f, 0.f, 0.f, 1.f}, Rgba{0.9f, 0.9f, 0.9f, 1.f});
    const TileMap overlay = run_engine("filter.blur.smart", two, nullptr, {{"radius", 2.f}, {"threshold", 20.f}, {"mode", 2.f}},
                                       document(40, 30));
    // Column 19 touches the boundary and turns white, while column 5, well away from it, stays
    // black.
    EXPECT_EQ(overlay.read_pixel(19, 10), (Rgba{1.f, 1.f, 1.f, 1.f}));
    EXPECT_EQ(overlay.read_pixel(5, 10), (Rgba{0.f, 0.f, 0.f, 1.f}));
}

TEST(SurfaceBlurTest, FlatColourStaysAndASixLevelStepOutlivesThresholdTwo) {
    const TileMap flat = halves(50, 30, Rgba{0.3f, 0.6f, 0.2f, 1.f}, Rgba{0.3f, 0.6f, 0.2f, 1.f});
    expect_near_map(run_engine("filter.blur.surface", flat, nullptr, {{"radius", 5.f}, {"threshold", 15.f}}, document(50, 30)),
                    flat, 50, 30, 1e-6f);
    // The weight falls to 0 at 2.5 times the threshold, so threshold 2 reaches 5 levels. The step
    // is 6 levels, hence pixels across it weigh nothing and neither side shifts.
    const TileMap step = halves(50, 30, Rgba{100 / 255.f, 100 / 255.f, 100 / 255.f, 1.f},
                                Rgba{106 / 255.f, 106 / 255.f, 106 / 255.f, 1.f});
    expect_near_map(run_engine("filter.blur.surface", step, nullptr, {{"radius", 8.f}, {"threshold", 2.f}}, document(50, 30)),
                    step, 50, 30, 1e-6f);
    // From radius 21 the window splits into a row and a column pass.
    const TileMap noisy = testing::layer_of(testing::test_picture(50, 30, 2));
    EXPECT_FALSE(testing::same_pixels(
        run_engine("filter.blur.surface", noisy, nullptr, {{"radius", 21.f}, {"threshold", 60.f}}, document(50, 30)),
        run_engine("filter.blur.surface", noisy, nullptr, {{"radius", 20.f}, {"threshold", 60.f}}, document(50, 30))));
}

TEST(SurfaceBlurTest, MatchesANumpyTranscriptionWithinOneMillionth) {
    ORVANE_REQUIRE_PEER(testing::scipy_present());
    const int32_t w = 41, h = 29;
    const TileMap tiles = testing::layer_of(testing::test_picture(w, h, 12));
    std::vector<float> pixels;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const Rgba p = tiles.read_pixel(x, y);
            // Only the three colours are sent, row by row, which is the order the (h, w, 3) shape
            // below expects.
            pixels.insert(pixels.end(), {p.r, p.g, p.b});
        }
    // Both radii stay below 21, where the filter still sums the whole window as numpy does.
    // Threshold 40 gives a reach of 0.392, so distant colours drop out; 120 gives 1.176, so with
    // colours from 0 to 1 every neighbour keeps some weight.
    for (const auto& [radius, threshold] : {std::pair{3, 40.f}, std::pair{7, 120.f}}) {
        SCOPED_TRACE(radius);
        const TileMap out = run_engine("filter.blur.surface", tiles, nullptr,
                                       {{"radius", float(radius)}, {"threshold", threshold}}, document(w, h));
        // Border pixels are repeated outwards by the padding, so each window is full. A channel's
        // weight depends on its own difference alone, max(0, 1 − |v − c| / t), and the centre
        // always weighs 1, which keeps the divisor above zero.
        const std::vector<float> expected = testing::numpy_floats(
            {pixels}, {"(" + std::to_string(h) + ", " + std::to_string(w) + ", 3)"},
            "r = " + std::to_string(radius) + "\n"
            "t = max(np.float32(" + std::to_string(threshold) + ") / np.float32(255) * np.float32(2.5), 0.0001)\n"
            "p = np.pad(x0.astype(np.float64), ((2 * r, 2 * r), (2 * r, 2 * r), (0, 0)), mode='edge')\n"
            "H, W = x0.shape[:2]\n"
            "c = p[2 * r:2 * r + H, 2 * r:2 * r + W]\n"
            "s = np.zeros_like(c); n = np.zeros_like(c)\n"
            "for dy in range(-r, r + 1):\n"
            "    for dx in range(-r, r + 1):\n"
            "        v = p[2 * r + dy:2 * r + dy + H, 2 * r + dx:2 * r + dx + W]\n"
            "        wt = np.maximum(0, 1 - np.abs(v - c) / t)\n"
            "        s += v * wt; n += wt\n"
            "result = np.where(n > 0, s / np.where(n > 0, n, 1), c)");
        // The sizes must match before the loop indexes expected; a failed or shortened Python
        // result stops the test here.
        ASSERT_EQ(expected.size(), pixels.size());
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                const Rgba p = out.read_pixel(x, y);
                const float got[3] = {p.r, p.g, p.b};
                // The flat index mirrors the order in which the pixels were sent: x = 2, y = 1 and
                // red give (41 + 2) · 3 = 129.
                for (size_t c = 0; c < 3; ++c)
                    ASSERT_NEAR(got[c], expected[(size_t(y) * size_t(w) + size_t(x)) * 3 + c], 1e-6f) << x << ", " << y;
            }
    }
}

}  // namespace
}  // namespace orvane
