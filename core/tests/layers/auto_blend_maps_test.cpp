#include "layers/auto_blend_maps.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

TEST(AutoBlendBufferFloats, CountsInSixtyFourBitsAndRefusesHugeCanvases) {
    // 30000 × 30000 × 4 = 3.6e9 floats, past the signed 32-bit range.
    EXPECT_EQ(auto_blend_buffer_floats(30000, 30000), size_t(3600000000u));
    EXPECT_GT(*auto_blend_buffer_floats(30000, 30000), size_t(2147483647));
    EXPECT_EQ(auto_blend_buffer_floats(23171, 23171), size_t(23171) * 23171 * 4);  // just over 2^31
    EXPECT_FALSE(auto_blend_buffer_floats(70000, 70000));
    EXPECT_FALSE(auto_blend_buffer_floats(2147483647, 2147483647));
    EXPECT_EQ(auto_blend_buffer_floats(0, 100), 0u);
    EXPECT_EQ(auto_blend_buffer_floats(-5, 100), 0u);
}

TEST(AutoBlendFocusMaps, TooLargeCanvasIsAnErrorNotACrash) {
    const std::vector<TileMap> layers(2);
    const auto r = auto_blend_focus_maps(layers, 70000, 70000);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().text(), "the canvas is too large for Auto-Blend");
    const auto m = auto_blend_masks(0, 3, {}, 2147483647, 2147483647, 0, 0);
    EXPECT_FALSE(m.ok());
}

TileMap opaque_grey(int32_t w, int32_t h, float v) {
    TileMap m;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) m.write_pixel(x, y, Rgba{v, v, v, 1});
    return m;
}

TEST(AutoBlendFocusMaps, FlatAreasZeroUndefinedNeighboursNegativeDetailPositive) {
    const int32_t W = 60, H = 40;
    TileMap flat = opaque_grey(W, H, 0.5f);
    flat.write_pixel(20, 20, Rgba{0.5f, 0.5f, 0.5f, 0.4f});  // not opaque enough to count
    TileMap detail = opaque_grey(W, H, 0.5f);
    detail.write_pixel(40, 20, Rgba{1, 1, 1, 1});
    const std::vector<TileMap> layers = {flat, detail, TileMap{}};
    const auto maps = auto_blend_focus_maps(layers, W, H);
    ASSERT_TRUE(maps.ok());
    ASSERT_EQ(maps->size(), 3u);
    for (const auto& m : *maps) ASSERT_EQ(m.size(), size_t(W * H));
    const auto& f = (*maps)[0];
    EXPECT_LT(f[20 * W + 20], 0.f);
    EXPECT_LT(f[20 * W + 21], 0.f);  // next to the transparent pixel: −1 before blurring
    EXPECT_EQ(f[5 * W + 45], 0.f);   // flat and far away
    EXPECT_EQ(f[0], 0.f);            // borders clamp to the canvas
    const auto& d = (*maps)[1];
    EXPECT_GT(d[20 * W + 40], 0.f);
    EXPECT_GT(d[20 * W + 43], 0.f);
    EXPECT_EQ(d[20 * W + 10], 0.f);
    // Without pixels every value is undefined: −1 blurred by boxes of weight one.
    EXPECT_NEAR((*maps)[2][20 * W + 30], -1.f, 1e-5f);
}

TEST(AutoBlendMasks, GreyMaskPerLabelWithTheFirstLayerUnmasked) {
    const int32_t W = 40, H = 20;
    std::vector<size_t> labels(size_t(W * H), 1);
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 20; x < W; ++x) labels[size_t(y * W + x)] = 2;
    const auto masks = auto_blend_masks(0, 3, labels, W, H, -10, 250);
    ASSERT_TRUE(masks.ok());
    ASSERT_EQ(masks->size(), 3u);
    EXPECT_FALSE((*masks)[0]);
    const TileMap& one = *(*masks)[1];
    const TileMap& two = *(*masks)[2];
    // Placed at the offset: (0, 0) of the canvas is (-10, 250), across four tiles.
    EXPECT_NEAR(one.read_pixel(-10 + 5, 250 + 10).r, 1.f, 1e-5f);
    EXPECT_NEAR(two.read_pixel(-10 + 35, 250 + 10).r, 1.f, 1e-5f);
    EXPECT_NEAR(two.read_pixel(-10 + 5, 250 + 10).r, 0.f, 1e-5f);
    EXPECT_EQ(two.read_pixel(-10 + 5, 250 + 10).a, 1.f);  // opaque everywhere
    const float edge = two.read_pixel(-10 + 20, 250 + 10).r;
    EXPECT_GT(edge, 0.5f);
    EXPECT_LT(edge, 0.9f);
    EXPECT_EQ(two.read_pixel(-11, 250), Rgba{});
    EXPECT_EQ(one.tile_count(), 4u);
    const auto none = auto_blend_masks(1, 2, labels, 0, H, 0, 0);
    ASSERT_TRUE(none.ok());
    EXPECT_TRUE((*none)[0] && (*none)[0]->empty());
}

}  // namespace
}  // namespace orvane
