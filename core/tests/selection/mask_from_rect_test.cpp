// A rectangle's mask: its whole tiles share one full tile, so a write to one pixel of the
// mask must change that pixel alone.
#include <gtest/gtest.h>

#include "selection/mask_shapes.h"

namespace orvane {
namespace {

TEST(MaskFromRect, AWriteToOneWholeTileLeavesTheTilesItShared) {
    const Rect r{3, 5, kTileSize * 3, kTileSize * 2 + 7};
    MaskTiles mask = mask_from_rect(r);
    const MaskTiles before = mask;
    mask.write_value(kTileSize + 10, kTileSize + 10, 0.25f);
    EXPECT_EQ(mask.read_value(kTileSize + 10, kTileSize + 10), 0.25f);
    for (int32_t y = r.y - 1; y <= r.bottom(); y += 3)
        for (int32_t x = r.x - 1; x <= r.right(); x += 3) {
            const bool inside = x >= r.x && x < r.right() && y >= r.y && y < r.bottom();
            if (x == kTileSize + 10 && y == kTileSize + 10) continue;
            ASSERT_EQ(mask.read_value(x, y), inside ? 1.f : 0.f) << x << ", " << y;
            ASSERT_EQ(before.read_value(x, y), inside ? 1.f : 0.f) << x << ", " << y;
        }
    EXPECT_EQ(before.read_value(kTileSize + 10, kTileSize + 10), 1.f) << "the copy keeps its pixels";
}

}  // namespace
}  // namespace orvane
