/*
 * Checks the merge of a processed tile map into the unprocessed one under a selection mask. A null
 * mask hands back the processed map as it is, while an empty mask selects nothing and keeps the
 * unprocessed pixels. Elsewhere the mask value weights a mix in premultiplied colour, and tiles
 * left without visible pixels are dropped.
 */
#include "pixels/tile_blend.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

using testing::map_of;
using testing::same_tile;

// Positions not listed read as 0, meaning unselected; a position listed twice keeps its last
// value.
MaskTiles mask_of(std::initializer_list<std::pair<std::pair<int32_t, int32_t>, float>> values) {
    MaskTiles m;
    for (const auto& [at, v] : values) m.write_value(at.first, at.second, v);
    return m;
}

void expect_near(const Rgba& got, const Rgba& want, const char* label) {
    EXPECT_NEAR(got.r, want.r, 1e-6f) << label;
    EXPECT_NEAR(got.g, want.g, 1e-6f) << label;
    EXPECT_NEAR(got.b, want.b, 1e-6f) << label;
    EXPECT_NEAR(got.a, want.a, 1e-6f) << label;
}

TEST(BlendTilesThroughMask, WithoutMaskTheProcessedMapIsTheResult) {
    const TileMap before = map_of({{0, 0, Rgba{0, 0, 0, 1}}});
    TileMap processed = map_of({{0, 0, Rgba{1, 1, 1, 1}}, {-700, 3, Rgba{0, 0, 0, 0}}});
    // The copy shares the tiles and is taken before the move, so there is still something to
    // compare the result with.
    const TileMap copy = processed;
    const TileMap out = blend_tiles_through_mask(before, std::move(processed), nullptr);
    EXPECT_TRUE(out.shares_all_tiles_with(copy));  // not even pruned
}

TEST(BlendTilesThroughMask, EmptyMaskKeepsTheUnprocessedPixelsPruned) {
    TileMap before = map_of({{0, 0, Rgba{0.5f, 0, 0, 1}}});
    before.tile_mut(3, 3);  // a transparent tile the merge prunes away
    // The temporary mask lives until the end of this full expression, so its address stays valid
    // for the whole call.
    const TileMap out = blend_tiles_through_mask(before, map_of({{0, 0, Rgba{1, 1, 1, 1}}}), &static_cast<const MaskTiles&>(MaskTiles{}));
    EXPECT_EQ(out.read_pixel(0, 0), (Rgba{0.5f, 0, 0, 1}));
    EXPECT_TRUE(same_tile(out, before, 0, 0));
    EXPECT_FALSE(out.has_tile(3, 3));
}

TEST(BlendTilesThroughMask, MixesInPremultipliedColourByTheMaskValue) {
    struct Case {
        const char* name;
        float m;
        std::optional<Rgba> before;  // none: the unprocessed map has no tile there
        std::optional<Rgba> processed;
        Rgba want;
    };
    // Alpha and colour times alpha are both mixed by m, then the colour is divided by the new
    // alpha. For m = 2, alpha is 0.25 + 0.25 × 2 = 0.75 and premultiplied red is 0.5 × 2 = 1,
    // giving 4/3. A new alpha of 0 yields zero colour instead of a division, and m at or below 0
    // leaves the pixel untouched, even its colour under zero alpha.
    const Case cases[] = {
        {"half of black to white", 0.5f, Rgba{0, 0, 0, 1}, Rgba{1, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 1}},
        {"full selection takes the processed pixel", 1.f, Rgba{0, 0, 1, 1}, Rgba{1, 0, 0, 0.5f}, {1, 0, 0, 0.5f}},
        {"half onto transparent is not darkened", 0.5f, Rgba{0, 0, 0, 0}, Rgba{1, 0, 0, 1}, {1, 0, 0, 0.5f}},
        {"half onto a missing tile", 0.5f, std::nullopt, Rgba{1, 0, 0, 1}, {1, 0, 0, 0.5f}},
        {"half towards a missing processed tile", 0.5f, Rgba{0, 1, 0, 1}, std::nullopt, {0, 1, 0, 0.5f}},
        {"unselected keeps transparent colour", 0.f, Rgba{0.3f, 0.2f, 0.1f, 0}, Rgba{1, 1, 1, 1}, {0.3f, 0.2f, 0.1f, 0}},
        {"negative value keeps the pixel", -0.5f, Rgba{0.3f, 0.2f, 0.1f, 0.5f}, Rgba{1, 1, 1, 1}, {0.3f, 0.2f, 0.1f, 0.5f}},
        {"above one extrapolates, colour unclamped", 2.f, Rgba{0, 0, 0, 0.25f}, Rgba{1, 0, 0, 0.5f}, {4.f / 3.f, 0, 0, 0.75f}},
        {"fully removed becomes zero colour", 1.f, Rgba{0.5f, 0.5f, 0.5f, 1}, Rgba{0.9f, 0.9f, 0.9f, 0}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        // The pixel (-1, 255) lies in tile (-1, 0); an opaque anchor keeps the tile alive.
        TileMap before = map_of({{-200, 0, Rgba{1, 1, 1, 1}}});
        TileMap processed = map_of({{-200, 0, Rgba{1, 1, 1, 1}}});
        if (c.before) before.write_pixel(-1, 255, *c.before);
        // Without a processed value the pixel stays at transparent zero beside the anchor; without
        // an unprocessed value the next line takes away the whole tile, anchor included.
        if (c.processed) processed.write_pixel(-1, 255, *c.processed);
        if (!c.before) before.remove_tile(-1, 0);
        const MaskTiles mask = mask_of({{{-1, 255}, c.m}});
        const TileMap out = blend_tiles_through_mask(before, std::move(processed), &mask);
        expect_near(out.read_pixel(-1, 255), c.want, c.name);
    }
}

TEST(BlendTilesThroughMask, OnlyTilesUnderTheMaskChange) {
    TileMap before, processed;
    for (int32_t tx = 0; tx < 3; ++tx) {
        before.write_pixel(tx * 256 + 5, 5, Rgba{0, 0, 0, 1});
        processed.write_pixel(tx * 256 + 5, 5, Rgba{1, 1, 1, 1});
    }
    processed.write_pixel(-300, 0, Rgba{1, 0, 0, 1});  // outside the mask: never appears
    // Only tile (1, 0) has mask data, so tiles 0 and 2 must stay as they were although the
    // processed map differs there.
    const MaskTiles mask = mask_of({{{256 + 5, 5}, 1.f}});
    const TileMap out = blend_tiles_through_mask(before, std::move(processed), &mask);
    EXPECT_TRUE(same_tile(out, before, 0, 0));
    EXPECT_TRUE(same_tile(out, before, 2, 0));
    EXPECT_EQ(out.read_pixel(256 + 5, 5), (Rgba{1, 1, 1, 1}));
    EXPECT_FALSE(out.has_tile(-2, 0));
    EXPECT_EQ(before.read_pixel(256 + 5, 5), (Rgba{0, 0, 0, 1}));  // the input is untouched
}

TEST(BlendTilesThroughMask, MergedTilesThatEndUpTransparentArePruned) {
    const TileMap before = map_of({{10, 10, Rgba{1, 1, 1, 1}}});
    TileMap processed;
    // Asking for a writable tile creates it zeroed, so full selection replaces the only visible
    // pixel with alpha 0.
    processed.tile_mut(0, 0);  // the filter erased everything
    const MaskTiles mask = mask_of({{{10, 10}, 1.f}});
    const TileMap out = blend_tiles_through_mask(before, std::move(processed), &mask);
    EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace orvane
