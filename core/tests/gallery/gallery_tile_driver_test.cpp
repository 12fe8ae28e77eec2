// The gallery's tile driver: what it reads, what the routine sees and what reaches the
// layer.
#include <gtest/gtest.h>

#include <cstring>

#include "gallery/gallery_tile_driver.h"
#include "gallery/gallery_test_setup.h"
#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

// A routine that paints every pixel opaque red and notes the rectangle it was given.
GalleryRoutine painting(Rect* seen) {
    // The routine keeps the bare pointer seen, so the Rect it points to must outlive the driver
    // call; null skips the note.
    return [seen](const GalleryBuffer& buffer) {
        if (seen) *seen = buffer.rect;
        // The new vector starts as zeros, so setting channels 0 and 3 of each group of four is
        // enough for red with green and blue at 0.
        std::vector<float> out(buffer.pixels.size());
        for (size_t i = 0; i < out.size(); i += 4) {
            out[i] = 1.f;
            out[i + 3] = 1.f;
        }
        return out;
    };
}

TEST(GalleryTileDriver, LonePixelIsProcessedOverItsWholeTile) {
    TileMap tiles;
    tiles.write_pixel(10, 10, {0.f, 1.f, 0.f, 1.f});
    Rect seen;
    Result<TileMap> out = gallery_filter_tile_driver(tiles, nullptr, {0, 0, 1000, 1000}, 0, painting(&seen));
    ASSERT_TRUE(out.ok());
    // The pixel at (10, 10) brings in the whole 256 × 256 tile that holds it, not the 1000 × 1000
    // target, and margin 0 adds no ring. So (255, 255) is painted and (256, 0) stays clear.
    EXPECT_EQ(seen, (Rect{0, 0, 256, 256}));
    EXPECT_EQ(out->read_pixel(255, 255).r, 1.f);
    EXPECT_EQ(out->read_pixel(256, 0).a, 0.f);
}

TEST(GalleryTileDriver, MarginRingNeverReachesTheLayer) {
    const TileMap tiles = testing::gallery_test_picture(300, 300);
    Rect seen;
    const Rect target{0, 0, 300, 300};
    Result<TileMap> out = gallery_filter_tile_driver(tiles, nullptr, target, 7, painting(&seen));
    ASSERT_TRUE(out.ok());
    // The margin goes on each side: the origin is 0 − 7 = −7 and the side 300 + 2 · 7 = 314.
    EXPECT_EQ(seen, (Rect{-7, -7, 314, 314}));
    // Painted inside the work rectangle (0, 0, 300, 300), never in the ring around it.
    EXPECT_EQ(out->read_pixel(299, 299).r, 1.f);
    EXPECT_EQ(out->read_pixel(-1, -1).a, 0.f);
    EXPECT_EQ(out->read_pixel(300, 0).a, 0.f);
}

TEST(GalleryTileDriver, MarginBeyondTheTargetRepeatsItsEdge) {
    const TileMap tiles = testing::gallery_test_picture(256, 256);
    std::vector<float> buffer;
    // Returning the input unchanged gives a result of the right size, and the copy in buffer can
    // be inspected after the driver returns.
    const GalleryRoutine keep = [&](const GalleryBuffer& b) {
        buffer.assign(b.pixels.begin(), b.pixels.end());
        return buffer;
    };
    const Rect target{0, 0, 100, 80};
    ASSERT_TRUE(gallery_filter_tile_driver(tiles, nullptr, target, 3, keep).ok());
    // The buffer is (−3, −3, 106, 86): its corner repeats the target's corner pixel.
    ASSERT_EQ(buffer.size(), size_t(106 * 86 * 4));
    const Rgba corner = tiles.read_pixel(0, 0);
    EXPECT_FLOAT_EQ(buffer[3], corner.a);
    const Rgba last = tiles.read_pixel(99, 79);
    // Row 85, column 105 stands for (102, 82), past the target's last pixel (99, 79) but still
    // inside the picture. The alphas there differ, 156/255 against 132/255, so reading the real
    // neighbour instead of the repeated edge would fail.
    EXPECT_FLOAT_EQ(buffer[(size_t(85) * 106 + 105) * 4 + 3], last.a);
}

TEST(GalleryTileDriver, NoTilesProcessTheWholeTarget) {
    Rect seen;
    Result<TileMap> out = gallery_filter_tile_driver({}, nullptr, {5, 6, 40, 30}, 2, painting(&seen));
    ASSERT_TRUE(out.ok());
    // With no tile to bound the work the target itself is used: 5 − 2 = 3, 6 − 2 = 4, 40 + 4 = 44,
    // 30 + 4 = 34.
    EXPECT_EQ(seen, (Rect{3, 4, 44, 34}));
    EXPECT_EQ(out->read_pixel(5, 6).r, 1.f);
    EXPECT_EQ(out->read_pixel(44, 35).r, 1.f);
    EXPECT_EQ(out->read_pixel(45, 35).a, 0.f);
}

TEST(GalleryTileDriver, UnselectedPixelsKeepTheirBytes) {
    const TileMap tiles = testing::gallery_test_picture(64, 64);
    // Columns 0 … 15 are fully selected, 16 … 31 half, and 32 … 63 are never written, which counts
    // as unselected.
    MaskTiles mask;
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 32; ++x) mask.write_value(x, y, x < 16 ? 1.f : 0.5f);
    Result<TileMap> out = gallery_filter_tile_driver(tiles, &mask, {0, 0, 64, 64}, 1, painting(nullptr));
    ASSERT_TRUE(out.ok());
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 32; x < 64; ++x) {
            const Rgba a = tiles.read_pixel(x, y), b = out->read_pixel(x, y);
            // Comparing bytes also catches a last-bit change from a trip through the routine's
            // buffer.
            ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0) << x << "," << y;
        }
    EXPECT_EQ(out->read_pixel(3, 3).r, 1.f);
}

TEST(GalleryTileDriver, WrongSizedResultIsAnErrorNotAWrite) {
    const TileMap tiles = testing::gallery_test_picture(8, 8);
    // The buffer holds 8 · 8 · 4 = 256 floats, so a result of 3 cannot be written back.
    Result<TileMap> out = gallery_filter_tile_driver(tiles, nullptr, {0, 0, 8, 8}, 0,
                                                     [](const GalleryBuffer&) { return std::vector<float>(3); });
    EXPECT_FALSE(out.ok());
}

TEST(GalleryTileDriver, MarginLeavingTheIntegerRangeIsRefused) {
    const TileMap tiles = testing::gallery_test_picture(8, 8);
    bool ran = false;
    // This margin fits in 32 unsigned bits but exceeds 2,147,483,647, the largest int32_t
    // coordinate. The flag ran shows that the refusal comes before the routine is called.
    Result<TileMap> out = gallery_filter_tile_driver(tiles, nullptr, {0, 0, 8, 8}, 4'000'000'000u,
                                                     [&](const GalleryBuffer& b) {
                                                         ran = true;
                                                         return std::vector<float>(b.pixels.begin(), b.pixels.end());
                                                     });
    ASSERT_FALSE(out.ok());
    EXPECT_EQ(out.error().text(), "the area is too large to process");
    EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace orvane
