// Diffuse Glow and Ocean Ripple: their factors, the flat and magnitude-0 cases, where
// Ocean Ripple may take its pixels from, and alpha.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <tuple>

#include "gallery/gallery_test_setup.h"
#include "gallery/texture/diffuse_glow.h"
#include "gallery/texture/ocean_ripple.h"
#include "gallery/texture/texture_test_fixtures.h"
#include "ops/apply_op.h"

namespace orvane {
namespace {

// Checks two filters, one that blends a picture towards a background colour and one that moves
// pixels. The glow tests start from the two factor tables, then run the whole filter at settings
// where the blend weight is known or where only the grain can vary it. The ripple tests compare
// raw float bytes, because that filter must copy pixels and not mix them. In both, results are
// premultiplied, so colour is compared after dividing by alpha, or on opaque input.
TEST(DiffuseGlow, GlowAndClearFactors) {
    // The samples sit on both sides of each change of slope: 2 to 12 climbs 0.2 a step, 13 to 15
    // climbs 0.4, and 16 to 20 climbs 2.
    const std::pair<int32_t, double> glow[] = {{0, 0.0}, {1, 3.0}, {2, 4.0}, {12, 6.0}, {13, 6.4}, {15, 7.2}, {16, 8.0}, {20, 16.0}};
    for (auto [g, f] : glow) EXPECT_NEAR(diffuse_glow_factor(g), f, 1e-12) << g;
    // Negative input gives 0. From 4 to 15 the values fit 0.1 a step (0.9 + 11 × 0.1 = 2.0), then
    // 0.25 up to 17 and 0.5 beyond.
    const std::pair<int32_t, double> clear[] = {{-2, 0.0}, {0, 0.0}, {3, 0.75}, {4, 0.9}, {15, 2.0}, {16, 2.25}, {17, 2.5}, {18, 3.0}, {20, 4.0}};
    for (auto [c, f] : clear) EXPECT_NEAR(diffuse_clear_factor(c), f, 1e-12) << c;
}

TEST(DiffuseGlow, GlowZeroClearZeroGivesTheBackground) {
    const Rect r{5, 7, 30, 20};
    const std::vector<float> in = testing::dense_pixels(testing::gallery_test_picture(30, 20, 5, 7), r);
    const Rgb bg{0.2f, 0.6f, 0.9f};
    const std::vector<float> out = apply_diffuse_glow(GalleryBuffer{in, r}, 0.f, 0, 0, bg);
    for (size_t i = 0; i < in.size(); i += 4) {
        const float a = in[i + 3];
        ASSERT_EQ(out[i + 3], a);
        if (!(a > 0.f)) {
            for (int c = 0; c < 4; ++c) ASSERT_EQ(out[i + size_t(c)], 0.f);
            continue;
        }
        EXPECT_NEAR(out[i] / a, bg.r, 1e-5f);
        EXPECT_NEAR(out[i + 1] / a, bg.g, 1e-5f);
        EXPECT_NEAR(out[i + 2] / a, bg.b, 1e-5f);
    }
}

TEST(DiffuseGlow, GrainMovesTheWeightAndDarkAreasKeepTheirColour) {
    // Black: the blurred luminance is 0, so w = clamp(k) and with clear ≥ 10 the colour stays.
    const Rect r{0, 0, 16, 16};
    const std::vector<float> black = testing::flat_pixels(16, 16, 0.f, 0.f, 0.f, 1.f);
    const std::vector<float> kept = apply_diffuse_glow(GalleryBuffer{black, r}, 0.f, 6, 10, {1.f, 1.f, 1.f});
    for (size_t i = 0; i < kept.size(); i += 4) ASSERT_EQ(kept[i], 0.f);
    // A mid grey with grain: the weights differ from pixel to pixel.
    const std::vector<float> grey = testing::flat_pixels(16, 16, 0.5f, 0.5f, 0.5f, 1.f);
    const std::vector<float> plain = apply_diffuse_glow(GalleryBuffer{grey, r}, 0.f, 6, 10, {1.f, 1.f, 1.f});
    const std::vector<float> grainy = apply_diffuse_glow(GalleryBuffer{grey, r}, 10.f, 6, 10, {1.f, 1.f, 1.f});
    std::set<float> plain_values(plain.begin(), plain.end()), grainy_values;
    // Just the red channel is collected here, so alpha adds no value to the count, unlike in the
    // set for the plain run.
    for (size_t i = 0; i < grainy.size(); i += 4) grainy_values.insert(grainy[i]);
    EXPECT_EQ(plain_values.size(), 2u);  // one grey and alpha 1
    EXPECT_GT(grainy_values.size(), 5u);
}

TEST(OceanRipple, MagnitudeZeroTakesEveryPixelFromUpLeftClamped) {
    const Rect buffer{10, 20, 24, 18}, work{13, 22, 15, 12};
    const std::vector<float> in = testing::dense_pixels(testing::gallery_test_picture(24, 18, 10, 20), buffer);
    for (double size : {1.0, 9.0, 15.0}) {
        const std::vector<float> out = apply_ocean_ripple(GalleryBuffer{in, buffer}, size, 0.0, work);
        for (int32_t y = 0; y < buffer.height; ++y)
            for (int32_t x = 0; x < buffer.width; ++x) {
                // The work rectangle is given in canvas coordinates and must be shifted by the
                // buffer's origin. Here sx stays in 3 to 17 and sy in 2 to 13, so pixel (0, 0),
                // which lies outside the work rectangle, still takes its value from (3, 2).
                const int32_t sx = std::clamp(x - 1, work.x - buffer.x, work.x - buffer.x + work.width - 1);
                const int32_t sy = std::clamp(y - 1, work.y - buffer.y, work.y - buffer.y + work.height - 1);
                ASSERT_EQ(std::memcmp(out.data() + 4 * size_t(y * buffer.width + x),
                                      in.data() + 4 * size_t(sy * buffer.width + sx), 4 * sizeof(float)),
                          0)
                    << size << " " << x << "," << y;
            }
    }
}

TEST(OceanRipple, CopiesWholePixelsFromInsideTheWorkRectangleOnly) {
    const Rect buffer{0, 0, 64, 64}, work{8, 8, 48, 40};
    // Every pixel distinct, so a copy names its source.
    std::vector<float> in;
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x) {
            const float a = (x + y) % 7 == 0 ? 0.f : 0.5f + float(x) / 256.f;
            in.insert(in.end(), {float(x) / 64.f * a, float(y) / 64.f * a, 0.25f * a, a});
        }
    const std::vector<float> out = apply_ocean_ripple(GalleryBuffer{in, buffer}, 4.0, 20.0, work);
    int moved = 0;
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x) {
            const float* p = out.data() + 4 * size_t(y * 64 + x);
            bool found = false;
            // The search covers the 48 × 40 pixels of the work rectangle and ends at the first
            // match. A blended pixel, or one fetched from the border outside, would find no match.
            for (int32_t sy = work.y; sy < work.y + work.height && !found; ++sy)
                for (int32_t sx = work.x; sx < work.x + work.width && !found; ++sx)
                    found = std::memcmp(p, in.data() + 4 * size_t(sy * 64 + sx), 4 * sizeof(float)) == 0;
            ASSERT_TRUE(found) << x << "," << y;
            moved += std::memcmp(p, in.data() + 4 * size_t(y * 64 + x), 4 * sizeof(float)) != 0;
        }
    // More than half of the 4096 pixels must differ from the input, so returning the picture
    // unchanged fails.
    EXPECT_GT(moved, 64 * 32);
}

TEST(OceanRipple, RippleShapeFollowsTheQuantileTable) {
    // Far from 0 the shape must equal the end values of the table exactly; in between, a tolerance
    // is needed.
    EXPECT_DOUBLE_EQ(ripple_shape(-10.0), -1.778);
    EXPECT_DOUBLE_EQ(ripple_shape(10.0), 2.177);
    EXPECT_NEAR(ripple_shape(0.0), -0.233, 1e-6);  // P = 0.5 up to the erf's error
    EXPECT_LT(ripple_shape(-1.0), ripple_shape(1.0));
}

}  // namespace
}  // namespace orvane
