// The band-by-band Gaussian Blur gives the very bytes of the whole-buffer blur it replaces
// (the rectangle read into one buffer, filled beyond the clamp rectangle, blurred by
// blur_buffer_by_radius, cleared, stored as tiles): for every kind of plan, odd sizes,
// layers shorter than the blur's reach, sparse tiles, alpha, the 8-bit grid and off it,
// with and without a clamp rectangle, on every vector target and pool size. A raised stop
// flag skips the bands still to come.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "base/cancel_flag.h"
#include "base/parallel.h"
#include "pixels/blur/blur_bands.h"
#include "pixels/blur/blur_dense_buffer.h"
#include "pixels/blur/blur_filters.h"
#include "pixels/blur/blur_passes.h"
#include "pixels/blur/blur_plan.h"
#include "pixels/blur/blur_rows_kernel.h"
#include "pixels/tile_map_bounds.h"
#include "support/vector_targets.h"

namespace orvane {
namespace {

struct Layer {
    int32_t x, y, width, height;
    bool on_grid;
    bool holes;  // transparent runs and a missing tile inside
};

// Hard-edged photo-like pixels with varying alpha; on the grid, colour and alpha are whole
// levels whose products stay on it only where alpha is 1, so such layers are opaque.
TileMap make_layer(const Layer& l) {
    TileMap m;
    for (int32_t j = 0; j < l.height; ++j)
        for (int32_t i = 0; i < l.width; ++i) {
            const uint32_t h = uint32_t(i * 7919 + j * 104729) * 2654435761u;
            if (l.holes && ((i / 13 + j / 11) % 5 == 0 || (i >= 256 && i < 512 && j < 256))) continue;
            const float level = float(((i / 17) % 2 ? 200u : 30u) + (h >> 27));
            Rgba p{level / 255.f, float(h >> 24) / 255.f, float((i * 3 + j) % 256) / 255.f, 1.f};
            if (!l.on_grid) {
                p.r = level / 251.f + float(h >> 20) * 1e-7f;
                p.a = 0.25f + float(h >> 26) / 90.f;
            }
            m.write_pixel(l.x + i, l.y + j, p);
        }
    if (l.holes) m.remove_tile(1 + (l.x >> kTileShift), l.y >> kTileShift);
    return m;
}

// What the blur did before it went band by band: one buffer of the whole rectangle.
TileMap dense_blur(const TileMap& tiles, float radius, const std::optional<Rect>& clamp) {
    const Rect rect = *grow_rect_checked(*tile_map_bounds(tiles), blur_plan_margin(radius));
    std::vector<float> buf = read_tiles_to_buffer(tiles, rect).value();
    const std::vector<size_t> filled = fill_outside_clamp_rect(buf, rect, clamp);
    blur_buffer_by_radius(buf, rect.width, rect.height, radius);
    for (size_t i : filled) std::fill_n(buf.data() + i, 4, 0.f);
    return TileMap::from_dense_rect(rect, buf);
}

::testing::AssertionResult same_bytes(const TileMap& a, const TileMap& b) {
    for (const auto& [c, tile] : a.tiles()) {
        const float* other = b.tile(c.tx, c.ty);
        if (!other) return ::testing::AssertionFailure() << "tile " << c.tx << "," << c.ty << " only in the bands' map";
        if (std::memcmp(tile->floats(), other, kColorTileFloats * sizeof(float)) != 0)
            return ::testing::AssertionFailure() << "tile " << c.tx << "," << c.ty << " differs";
    }
    for (const auto& [c, tile] : b.tiles())
        if (!a.tile(c.tx, c.ty)) return ::testing::AssertionFailure() << "tile " << c.tx << "," << c.ty << " missing";
    return ::testing::AssertionSuccess();
}

struct Case {
    const char* name;
    Layer layer;
    float radius;
    std::optional<Rect> clamp;
};

std::vector<Case> cases() {
    const Layer odd{-7, 13, 301, 203, false, true};
    const Layer grid{3, -5, 259, 131, true, true};
    const Layer flat{0, 0, 517, 3, false, false};  // far shorter than the reach
    const Rect canvas{0, 0, 280, 190};
    return {
        {"table_kernel_off_grid", odd, 1.5f, std::nullopt},
        {"table_kernel_on_grid_clamped", grid, 0.7f, canvas},
        {"table_boxes_on_grid", grid, 12.f, std::nullopt},
        {"table_boxes_clamped", odd, 7.3f, canvas},
        {"computed_boxes_on_grid_clamped", grid, 125.f, canvas},
        {"computed_boxes_short_layer", flat, 125.f, Rect{0, 0, 517, 3}},
        {"gaussian_taps", odd, 5.05f, canvas},
        {"gaussian_boxes", odd, 12.345f, std::nullopt},
        {"gaussian_boxes_short_layer", flat, 40.04f, std::nullopt},
        {"radius_zero", odd, 0.f, canvas},
    };
}

TEST(BlurBands, GiveTheBytesOfTheWholeBufferBlur) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const TileMap layer = make_layer(c.layer);
        const TileMap expected = dense_blur(layer, c.radius, c.clamp);
        ASSERT_FALSE(expected.tiles().empty());
        test::for_each_vector_target(blur_rows_compiled_targets(), [&](int64_t) {
            for (const size_t workers : {size_t(1), size_t(15)}) {
                SCOPED_TRACE("pool " + std::to_string(workers));
                const ScopedPoolSize pool(workers);
                const Result<TileMap> bands = gaussian_blur_tiles(layer, c.radius, nullptr, c.clamp);
                ASSERT_TRUE(bands.ok());
                EXPECT_TRUE(same_bytes(*bands, expected));
            }
        });
    }
}

// Each band handed over is one row of tiles, top first, with tiles only inside it, and the
// bands together are the whole-buffer blur, though their rows are made fewer at a time
// than the whole map's: rectangles starting inside a tile, ending a few rows into one, and
// layers shorter than the blur's reach.
TEST(BlurBands, HandOverRowsOfTilesThatMakeTheWholeBlur) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const TileMap layer = make_layer(c.layer);
        const TileMap expected = dense_blur(layer, c.radius, c.clamp);
        const Rect rect = *grow_rect_checked(*tile_map_bounds(layer), blur_plan_margin(c.radius));
        TileMap joined;
        int64_t next_top = rect.y;
        blur_tile_rect_to_bands(layer, rect, c.radius, c.clamp, [&](const Rect& band, TileMap part) {
            EXPECT_EQ(band.y, next_top);
            EXPECT_EQ(band.x, rect.x);
            EXPECT_EQ(band.width, rect.width);
            EXPECT_EQ(band.y >> kTileShift, (band.bottom() - 1) >> kTileShift);
            next_top = band.bottom();
            for (const auto& [tc, tile] : part.tiles()) {
                EXPECT_EQ(tc.ty, band.y >> kTileShift);
                joined.put_tile(tc.tx, tc.ty, tile);
            }
        });
        EXPECT_EQ(next_top, rect.bottom());
        EXPECT_TRUE(same_bytes(joined, expected));
    }
}

TEST(BlurBands, ARaisedStopFlagSkipsTheBandsStillToCome) {
    const TileMap layer = make_layer(Layer{0, 0, 300, 700, false, false});
    const Rect rect{-40, -40, 380, 780};
    const TileMap whole = blur_tile_rect_in_bands(layer, rect, 20.f, std::nullopt);
    ASSERT_FALSE(whole.tiles().empty());
    std::atomic<bool> stop{true};
    {
        const CancelScope scope(stop);
        EXPECT_TRUE(blur_tile_rect_in_bands(layer, rect, 20.f, std::nullopt).tiles().empty());
    }
    // Once the scope has ended the same thread blurs to the end again.
    EXPECT_TRUE(same_bytes(blur_tile_rect_in_bands(layer, rect, 20.f, std::nullopt), whole));
}

}  // namespace
}  // namespace orvane
