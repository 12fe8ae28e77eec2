// The shared tile walks under a raised stop flag: the tiles still to come are left as
// the input has them (shared), so a dropped preview ends early without touching its
// input; under a lowered flag the walks give what they give without one.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "base/cancel_flag.h"
#include "pixels/tile_pair_walk.h"
#include "pixels/tile_pixel_walk.h"

namespace orvane {
namespace {

TileMap four_tiles() {
    TileMap m;
    for (int32_t ty = 0; ty < 2; ++ty)
        for (int32_t tx = 0; tx < 2; ++tx) m.write_pixel(tx * kTileSize + 3, ty * kTileSize + 5, Rgba{0.2f, 0.4f, 0.6f, 1.f});
    return m;
}

void invert(float* rgba, size_t count) {
    for (size_t i = 0; i < count; ++i)
        for (int c = 0; c < 3; ++c) rgba[i * 4 + c] = 1.f - rgba[i * 4 + c];
}

TileMap pairs(const TileMap& base) {
    return merge_tile_pairs(base, base, union_tile_coords(base, base), [](TileCoord) {
        auto fn = [](float* d, const float* t, size_t) { d[0] = t[1]; };
        return std::optional(fn);
    });
}

TEST(TileWalkCancel, ARaisedFlagLeavesEveryTileShared) {
    const TileMap in = four_tiles();
    std::atomic<bool> stop{true};
    const CancelScope scope(stop);
    const TileMap mapped = map_layer_pixels_in_selection(in, nullptr, invert);
    const TileMap merged = pairs(in);
    for (const TileCoord c : in.sorted_coords()) {
        EXPECT_EQ(mapped.shared_tile(c.tx, c.ty), in.shared_tile(c.tx, c.ty));
        EXPECT_EQ(merged.shared_tile(c.tx, c.ty), in.shared_tile(c.tx, c.ty));
    }
}

TEST(TileWalkCancel, ALoweredFlagChangesNothingOfTheResult) {
    const TileMap in = four_tiles();
    const TileMap mapped = map_layer_pixels_in_selection(in, nullptr, invert);
    const TileMap merged = pairs(in);
    std::atomic<bool> down{false};
    const CancelScope scope(down);
    const TileMap mapped_again = map_layer_pixels_in_selection(in, nullptr, invert);
    const TileMap merged_again = pairs(in);
    for (const TileCoord c : in.sorted_coords()) {
        EXPECT_NE(mapped_again.shared_tile(c.tx, c.ty), in.shared_tile(c.tx, c.ty));
        EXPECT_EQ(mapped_again.read_pixel(c.tx * kTileSize + 3, c.ty * kTileSize + 5).r,
                  mapped.read_pixel(c.tx * kTileSize + 3, c.ty * kTileSize + 5).r);
        EXPECT_EQ(merged_again.read_pixel(c.tx * kTileSize + 3, c.ty * kTileSize + 5).r,
                  merged.read_pixel(c.tx * kTileSize + 3, c.ty * kTileSize + 5).r);
    }
    EXPECT_FLOAT_EQ(mapped.read_pixel(3, 5).r, 0.8f);
    EXPECT_FLOAT_EQ(merged.read_pixel(3, 5).r, 0.4f);
}

}  // namespace
}  // namespace orvane
