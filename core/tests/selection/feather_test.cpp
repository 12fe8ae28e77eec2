// feather_mask's work area and its two kernels' edge cases.
#include <gtest/gtest.h>

#include <cmath>

#include "selection/feather.h"
#include "selection/mask_reads.h"
#include "selection/mask_shapes.h"

namespace orvane {
namespace {

TEST(FeatherMask, EmptyAndNonPositiveSigma) {
    auto empty = feather_mask(MaskTiles{}, 5.f);
    ASSERT_TRUE(empty.ok());
    EXPECT_TRUE(empty->empty());
    const MaskTiles m = mask_from_rect(Rect{0, 0, 10, 10});
    for (float sigma : {0.f, -1.f, NAN}) {
        auto copy = feather_mask(m, sigma);
        ASSERT_TRUE(copy.ok());
        EXPECT_TRUE(copy->shares_all_tiles_with(m));
    }
    auto tool = apply_tool_feather(m, 0.f);
    ASSERT_TRUE(tool.ok());
    EXPECT_TRUE(tool->shares_all_tiles_with(m));
}

TEST(FeatherMask, OneTileAtSigmaTwoSpreadsIntoItsEightNeighbours) {
    // The work rectangle is the tile grown by ⌈4σ⌉ + 1 = 9: 274 pixels a side.
    const MaskTiles tile = mask_from_rect(Rect{256, 256, 256, 256});
    auto out = feather_mask(tile, 2.f);
    ASSERT_TRUE(out.ok());
    EXPECT_EQ(out->tile_count(), 9u);
    EXPECT_GT(mask_value_at(*out, 250, 250), 0.f);  // six pixels out: within the kernel
    EXPECT_EQ(mask_value_at(*out, 249, 300), 0.f);  // seven pixels out: beyond ⌈3σ⌉
    EXPECT_NEAR(mask_value_at(*out, 384, 384), 1.f, 1e-6f);
    EXPECT_NEAR(mask_value_at(*out, 255, 384) + mask_value_at(*out, 256, 384), 1.f, 1e-5f);
}

TEST(FeatherMask, ASinglePixelSpreadsIntoASpotOfUnitMass) {
    MaskTiles dot;
    dot.write_value(100, 100, 1.f);
    for (float sigma : {1.072f, 32.f, 32.5f}) {
        auto out = feather_mask(dot, sigma);
        ASSERT_TRUE(out.ok());
        const Rect area{-400, -400, 1000, 1000};
        double sum = 0.0;
        for (float v : mask_read_rect(*out, area)) sum += v;
        EXPECT_NEAR(sum, 1.0, 1e-4) << sigma;
    }
}

}  // namespace
}  // namespace orvane
