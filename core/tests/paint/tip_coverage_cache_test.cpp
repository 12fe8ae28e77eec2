// The kept tip grids: whenever a dab is served a grid another dab made, every value of it is
// the per-pixel form's at the serving dab's own pixels; grids are shared across integer
// moves at one sub-pixel offset, not across offsets that differ in a last bit; offsets that
// are not floats exactly get no grid; and a stroke whose dabs share one grid keeps its bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <vector>

#include "paint/brush_stamp.h"
#include "paint/dab_rows.h"
#include "paint/paint_fixtures.h"
#include "paint/tip_coverage_cache.h"
#include "support/byte_hash.h"
#include "support/round_tip.h"
#include "support/vector_targets.h"

namespace orvane {
namespace {

RoundTip tip(float x, float y, float size, float hardness, float angle, float roundness) {
    return round_tip(x, y, size, hardness, angle, roundness);
}

// The dab's box as the stamper takes it.
struct Box {
    int32_t x0, y0, w, h;
};
Box box_of(const RoundTip& t) {
    const int32_t x0 = int32_t(std::floor(double(t.x - t.R - 1.f))), y0 = int32_t(std::floor(double(t.y - t.R - 1.f)));
    const int32_t x1 = int32_t(std::ceil(double(t.x + t.R + 1.f))), y1 = int32_t(std::ceil(double(t.y + t.R + 1.f)));
    return {x0, y0, x1 - x0, y1 - y0};
}

// Every value of the grid against the per-pixel form at the dab's pixels; spans hold every
// pixel the tip touches.
void expect_grid_is_the_tips(const TipCoverageGrid& g, const RoundTip& t, const Box& b) {
    ASSERT_EQ(g.key.width, b.w);
    ASSERT_EQ(g.key.height, b.h);
    for (int32_t r = 0; r < b.h; ++r) {
        std::vector<float> want(size_t(b.w));
        round_tip_coverage_row_scalar(t, b.x0, b.y0 + r, want.size(), want.data());
        const auto [first, end] = g.spans[size_t(r)];
        for (int32_t k = 0; k < b.w; ++k) {
            const float got = g.row(size_t(r))[k];
            if (want[size_t(k)] > 0.f) {
                ASSERT_TRUE(k >= first && k < end) << "pixel " << b.x0 + k << ", " << b.y0 + r << " outside its span";
                ASSERT_EQ(std::memcmp(&got, &want[size_t(k)], sizeof got), 0)
                    << "tip at " << t.x << ", " << t.y << " pixel " << b.x0 + k << ", " << b.y0 + r << ": " << got
                    << " for " << want[size_t(k)];
            } else {
                ASSERT_FALSE(got > 0.f) << b.x0 + k << ", " << b.y0 + r;
            }
        }
    }
}

TEST(TipCoverageCache, AServedGridHoldsTheServedDabsOwnValues) {
    struct Shape {
        float size, hardness, angle, roundness;
    };
    const std::vector<Shape> shapes{{10.f, 0.5f, 0.f, 1.f}, {31.f, 0.f, 0.f, 1.f}, {24.f, 0.8f, 0.61f, 0.3f}};
    const std::vector<float> fractions{0.37f, 0.5f, 0.f, 0.999f};
    for (const Shape& s : shapes) {
        for (const float f : fractions) {
            TipCoverageCache cache;
            std::set<const TipCoverageGrid*> made;
            int served = 0;
            // Centres across binades and near the origin, where offsets stop being exact.
            for (int32_t n = 0; n < 5000; n += 97) {
                const RoundTip t = tip(float(n) + f, float(n / 2) + f, s.size, s.hardness, s.angle, s.roundness);
                const Box b = box_of(t);
                const auto g = cache.grid_for(t, b.x0, b.y0, b.w, b.h);
                if (!g) continue;
                ++served;
                made.insert(g.get());
                SCOPED_TRACE(::testing::Message() << "centre " << t.x << ", " << t.y);
                expect_grid_is_the_tips(*g, t, b);
            }
            EXPECT_GT(served, 40);
            EXPECT_LT(made.size(), size_t(served)) << "no grid was served twice";
        }
    }
}

// Offsets that never repeat fill the cache and then remake its oldest grids in place: a
// remade grid, of a smaller or a larger tip than before, holds only the new dab's values.
TEST(TipCoverageCache, GridsRemadeInPlaceHoldOnlyTheNewDabsValues) {
    TipCoverageCache cache;
    for (int k = 0; k < 60; ++k) {
        const float size = k % 3 == 0 ? 31.f : (k % 3 == 1 ? 6.f : 17.f);
        const RoundTip t = tip(1000.f + float(k) / 64.f, 700.f + float(k) / 128.f, size, 0.4f, 0.f, 1.f);
        const Box b = box_of(t);
        const auto g = cache.grid_for(t, b.x0, b.y0, b.w, b.h);
        ASSERT_TRUE(g);
        SCOPED_TRACE(::testing::Message() << "dab " << k);
        expect_grid_is_the_tips(*g, t, b);
        for (int32_t r = 0; r < b.h; ++r)
            for (size_t q = 0; q < g->pad; ++q) {
                ASSERT_EQ(g->row(size_t(r))[-1 - int64_t(q)], 0.f);
                ASSERT_EQ(g->row(size_t(r))[b.w + int64_t(q)], 0.f);
            }
    }
    EXPECT_LE(cache.kept(), 16u);
}

TEST(TipCoverageCache, SharesAcrossIntegerMovesAndNotAcrossOffsets) {
    TipCoverageCache cache;
    const auto grid = [&](float x, float y) {
        const RoundTip t = tip(x, y, 40.f, 0.5f, 0.f, 1.f);
        const Box b = box_of(t);
        return cache.grid_for(t, b.x0, b.y0, b.w, b.h);
    };
    const auto a = grid(1100.37f, 700.25f);
    ASSERT_TRUE(a);
    EXPECT_EQ(grid(1500.37f, 900.25f), a);  // the same offsets in one binade
    EXPECT_NE(grid(2100.37f, 700.25f), a);  // 2100.37 rounds its fraction to another float
    EXPECT_NE(grid(1100.375f, 700.25f), a);
    EXPECT_NE(grid(1100.37f, 700.25f + 0x1p-13f), a);
    // A larger or softer tip at the same offsets is another grid.
    const RoundTip bigger = tip(1100.37f, 700.25f, 41.f, 0.5f, 0.f, 1.f);
    const Box b = box_of(bigger);
    EXPECT_NE(cache.grid_for(bigger, b.x0, b.y0, b.w, b.h), a);
}

TEST(TipCoverageCache, OffsetsThatAreNotFloatsGetNoGrid) {
    TipCoverageCache cache;
    // Near a small centre the box's far pixels need more bits than the centre's spacing.
    const RoundTip small_centre = tip(3.3f, 500.5f, 40.f, 0.5f, 0.f, 1.f);
    Box b = box_of(small_centre);
    EXPECT_FALSE(cache.grid_for(small_centre, b.x0, b.y0, b.w, b.h));
    EXPECT_FALSE(tip_grid_key(small_centre, b.x0, b.y0, b.w, b.h));
    // Beyond 2^23 a pixel's centre is no float.
    const RoundTip far = tip(9000000.f, 500.5f, 40.f, 0.5f, 0.f, 1.f);
    b = box_of(far);
    EXPECT_FALSE(cache.grid_for(far, b.x0, b.y0, b.w, b.h));
    // Whole and half offsets are exact anywhere in reach.
    const RoundTip whole = tip(3.5f, 2.f, 40.f, 0.5f, 0.f, 1.f);
    b = box_of(whole);
    EXPECT_TRUE(cache.grid_for(whole, b.x0, b.y0, b.w, b.h));
}

TEST(TipCoverageCache, CopiesOfAStrokeStartWithoutGrids) {
    TipCoverageCache cache;
    const RoundTip t = tip(500.5f, 500.5f, 20.f, 0.5f, 0.f, 1.f);
    const Box b = box_of(t);
    ASSERT_TRUE(cache.grid_for(t, b.x0, b.y0, b.w, b.h));
    const TipCoverageCache copy = cache;
    EXPECT_EQ(cache.kept(), 1u);
    EXPECT_EQ(copy.kept(), 0u);
}

// A stroke along a row whose dabs fall a whole number of pixels apart: every dab after the
// first is served the first one's grid. The bytes are those of the tip worked out per dab.
TEST(TipCoverageCache, AStrokeOfSharedGridsKeepsItsBytes) {
    test::for_each_vector_target(dab_rows_compiled_targets(), [&](int64_t) {
        Document doc = testing::paint_doc(700, 400);
        BrushParams p;
        p.size = 40.f;
        p.hardness = 0.5f;
        p.flow = 0.6f;
        p.opacity = 0.85f;
        p.spacing = 0.25f;
        p.foreground = {0.8f, 0.3f, 0.1f};
        auto s = BrushStroke::begin(doc, testing::only_layer(doc), p, {100.25f, 300.5f, 1.f});
        ASSERT_TRUE(s.ok());
        ASSERT_TRUE(s->add_point(doc, {600.25f, 300.5f, 1.f}).ok());
        EXPECT_EQ(s->tip_grids.kept(), 1u);
        ASSERT_TRUE(std::move(*s).finish(doc).ok());
        const TileMap& tiles = **doc.layer_tiles(testing::only_layer(doc));
        std::vector<uint8_t> bytes;
        for (const TileCoord c : tiles.sorted_coords()) {
            const auto* t = reinterpret_cast<const uint8_t*>(tiles.tile(c.tx, c.ty));
            bytes.insert(bytes.end(), t, t + kColorTileFloats * sizeof(float));
        }
        EXPECT_EQ(test::fnv1a(bytes.data(), bytes.size()), 0x2558a9a76638b2b3ull)
            << std::hex << test::fnv1a(bytes.data(), bytes.size());
    });
}

}  // namespace
}  // namespace orvane
