#include "pixels/grid_snap.h"

#include <gtest/gtest.h>

#include <hwy/targets.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "pixels/channel_rules.h"
#include "pixels/vector_target.h"

namespace orvane {
namespace {

// Every target gives snap_to_8bit_grid's float for each colour where the rounding turns
// (each (k + 0.5) / 255 and its float neighbours), the ends and past them, and NaN as 0;
// alpha keeps its bits.
TEST(GridSnap, EveryVectorTargetSnapsColoursAsTheScalarRuleAndKeepsAlpha) {
    std::vector<float> values = {std::numeric_limits<float>::quiet_NaN(), -0.f, 0.f, 1e-45f, -1e-45f, 1.f,
                                 std::nextafter(1.f, 2.f), 2.f, -3.f, std::numeric_limits<float>::infinity(),
                                 -std::numeric_limits<float>::infinity(), 0.3337f};
    for (int k = 0; k < 256; ++k) {
        const float turn = (float(k) + 0.5f) / 255.f;
        values.insert(values.end(), {std::nextafter(turn, 0.f), turn, std::nextafter(turn, 1.f), float(k) / 255.f});
    }
    while (values.size() % 4 != 0) values.push_back(0.5f);
    const auto want = [&](size_t i) {
        const float v = values[i];
        if (i % 4 == 3) return v;
        return v != v ? 0.f : snap_to_8bit_grid(v);
    };
    const std::vector<std::string> targets = runnable_vector_targets();
    ASSERT_FALSE(targets.empty());
    for (const std::string& target : targets) {
        ASSERT_TRUE(force_vector_target(target).ok()) << target;
        // Every start of whole pixels and length, so that each lane meets each channel.
        for (size_t first = 0; first < values.size() && first < 36; first += 4) {
            std::vector<float> got(values.begin() + ptrdiff_t(first), values.end());
            got.push_back(7.f);  // past the end: never written
            snap_colours_to_8bit_grid(got.data(), (got.size() - 1) / 4);
            for (size_t i = 0; i + 1 < got.size(); ++i)
                ASSERT_EQ(std::bit_cast<uint32_t>(got[i]), std::bit_cast<uint32_t>(want(first + i)))
                    << target << " value " << values[first + i] << " at " << first + i;
            EXPECT_EQ(got.back(), 7.f) << target;
        }
    }
    hwy::SetSupportedTargetsForTest(0);
}

// The map's snapped copy has tiles of its own: the map snapped from keeps its pixels.
TEST(GridSnap, ATileMapsCopyIsSnappedAndTheMapLeftAsItWas) {
    TileMap tiles;
    tiles.write_pixel(3, 4, Rgba{0.1234f, 0.5f, 0.9999f, 0.3333f});
    tiles.write_pixel(300, 2, Rgba{0.002f, 1.f, 0.f, 1.f});
    const TileMap snapped = tiles_snapped_to_8bit_grid(tiles);
    EXPECT_EQ(tiles.read_pixel(3, 4).r, 0.1234f);
    const Rgba p = snapped.read_pixel(3, 4);
    EXPECT_EQ(p.r, snap_to_8bit_grid(0.1234f));
    EXPECT_TRUE(on_8bit_grid(p.g) && on_8bit_grid(p.b));
    EXPECT_EQ(p.a, 0.3333f);
    EXPECT_EQ(snapped.read_pixel(300, 2).r, snap_to_8bit_grid(0.002f));
    EXPECT_EQ(snapped.tile_count(), tiles.tile_count());
}

}  // namespace
}  // namespace orvane
