// A composite into unset memory places its first plain layer on each row instead of clearing
// the row and blending the layer over it: the bits must be those of the clear and the blend,
// whatever the layer's pixels hold, on every instruction set.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "composite/raster_layer_compositor.h"
#include "pixels/blend/blend_rows_kernel.h"
#include "support/vector_targets.h"

namespace orvane {
namespace {

// Crosses tile edges both ways and ends rows off a whole vector; the layer's tiles cover
// the left part only, so the rest of each row has no tile at all.
const Rect kRect{-3, 0, 300, 20};

// Pixels a layer may hold, repeated along the rows: out-of-range, NaN and signed-zero
// alphas, colour under a zero alpha, partial alphas off and on the 8-bit grid.
std::vector<Rgba> odd_pixels() {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float tiny = std::numeric_limits<float>::denorm_min();
    return {{0.25f, 0.5f, 0.75f, 1.f}, {0.2f, 0.4f, 0.6f, 0.5f},   {0.9f, 0.1f, 0.3f, 0.f},
            {0.1f, 0.2f, 0.3f, -0.f},  {0.4f, 0.5f, 0.6f, -0.25f}, {0.7f, 0.8f, 0.9f, 1.5f},
            {0.3f, 0.3f, 0.3f, nan},   {nan, 0.5f, -2.f, 1.f},     {0.5f, 0.5f, 0.5f, 128.f / 255.f},
            {0.6f, 0.2f, 0.1f, tiny},  {2.f, -1.f, 0.5f, 0.75f}};
}

TileMap layer_of(const std::vector<Rgba>& pixels, int32_t width) {
    TileMap tiles;
    for (int32_t y = kRect.y; y < kRect.bottom(); ++y)
        for (int32_t x = 0; x < width; ++x)
            tiles.write_pixel(x, y, pixels[size_t(x + 3 * y) % pixels.size()]);
    return tiles;
}

void expect_same_bits(const DenseBuffer& placed, const DenseBuffer& blended) {
    ASSERT_EQ(placed.pixels.size(), blended.pixels.size());
    for (size_t i = 0; i < placed.pixels.size(); ++i)
        ASSERT_EQ(std::memcmp(&placed.pixels[i], &blended.pixels[i], sizeof(Rgba)), 0)
            << "pixel " << i % size_t(kRect.width) << ", " << i / size_t(kRect.width);
}

TEST(RasterPlace, FirstPlainLayerGivesTheBitsOfClearingAndBlending) {
    const TileMap bottom = layer_of(odd_pixels(), 270);
    std::vector<Rgba> top_pixels = odd_pixels();
    top_pixels.insert(top_pixels.begin(), Rgba{0.5f, 0.25f, 0.125f, 0.5f});
    const TileMap top = layer_of(top_pixels, 130);
    struct Case {
        const char* name;
        std::vector<RasterLayerDraw> draws;
    };
    const std::vector<Case> cases = {
        {"a lone plain layer", {RasterLayerDraw{&bottom}}},
        {"a plain layer under another", {RasterLayerDraw{&bottom}, RasterLayerDraw{&top}}},
        {"under a multiplied half-opaque layer",
         {RasterLayerDraw{&bottom}, RasterLayerDraw{&top, nullptr, nullptr, BlendMode::Multiply, 0.5f}}},
        // Not placed: the same result through the blend either way.
        {"a half-opaque first layer", {RasterLayerDraw{&bottom, nullptr, nullptr, BlendMode::Normal, 0.5f}}},
        {"a screened first layer", {RasterLayerDraw{&bottom, nullptr, nullptr, BlendMode::Screen}}},
    };
    test::for_each_vector_target(blend_rows_compiled_targets(), [&](int64_t) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            DenseBuffer placed = uninitialised_buffer(kRect);
            const float nan = std::numeric_limits<float>::quiet_NaN();
            for (Rgba& p : placed.pixels) p = Rgba{nan, nan, nan, nan};
            composite_raster_layers(c.draws, placed, true);
            DenseBuffer blended = zeroed_buffer(kRect);
            composite_raster_layers(c.draws, blended, false);
            expect_same_bits(placed, blended);
        }
    });
}

}  // namespace
}  // namespace orvane
