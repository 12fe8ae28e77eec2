// The stroke's coverage tiles: a tile taken anew starts unset (its memory may hold an earlier
// tile's floats), only the bands a writer readies are zeroed, and a tile read from outside is
// whole, zero wherever nothing was written. A copy shares tiles until one side writes, also
// when the copied side had its last tile at hand.
#include <gtest/gtest.h>

#include <algorithm>

#include "paint/stroke_coverage.h"
#include "pixels/tile_row_bands.h"

namespace orvane {
namespace {

// Takes tile (0, 0) and fills it with what recycled memory might hold.
float* take_with_old_floats(StrokeCoverage& coverage) {
    StrokeCoverage::Taken t = coverage.take(0, 0);
    EXPECT_NE(t.zeroed, nullptr);
    EXPECT_FALSE(t.fill.pending());
    std::fill(t.fill.floats, t.fill.floats + kMaskTileFloats, 7.f);
    return t.fill.floats;
}

TEST(StrokeCoverage, ReadiedRowsAreZeroAndATileReadWholeHasNoOldFloats) {
    struct Case {
        int32_t y0, y1;    // rows readied and written
        int32_t first_zeroed, end_zeroed;  // the rows ready_rows zeroes: their whole bands
    };
    for (const Case c : {Case{20, 30, 16, 32}, Case{0, 1, 0, 16}, Case{15, 17, 0, 32}, Case{250, 256, 240, 256}}) {
        SCOPED_TRACE(c.y0);
        StrokeCoverage coverage;
        float* tile = take_with_old_floats(coverage);
        StrokeCoverage::Taken again = coverage.take(0, 0);
        ASSERT_EQ(again.fill.floats, tile);
        StrokeCoverage::ready_rows(tile, *again.zeroed, c.y0, c.y1);
        for (int32_t y = 0; y < kTileSize; ++y) {
            const float want = y >= c.first_zeroed && y < c.end_zeroed ? 0.f : 7.f;
            ASSERT_EQ(tile[size_t(y) * kTileSize + 3], want) << "row " << y;
        }
        for (int32_t y = c.y0; y < c.y1; ++y) tile[size_t(y) * kTileSize + 5] = 0.5f;
        const float* whole = coverage.tile(0, 0);
        ASSERT_NE(whole, nullptr);
        for (int32_t y = 0; y < kTileSize; ++y)
            for (int32_t x = 0; x < kTileSize; ++x) {
                const float want = y >= c.y0 && y < c.y1 && x == 5 ? 0.5f : 0.f;
                ASSERT_EQ(whole[size_t(y) * kTileSize + size_t(x)], want) << x << ", " << y;
            }
    }
    EXPECT_EQ(StrokeCoverage().tile(0, 0), nullptr);
}

TEST(StrokeCoverage, ACopyKeepsItsValuesWhenTheOriginalWritesTheTileItHadAtHand) {
    StrokeCoverage a;
    float* tile = take_with_old_floats(a);
    StrokeCoverage::Taken at_hand = a.take(0, 0);
    StrokeCoverage::ready_rows(tile, *at_hand.zeroed, 0, kTileSize);
    tile[0] = 1.f;
    const StrokeCoverage b = a;
    StrokeCoverage::Taken written = a.take(0, 0);
    written.fill.fill();
    written.fill.floats[0] = 2.f;
    EXPECT_EQ(b.tile(0, 0)[0], 1.f);
    EXPECT_EQ(a.tile(0, 0)[0], 2.f);
    // And the other way round: the copy writes, the original keeps its value.
    StrokeCoverage c = a;
    StrokeCoverage::Taken in_copy = c.take(0, 0);
    in_copy.fill.fill();
    in_copy.fill.floats[0] = 3.f;
    EXPECT_EQ(a.tile(0, 0)[0], 2.f);
    EXPECT_EQ(c.tile(0, 0)[0], 3.f);
}

TEST(StrokeCoverage, ATileTakenAfterClearIsANewOneReadAsZeros) {
    StrokeCoverage a;
    take_with_old_floats(a);
    a.clear();
    EXPECT_EQ(a.tile(0, 0), nullptr);
    take_with_old_floats(a);
    const float* whole = a.tile(0, 0);
    ASSERT_NE(whole, nullptr);
    EXPECT_TRUE(std::all_of(whole, whole + kMaskTileFloats, [](float v) { return v == 0.f; }));
}

}  // namespace
}  // namespace orvane
