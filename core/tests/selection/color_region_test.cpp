// The colour-region selection: the match test, the connected fill and the ring.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "base/cancel_flag.h"
#include "base/work_progress.h"
#include "selection/color_region.h"
#include "selection/mask_reads.h"

namespace orvane {
namespace {

// A 10 × 6 layer: black everywhere, a white block (2 … 4, 1 … 3) and a white pixel at
// (5, 4) touching the block only at its corner.
TileMap board() {
    TileMap m;
    for (int32_t y = 0; y < 6; ++y)
        for (int32_t x = 0; x < 10; ++x) m.write_pixel(x, y, Rgba{0, 0, 0, 1});
    for (int32_t y = 1; y <= 3; ++y)
        for (int32_t x = 2; x <= 4; ++x) m.write_pixel(x, y, Rgba{1, 1, 1, 1});
    m.write_pixel(5, 4, Rgba{1, 1, 1, 1});
    return m;
}

const Rect kBounds{0, 0, 10, 6};

TEST(ColorRegion, SeedOutsideTheBoundsGivesNothing) {
    const TileMap m = board();
    EXPECT_TRUE(color_region_mask_layer(m, kBounds, 10, 0, 1.f, false).empty());
    PixelSampler s = [&](int32_t x, int32_t y) { return m.read_pixel(x, y); };
    EXPECT_TRUE(color_region_mask_antialiased(s, kBounds, -1, 0, 1.f, false).empty());
}

TEST(ColorRegion, ContiguousSkipsDiagonalNeighboursWholeImageDoesNot) {
    const TileMap m = board();
    const MaskTiles fill = color_region_mask_layer(m, kBounds, 3, 2, 0.f, true);
    EXPECT_EQ(mask_value_at(fill, 4, 3), 1.f);
    EXPECT_EQ(mask_value_at(fill, 5, 4), 0.f);
    EXPECT_EQ(mask_value_at(fill, 1, 2), 0.f);
    const MaskTiles all = color_region_mask_layer(m, kBounds, 3, 2, 0.f, false);
    EXPECT_EQ(mask_value_at(all, 5, 4), 1.f);
    // Tolerance 1 takes the whole bounds, and nothing outside them.
    const MaskTiles every = color_region_mask_layer(m, kBounds, 0, 0, 1.f, true);
    EXPECT_EQ(mask_value_at(every, 9, 5), 1.f);
    EXPECT_EQ(mask_value_at(every, 10, 5), 0.f);
}

TEST(ColorRegion, AlphaCountsAndAbsentTilesAreTransparent) {
    TileMap m;
    m.write_pixel(0, 0, Rgba{0, 0, 0, 1});
    const MaskTiles near = color_region_mask_layer(m, Rect{0, 0, 3, 1}, 0, 0, 0.99f, true);
    EXPECT_EQ(mask_value_at(near, 1, 0), 0.f);
    const MaskTiles full = color_region_mask_layer(m, Rect{0, 0, 3, 1}, 0, 0, 1.f, true);
    EXPECT_EQ(mask_value_at(full, 2, 0), 1.f);
}

TEST(ColorRegion, RingOfTheAntialiasedVariant) {
    TileMap m;
    for (int32_t x = 0; x < 6; ++x) m.write_pixel(x, 0, Rgba{0.5f, 0.5f, 0.5f, 1});
    m.write_pixel(3, 0, Rgba{0.5f + 1.f / 255.f, 0.5f, 0.5f, 1});
    m.write_pixel(4, 0, Rgba{0.9f, 0.5f, 0.5f, 1});
    PixelSampler s = [&](int32_t x, int32_t y) { return m.read_pixel(x, y); };
    const MaskTiles ring = color_region_mask_antialiased(s, Rect{0, 0, 6, 1}, 0, 0, 0.f, true);
    EXPECT_EQ(mask_value_at(ring, 2, 0), 1.f);
    EXPECT_NEAR(mask_value_at(ring, 3, 0), 0.5f, 1e-5f);  // 1/255 with a band of 2/255
    EXPECT_EQ(mask_value_at(ring, 4, 0), 0.f);           // not next to the hard region
    const Rgba grey{0.5f, 0.5f, 0.5f, 1};
    EXPECT_TRUE(color_region_mask_antialiased_view(s, Rect{0, 0, 6, 1}, 0, 0, grey, 0.f, true).tile_count() == 1);
    EXPECT_EQ(mask_value_at(color_region_mask_view(s, Rect{0, 0, 6, 1}, 0, 0, Rgba{0.9f, 0.5f, 0.5f, 1}, 0.f, false), 4, 0),
              1.f);
}

// The walk's share of the bounds it has tested, as the fill goes on: it rises through the
// walk and reaches the whole at its end, whatever part of the bounds the region covers;
// the ring is the last part of an anti-aliased walk. A raised stop flag ends it early.
struct WalkCase {
    const char* what;
    bool contiguous, antialiased;
    int32_t seed_x;  // 0: the left half's colour; 700: the right half's
};

class ColorRegionWalk : public ::testing::TestWithParam<WalkCase> {};

TEST_P(ColorRegionWalk, ReportsItsShareAndStopsWhenAsked) {
    const WalkCase& c = GetParam();
    TileMap m;
    for (int32_t y = 0; y < 600; ++y)
        for (int32_t x = 0; x < 900; ++x) m.write_pixel(x, y, x < 600 ? Rgba{1, 0, 0, 1} : Rgba{0, 0, 1, 1});
    const Rect bounds{0, 0, 900, 600};
    const PixelSampler sample = [&](int32_t x, int32_t y) { return m.read_pixel(x, y); };
    const auto walk = [&] {
        return c.antialiased ? color_region_mask_antialiased(sample, bounds, c.seed_x, 10, 0.1f, c.contiguous)
                             : color_region_mask_layer(m, bounds, c.seed_x, 10, 0.1f, c.contiguous);
    };
    const MaskTiles plain = walk();
    std::atomic<uint32_t> done{0};
    MaskTiles reported;
    {
        const ProgressScope scope(done);
        reported = walk();
    }
    EXPECT_EQ(done.load(), kProgressWhole);
    EXPECT_EQ(mask_value_at(reported, c.seed_x, 300), 1.f);
    EXPECT_EQ(mask_value_at(reported, 650, 300), mask_value_at(plain, 650, 300)) << "reports change nothing";
    EXPECT_EQ(mask_values_in_rect(reported, bounds), mask_values_in_rect(plain, bounds));

    std::atomic<bool> stop{true};
    std::atomic<uint32_t> stopped_done{0};
    {
        const CancelScope cancel(stop);
        const ProgressScope scope(stopped_done);
        (void)walk();
    }
    EXPECT_LT(stopped_done.load(), kProgressWhole / 2) << "the stopped walk ended early";
}

INSTANTIATE_TEST_SUITE_P(Walks, ColorRegionWalk,
                         ::testing::Values(WalkCase{"a fill of two thirds", true, false, 0},
                                           WalkCase{"a fill of a third", true, false, 700},
                                           WalkCase{"every match anywhere", false, false, 0},
                                           WalkCase{"a fill and its ring", true, true, 0}),
                         [](const auto& info) {
                             std::string n = info.param.what;
                             for (char& ch : n)
                                 if (ch == ' ') ch = '_';
                             return n;
                         });

}  // namespace
}  // namespace orvane
