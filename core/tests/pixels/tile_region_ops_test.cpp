/*
 * Exercises the operations that move pixels between tile maps, dense buffers and sample points:
 * copying and replacing rectangles, shifting, near-identity transforms, canvas flips, imports and
 * sampling. Small maps are built from single pixels or pattern tiles, one operation runs, and the
 * result is compared by pixel value, by the set of tiles present and by shared tile storage. Two
 * rules recur: a tile moved whole keeps its storage and the colour under transparent pixels, while
 * a tile built piecemeal exists only if it holds a visible pixel. Tiles are 256 pixels wide and
 * high, and negative coordinates floor, so pixel -1 lies in tile -1.
 */
#include "pixels/tile_region_ops.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "pixels/dense_buffer.h"
#include "base/parallel.h"
#include "pixels/tile_map.h"
#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

using testing::fill_tile_pattern;
using testing::map_of;
using testing::same_pixels;
using testing::same_tile;

constexpr Rgba kRed{1, 0, 0, 1};
constexpr Rgba kHalfGreen{0, 1, 0, 0.5f};
constexpr Rgba kGhost{0.3f, 0.6f, 0.9f, 0};  // transparent but coloured

struct Expect {
    int32_t x, y;
    Rgba p;
};

// Compares floats exactly, so an operation that merely moves pixels must not round them. Pixels
// where no tile exists read as Rgba{}, which lets a table expect emptiness without checking for
// the tile first.
void expect_pixels(const TileMap& m, const std::vector<Expect>& want, const char* label) {
    for (const auto& e : want) {
        const Rgba got = m.read_pixel(e.x, e.y);
        EXPECT_TRUE(got == e.p) << label << " at " << e.x << "," << e.y << ": got " << got.r << " " << got.g << " "
                                << got.b << " " << got.a;
    }
}

// Collects the coordinates of the tiles present, whatever their pixels hold, so a leftover tile
// without visible pixels shows up as a difference. A set is used because the tables list tiles in
// no particular order.
std::set<std::pair<int32_t, int32_t>> keys(const TileMap& m) {
    std::set<std::pair<int32_t, int32_t>> out;
    for (const auto c : m.sorted_coords()) out.insert({c.tx, c.ty});
    return out;
}

TEST(TileRange, ListsTilesRowByRowIncludingNegativeTiles) {
    // Columns -1 to 256 touch tiles -1, 0 and 1, and rows -257 to -1 touch tiles -2 and -1.
    // Truncating division would put row -257 in tile -1 and lose the upper row of tiles.
    const auto coords = tile_coords_of_rect(Rect{-1, -257, 258, 257});
    const std::vector<TileCoord> want = {{-1, -2}, {0, -2}, {1, -2}, {-1, -1}, {0, -1}, {1, -1}};
    EXPECT_EQ(coords, want);
    EXPECT_TRUE(tile_coords_of_rect(Rect{5, 5, 0, 10}).empty());
    EXPECT_TRUE(tile_coords_of_rect(Rect{5, 5, -3, 10}).empty());
    // This form takes inclusive tile bounds, first and last column and then first and last row, so
    // equal row bounds still name one row.
    EXPECT_EQ(tile_coords_in_rect(2, 3, -1, -1), (std::vector<TileCoord>{{2, -1}, {3, -1}}));
    // A rectangle reaching the end of the coordinate range stops at the last tile.
    const auto edge = tile_range_of_rect(Rect{2147483000, 0, 2147483647, 1});
    ASSERT_TRUE(edge);
    // 2147483000 + 2147483647 does not fit in 32 bits, so the end has to be clamped before it is
    // turned into a tile. Column 2147483647 lies in tile 2147483647 / 256, which is 8388607
    // rounded down.
    EXPECT_EQ(edge->tx1, 8388607);
}

// Source for copy and replace: content in four tiles around the origin.
TileMap quad_source() {
    TileMap m = map_of({{-1, -1, kRed}, {-300, 10, kHalfGreen}, {5, 5, kRed}, {6, 5, kGhost}, {300, 3, kHalfGreen}});
    fill_tile_pattern(m, 3, 3);  // a tile the test rectangles cover whole
    // The coloured transparent pixel tells the two ways of copying apart: it survives when tile
    // (3, 3) is shared whole and loses its colour when the tile is copied in part.
    m.write_pixel(3 * 256 + 1, 3 * 256 + 1, kGhost);
    return m;
}

TEST(TileMapCopyRect, CopiesOnlyTheRectangleSharingWholeTiles) {
    const TileMap src = quad_source();
    struct Case {
        const char* name;
        Rect r;
        std::vector<Expect> pixels;
        std::set<std::pair<int32_t, int32_t>> tiles;
        std::vector<TileCoord> shared;
    };
    // The partial cases expect Rgba{} at (6, 5) even where the rectangle covers it, since
    // transparent colour is dropped there. The rectangle from 700 to 1099 covers tile (3, 3),
    // pixels 768 to 1023, completely, so that tile is shared although the rectangle's own edges
    // are not aligned.
    const std::vector<Case> cases = {
        {"across the origin", Rect{-2, -2, 10, 10}, {{-1, -1, kRed}, {5, 5, kRed}, {6, 5, Rgba{}}}, {{-1, -1}, {0, 0}}, {}},
        {"left column only", Rect{-400, 0, 200, 20}, {{-300, 10, kHalfGreen}, {-1, -1, Rgba{}}}, {{-2, 0}}, {}},
        {"edge tile without visible pixels", Rect{6, 5, 1, 1}, {{6, 5, Rgba{}}}, {}, {}},
        {"whole tile keeps transparent colour", Rect{3 * 256, 3 * 256, 256, 256},
         {{3 * 256 + 1, 3 * 256 + 1, kGhost}},
         {{3, 3}},
         {{3, 3}}},
        {"whole tile inside a larger rectangle", Rect{700, 700, 400, 400}, {{3 * 256 + 1, 3 * 256 + 1, kGhost}}, {{3, 3}}, {{3, 3}}},
        {"empty rectangle", Rect{0, 0, 0, 100}, {{5, 5, Rgba{}}}, {}, {}},
    };
    for (const auto& c : cases) {
        const TileMap out = src.copy_rect(c.r);
        expect_pixels(out, c.pixels, c.name);
        EXPECT_EQ(keys(out), c.tiles) << c.name;
        for (const auto t : c.shared) EXPECT_TRUE(same_tile(out, src, t.tx, t.ty)) << c.name;
    }
}

TEST(TileMapCopyRect, SemiCoveredTileDropsColourOfTransparentPixels) {
    TileMap src = map_of({{3 * 256 + 1, 3 * 256 + 1, kGhost}});
    fill_tile_pattern(src, 3, 3);
    src.write_pixel(3 * 256 + 1, 3 * 256 + 1, kGhost);
    // The rectangle starts one column inside the tile, so 255 of 256 columns are covered. One
    // missing column is enough to rule out sharing, and the ghost at the tile's pixel (1, 1) is
    // inside the rectangle yet loses its colour.
    const TileMap out = src.copy_rect(Rect{3 * 256 + 1, 3 * 256, 255, 256});
    EXPECT_EQ(out.read_pixel(3 * 256 + 1, 3 * 256 + 1), Rgba{});
    EXPECT_FALSE(same_tile(out, src, 3, 3));
    // A visible pixel comes through bit for bit.
    EXPECT_EQ(out.read_pixel(3 * 256 + 2, 3 * 256 + 4), src.read_pixel(3 * 256 + 2, 3 * 256 + 4));
    // Confirms the premise of the comparison above: the pattern pixel really is visible, so its
    // exact copy was not a case of the transparent rule.
    EXPECT_GT(src.read_pixel(3 * 256 + 2, 3 * 256 + 4).a, 0.f);
}

TEST(TileMapReplaceRectFrom, RectangleHoldsExactlyTheSource) {
    const TileMap base = quad_source();
    TileMap source = map_of({{-1, -1, kHalfGreen}, {2, 2, kGhost}, {2, 3, kRed}});
    fill_tile_pattern(source, 3, 3);
    struct Case {
        const char* name;
        const TileMap* src;
        Rect r;
        std::vector<Expect> pixels;
        std::set<std::pair<int32_t, int32_t>> tiles;
    };
    const TileMap empty;
    // The rectangle from -2 to 5 leaves (6, 5) outside. In the first case that ghost stays in a
    // tile that still has visible pixels. With an empty source, clearing (5, 5) leaves tile (0, 0)
    // holding nothing but the ghost, so the tile is pruned. A visible pixel keeps a tile alive;
    // hidden colour does not.
    const std::vector<Case> cases = {
        {"source pixels replace base pixels", &source, Rect{-2, -2, 8, 8},
         {{-1, -1, kHalfGreen}, {2, 2, kGhost}, {2, 3, kRed}, {5, 5, Rgba{}}, {6, 5, kGhost}},
         {{-2, 0}, {-1, -1}, {0, 0}, {1, 0}, {3, 3}}},
        {"empty source clears and prunes", &empty, Rect{-2, -2, 8, 8},
         {{-1, -1, Rgba{}}, {5, 5, Rgba{}}},
         {{-2, 0}, {1, 0}, {3, 3}}},
        {"empty source clears a whole tile", &empty, Rect{0, 0, 256, 256}, {{5, 5, Rgba{}}}, {{-2, 0}, {-1, -1}, {1, 0}, {3, 3}}},
        {"source without a tile there clears the part", &source, Rect{290, 0, 20, 20}, {{300, 3, Rgba{}}},
         {{-2, 0}, {-1, -1}, {0, 0}, {3, 3}}},
    };
    for (const auto& c : cases) {
        const TileMap out = base.replace_rect_from(*c.src, c.r);
        expect_pixels(out, c.pixels, c.name);
        EXPECT_EQ(keys(out), c.tiles) << c.name;
        // Outside the rectangle the base stays, tiles untouched by the rectangle shared.
        EXPECT_TRUE(same_tile(out, base, -2, 0)) << c.name;
        EXPECT_EQ(out.read_pixel(-300, 10), kHalfGreen) << c.name;
    }
    // The base itself is never changed.
    EXPECT_EQ(base.read_pixel(-1, -1), kRed);
}

TEST(TileMapReplaceRectFrom, WholeTilesAreSharedFromTheSource) {
    TileMap base;
    fill_tile_pattern(base, 3, 3);
    TileMap source;
    fill_tile_pattern(source, 3, 4);
    source.write_pixel(3 * 256, 3 * 256, kGhost);  // tile (3, 3) of the source: only a ghost
    // The height of 512 covers tiles (3, 3) and (3, 4) whole, so both are taken over from the
    // source as complete tiles rather than pixel by pixel.
    const TileMap out = base.replace_rect_from(source, Rect{3 * 256, 3 * 256, 256, 512});
    EXPECT_TRUE(same_tile(out, source, 3, 4));
    // The whole tile (3, 3) becomes the source's tile, which holds no visible pixel: pruned.
    EXPECT_FALSE(out.has_tile(3, 3));
}

TEST(TileMapShifted, WholeTileMovesOnlyRenameTiles) {
    TileMap src;
    fill_tile_pattern(src, 0, 0);
    fill_tile_pattern(src, -1, 2);
    src.tile_mut(5, 5);  // an empty tile moves with the rest
    for (auto [dx, dy] : {std::pair{256, -512}, std::pair{0, 0}, std::pair{-2560, 256}}) {
        // Offsets that are multiples of 256 change tile keys and leave storage alone. For
        // instance, -2560 moves a tile ten columns left. That is why the empty tile survives here
        // and the tile counts match, unlike in a partial move.
        const TileMap out = src.shifted(dx, dy);
        EXPECT_EQ(out.tile_count(), src.tile_count()) << dx << "," << dy;
        for (const auto c : src.sorted_coords())
            EXPECT_EQ(out.shared_tile(c.tx + dx / 256, c.ty + dy / 256), src.shared_tile(c.tx, c.ty)) << dx << "," << dy;
    }
}

TEST(TileMapShifted, PartialMovesCopyVisibleRowSegments) {
    TileMap src = map_of({{255, 0, kRed}, {-1, -1, kHalfGreen}});
    // Row 10: a visible pixel beside a transparent coloured one; row 11: only a ghost.
    src.write_pixel(10, 10, kRed);
    src.write_pixel(11, 10, kGhost);
    src.write_pixel(10, 11, kGhost);
    src.tile_mut(8, 8);  // a tile whose pixels are all transparent
    struct Case {
        int32_t dx, dy;
        std::vector<Expect> pixels;
        std::set<std::pair<int32_t, int32_t>> tiles;
    };
    // Shifting by (1, 0) carries the red pixel from (255, 0) into tile (1, 0). The ghost from (11,
    // 10) arrives at (12, 10) because its row segment also holds a visible pixel, while the one at
    // (10, 11) is alone in its row and vanishes. The fully transparent tile (8, 8) yields no tile
    // in any of these cases.
    const std::vector<Case> cases = {
        {1, 0, {{256, 0, kRed}, {255, 0, Rgba{}}, {0, -1, kHalfGreen}, {12, 10, kGhost}, {11, 11, Rgba{}}}, {{1, 0}, {0, 0}, {0, -1}}},
        {-1, -1, {{254, -1, kRed}, {-2, -2, kHalfGreen}, {9, 9, kRed}, {10, 9, kGhost}}, {{0, -1}, {-1, -1}, {0, 0}}},
        {300, -700, {{555, -700, kRed}, {299, -701, kHalfGreen}, {310, -690, kRed}}, {{2, -3}, {1, -3}}},
    };
    for (const auto& c : cases) {
        const TileMap out = src.shifted(c.dx, c.dy);
        expect_pixels(out, c.pixels, "shift");
        EXPECT_EQ(keys(out), c.tiles) << c.dx << "," << c.dy;
    }
    EXPECT_TRUE(TileMap{}.shifted(3, 4).empty());
}

TEST(TileMapShifted, SameTilesOnEveryPoolSize) {
    TileMap src;
    for (int32_t ty = -2; ty <= 1; ++ty)
        for (int32_t tx = -1; tx <= 2; ++tx) fill_tile_pattern(src, tx, ty);
    TileMap one, many;
    {
        ScopedPoolSize pool(1);
        one = src.shifted(-77, 131);
    }
    {
        ScopedPoolSize pool(15);
        many = src.shifted(-77, 131);
    }
    EXPECT_TRUE(same_pixels(one, many));
    // Two equal results could both be wrong, so one pixel is also checked against its source
    // position.
    EXPECT_EQ(one.read_pixel(-77 + 3, 131 + 4), src.read_pixel(3, 4));
}

TEST(TileMapTransformed, NearIdentityShiftsAndAnythingElseResamples) {
    // A faint pixel (alpha below 3/255) survives a move but not a resampling.
    const Rgba faint{0, 0, 1, 1.f / 255.f};
    TileMap src = map_of({{10, 10, kRed}, {11, 10, kRed}, {10, 11, kRed}, {11, 11, kRed}, {40, 40, faint}});
    struct Case {
        float sx, sy, angle, ox, oy;
        bool shifts;
        int32_t dx, dy;
    };
    // Scale and angle within a small tolerance count as identity, and the offset then rounds to
    // whole pixels with halves going away from zero: 2.5 becomes 3 and -2.5 becomes -3. A scale of
    // 1.001 or an angle of 0.001 already forces resampling.
    const Case cases[] = {
        {1.00005f, 0.99995f, 0.f, 2.5f, -2.5f, true, 3, -3},
        {1.f, 1.f, 0.00005f, 256.f, 0.f, true, 256, 0},
        {1.001f, 1.f, 0.f, 0.f, 0.f, false, 0, 0},
        {1.f, 1.f, 0.001f, 0.f, 0.f, false, 0, 0},
        {1.f, 1.f, 0.f, 0.4f, 0.f, true, 0, 0},
    };
    for (const auto& c : cases) {
        const TileMap out = src.transformed(5.f, 5.f, c.sx, c.sy, c.angle, c.ox, c.oy).value();
        if (c.shifts) {
            EXPECT_TRUE(same_pixels(out, src.shifted(c.dx, c.dy))) << c.sx << " " << c.angle;
        } else {
            // The faint pixel shows which path ran: had the map merely been shifted by zero, it
            // would still be here.
            EXPECT_EQ(out.read_pixel(40, 40), Rgba{}) << c.sx << " " << c.angle;
            EXPECT_NEAR(out.read_pixel(10, 10).a, 1.f, 0.02f);
        }
    }
    // A whole-tile offset keeps the tiles shared.
    const TileMap moved = src.transformed(0, 0, 1, 1, 0, 512.f, 0).value();
    EXPECT_EQ(moved.shared_tile(2, 0), src.shared_tile(0, 0));
}

TEST(PointMapping, FlipsAndQuarterTurnsOfTheCanvas) {
    const std::vector<PixelPoint> pts = {{0, 0}, {99, 49}, {-3, 7}};
    struct Case {
        FlipRotateMode mode;
        std::vector<PixelPoint> want;
    };
    // On a 100 × 50 canvas a horizontal flip maps x to 99 − x, and a clockwise quarter turn maps
    // (x, y) to (49 − y, x). So (-3, 7) turns to (42, -3): points off the canvas follow the same
    // formula and are not clamped to it.
    const Case cases[] = {
        {FlipRotateMode::FlipHorizontal, {{99, 0}, {0, 49}, {102, 7}}},
        {FlipRotateMode::FlipVertical, {{0, 49}, {99, 0}, {-3, 42}}},
        {FlipRotateMode::Rotate180, {{99, 49}, {0, 0}, {102, 42}}},
        {FlipRotateMode::Rotate90Clockwise, {{49, 0}, {0, 99}, {42, -3}}},
        {FlipRotateMode::Rotate90CounterClockwise, {{0, 99}, {49, 0}, {7, 102}}},
    };
    for (const auto& c : cases) {
        std::vector<PixelPoint> out = {{1, 2}};  // results are appended
        map_points_flip_rotate(pts, 100, 50, c.mode, out);
        std::vector<PixelPoint> want = {{1, 2}};
        want.insert(want.end(), c.want.begin(), c.want.end());
        EXPECT_EQ(out, want) << int(c.mode);
    }
    std::vector<PixelPoint> out;
    const std::vector<PixelPoint> far = {{-2147483647, 0}};
    map_points_flip_rotate(far, 2147483647, 1, FlipRotateMode::FlipHorizontal, out);
    // The exact value is 2147483646 + 2147483647 = 4294967293, beyond the 32-bit range.
    EXPECT_EQ(out[0].first, 2147483647);  // saturates instead of wrapping
}

TEST(TileMapFromDenseRect, DividesByAlphaAndClamps) {
    struct Case {
        float in[4];
        Rgba want;
    };
    // Input colour is premultiplied. In the first case 0.75 / 0.5 = 1.5 clamps to 1. In the third
    // the division uses the raw alpha, 0.75 / 1.5 = 0.5, and alpha is clamped to 1 afterwards;
    // clamping first would give 0.75. Alpha at or below zero yields a transparent pixel without
    // colour.
    const Case cases[] = {
        {{0.25f, 0.5f, 0.75f, 0.5f}, {0.5f, 1.f, 1.f, 0.5f}},
        {{0.6f, 0.f, 0.f, 0.5f}, {1.f, 0.f, 0.f, 0.5f}},
        {{0.75f, -0.1f, 0.f, 1.5f}, {0.5f, 0.f, 0.f, 1.f}},
        {{0.5f, 0.5f, 0.5f, 0.f}, {}},
        {{0.5f, 0.5f, 0.5f, -1.f}, {}},
    };
    for (const auto& c : cases) {
        // A 2 × 2 rectangle around the origin: the same pixel lands in four tiles.
        std::vector<float> buf;
        for (int i = 0; i < 4; ++i) buf.insert(buf.end(), c.in, c.in + 4);
        const TileMap out = TileMap::from_dense_rect(Rect{-1, -1, 2, 2}, buf);
        for (auto [x, y] : {std::pair{-1, -1}, std::pair{0, -1}, std::pair{-1, 0}, std::pair{0, 0}})
            EXPECT_EQ(out.read_pixel(x, y), c.want) << c.in[0] << " " << c.in[3];
        EXPECT_EQ(out.tile_count(), c.want.a > 0 ? 4u : 0u);
    }
}

TEST(TileMapFromDenseRect, PlacesRowsAndSkipsTilesWithoutPixels) {
    // 3 × 2 at (254, -1): row 0 (254..256, -1), row 1 (254..256, 0).
    std::vector<float> buf(3 * 2 * 4, 0.f);
    // Writes a premultiplied red pixel at buffer index i, with red equal to alpha, so it reads
    // back as pure red at alpha a.
    auto set = [&](int i, float a) {
        buf[size_t(i) * 4] = a;
        buf[size_t(i) * 4 + 3] = a;
    };
    set(0, 1.f);  // (254, -1)
    set(5, 0.5f);  // (256, 0)
    const TileMap out = TileMap::from_dense_rect(Rect{254, -1, 3, 2}, buf);
    EXPECT_EQ(out.read_pixel(254, -1), (Rgba{1, 0, 0, 1}));
    EXPECT_EQ(out.read_pixel(256, 0), (Rgba{1, 0, 0, 0.5f}));
    EXPECT_EQ(keys(out), (std::set<std::pair<int32_t, int32_t>>{{0, -1}, {1, 0}}));
    // A buffer shorter than the rectangle: the missing pixels count as transparent.
    const TileMap short_out = TileMap::from_dense_rect(Rect{254, -1, 3, 2}, std::span(buf).first(8));
    // Eight floats hold two pixels, so index 5, the pixel at (256, 0), is missing and its tile is
    // not created.
    EXPECT_EQ(keys(short_out), (std::set<std::pair<int32_t, int32_t>>{{0, -1}}));
}

TEST(TileMapFromPixelRows, StoresOnlyVisiblePixels) {
    const std::vector<Rgba> px = {kRed, kGhost, kHalfGreen, Rgba{}, kGhost, kRed};
    // This input is straight RGBA, so half-green comes back undivided. The ghosts lose their
    // colour, and tile (-1, 1) does not appear because its one pixel in the rectangle is
    // transparent.
    const TileMap out = TileMap::from_pixel_rows(Rect{-1, 255, 3, 2}, px);
    expect_pixels(out,
                  {{-1, 255, kRed}, {0, 255, Rgba{}}, {1, 255, kHalfGreen}, {-1, 256, Rgba{}}, {0, 256, Rgba{}}, {1, 256, kRed}},
                  "rows");
    EXPECT_EQ(keys(out), (std::set<std::pair<int32_t, int32_t>>{{-1, 0}, {0, 0}, {0, 1}}));
    EXPECT_TRUE(TileMap::from_pixel_rows(Rect{0, 0, 0, 2}, px).empty());
    EXPECT_TRUE(TileMap::from_pixel_rows(Rect{0, 0, 3, 1}, std::span(px).first(0)).empty());
}

// Builds a repeatable image whose channels run on different periods. Alpha is zero at indices
// divisible by 3 or 17 while the colour there stays set, which gives the import code hidden colour
// it has to drop.
DenseBuffer pattern_image(Rect r) {
    DenseBuffer img = zeroed_buffer(r);
    for (size_t i = 0; i < img.pixels.size(); ++i)
        img.pixels[i] = Rgba{float(i % 251) / 250.f, float(i % 7) / 6.f, 0.25f, (i % 3 == 0) ? 0.f : float(i % 17) / 16.f};
    return img;
}

// Tiles are filled a row run at a time in recycled memory: every float outside the
// rectangle, past a short buffer or under a transparent pixel must still read zero, so
// the recycled blocks are left dirty first and the result is held against the same map
// written a pixel at a time.
TEST(TileMapFromDenseRect, RowRunsEqualThePerPixelFormInDirtyRecycledTiles) {
    struct Case {
        Rect r;
        size_t missing;  // pixels the buffer lacks at its end
    };
    const Case cases[] = {
        {Rect{-300, -20, 600, 300}, 0},  // four columns of tiles, neither edge aligned
        {Rect{37, 250, 1, 270}, 0},      // one column crossing a tile row
        {Rect{-513, 77, 1100, 700}, 1234},  // ends in the middle of a row
        {Rect{0, 0, 512, 256}, 0},       // whole tiles
    };
    for (const Case& c : cases) {
        const DenseBuffer img = pattern_image(c.r);
        std::vector<float> premultiplied;
        TileMap want;
        // In the third case 1234 missing pixels at width 1100 remove the last row and the final
        // 134 pixels of the row before it, so the data stops partway through a row.
        for (size_t i = 0; i + c.missing < img.pixels.size(); ++i) {
            const Rgba& p = img.pixels[i];
            premultiplied.insert(premultiplied.end(), {p.r * p.a, p.g * p.a, p.b * p.a, p.a});
            const float* q = premultiplied.data() + premultiplied.size() - 4;
            if (!(q[3] > 0.f)) continue;
            // Multiplying by the reciprocal can round differently from a direct division, so the
            // form of this arithmetic matters when the two maps are compared.
            const float inv = 1.f / q[3];
            auto unit = [&](float v) { return std::min(1.f, std::max(0.f, v * inv)); };
            want.write_pixel(c.r.x + int32_t(i % size_t(c.r.width)), c.r.y + int32_t(i / size_t(c.r.width)),
                             Rgba{unit(q[0]), unit(q[1]), unit(q[2]), std::min(q[3], 1.f)});
        }
        for (const int threads : {1, 15}) {
            {
                // The inner scope ends before the conversion starts, so these 64 filled tiles are
                // released and their blocks can be handed out again. Kept alive, they would leave
                // nothing dirty to reuse.
                TileMap dirty;
                for (int32_t t = 0; t < 64; ++t) fill_tile_pattern(dirty, t, 0);
            }
            ScopedPoolSize pool(threads);
            EXPECT_TRUE(same_pixels(TileMap::from_dense_rect(c.r, premultiplied), want))
                << c.r.x << "," << c.r.y << " " << c.r.width << "x" << c.r.height << " on " << threads;
        }
    }
}

TEST(TileMapFromPixelRows, CopiesVisiblePixelsAcrossTiles) {
    const DenseBuffer img = pattern_image(Rect{-300, -20, 600, 300});
    const TileMap out = TileMap::from_pixel_rows(img.rect, img.pixels);
    for (int32_t y = -20; y < 280; y += 37) {
        for (int32_t x = -300; x < 300; x += 13) {
            const Rgba p = img.pixel_at(x, y);
            EXPECT_EQ(out.read_pixel(x, y), p.a > 0 ? p : Rgba{}) << x << "," << y;
        }
    }
    // This pixel is one column left of the rectangle but inside tile (-2, 0), which does exist, so
    // the unfilled part of a tile must read as zero.
    EXPECT_EQ(out.read_pixel(-301, 0), Rgba{});
    std::set<std::pair<int32_t, int32_t>> want;
    for (int32_t ty = -1; ty <= 1; ++ty)
        for (int32_t tx = -2; tx <= 1; ++tx) want.insert({tx, ty});
    EXPECT_EQ(keys(out), want);
}

TEST(TileMapFromPixelRows, SameTilesOnEveryPoolSize) {
    const DenseBuffer img = pattern_image(Rect{-513, 77, 1100, 700});
    TileMap one, many;
    {
        ScopedPoolSize pool(1);
        one = TileMap::from_pixel_rows(img.rect, img.pixels);
    }
    {
        ScopedPoolSize pool(15);
        many = TileMap::from_pixel_rows(img.rect, img.pixels);
    }
    EXPECT_TRUE(same_pixels(one, many));
}

TEST(SampleTileMapBilinear, WeightsColourByAlpha) {
    const TileMap m = map_of({{10, 20, Rgba{0.2f, 0.4f, 0.6f, 0.5f}}, {0, 0, kRed}, {-1, -1, Rgba{0, 0, 1, 1}}});
    // On a pixel centre the pixel itself comes back.
    EXPECT_EQ(sample_tile_map_bilinear(m, 10.5f, 20.5f, false), (Rgba{0.2f, 0.4f, 0.6f, 0.5f}));
    // Halfway between opaque red and transparent: pure red at half alpha, not darkened.
    EXPECT_EQ(sample_tile_map_bilinear(m, 1.0f, 0.5f, false), (Rgba{1, 0, 0, 0.5f}));
    // Nearest reads the pixel under the position, floor also for negatives.
    EXPECT_EQ(sample_tile_map_bilinear(m, -0.5f, -0.01f, true), (Rgba{0, 0, 1, 1}));
    EXPECT_EQ(sample_tile_map_bilinear(m, 0.99f, 0.f, true), kRed);
    EXPECT_EQ(sample_tile_map_bilinear(m, 500.f, 500.f, false), Rgba{});
    EXPECT_EQ(sample_tile_map_bilinear(m, NAN, NAN, true), kRed);  // NaN positions read (0, 0)
    // Alpha so small that the mix falls to 1e-6 or below gives transparent zero.
    const TileMap faint = map_of({{0, 0, Rgba{1, 1, 1, 1.5e-6f}}});
    // Vertical position 1.0 lies midway between two rows, so alpha falls to 0.75e-6, under the
    // limit.
    EXPECT_EQ(sample_tile_map_bilinear(faint, 0.5f, 1.0f, false), Rgba{});
}

TEST(SampleTileMapBilinear, PixelCentreKeepsItsColourForAnyAlpha) {
    for (float a : {1e-5f, 0.013f, 0.3f, 0.77f, 1.f}) {
        const Rgba p{0.1f, 0.7f, 0.33f, a};
        const TileMap m = map_of({{-5, 3, p}});
        const Rgba s = sample_tile_map_bilinear(m, -4.5f, 3.5f, false);
        // On its centre the pixel has weight 1 and its neighbours 0, so alpha passes through
        // without any rounding.
        EXPECT_EQ(s.a, a);
        // The colour is multiplied by alpha and divided again: within float rounding.
        EXPECT_FLOAT_EQ(s.r, p.r);
        EXPECT_FLOAT_EQ(s.g, p.g);
        EXPECT_FLOAT_EQ(s.b, p.b);
    }
}

TEST(SamplePixelsAtPoints, AddsBothOffsetsAndFloors) {
    const TileMap m = map_of({{-1, 0, Rgba{0.1f, 0.2f, 0.3f, 1}}, {7, 9, Rgba{0.4f, 0.5f, 0.6f, 0.f}}});
    const std::vector<PointF> pts = {{-0.5f, 0.f}, {4.9f, 5.5f}, {100.f, 100.f}};
    std::vector<std::array<float, 3>> out = {{9, 9, 9}};
    sample_pixels_at_points(m, pts, 0.f, 0.f, 0.f, 0.f, out);
    const std::vector<PointF> shifted = {{5.25f, 5.75f}};
    // The sample must land on pixel (7, 9). Reading the four offsets as x, y, x, y would give
    // (9.75, 6.5), pixel (9, 6), so they are not interleaved that way. Results are appended, which
    // keeps the leading entry of nines.
    sample_pixels_at_points(m, shifted, 1.5f, 0.25f, 3.f, 0.5f, out);
    const std::vector<std::array<float, 3>> want = {
        {9, 9, 9}, {0.1f, 0.2f, 0.3f}, {0, 0, 0}, {0, 0, 0}, {0.4f, 0.5f, 0.6f}};
    EXPECT_EQ(out, want);  // alpha is dropped: a transparent pixel still gives its colour
}

TEST(ShiftDestinationTile, CopiesVisibleRowSegmentsWholeAndSkipsTransparentOnes) {
    TileMap source;
    source.write_pixel(10, 3, Rgba{0.5f, 0.25f, 0.125f, 1.f});
    source.write_pixel(11, 3, Rgba{0.9f, 0.9f, 0.9f, 0.f});  // colour kept in a visible segment
    source.write_pixel(10, 7, Rgba{0.3f, 0.3f, 0.3f, 0.f});  // a segment without a visible pixel
    // With an offset of 1 to the right, source pixel (10, 3) lands at (11, 3), hence the index (3
    // × 256 + 11) × 4 into the tile's floats.
    const ColorTileRef tile = shift_destination_tile(source, TileCoord{0, 0}, 1, 0);
    ASSERT_TRUE(tile);
    const float* row3 = tile->floats() + (3 * size_t(kTileSize) + 11) * 4;
    EXPECT_EQ(row3[0], 0.5f);
    EXPECT_EQ(row3[3], 1.f);
    EXPECT_EQ(row3[4], 0.9f);  // (12, 3): the transparent neighbour came along
    const float* row7 = tile->floats() + (7 * size_t(kTileSize) + 11) * 4;
    EXPECT_EQ(row7[0], 0.f);
    // A window that meets no source tile gives no tile.
    EXPECT_FALSE(shift_destination_tile(source, TileCoord{5, 5}, 1, 0));
}

}  // namespace
}  // namespace orvane
