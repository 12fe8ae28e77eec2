// The mask reads and the two primitive shapes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "selection/mask_reads.h"
#include "selection/mask_shapes.h"

namespace orvane {
namespace {

TEST(MaskReads, NegativePixelsAddressTheLastElementOfTheTileBefore) {
    MaskTiles m;
    // Element 65535 is row 255, column 255 of a 256 × 256 tile. In tile (−1, −1) that is pixel
    // (−1, −1), so coordinates must round down, not toward zero.
    m.tile_mut(-1, -1)[65535] = 0.75f;
    EXPECT_EQ(mask_value_at(m, -1, -1), 0.75f);
    EXPECT_EQ(mask_value_at(m, 0, 0), 0.f);
    EXPECT_TRUE(find_mask_tile(m, -1, -1));
    EXPECT_FALSE(find_mask_tile(m, 0, 0));
}

TEST(MaskReads, FullAtTestsItsRegionAndTheValueOne) {
    MaskTiles m;
    m.write_value(5, 5, 1.f);
    m.write_value(6, 5, 0.999f);
    // The first four numbers are the region and the last two a pixel counted from its corner: (4,
    // 4) + (1, 1) is pixel (5, 5), which is exactly 1. The next call reaches (6, 5), where 0.999
    // is not full.
    EXPECT_TRUE(mask_full_at(m, 4, 4, 3, 3, 1, 1));
    EXPECT_FALSE(mask_full_at(m, 4, 4, 3, 3, 2, 1));
    EXPECT_FALSE(mask_full_at(m, 5, 5, 3, 3, -1, 0));  // outside the region
    // Pixel (5, 5) is full in the mask, but the region is only 3 pixels wide and high, so the
    // region test decides here.
    EXPECT_FALSE(mask_full_at(m, 0, 0, 3, 3, 5, 5));
}

TEST(MaskReads, NonzeroBoundsIgnoreZeroNegativeAndNothing) {
    MaskTiles m;
    m.write_value(3, 4, -1.f);
    m.write_value(300, 2, 0.f);
    EXPECT_FALSE(mask_nonzero_bounds(m, Rect{0, 0, 512, 512}));
    m.write_value(10, 20, 0.1f);
    m.write_value(260, 7, 0.5f);
    // The bounds include both end pixels: x from 10 to 260 is 251 wide, and y from 7 to 20 is 14
    // high. The −1 at (3, 4) would have moved the left and top edges if it counted.
    EXPECT_EQ(mask_nonzero_bounds(m, Rect{0, 0, 512, 512}), (Rect{10, 7, 251, 14}));
    // The smaller rectangle cuts off (260, 7), which leaves the single pixel (10, 20).
    EXPECT_EQ(mask_nonzero_bounds(m, Rect{0, 0, 100, 100}), (Rect{10, 20, 1, 1}));
}

TEST(MaskReads, WorkRectFallsBackToTheRectangle) {
    const Rect r{0, 0, 50, 50};
    EXPECT_EQ(mask_work_rect(nullptr, r), r);
    MaskTiles empty;
    EXPECT_EQ(mask_work_rect(&empty, r), r);
    MaskTiles outside;
    outside.write_value(70, 70, 1.f);  // its tile overlaps r, no value inside
    EXPECT_EQ(mask_work_rect(&outside, r), r);
    MaskTiles one;
    one.write_value(7, 9, 0.2f);
    EXPECT_EQ(mask_work_rect(&one, r), (Rect{7, 9, 1, 1}));
}

TEST(MaskBuffers, RoundTripAndSparseRule) {
    // The rectangle covers x 250 … 259 and y −3 … 2, so it touches four tiles. Element (y + 3)·10
    // + (x − 250) of the buffer holds pixel (x, y).
    const Rect r{250, -3, 10, 6};
    std::vector<float> buf(60, 0.f);
    EXPECT_EQ(mask_from_buffer(r, buf).tile_count(), 0u);
    buf[2 * 10 + 1] = -0.5f;  // (251, -1): negative values are not content
    EXPECT_EQ(mask_from_buffer(r, buf).tile_count(), 0u);
    buf[5 * 10 + 9] = 2.5f;  // (259, 2) only, unclamped
    const MaskTiles m = mask_from_buffer(r, buf);
    EXPECT_EQ(m.tile_count(), 1u);
    // Only the tile with a positive value is stored; the three others stay absent.
    EXPECT_TRUE(m.has_tile(1, 0));
    EXPECT_EQ(mask_value_at(m, 259, 2), 2.5f);
    EXPECT_TRUE(mask_read_rect(m, Rect{0, 0, 0, 5}).empty());
    std::vector<float> back = mask_values_in_rect(m, r);
    buf[2 * 10 + 1] = 0.f;  // the tile holding it was dropped
    EXPECT_EQ(back, buf);
    EXPECT_EQ(mask_values_in_rect(m, r), back);
}

TEST(MaskSetTile, StoresReplacesAndRemoves) {
    MaskTiles m;
    // A null tile means removal, and removing one that is absent does nothing.
    mask_set_tile(m, 2, 3, nullptr);
    EXPECT_TRUE(m.empty());
    auto t = make_zero_tile<kMaskTileFloats>();
    mask_set_tile(m, 2, 3, t);
    // The map holds the very tile it was given, not a copy.
    EXPECT_EQ(m.shared_tile(2, 3), t);
    mask_set_tile(m, 2, 3, nullptr);
    EXPECT_TRUE(m.empty());
}

TEST(MaskFromRect, WholeTilesAndEdgeTiles) {
    EXPECT_TRUE(mask_from_rect(Rect{0, 0, 0, 5}).empty());
    const MaskTiles whole = mask_from_rect(Rect{0, 0, 256, 256});
    ASSERT_EQ(whole.tile_count(), 1u);
    const float* t = whole.tile(0, 0);
    EXPECT_TRUE(std::all_of(t, t + kMaskTileFloats, [](float v) { return v == 1.f; }));
    // One column more than a tile is wide: x = 256 falls into a second tile, which must hold that
    // single pixel and zeros elsewhere.
    const MaskTiles row = mask_from_rect(Rect{0, 0, 257, 1});
    ASSERT_EQ(row.tile_count(), 2u);
    EXPECT_EQ(mask_value_at(row, 255, 0), 1.f);
    EXPECT_EQ(mask_value_at(row, 256, 0), 1.f);
    EXPECT_EQ(mask_value_at(row, 257, 0), 0.f);
    EXPECT_EQ(mask_value_at(row, 0, 1), 0.f);
    const float* second = row.tile(1, 0);
    EXPECT_EQ(std::count(second, second + kMaskTileFloats, 1.f), 1);
}

TEST(EllipseMask, SmallCasesAndTheCircleRamp) {
    EXPECT_TRUE(ellipse_mask(Rect{3, 3, 4, 0}).empty());
    const MaskTiles one = ellipse_mask(Rect{5, 5, 1, 1});
    EXPECT_EQ(one.tile_count(), 1u);
    EXPECT_EQ(mask_value_at(one, 5, 5), 1.f);
    const MaskTiles two = ellipse_mask(Rect{0, 0, 2, 2});
    // For radius 1 each of the four pixel centres is √0.5 from the middle. The ramp used for the
    // circle below gives 0.5 − (√0.5 − 1) / √0.5 = √2 − 0.5, about 0.914.
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 2; ++x) EXPECT_NEAR(mask_value_at(two, x, y), std::sqrt(2.f) - 0.5f, 1e-6f);
    // A circle of radius 20: clamp(0.5 − (d − R)·R / d, 0, 1) at a centre distance d.
    const MaskTiles circle = ellipse_mask(Rect{-20, -20, 40, 40});
    // The points are taken near the rim on several sides, with (3, 2) well inside. At (14, 13) the
    // distance is about 19.81 and the value about 0.69, a pixel on the ramp; (19, 0) is clamped to
    // 1.
    for (const auto& [x, y] : {std::pair{19, 0}, {0, -20}, {14, 13}, {-15, -14}, {3, 2}}) {
        const float d = std::hypot(float(x) + 0.5f, float(y) + 0.5f);
        EXPECT_NEAR(mask_value_at(circle, x, y), std::clamp(0.5f - (d - 20.f) * 20.f / d, 0.f, 1.f), 1e-5f)
            << x << "," << y;
    }
}

TEST(EllipseMask, WithinALimitItIsTheSameEllipseAndHoldsOnlyTheLimit) {
    const Rect r{-30, -10, 300, 90};
    const Rect limit{0, 0, 120, 60};
    const MaskTiles whole = ellipse_mask(r);
    // The limit only cuts the result. Coverage still comes from the full rectangle r, so values
    // inside the limit match exactly, with no second soft edge along the limit.
    const MaskTiles part = ellipse_mask_within(r, limit);
    for (int32_t y = -10; y < 80; y += 3)
        for (int32_t x = -30; x < 270; x += 7)
            EXPECT_EQ(mask_value_at(part, x, y), limit.contains(x, y) ? mask_value_at(whole, x, y) : 0.f)
                << x << "," << y;
    // A drag of a million pixels each way over a small limit: one tile, no huge buffer.
    const MaskTiles huge = ellipse_mask_within(Rect{-500000, -500000, 1000000, 1000000}, Rect{0, 0, 100, 100});
    EXPECT_EQ(huge.tile_count(), 1u);
    EXPECT_EQ(mask_value_at(huge, 50, 50), 1.f);
    // A limit that misses the ellipse's rectangle gives an empty mask.
    EXPECT_TRUE(ellipse_mask_within(r, Rect{1000, 1000, 10, 10}).empty());
}

}  // namespace
}  // namespace orvane
