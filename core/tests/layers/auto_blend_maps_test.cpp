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

TEST(AutoBlendFocusMap, TooLargeCanvasIsAnErrorNotACrash) {
    const auto r = auto_blend_focus_map(TileMap{}, 70000, 70000);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().text(), "the area is too large to process");
    const auto m = auto_blend_masks(3, {}, 2147483647, 2147483647);
    ASSERT_FALSE(m.ok());
    EXPECT_EQ(m.error().text(), "the area is too large to process");
}

TileMap opaque_grey(int32_t w, int32_t h, float v) {
    TileMap m;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) m.write_pixel(x, y, Rgba{v, v, v, 1});
    return m;
}

TEST(AutoBlendFocusMap, FlatAreasZeroUndefinedNeighboursNegativeDetailPositive) {
    const int32_t W = 60, H = 40;
    TileMap flat = opaque_grey(W, H, 0.5f);
    flat.write_pixel(20, 20, Rgba{0.5f, 0.5f, 0.5f, 0.4f});  // not opaque enough to count
    TileMap detail = opaque_grey(W, H, 0.5f);
    detail.write_pixel(40, 20, Rgba{1, 1, 1, 1});
    const auto f = auto_blend_focus_map(flat, W, H);
    const auto d = auto_blend_focus_map(detail, W, H);
    const auto e = auto_blend_focus_map(TileMap{}, W, H);
    ASSERT_TRUE(f.ok() && d.ok() && e.ok());
    for (const auto* m : {&*f, &*d, &*e}) ASSERT_EQ(m->size(), size_t(W * H));
    EXPECT_EQ((*f)[20 * W + 20], -1.f);
    EXPECT_EQ((*f)[20 * W + 21], -1.f);  // next to the transparent pixel
    EXPECT_EQ((*f)[20 * W + 22], 0.f);   // two away: unblurred, so untouched
    EXPECT_EQ((*f)[5 * W + 45], 0.f);    // flat and far away
    EXPECT_EQ((*f)[0], 0.f);             // borders clamp to the canvas
    // The Laplacian itself: 4 · 0.5 of brightening at the pixel, 0.5 at each neighbour.
    EXPECT_NEAR((*d)[20 * W + 40], 2.f, 1e-5f);
    EXPECT_NEAR((*d)[20 * W + 41], 0.5f, 1e-5f);
    EXPECT_EQ((*d)[20 * W + 43], 0.f);
    EXPECT_EQ((*d)[20 * W + 10], 0.f);
    // Without pixels every value is undefined.
    EXPECT_EQ((*e)[20 * W + 30], -1.f);
}

TEST(AutoBlendMasks, GreyMaskPerLabelForEveryLayer) {
    const int32_t W = 300, H = 20;
    std::vector<size_t> labels(size_t(W * H), 1);
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 150; x < W; ++x) labels[size_t(y * W + x)] = 2;
    const auto masks = auto_blend_masks(3, labels, W, H);
    ASSERT_TRUE(masks.ok());
    ASSERT_EQ(masks->size(), 3u);
    const TileMap& zero = (*masks)[0];
    const TileMap& one = (*masks)[1];
    const TileMap& two = (*masks)[2];
    // The layer no pixel picks still gets its mask: black, opaque, over the canvas.
    EXPECT_EQ(zero.read_pixel(5, 10), (Rgba{0, 0, 0, 1}));
    EXPECT_NEAR(one.read_pixel(5, 10).r, 1.f, 1e-5f);
    EXPECT_NEAR(two.read_pixel(200, 10).r, 1.f, 1e-5f);
    EXPECT_NEAR(two.read_pixel(5, 10).r, 0.f, 1e-5f);
    EXPECT_EQ(two.read_pixel(5, 10).a, 1.f);  // opaque everywhere
    const float edge = two.read_pixel(150, 10).r;
    EXPECT_GT(edge, 0.5f);
    EXPECT_LT(edge, 0.9f);
    EXPECT_EQ(two.read_pixel(-1, 0), Rgba{});
    EXPECT_EQ(one.tile_count(), 2u);
    const auto none = auto_blend_masks(1, labels, 0, H);
    ASSERT_TRUE(none.ok());
    EXPECT_TRUE((*none)[0].empty());
}

}  // namespace
}  // namespace orvane
