/*
 * Checks mirroring and quarter turns of tiles, masks, rectangles and points, all chosen by a kind
 * from 0 to 4. Width and height are those of the canvas before the move; since a quarter turn
 * swaps them, turning back has to pass 200 × 300 instead of 300 × 200. Expected positions are
 * worked out by hand for single pixels, and rectangles are then held against the bounds of the
 * moved pixels. Pixels outside the canvas move by the same formulas and are not cut off.
 */
#include "image/flip_rotate_raster.h"

#include <gtest/gtest.h>

#include "canvas_document_fixture.h"

namespace orvane {
namespace {

using testing::map_of;
using testing::same_pixels;

const Rgba kRed{1.f, 0.f, 0.f, 1.f};
const Rgba kBlue{0.f, 0.f, 1.f, 0.5f};

struct MoveCase {
    uint8_t kind;
    int32_t x, y;          // source pixel on a 300 × 200 canvas
    int32_t to_x, to_y;    // where it lands
};

TEST(FlipRotateRaster, EachKindMovesAPixelWhereItsFormulaSays) {
    // With W = 300 and H = 200, kind 0 gives (W − 1 − x, y), 1 gives (x, H − 1 − y), 2 applies
    // both, 3 gives (H − 1 − y, x) and 4 gives (y, W − 1 − x). For example, kind 3 takes (−3, 5)
    // to (199 − 5, −3) = (194, −3).
    const MoveCase cases[] = {
        {0, 0, 0, 299, 0},     {0, 299, 199, 0, 199}, {1, 0, 0, 0, 199},     {1, 5, 7, 5, 192},
        {2, 0, 0, 299, 199},   {2, 10, 20, 289, 179}, {3, 0, 0, 199, 0},     {3, 299, 199, 0, 299},
        {4, 0, 0, 0, 299},     {4, 299, 199, 199, 0}, {3, -3, 5, 194, -3},   {0, 300, 4, -1, 4},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << int(c.kind) << " from " << c.x << "," << c.y);
        const TileMap source = map_of({{c.x, c.y, kRed}});
        const TileMap moved = flip_rotate_raster(source, 300, 200, c.kind);
        EXPECT_EQ(moved.read_pixel(c.to_x, c.to_y), kRed);
        // The bounds are a single pixel, so nothing was painted besides the moved one.
        ASSERT_EQ(moved.alpha_bounds(), (Rect{c.to_x, c.to_y, 1, 1}));
        EXPECT_EQ(source.read_pixel(c.x, c.y), kRed);  // the input is left alone
    }
}

TEST(FlipRotateRaster, FlipsTwiceAndTurnsThereAndBackGiveTheSameMap) {
    // The tile at column −1 puts content outside the canvas, which must survive the round trip
    // too.
    const TileMap source = testing::pattern_of_tiles({{0, 0}, {1, 0}, {-1, 1}});
    for (uint8_t kind : {0, 1, 2}) {
        SCOPED_TRACE(int(kind));
        EXPECT_TRUE(same_pixels(flip_rotate_raster(flip_rotate_raster(source, 300, 200, kind), 300, 200, kind), source));
    }
    // A quarter turn lands on a 200 × 300 canvas; the opposite turn of that canvas undoes it.
    EXPECT_TRUE(same_pixels(flip_rotate_raster(flip_rotate_raster(source, 300, 200, 3), 200, 300, 4), source));
    EXPECT_TRUE(same_pixels(flip_rotate_raster(flip_rotate_raster(source, 300, 200, 4), 200, 300, 3), source));
}

TEST(FlipRotateRaster, TransparentPixelsAndEmptyTilesCreateNothing) {
    TileMap source;
    source.tile_mut(0, 0);  // a tile that holds only transparent pixels
    source.write_pixel(600, 10, Rgba{0.3f, 0.3f, 0.3f, 0.f});
    EXPECT_TRUE(flip_rotate_raster(source, 300, 200, 3).empty());
    EXPECT_TRUE(flip_rotate_raster(TileMap{}, 300, 200, 0).empty());

    // Only what is visible is copied: a transparent pixel's colour does not travel.
    TileMap coloured_transparent = map_of({{3, 4, Rgba{0.5f, 0.5f, 0.5f, 0.f}}, {4, 4, kRed}});
    // Column 3 goes to 299 − 3 = 296; the grey stored under zero alpha must not turn up there.
    EXPECT_EQ(flip_rotate_raster(coloured_transparent, 300, 200, 0).read_pixel(296, 4), Rgba{});
    const TileMap half = map_of({{3, 4, kBlue}});
    EXPECT_EQ(flip_rotate_raster(half, 300, 200, 2).read_pixel(296, 195), kBlue);
}

TEST(FlipRotateRaster, MasksMoveTheirValuesTheSameWay) {
    MaskTiles mask;
    mask.write_value(0, 0, 0.25f);
    mask.write_value(299, 199, 1.f);
    const MaskTiles turned = flip_rotate_mask(mask, 300, 200, 3);
    EXPECT_EQ(turned.read_value(199, 0), 0.25f);
    EXPECT_EQ(turned.read_value(0, 299), 1.f);
    EXPECT_EQ(turned.read_value(0, 0), 0.f);
}

TEST(FlipRotateRaster, PositionsAndRectanglesFollowThePixels) {
    // A rectangle over the pixels (10 … 39, 20 … 29) maps onto the bounds of its turned pixels.
    const Rect r{10, 20, 30, 10};
    TileMap block;
    for (int32_t y = r.y; y < r.bottom(); ++y)
        for (int32_t x = r.x; x < r.right(); ++x) block.write_pixel(x, y, kRed);
    for (uint8_t kind = 0; kind < 5; ++kind) {
        SCOPED_TRACE(int(kind));
        // For kind 3, rows 20 to 29 become columns 170 to 179 and columns 10 to 39 become rows, so
        // the rectangle is {170, 10, 10, 30}.
        EXPECT_EQ(flip_rotate_rect(r, 300, 200, kind), flip_rotate_raster(block, 300, 200, kind).alpha_bounds());
    }
    // Points lie on pixel edges, so the formula has no − 1: the corner (0, 0) goes to x = 200,
    // whereas the pixel (0, 0) goes to column 199.
    EXPECT_EQ(flip_rotate_point(Point2f{0.f, 0.f}, 300, 200, 3), (Point2f{200.f, 0.f}));
    EXPECT_EQ(flip_rotate_point(Point2f{300.f, 200.f}, 300, 200, 4), (Point2f{200.f, 0.f}));
}

}  // namespace
}  // namespace orvane
