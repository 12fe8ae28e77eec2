// Glass: a flat texture at odd and even smoothness, the refraction offsets, and sources
// held inside the target rectangle.
#include <gtest/gtest.h>

#include <cstring>

#include "gallery/gallery_test_setup.h"
#include "gallery/texture/glass.h"
#include "gallery/texture/texture_test_fixtures.h"

namespace orvane {
namespace {

// Feeds the glass filter height textures whose effect can be predicted, and compares whole pixels
// bit for bit. A constant texture has no slope, so what remains is the fixed shift that depends on
// whether smoothness is odd or even. The offset helper is checked alone on a single step, and a
// varied texture then shows that displaced pixels still come from the target rectangle.
GalleryTexture flat_texture(uint32_t w, uint32_t h, float v) { return {w, h, std::vector<float>(size_t(w) * h, v)}; }

// Compares the bytes of four floats, alpha included, so a difference in the last bit counts.
bool same_pixel(const float* a, const float* b) { return std::memcmp(a, b, 4 * sizeof(float)) == 0; }

TEST(Glass, FlatTextureAtOddSmoothnessChangesNothing) {
    const Rect r{3, 2, 40, 30};
    const std::vector<float> in = testing::dense_pixels(testing::gallery_test_picture(40, 30, 3, 2), r);
    for (uint32_t s : {1u, 3u, 7u}) {
        const std::vector<float> out = apply_glass(GalleryBuffer{in, r}, flat_texture(16, 12, 140.f), 20, s, false, r);
        EXPECT_EQ(out, in) << s;
    }
}

TEST(Glass, FlatTextureAtEvenSmoothnessFetchesTwoLeftAndTwoUp) {
    const Rect r{0, 0, 30, 24};
    const std::vector<float> in = testing::dense_pixels(testing::gallery_test_picture(30, 24), r);
    for (uint32_t s : {2u, 4u}) {
        const std::vector<float> out = apply_glass(GalleryBuffer{in, r}, flat_texture(8, 8, 90.f), 7, s, true, r);
        for (int32_t y = 0; y < 24; ++y)
            for (int32_t x = 0; x < 30; ++x) {
                // The target starts at 0, so the shift is held there: x = 5 reads column 3, while
                // x = 0, 1 and 2 all read column 0.
                const int32_t sx = std::max(x - 2, 0), sy = std::max(y - 2, 0);
                ASSERT_TRUE(same_pixel(out.data() + 4 * size_t(y * 30 + x), in.data() + 4 * size_t(sy * 30 + sx)))
                    << s << " " << x << "," << y;
            }
    }
}

TEST(Glass, RefractionOffsetsFollowTheSlope) {
    // One step up of 100 at column 2 on a height of 200: moved forward; flat cells: 0.
    std::vector<float> h(8 * 2, 100.f);
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 2; x < 8; ++x) h[size_t(y * 8 + x)] = 200.f;
    // Each cell is compared with the one before it, wrapping round the row. Column 2 rises by 100
    // from column 1, and column 0 drops by 100 from column 7.
    const std::vector<int32_t> off = glass_refraction_offsets(h, 8, 2, 20, 0);
    // θ = atan 100, n = 0.75: trunc(tan(θ − asin(0.75 sin θ)) × 200).
    const double theta = std::atan(100.0);
    // The tangent comes to about 0.8644, so column 2 gives trunc(172.88) = 172, and column 0, with
    // height 100, gives −86.
    const int32_t expected = int32_t(std::trunc(std::tan(theta - std::asin(std::sin(theta) * 0.75)) * 200.0));
    EXPECT_EQ(off[2], expected);
    EXPECT_EQ(off[0], int32_t(std::trunc(std::tan(theta - std::asin(std::sin(theta) * 0.75)) * 100.0)) * -1);
    EXPECT_EQ(off[3], 0);
    // Both rows are equal, so along the other axis there is no slope, even across the wrap.
    const std::vector<int32_t> vertical = glass_refraction_offsets(h, 8, 2, 20, 1);
    for (int32_t v : vertical) EXPECT_EQ(v, 0);
}

TEST(Glass, CopiesWholePixelsFromInsideTheTargetOnly) {
    const Rect buffer{0, 0, 60, 50}, target{10, 8, 40, 34};
    std::vector<float> in;
    for (int32_t y = 0; y < 50; ++y)
        for (int32_t x = 0; x < 60; ++x) {
            const float a = (x * 3 + y) % 11 == 0 ? 0.f : 0.4f + float(y) / 100.f;
            in.insert(in.end(), {float(x) / 64.f * a, float(y) / 64.f * a, 0.5f * a, a});
        }
    GalleryTexture texture{16, 16, std::vector<float>(256)};
    // The values differ from cell to cell and stay within 0 to 255, so the slopes push pixels by
    // varying amounts.
    for (size_t i = 0; i < 256; ++i) texture.values[i] = float((i * 37 + (i / 16) * 91) % 256);
    for (uint32_t s : {1u, 2u, 5u}) {
        const std::vector<float> out = apply_glass(GalleryBuffer{in, buffer}, texture, 12, s, false, target);
        int moved = 0;
        for (int32_t y = 0; y < 50; ++y)
            for (int32_t x = 0; x < 60; ++x) {
                const float* p = out.data() + 4 * size_t(y * 60 + x);
                bool found = false;
                for (int32_t sy = target.y; sy < target.y + target.height && !found; ++sy)
                    for (int32_t sx = target.x; sx < target.x + target.width && !found; ++sx)
                        found = same_pixel(p, in.data() + 4 * size_t(sy * 60 + sx));
                ASSERT_TRUE(found) << s << " " << x << "," << y;
                moved += !same_pixel(p, in.data() + 4 * size_t(y * 60 + x));
            }
        // An unchanged picture would pass the search for pixels inside the target, so this asks
        // for real movement: over 1000 of 3000 pixels.
        EXPECT_GT(moved, 1000) << s;
    }
}

}  // namespace
}  // namespace orvane
