/*
 * Checks the sparse tile map that stores pixels in shared tiles of 256 × 256. Writes find their
 * tile by floor division, create it when absent, and copy it first when another map also holds it.
 * On that storage rest pruning, the bounds of covered pixels and the revision number, and the
 * tests check that these follow writes to one map without disturbing its copies. Memory reuse,
 * tile ownership and rectangle intersection are covered as well.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include "base/recycled_memory.h"
#include "pixels/dense_buffer.h"
#include "pixels/tile_map.h"

namespace orvane {
namespace {

// A canvas pixel, its tile and its place inside that tile, with x = tx × 256 + px and px in 0 to
// 255. For example, -257 = -2 × 256 + 255, where truncating division would give tile -1.
struct PixelPlace {
    int32_t x, y, tx, ty, px, py;
};

TEST(TileMap, PixelsAddressTilesByFloorDivision) {
    const PixelPlace cases[] = {
        {-1, -1, -1, -1, 255, 255},
        {-256, 0, -1, 0, 0, 0},
        {-257, 0, -2, 0, 255, 0},
        {255, 256, 0, 1, 255, 0},
        {0, 0, 0, 0, 0, 0},
        {511, -512, 1, -2, 255, 0},
    };
    for (const auto& c : cases) {
        TileMap map;
        map.write_pixel(c.x, c.y, Rgba{0.25f, 0.5f, 0.75f, 1.f});
        ASSERT_EQ(map.tile_count(), 1u) << c.x << "," << c.y;
        const float* t = map.tile(c.tx, c.ty);
        ASSERT_NE(t, nullptr) << c.x << "," << c.y;
        // Tiles are row-major with four floats per pixel and alpha last; for px 255, py 0 the
        // index is 255 × 4 + 3 = 1023.
        EXPECT_EQ(t[(size_t(c.py) * 256 + c.px) * 4 + 3], 1.f);
        EXPECT_EQ(map.read_pixel(c.x, c.y), (Rgba{0.25f, 0.5f, 0.75f, 1.f}));
    }
}

TEST(TileMap, AbsentTilesReadAsZero) {
    TileMap map;
    EXPECT_EQ(map.read_pixel(-5, 1000000), Rgba{});
    MaskTiles mask;
    EXPECT_EQ(mask.read_value(3, -3), 0.f);
}

TEST(TileMap, CopyOnWriteKeepsSourceAndSharesOtherTiles) {
    TileMap source;
    source.write_pixel(10, 10, Rgba{1, 0, 0, 1});
    source.write_pixel(300, 10, Rgba{0, 1, 0, 1});
    source.write_pixel(-10, -10, Rgba{0, 0, 1, 1});
    TileMap copy = source;
    EXPECT_TRUE(copy.shares_all_tiles_with(source));

    // The three pixels lie in tiles (0, 0), (1, 0) and (-1, -1). This write must separate only the
    // first and leave the other two shared.
    copy.write_pixel(10, 10, Rgba{0.5f, 0.5f, 0.5f, 1});
    EXPECT_EQ(source.read_pixel(10, 10), (Rgba{1, 0, 0, 1}));
    EXPECT_EQ(copy.read_pixel(10, 10), (Rgba{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_NE(copy.shared_tile(0, 0), source.shared_tile(0, 0));
    EXPECT_EQ(copy.shared_tile(1, 0), source.shared_tile(1, 0));
    EXPECT_EQ(copy.shared_tile(-1, -1), source.shared_tile(-1, -1));

    // A sole holder writes in place.
    const float* before = copy.tile(0, 0);
    copy.write_pixel(11, 10, Rgba{0, 0, 0, 1});
    EXPECT_EQ(copy.tile(0, 0), before);
}

// Tile and buffer memory is recycled dirty: new tiles and zeroed buffers must still start at
// zero, and a copy-on-write copy in a recycled block must hold exactly the shared pixels.
TEST(TileMap, RecycledMemoryStartsZeroedAndCopiesExactly) {
    drop_recycled_blocks();
    {
        // Leaving this scope releases tiles and a buffer full of non-zero values, so the
        // allocations that follow can receive dirty blocks.
        TileMap dirty;
        std::fill_n(dirty.tile_mut(0, 0), kColorTileFloats, 0.75f);
        std::fill_n(dirty.tile_mut(1, 0), kColorTileFloats, 0.25f);
        DenseBuffer buffer = zeroed_buffer(Rect{0, 0, 512, 512});
        std::fill(buffer.pixels.begin(), buffer.pixels.end(), Rgba{1, 1, 1, 1});
    }
    TileMap fresh;
    const float* zero = fresh.tile_mut(3, 3);
    EXPECT_TRUE(std::all_of(zero, zero + kColorTileFloats, [](float v) { return v == 0.f; }));
    const DenseBuffer buffer = zeroed_buffer(Rect{0, 0, 512, 512});
    EXPECT_TRUE(std::all_of(buffer.pixels.begin(), buffer.pixels.end(), [](const Rgba& p) { return p == Rgba{}; }));

    // Pixel (773, 775) is place (5, 7) of tile (3, 3), the tile created above. The write to the
    // copy below then forces a duplicate of it.
    fresh.write_pixel(773, 775, Rgba{0.1f, 0.2f, 0.3f, 0.4f});
    TileMap shared = fresh;
    shared.write_pixel(774, 775, Rgba{1, 1, 1, 1});
    ASSERT_NE(shared.tile(3, 3), fresh.tile(3, 3));
    EXPECT_EQ(shared.read_pixel(773, 775), (Rgba{0.1f, 0.2f, 0.3f, 0.4f}));
    // A pixel written in neither map shows whether old block contents leaked into the duplicate.
    EXPECT_EQ(shared.read_pixel(775, 775), Rgba{});
    EXPECT_EQ(fresh.read_pixel(774, 775), Rgba{});
    drop_recycled_blocks();
}

TEST(TileMap, PruneKeepsAnyAlphaAboveZeroAndNaN) {
    struct Case {
        const char* what;
        float alpha;
        float colour;
        bool kept;
    };
    // A tile goes only when all its alphas compare at or below 0. NaN fails that comparison and so
    // keeps its tile, whereas a test for alpha above 0 would lose it. Colour plays no part, and
    // even the smallest denormal counts.
    const Case cases[] = {
        {"colour only", 0.f, 1.f, false},
        {"negative alpha", -1.f, 1.f, false},
        {"tiny alpha", 1e-30f, 0.f, true},
        {"denormal alpha", std::numeric_limits<float>::denorm_min(), 0.f, true},
        {"NaN alpha", std::numeric_limits<float>::quiet_NaN(), 0.f, true},
        {"opaque", 1.f, 0.f, true},
    };
    for (const auto& c : cases) {
        TileMap map;
        map.write_pixel(-300, 700, Rgba{c.colour, c.colour, c.colour, c.alpha});
        map.prune_empty_tiles();
        EXPECT_EQ(map.tile_count(), c.kept ? 1u : 0u) << c.what;
    }
    // Touching a tile without writing, then pruning, leaves the map as it was.
    TileMap map;
    map.tile_mut(4, 4);
    map.prune_empty_tiles();
    EXPECT_TRUE(map.empty());
}

TEST(TileMap, AlphaBounds) {
    TileMap map;
    EXPECT_FALSE(map.alpha_bounds().has_value());
    map.write_pixel(0, 0, Rgba{1, 1, 1, 0});
    EXPECT_FALSE(map.alpha_bounds().has_value());
    map.write_pixel(-3, 7, Rgba{0, 0, 0, 0.5f});
    EXPECT_EQ(map.alpha_bounds(), (Rect{-3, 7, 1, 1}));
    map.write_pixel(600, -2, Rgba{0, 0, 0, 1});
    map.write_pixel(9, 9, Rgba{0, 0, 0, std::numeric_limits<float>::quiet_NaN()});
    // Columns run from -3 to 600, which is 604 wide, and rows from -2 to 7, which is 10 high. The
    // NaN pixel in row 9 does not count here, although pruning would keep its tile.
    EXPECT_EQ(map.alpha_bounds(), (Rect{-3, -2, 604, 10}));
}

TEST(TileMap, AlphaBoundsReachEachRowsOuterCoveredPixels) {
    // Uncovered pixels (zero, negative, NaN alpha) at both ends of the rows and between
    // covered ones; the covered ones of one row sit in two tiles.
    TileMap map;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Fills row 3 across two tiles with alphas that are not covered, so a scan from either end has
    // to step over both negative values and NaN.
    for (int32_t x = 0; x < 2 * kTileSize; ++x) map.write_pixel(x, 3, Rgba{1, 1, 1, x % 3 == 0 ? -1.f : nan});
    map.write_pixel(5, 3, Rgba{0, 0, 0, 0.25f});
    map.write_pixel(kTileSize + 7, 3, Rgba{0, 0, 0, 1e-30f});
    map.write_pixel(kTileSize - 1, 4, Rgba{0, 0, 0, 1});
    // Row 3 is covered from 5 to kTileSize + 7, and row 4 only at a column between them, so the
    // width is kTileSize + 7 - 5 + 1.
    EXPECT_EQ(map.alpha_bounds(), (Rect{5, 3, kTileSize + 3, 2}));
    map.write_pixel(0, 4, Rgba{0, 0, 0, 1});
    map.write_pixel(2 * kTileSize - 1, 4, Rgba{0, 0, 0, 1});
    EXPECT_EQ(map.alpha_bounds(), (Rect{0, 3, 2 * kTileSize, 2}));
}

// Every covered pixel's bounds, found by visiting them all.
std::optional<Rect> visited_alpha_bounds(const TileMap& map) {
    std::optional<Rect> all;
    for (const auto& [c, t] : map.tiles())
        for (int32_t py = 0; py < kTileSize; ++py)
            for (int32_t px = 0; px < kTileSize; ++px) {
                // Written as a negated comparison so that NaN is skipped together with zero and
                // negative alpha.
                if (!(t->floats()[(size_t(py) * kTileSize + size_t(px)) * 4 + 3] > 0.f)) continue;
                const Rect one{c.tx * kTileSize + px, c.ty * kTileSize + py, 1, 1};
                all = all ? Rect::bounding(*all, one) : one;
            }
    return all;
}

TEST(TileMap, AlphaBoundsFindRowsBetweenTheEndRowsThatReachFarther) {
    // Shapes whose widest rows lie between their top and bottom rows, end rows that reach
    // both sides over empty rows, one row, and whole opaque tiles beside sparse ones.
    struct Shape {
        const char* name;
        std::function<float(int32_t, int32_t)> alpha;  // of canvas pixel (x, y)
    };
    // The end rows alone do not give the sides. In the middle pixel shape, rows 10 and 250 reach
    // columns 100 and 101, but row 60 reaches column 3, so the bounds are x 3, y 10, width 99,
    // height 241. The disc crosses the border between two tiles and is cut off at row 255, the
    // last one painted.
    const std::vector<Shape> shapes{
        {"disc", [](int32_t x, int32_t y) { return (x - 300) * (x - 300) + (y - 200) * (y - 200) < 90 * 90 ? 1.f : 0.f; }},
        {"end rows only", [](int32_t x, int32_t y) { return (y == 10 || y == 250) && x >= 0 && x < kTileSize ? 1.f : 0.f; }},
        {"a middle pixel", [](int32_t x, int32_t y) { return (y == 10 && x == 100) || (y == 250 && x == 101) || (y == 60 && x == 3) ? 0.5f : 0.f; }},
        {"one row", [](int32_t x, int32_t y) { return y == 77 && x > 20 && x < 30 ? 1.f : 0.f; }},
        {"opaque and sparse", [](int32_t x, int32_t y) { return x < kTileSize || (x == 400 && y == 128) ? 1.f : 0.f; }},
    };
    for (const Shape& shape : shapes) {
        TileMap map;
        for (int32_t y = 0; y < kTileSize; ++y)
            for (int32_t x = 0; x < 2 * kTileSize; ++x)
                if (const float a = shape.alpha(x, y); a > 0.f) map.write_pixel(x, y, Rgba{1, 1, 1, a});
        map.tile_mut(1, 1);  // an empty tile
        EXPECT_EQ(map.alpha_bounds(), visited_alpha_bounds(map)) << shape.name;
    }
}

// The bounds come from the outermost tiles holding a covered pixel; tiles further in, and
// outer tiles holding only uncovered pixels (zero, negative or NaN alpha), change nothing.
TEST(TileMap, AlphaBoundsEqualACountOfEveryPixel) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Dot {
        int32_t x, y;
        float a;
    };
    const std::vector<std::vector<Dot>> cases = {
        {{300, 300, 1.f}, {-1, 520, 0.f}, {777, 290, nan}, {600, 260, 0.5f}},
        {{10, 10, 1.f}, {-200, 100, -1.f}, {300, 700, 0.25f}, {290, 290, 1.f}, {1000, 5, 1e-30f}},
        {{256, 256, nan}, {511, 511, 1.f}, {-256, -256, 0.f}},
    };
    for (size_t k = 0; k < cases.size(); ++k) {
        TileMap map;
        for (const Dot& d : cases[k]) map.write_pixel(d.x, d.y, Rgba{1, 1, 1, d.a});
        // Every case needs at least one dot with alpha above 0; otherwise these starting values
        // would survive and the subtraction below would overflow. In the first case the result is
        // x 300, y 260, width 301, height 41.
        int64_t x0 = INT64_MAX, y0 = INT64_MAX, x1 = INT64_MIN, y1 = INT64_MIN;
        for (const Dot& d : cases[k])
            if (d.a > 0.f) {
                x0 = std::min<int64_t>(x0, d.x), y0 = std::min<int64_t>(y0, d.y);
                x1 = std::max<int64_t>(x1, d.x + 1), y1 = std::max<int64_t>(y1, d.y + 1);
            }
        EXPECT_EQ(map.alpha_bounds(), (Rect{int32_t(x0), int32_t(y0), int32_t(x1 - x0), int32_t(y1 - y0)})) << k;
    }
}

TEST(TileMap, PutAndRemoveTiles) {
    TileMap map;
    // Putting a null tile where none is stored adds no entry.
    map.put_tile(2, 2, nullptr);
    EXPECT_TRUE(map.empty());
    ColorTileRef a = make_zero_tile<kColorTileFloats>();
    ColorTileRef b = make_zero_tile<kColorTileFloats>();
    map.put_tile(0, 0, a);
    // The map shares ownership with the caller: one reference here and one in the map. Replacing
    // the tile gives the map's reference up again.
    EXPECT_EQ(a.use_count(), 2);
    map.put_tile(0, 0, b);
    EXPECT_EQ(a.use_count(), 1);
    EXPECT_EQ(map.remove_tile(0, 0), b);
    EXPECT_EQ(map.remove_tile(0, 0), nullptr);

    MaskTiles mask;
    MaskTileRef m = make_zero_tile<kMaskTileFloats>();
    // put_tile returns the tile it displaced, or null if the place was free.
    EXPECT_EQ(mask.put_tile(1, 1, m), nullptr);
    EXPECT_EQ(mask.put_tile(1, 1, make_zero_tile<kMaskTileFloats>()), m);
}

TEST(Rect, Intersection) {
    struct Case {
        Rect a, b, want;
    };
    // Rectangles are half open, so ones that only touch, or have no width, intersect in the
    // all-zero rectangle. In the last case the second right edge would be 2147483650, beyond
    // int32_t, so edges need wider arithmetic: the overlap runs from 2147483610 to 2147483640.
    const Case cases[] = {
        {{0, 0, 10, 10}, {10, 0, 5, 5}, {0, 0, 0, 0}},
        {{0, 0, 10, 10}, {5, -5, 10, 10}, {5, 0, 5, 5}},
        {{0, 0, 10, 10}, {3, 3, 0, 4}, {0, 0, 0, 0}},
        {{-20, -20, 10, 10}, {-15, -12, 100, 1}, {-15, -12, 5, 1}},
        {{2147483600, 0, 40, 1}, {2147483610, 0, 40, 1}, {2147483610, 0, 30, 1}},
    };
    for (const auto& c : cases) EXPECT_EQ(Rect::intersection(c.a, c.b), c.want);
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

// The bounds a map keeps once asked follow every way of writing it, and a copy keeps its
// own until it is written itself.
TEST(TileMap, KeptAlphaBoundsFollowEveryWrite) {
    const Rgba red{1.f, 0.f, 0.f, 1.f};
    struct Case {
        const char* name;
        std::function<void(TileMap&)> write;
        std::optional<Rect> after;
    };
    // Each entry changes a map whose only covered pixel is (10, 10). In the tile_mut case the
    // store happens after the call has returned, so handing out the pointer must already discard
    // the kept bounds; (5, 5) to (10, 10) then gives 6 × 6.
    const std::vector<Case> cases = {
        {"a pixel in a held tile", [&](TileMap& m) { m.write_pixel(20, 30, red); }, Rect{10, 10, 11, 21}},
        {"a pixel in a new tile", [&](TileMap& m) { m.write_pixel(600, 10, red); }, Rect{10, 10, 591, 1}},
        {"a pixel cleared", [&](TileMap& m) { m.write_pixel(10, 10, Rgba{}); }, std::nullopt},
        {"through tile_mut", [&](TileMap& m) { m.tile_mut(0, 0)[(5 * kTileSize + 5) * 4 + 3] = 1.f; },
         Rect{5, 5, 6, 6}},
        {"a tile put", [&](TileMap& m) { m.put_tile(1, 1, make_zero_tile<kColorTileFloats>()); m.write_pixel(300, 300, red); },
         Rect{10, 10, 291, 291}},
        {"a tile removed", [&](TileMap& m) { (void)m.remove_tile(0, 0); }, std::nullopt},
        {"cleared", [&](TileMap& m) { m.clear(); }, std::nullopt},
        {"assigned", [&](TileMap& m) { TileMap other; other.write_pixel(1, 2, red); m = other; }, Rect{1, 2, 1, 1}},
        {"moved into", [&](TileMap& m) { TileMap other; other.write_pixel(3, 4, red); m = std::move(other); },
         Rect{3, 4, 1, 1}},
        {"moved from", [&](TileMap& m) { TileMap taken(std::move(m)); }, std::nullopt},
        {"shifted", [&](TileMap& m) { m = m.shifted(7, 0); }, Rect{17, 10, 1, 1}},
    };
    for (const Case& c : cases) {
        TileMap map;
        map.write_pixel(10, 10, red);
        // Asking before the write makes the map keep its bounds; without this there would be no
        // stale value for the write to invalidate. The copy is taken afterwards, so it starts out
        // with the same answer.
        ASSERT_EQ(map.alpha_bounds(), (Rect{10, 10, 1, 1})) << c.name;
        const TileMap copy = map;
        c.write(map);
        EXPECT_EQ(map.alpha_bounds(), c.after) << c.name;
        // The second question checks that the answer kept after the write equals the one just
        // computed.
        EXPECT_EQ(map.alpha_bounds(), c.after) << c.name << " (asked again)";
        EXPECT_EQ(copy.alpha_bounds(), (Rect{10, 10, 1, 1})) << c.name << " (the copy)";
    }
}

// A revision stands for a state reached by writing, not for the pixels themselves. Equal revisions
// are passed on by copying, while maps written separately differ even with identical content, so a
// different number does not prove different pixels.
TEST(TileMap, RevisionsChangeWithWritesAndStayWithCopies) {
    TileMap map;
    map.write_pixel(1, 1, Rgba{1.f, 1.f, 1.f, 1.f});
    const uint64_t first = map.revision();
    EXPECT_NE(first, 0u);
    EXPECT_EQ(map.revision(), first);
    TileMap copy = map;
    EXPECT_EQ(copy.revision(), first);
    map.write_pixel(2, 2, Rgba{1.f, 1.f, 1.f, 1.f});
    EXPECT_NE(map.revision(), first);
    EXPECT_EQ(copy.revision(), first);
    TileMap other;
    other.write_pixel(1, 1, Rgba{1.f, 1.f, 1.f, 1.f});
    EXPECT_NE(other.revision(), first);  // same pixels, but not known to be
}

}  // namespace
}  // namespace orvane
