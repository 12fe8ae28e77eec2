// Water Paper: its contrast factor, the fibre map's border ramp, pixels outside W kept,
// hue kept on the 1/255 grid, and the same bytes on one thread.
#include <gtest/gtest.h>

#include <cmath>

#include "base/parallel.h"
#include "gallery/gallery_test_setup.h"
#include "gallery/sketch/water_paper.h"
#include "ops/apply_op.h"
#include "pixels/blur/blur_dense_buffer.h"
#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

TEST(WaterPaper, ContrastFactor) {
    // The rows fit c / 50 up to 50, with a floor of 0.08 that c = 4 just meets (4 / 50), and 50 /
    // (100 − c) above it, so 75 gives 2. At 100 that quotient has no finite value, and the table
    // expects 100.
    const std::pair<float, float> table[] = {{0, 0.08f}, {4, 0.08f}, {25, 0.5f}, {50, 1.f}, {75, 2.f}, {100, 100.f}};
    for (const auto& [c, g] : table) EXPECT_FLOAT_EQ(water_paper_contrast(c), g) << c;
}

TEST(WaterPaper, FibreMapHasItsBorderRampAndNoNegativeEntry) {
    for (float k : {3.f, 9.f, 50.f}) {
        const int32_t w = 90, h = 70;
        const std::vector<float> map = water_paper_fibres(w, h, k);
        ASSERT_EQ(map.size(), size_t(w * h));
        // The least value expected on the outermost pixels grows with k: 2.15 for 3, 2.45 for 9
        // and 4.5 for 50. Further in, the map only has to be non-negative.
        const float depth = 0.05f * k + 2.f;
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                const float v = map[size_t(y * w + x)];
                ASSERT_GE(v, 0.f);
                if (x == 0 || y == 0 || x == w - 1 || y == h - 1) {
                    ASSERT_GE(v, depth - 1e-5f) << k;
                }
            }
    }
}

TEST(WaterPaper, ChangesOnlyWKeepsAlphaAndStaysOnTheGrid) {
    const Rect r{-2, -2, 68, 52};
    const Rect work{5, 4, 40, 30};
    Result<std::vector<float>> read = read_tiles_to_buffer(testing::gallery_test_picture(68, 52, -2, -2), r);
    ASSERT_TRUE(read.ok());
    const std::vector<float>& in = read.value();
    const std::vector<float> out = apply_water_paper(GalleryBuffer{in, r}, work, 12.f, 60.f, 70.f);
    int changed = 0;
    for (int32_t y = 0; y < r.height; ++y)
        for (int32_t x = 0; x < r.width; ++x) {
            const size_t i = 4 * (size_t(y) * size_t(r.width) + size_t(x));
            // W is given in canvas coordinates while the buffer starts at (−2, −2), so buffer
            // column 7 is canvas column 5, the first one inside.
            const int32_t X = r.x + x, Y = r.y + y;
            const bool inside = X >= work.x && Y >= work.y && X < work.x + work.width && Y < work.y + work.height;
            ASSERT_EQ(out[i + 3], in[i + 3]);
            if (!inside) {
                // Exact equality: a pixel outside W may not even be divided by alpha and rounded
                // again.
                for (int c = 0; c < 3; ++c) ASSERT_EQ(out[i + size_t(c)], in[i + size_t(c)]);
                continue;
            }
            const float a = in[i + 3];
            if (!(a > 0.f)) {
                ASSERT_EQ(out[i] + out[i + 1] + out[i + 2], 0.f);
                continue;
            }
            for (int c = 0; c < 3; ++c) {
                // Colour is stored multiplied by alpha, so the level appears only after dividing
                // it out; clear pixels have left the loop by now, which avoids 0 / 0.
                const float level = out[i + size_t(c)] / a * 255.f;
                ASSERT_NEAR(level, std::round(level), 1e-3f);
                changed += std::round(level) != std::round(in[i + size_t(c)] / a * 255.f);
            }
        }
    EXPECT_GT(changed, 0);
}

TEST(WaterPaper, SameBytesOnOneThread) {
    testing::ensure_gallery_engine();
    const TileMap tiles = testing::gallery_test_picture(300, 260);
    const ParamMap params{{"fiber_length", 20.f}, {"brightness", 40.f}, {"contrast", 60.f}};
    const OpContext context{{0, 0, 300, 260}, {}, {1.f, 1.f, 1.f}};
    const ApplyOpResult all = apply_op("filter.sketch.water_paper", tiles, nullptr, params, context);
    // The ScopedPoolSize lives only inside this lambda, so it is gone before the results are
    // compared.
    const ApplyOpResult one = [&] {
        ScopedPoolSize single(1);
        return apply_op("filter.sketch.water_paper", tiles, nullptr, params, context);
    }();
    ASSERT_TRUE(all.ok() && one.ok());
    EXPECT_TRUE(testing::same_pixels(*all, *one));
    // Without this, a filter that returned its input would pass the comparison above.
    EXPECT_FALSE(testing::same_pixels(*all, tiles));
}

}  // namespace
}  // namespace orvane
