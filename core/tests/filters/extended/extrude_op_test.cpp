/*
 * Tests the extrude filter on two levels: extrude_blocks, which cuts a float buffer into a grid of
 * cells and returns them in drawing order, and extrude_tiles, which paints the result into a
 * layer. The grid is laid out from the centre of the region, so the expected cell positions follow
 * from half its width and height. The last test pins hashes of whole pictures and switches the
 * process-wide vector target, which it resets at the end.
 */
#include "filters/extended/extrude_op.h"

#include <gtest/gtest.h>

#include <hwy/targets.h>

#include "filters/extended/extended_test_support.h"
#include "pixels/vector_target.h"
#include "support/byte_hash.h"
#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

TEST(ExtrudeOpTest, LevelBasedBlackCellsHaveScaleOneAndKeepTheirPixels) {
    TileMap tiles;
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 40; ++x) tiles.write_pixel(x, y, Rgba{0.f, 0.f, 0.f, 1.f});
    std::vector<float> buffer(40 * 40 * 4, 0.f);
    // Alpha is the fourth float of a pixel, so this makes the buffer opaque black, matching the
    // tiles.
    for (size_t i = 3; i < buffer.size(); i += 4) buffer[i] = 1.f;
    ExtrudeSettings s;
    s.size = 10;
    s.depth = 200.f;
    // In the level-based mode the depth follows the brightness of a cell, so black gets none, even
    // at depth 200, and its face is not enlarged.
    for (const ExtrudeBlock& b : extrude_blocks(buffer, 40, 40, 0, 0, s)) EXPECT_EQ(b.scale, 1.f);
    ApplyOpResult out = extrude_tiles(tiles, nullptr, {{"size", 10.f}, {"depth", 200.f}, {"depth_mode", 1.f}},
                                      testing::canvas_context(40, 40));
    ASSERT_TRUE(out.ok());
    EXPECT_TRUE(testing::same_pixels(out.value(), tiles));
}

TEST(ExtrudeOpTest, MaskIncompleteLeavesOutPartialCells) {
    std::vector<float> buffer(45 * 45 * 4, 0.25f);
    ExtrudeSettings s;
    s.size = 10;
    s.random = true;
    // The grid passes through the centre (22): full cells start at 2, 12, 22, 32; the strips
    // before 2 and from 42 on are partial.
    EXPECT_EQ(extrude_blocks(buffer, 45, 45, 0, 0, s).size(), 36u);
    s.mask_incomplete = true;
    // Six columns: 0–1, 2–11, 12–21, 22–31, 32–41 and 42–44. Four of them are whole, and the same
    // holds for the rows, so 16 of the 36 cells remain.
    const std::vector<ExtrudeBlock> full = extrude_blocks(buffer, 45, 45, 0, 0, s);
    ASSERT_EQ(full.size(), 16u);
    for (const ExtrudeBlock& b : full) {
        EXPECT_EQ(b.width, 10);
        EXPECT_EQ(b.height, 10);
        EXPECT_EQ((b.column - 2) % 10, 0);
    }
    // Without depth the kept partial cells show their own pixels.
    const TileMap tiles = testing::layer_of(testing::test_picture(45, 45, 3));
    ApplyOpResult out = extrude_tiles(tiles, nullptr,
                                      {{"size", 10.f}, {"depth", 0.f}, {"depth_mode", 0.f}, {"solid", 1.f}, {"mask_incomplete", 1.f}},
                                      testing::canvas_context(45, 45));
    ASSERT_TRUE(out.ok());
    // Both corner pixels lie in the partial strips, while (5, 5) lies in the full cell that starts
    // at (2, 2).
    EXPECT_EQ(out.value().read_pixel(0, 0), tiles.read_pixel(0, 0));
    EXPECT_EQ(out.value().read_pixel(44, 43), tiles.read_pixel(44, 43));
    EXPECT_NE(out.value().read_pixel(5, 5), tiles.read_pixel(5, 5));  // a solid face: the cell's average
}

TEST(ExtrudeOpTest, BlocksNearTheCentreAreDrawnLastAndEveryCellIsOneBlock) {
    std::vector<float> buffer(50 * 30 * 4, 0.5f);
    ExtrudeSettings s;
    s.size = 8;
    s.random = true;
    // The 3 and 4 do not shift the returned cells: the checks below still expect them to cover the
    // 50 by 30 buffer with its centre at (25, 15).
    const std::vector<ExtrudeBlock> blocks = extrude_blocks(buffer, 50, 30, 3, 4, s);
    ASSERT_FALSE(blocks.empty());
    int64_t area = 0;
    // Clipped cells must add up to the buffer's 1500 pixels; a cell lost, or returned twice,
    // changes the sum.
    for (const ExtrudeBlock& b : blocks) area += int64_t(b.width) * b.height;
    EXPECT_EQ(area, 50 * 30);
    const ExtrudeBlock& last = blocks.back();
    // Both ends are inclusive because grid lines cross at the centre: four cells touch it, and any
    // of them may come last.
    EXPECT_TRUE(last.column <= 25 && 25 <= last.column + last.width && last.row <= 15 && 15 <= last.row + last.height);
    // A region smaller than one cell: the grid line through the centre makes it four
    // clipped cells meeting there.
    s.size = 100;
    const std::vector<ExtrudeBlock> quarters = extrude_blocks(buffer, 50, 30, 0, 0, s);
    ASSERT_EQ(quarters.size(), 4u);
    // With size 100 the cells start at columns −75 and 25 and at rows −85 and 15; clipping moves
    // the negative starts to 0.
    for (const ExtrudeBlock& b : quarters) EXPECT_TRUE((b.column == 0 || b.column == 25) && (b.row == 0 || b.row == 15));
}

TEST(ExtrudeOpTest, PyramidsAndBlocksChangeTheLayerTheSameWayEveryRun) {
    const TileMap tiles = testing::layer_of(testing::test_picture(64, 48, 4));
    for (float kind : {0.f, 1.f})
        for (float solid : {0.f, 1.f}) {
            const ParamMap params{{"kind", kind}, {"size", 12.f}, {"depth", 40.f}, {"depth_mode", 1.f}, {"solid", solid}};
            ApplyOpResult a = extrude_tiles(tiles, nullptr, params, testing::canvas_context(64, 48));
            ApplyOpResult b = extrude_tiles(tiles, nullptr, params, testing::canvas_context(64, 48));
            ASSERT_TRUE(a.ok() && b.ok());
            EXPECT_FALSE(testing::same_pixels(a.value(), tiles)) << kind << solid;
            // Enlarged blocks overlap, so equal pixels also require the same drawing order in both
            // runs.
            EXPECT_TRUE(testing::same_pixels(a.value(), b.value()));
        }
}

// Deep blocks far from the centre sweep long side faces across the picture: each case's
// bytes are pinned, on every vector target.
TEST(ExtrudeOpTest, DeepFacesKeepTheirPinnedBytes) {
    struct Case {
        ParamMap params;
        uint64_t hash;
    };
    // Each hash covers the exact float bits of the whole picture, so a change in the last bit of
    // one channel fails the case.
    const std::vector<Case> cases = {
        {{{"kind", 0.f}, {"size", 9.f}, {"depth", 90.f}, {"depth_mode", 1.f}, {"solid", 0.f}}, 0x2dee6b34f40ece2aull},
        {{{"kind", 0.f}, {"size", 9.f}, {"depth", 90.f}, {"depth_mode", 0.f}, {"solid", 1.f}}, 0xd729b9da7bf4c8bfull},
        {{{"kind", 1.f}, {"size", 14.f}, {"depth", 120.f}, {"depth_mode", 0.f}}, 0x9bea878c9ea3d733ull},
        {{{"kind", 1.f}, {"size", 5.f}, {"depth", 255.f}, {"depth_mode", 1.f}, {"mask_incomplete", 1.f}}, 0xd82670d90e5301e1ull},
        {{{"kind", 0.f}, {"size", 31.f}, {"depth", 255.f}, {"depth_mode", 0.f}, {"solid", 0.f}}, 0x3e8f9b695bd2187cull},
    };
    const TileMap tiles = testing::layer_of(testing::test_picture(230, 170, 7));
    const Rect all{0, 0, 230, 170};
    // One expected hash serves all targets, so code for a wider vector unit may not round
    // differently or reorder float sums in a way that shows.
    for (const std::string& target : runnable_vector_targets()) {
        ASSERT_TRUE(force_vector_target(target).ok());
        for (size_t i = 0; i < cases.size(); ++i) {
            ApplyOpResult out = extrude_tiles(tiles, nullptr, cases[i].params, testing::canvas_context(230, 170));
            ASSERT_TRUE(out.ok());
            const std::vector<float> floats = testing::layer_floats(out.value(), all);
            const uint64_t hash = test::fnv1a(floats.data(), floats.size() * sizeof(float));
            EXPECT_EQ(hash, cases[i].hash) << target << " case " << i;
        }
    }
    // A mask of 0 ends the override and returns Highway to the targets the processor really
    // supports, so later tests are not held to the last forced one.
    hwy::SetSupportedTargetsForTest(0);
}

}  // namespace
}  // namespace orvane
