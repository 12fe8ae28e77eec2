// Liquify's freeze-mask picture: full size while it fits, else shrunk by a whole factor
// to at most 4096 pixels on its longer side, no frozen value lost.
#include <gtest/gtest.h>

#include <vector>

#include "tools/freeze_overlay.h"

namespace orvane {
namespace {

TEST(FreezeOverlay, ASmallMaskIsRedAtHalfItsValuePixelForPixel) {
    const std::vector<uint8_t> mask = {0, 255, 100, 1};
    const FreezeOverlayPixels p = freeze_overlay_pixels(mask, 2, 2);
    ASSERT_EQ(p.width, 2u);
    ASSERT_EQ(p.height, 2u);
    EXPECT_EQ(p.rgba, (std::vector<uint8_t>{0, 0, 0, 0, 255, 0, 0, 127, 255, 0, 0, 50, 0, 0, 0, 0}));
}

TEST(FreezeOverlay, AMaskPastTheLimitShrinksByAWholeFactorAndKeepsItsStrokes) {
    struct Case {
        uint32_t w, h, max_side, out_w, out_h;
    };
    for (const Case c : {Case{9, 4, 4, 3, 2}, Case{4, 12, 4, 2, 4}, Case{8, 8, 4, 4, 4}, Case{5, 5, 5, 5, 5}}) {
        std::vector<uint8_t> mask(size_t(c.w) * c.h, 0);
        mask.back() = 200;  // one frozen pixel in the last corner
        const FreezeOverlayPixels p = freeze_overlay_pixels(mask, c.w, c.h, c.max_side);
        EXPECT_EQ(p.width, c.out_w) << c.w << "x" << c.h;
        EXPECT_EQ(p.height, c.out_h) << c.w << "x" << c.h;
        ASSERT_EQ(p.rgba.size(), size_t(c.out_w) * c.out_h * 4);
        EXPECT_EQ(p.rgba[p.rgba.size() - 1], 100);
        EXPECT_EQ(p.rgba[p.rgba.size() - 4], 255);
    }
}

TEST(FreezeOverlay, TheRealLimitHoldsForAWideLayer) {
    const uint32_t w = 20000, h = 3;
    const FreezeOverlayPixels p = freeze_overlay_pixels(std::vector<uint8_t>(size_t(w) * h, 255), w, h);
    EXPECT_LE(p.width, kFreezeOverlayMaxSide);
    EXPECT_EQ(p.width, 4000u);  // a factor of 5
    EXPECT_EQ(p.height, 1u);
}

TEST(FreezeOverlay, AShortMaskGivesNoPicture) {
    EXPECT_TRUE(freeze_overlay_pixels({1, 2}, 2, 2).rgba.empty());
    EXPECT_TRUE(freeze_overlay_pixels({}, 0, 0).rgba.empty());
}

}  // namespace
}  // namespace orvane
