/*
 * Checks the reads that turn a rectangle of a sparse tile map into one dense, row-major float
 * buffer, and the edge fill that runs on such a buffer afterwards. A buffer holds four
 * premultiplied floats per pixel, so the expected indices come from subtracting the rectangle's
 * origin, multiplying the row by the width and the whole by 4. The zeroed read serves as the
 * reference for the unset one. Size arithmetic that cannot fit and a raised stop flag must come
 * back as failures, while an empty rectangle is a success with no floats.
 */
#include "pixels/blur/blur_dense_buffer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>

#include "base/cancel_flag.h"
#include "base/recycled_memory.h"
#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

using testing::map_of;

TEST(ReadTilesToBuffer, PremultipliesAndReadsNegativeTiles) {
    const TileMap m = map_of({{-3, 0, Rgba{1, 0, 0, 0.5f}}, {1, 1, Rgba{0.5f, 1, 0.25f, 1}}});
    auto buf = read_tiles_to_buffer(m, Rect{-10, 0, 12, 2});
    ASSERT_TRUE(buf.ok());
    ASSERT_EQ(buf->size(), 12u * 2 * 4);
    // Column -3 - (-10) = 7 of row 0, four floats per pixel.
    const float* left = buf->data() + 7 * 4;  // (-3, 0)
    // Straight red 1 at alpha 0.5 is stored as 0.5, while alpha itself is not scaled.
    EXPECT_EQ((std::vector<float>(left, left + 4)), (std::vector<float>{0.5f, 0, 0, 0.5f}));
    const float* right = buf->data() + (12 + 11) * 4;  // (1, 1)
    EXPECT_EQ((std::vector<float>(right, right + 4)), (std::vector<float>{0.5f, 1, 0.25f, 1}));
    EXPECT_EQ((*buf)[0], 0.f);
    auto empty = read_tiles_to_buffer(m, Rect{0, 0, 0, 5});
    ASSERT_TRUE(empty.ok());
    EXPECT_TRUE(empty->empty());
}

TEST(ReadTilesToBuffer, RefusesAreasTooLargeForOneBuffer) {
    // The area would need 1.6e19 floats, or 6.4e19 bytes, which is more than 64 bits can count.
    const auto r = read_tiles_to_buffer(TileMap{}, Rect{0, 0, 2000000000, 2000000000});
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().text(), "the area is too large to process");
    // The cast comes first because 30000 * 30000 * 4 = 3.6e9 does not fit a 32-bit int.
    EXPECT_EQ(dense_buffer_floats(Rect{0, 0, 30000, 30000}, 4), size_t(30000) * 30000 * 4);
    // The right edge would be 2147483000 + 100 + 1000 = 2147484100, past the int32 maximum of
    // 2147483647, so no rectangle is returned.
    EXPECT_FALSE(grow_rect_checked(Rect{2147483000, 0, 100, 100}, 1000));
    EXPECT_EQ(grow_rect_checked(Rect{-5, 5, 10, 10}, 3), (Rect{-8, 2, 16, 16}));
}

// The unset read gets its memory from the recycled blocks: a block left full of NaN bytes
// must come back with every pixel written, zeros where the map has no tile.
TEST(ReadTilesToUnsetBuffer, WritesEveryPixelAsTheZeroedReadDoesInARecycledBlock) {
    TileMap m = map_of({{300, 10, Rgba{0.2f, 0.4f, 0.6f, 0.25f}}});
    testing::fill_tile_pattern(m, -1, 0);
    testing::fill_tile_pattern(m, 1, 1);
    struct Case {
        const char* what;
        Rect rect;
    };
    for (const Case& c : {Case{"off the tile grid, across four tiles and absent ones", Rect{-37, 11, 420, 300}},
                          Case{"inside one held tile", Rect{260, 260, 40, 30}},
                          Case{"over no tile at all", Rect{-900, -900, 300, 260}}}) {
        const size_t bytes = size_t(c.rect.width) * size_t(c.rect.height) * 4 * sizeof(float);
        void* dirty = acquire_block(bytes);
        // A float whose bytes are all 0xFF is a NaN, so a pixel the read skips cannot pass for a
        // zero.
        std::memset(dirty, 0xFF, bytes);
        // The block has to go back before the read, with the size it was acquired with, or the
        // read could not pick it up.
        release_block(dirty, bytes);
        const Result<UnsetFloats> unset = read_tiles_to_unset_buffer(m, c.rect);
        const Result<std::vector<float>> zeroed = read_tiles_to_buffer(m, c.rect);
        ASSERT_TRUE(unset.ok() && zeroed.ok()) << c.what;
        ASSERT_EQ(unset->size(), zeroed->size()) << c.what;
        // Comparing bits is stricter than comparing floats: it also tells -0 from 0.
        EXPECT_EQ(std::memcmp(unset->data(), zeroed->data(), zeroed->size() * sizeof(float)), 0) << c.what;
    }
    const Result<UnsetFloats> empty = read_tiles_to_unset_buffer(m, Rect{0, 0, 0, 5});
    ASSERT_TRUE(empty.ok());
    EXPECT_TRUE(empty->empty());
    // The flag is set before the read begins and is declared before the scope that refers to it,
    // so it outlives that scope.
    const std::atomic<bool> stop{true};
    const CancelScope scope(stop);
    const Result<UnsetFloats> stopped = read_tiles_to_unset_buffer(m, Rect{0, 0, 600, 600});
    ASSERT_FALSE(stopped.ok());
    EXPECT_TRUE(stopped.error().is_stopped());
}

TEST(FillOutsideClampRect, RepeatsCanvasEdgePixelsIntoTransparentFrame) {
    TileMap layer;
    for (int32_t y = 0; y < 100; ++y)
        for (int32_t x = 0; x < 100; ++x) layer.write_pixel(x, y, Rgba{float(x) / 100.f, float(y) / 100.f, 0, 1});
    layer.write_pixel(-3, -3, Rgba{0, 0, 1, 1});  // a frame pixel that already shows
    const Rect br{-5, -5, 110, 110};
    auto buf = std::move(read_tiles_to_buffer(layer, br)).value();
    const auto filled = fill_outside_clamp_rect(buf, br, Rect{0, 0, 100, 100});
    // 12100 pixels in the frame less 10000 on the canvas less the one that already shows leaves
    // 2099 filled.
    EXPECT_EQ(filled.size(), size_t(110 * 110 - 100 * 100 - 1));
    // Takes document coordinates; adding 5 turns them into buffer ones, as the frame starts at
    // (-5, -5).
    auto px = [&](int32_t x, int32_t y, int c) { return buf[(size_t(y + 5) * 110 + size_t(x + 5)) * 4 + c]; };
    EXPECT_EQ(px(-5, 50, 1), 0.5f);   // from (0, 50)
    EXPECT_EQ(px(104, 104, 0), 0.99f);  // from (99, 99)
    EXPECT_EQ(px(-3, -3, 2), 1.f);    // kept
    EXPECT_TRUE(std::is_sorted(filled.begin(), filled.end()));
    EXPECT_TRUE(fill_outside_clamp_rect(buf, br, std::nullopt).empty());
}

}  // namespace
}  // namespace orvane
