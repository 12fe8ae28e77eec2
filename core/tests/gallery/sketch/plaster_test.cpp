// Plaster: its threshold levels, the ramp of flat ground along the light, alpha and clear
// pixels, and the same bytes at every pool size.
#include <gtest/gtest.h>

#include <cmath>

#include "base/parallel.h"
#include "gallery/gallery_test_setup.h"
#include "gallery/sketch/plaster.h"
#include "ops/apply_op.h"
#include "pixels/blur/blur_dense_buffer.h"
#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

// Tests the threshold helper on its own, then the routine on flat and on varied buffers, and last
// the whole filter through apply_op at two pool sizes. The rectangle here fits the 64 x 48 buffer;
// the direct calls pass their work rectangle separately, and the ramp test uses another size.
const OpContext kBlackOnWhite{{0, 0, 64, 48}, {0.f, 0.f, 0.f}, {1.f, 1.f, 1.f}};

TEST(Plaster, ThresholdOfTheBalance) {
    // The threshold is not one multiple of the balance: 20 gives 100, but 1 gives 3 and 49 gives
    // 247. Balances outside 0 to 50 take the value of the nearer end, so -7 gives 0 and 900 gives
    // 252.
    const std::pair<int32_t, int32_t> table[] = {{0, 0}, {1, 3}, {20, 100}, {49, 247}, {50, 252}, {-7, 0}, {900, 252}};
    for (const auto& [b, t] : table) EXPECT_EQ(plaster_threshold(b), t) << b;
}

TEST(Plaster, BalanceZeroOnFlatGroundIsARampAlongTheLight) {
    const Rect r{-6, -6, 120, 40};
    // The buffer reaches 6 pixels past this rectangle on each side.
    const Rect work{0, 0, 108, 28};
    std::vector<float> in;
    for (int i = 0; i < 120 * 40; ++i) in.insert(in.end(), {0.3f, 0.3f, 0.3f, 1.f});
    for (uint32_t index : {6u, 2u}) {  // Right, Left
        const std::vector<float> out = apply_plaster(GalleryBuffer{in, r}, 0, 3, light_step(index), work, kBlackOnWhite);
        // Takes buffer indices, not picture coordinates: index 8 is picture column 2. Columns 8 to
        // 112 and rows 8 and 20 all fall inside the work rectangle, which covers indices 6 to 113
        // across.
        const auto level = [&](int32_t x, int32_t y) { return out[4 * (size_t(y) * 120 + size_t(x))]; };
        for (int32_t x = 8; x < 112; ++x) {
            ASSERT_EQ(level(x, 20), level(x, 8)) << x;  // the same down every column
            if (index == 6) {
                ASSERT_GE(level(x + 1, 20), level(x, 20)) << x;
            } else {
                ASSERT_LE(level(x + 1, 20), level(x, 20)) << x;
            }
        }
        // The comparisons above allow equal neighbours, so a constant result would pass them; the
        // two far ends must differ.
        EXPECT_NE(level(10, 20), level(100, 20)) << index;
    }
}

TEST(Plaster, KeepsAlphaClearsTransparentPixelsAndItsBytesOnOneThread) {
    const Rect r{0, 0, 64, 48};
    Result<std::vector<float>> read = read_tiles_to_buffer(testing::gallery_test_picture(64, 48), r);
    ASSERT_TRUE(read.ok());
    const std::vector<float>& in = read.value();
    for (uint32_t index : {0u, 3u, 4u, 7u}) {
        const std::vector<float> out = apply_plaster(GalleryBuffer{in, r}, 25, 4, light_step(index), r, kBlackOnWhite);
        for (size_t i = 0; i < in.size(); i += 4) {
            ASSERT_EQ(out[i + 3], in[i + 3]);
            if (!(in[i + 3] > 0.f)) {
                ASSERT_EQ(out[i] + out[i + 1] + out[i + 2], 0.f);
            }
        }
    }
    testing::ensure_gallery_engine();
    const TileMap tiles = testing::gallery_test_picture(300, 260);
    const ParamMap params{{"balance", 22.f}, {"smoothness", 5.f}, {"light", 1.f}};
    const OpContext context{{0, 0, 300, 260}, {0.9f, 0.1f, 0.f}, {0.f, 0.3f, 1.f}};
    const ApplyOpResult all = apply_op("filter.sketch.plaster", tiles, nullptr, params, context);
    const ApplyOpResult one = [&] {
        ScopedPoolSize single(1);
        return apply_op("filter.sketch.plaster", tiles, nullptr, params, context);
    }();
    // Both results are dereferenced next, so a failed run has to stop the test here.
    ASSERT_TRUE(all.ok() && one.ok());
    EXPECT_TRUE(testing::same_pixels(*all, *one));
}

}  // namespace
}  // namespace orvane
