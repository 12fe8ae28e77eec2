/*
 * Tests the custom 3 × 3 convolution. A helper turns nine weights, a scale and an offset into the
 * parameter map, and the cases compare the filtered layer with values worked out by hand or by
 * numpy. Together they fix the rules a change must keep: the weighted sum is divided by the scale,
 * the offset is added in 8-bit units, the canvas edge is repeated, and alpha stays that of the
 * pixel itself.
 */
#include "filters/extended/custom_op.h"

#include <gtest/gtest.h>

#include "filters/extended/extended_test_support.h"
#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

using testing::canvas_context;
using testing::layer_of;
using testing::test_picture;

ParamMap kernel_params(std::array<float, 9> k, float scale = 1.f, float offset = 0.f) {
    ParamMap p{{"scale", scale}, {"offset", offset}};
    const char* keys[9] = {"k00", "k01", "k02", "k10", "k11", "k12", "k20", "k21", "k22"};
    // Weights go in row by row, so index 4 is "k11", the centre. Weights left out of the braces
    // are 0, which makes an empty list the zero kernel.
    for (size_t i = 0; i < 9; ++i) p[keys[i]] = k[i];
    return p;
}

TEST(CustomOpTest, IdentityKernelLeavesTheLayer) {
    const TileMap tiles = layer_of(test_picture(300, 270, 2));
    // With 1 at the centre and 0 elsewhere the sum is the pixel itself, so any difference comes
    // from the reading, rounding or writing around it.
    ApplyOpResult out = custom_tiles(tiles, nullptr, kernel_params({0, 0, 0, 0, 1, 0, 0, 0, 0}), canvas_context(300, 270));
    ASSERT_TRUE(out.ok());
    EXPECT_TRUE(testing::same_pixels(out.value(), tiles));
}

TEST(CustomOpTest, ZeroKernelGivesBlackOrOffsetWhiteAtTheOwnAlpha) {
    // The canvas used below is three pixels wide, and the third is left unwritten to serve as the
    // transparent one.
    TileMap tiles = testing::map_of({{0, 0, Rgba{0.2f, 0.4f, 0.6f, 0.5f}}, {1, 0, Rgba{0.9f, 0.1f, 0.3f, 1.f}}});
    for (const auto& [offset, colour] : {std::pair{0.f, 0.f}, std::pair{255.f, 1.f}}) {
        // The sum is 0, so the colour is the offset alone: 0/255 is black and 255/255 is white.
        ApplyOpResult out = custom_tiles(tiles, nullptr, kernel_params({}, 1.f, offset), canvas_context(3, 1));
        ASSERT_TRUE(out.ok());
        EXPECT_EQ(out.value().read_pixel(0, 0), (Rgba{colour, colour, colour, 0.5f}));
        EXPECT_EQ(out.value().read_pixel(1, 0), (Rgba{colour, colour, colour, 1.f}));
        // A transparent pixel stays transparent whatever the kernel.
        EXPECT_EQ(out.value().read_pixel(2, 0).a, 0.f);
    }
}

TEST(CustomOpTest, ATransparentNeighbourCountsAsBlack) {
    TileMap tiles;
    for (int32_t x = 0; x < 5; ++x)
        if (x != 2) tiles.write_pixel(x, 0, Rgba{0.5f, 0.5f, 0.5f, 1.f});
    // The default sharpening kernel: 5 × 0.5 − 0.5 (left) − 0 (the hole) − top/bottom 0.5 each.
    ApplyOpResult out = custom_tiles(tiles, nullptr, kernel_params({0, -1, 0, -1, 5, -1, 0, -1, 0}), canvas_context(5, 1));
    ASSERT_TRUE(out.ok());
    // 2.5 − 0.5 − 0 − 0.5 − 0.5 = 1. Rows above and below the one-pixel canvas repeat it, which is
    // why they count 0.5 each. If the hole were treated as 0.5 too, the result would be 0.5.
    EXPECT_FLOAT_EQ(out.value().read_pixel(1, 0).r, 1.f);
    // Here the left neighbour is the repeated edge, so all four count: 2.5 − 4 × 0.5 = 0.5.
    EXPECT_FLOAT_EQ(out.value().read_pixel(0, 0).r, 0.5f);
}

TEST(CustomOpTest, DefaultsMatchANumpyTranscription) {
    ORVANE_REQUIRE_PEER(testing::numpy_present());
    const testing::RgbBytes picture = test_picture(61, 37, 8);
    ApplyOpResult out = custom_tiles(layer_of(picture), nullptr, kernel_params({0, -1, 0, -1, 5, -1, 0, -1, 0}),
                                     canvas_context(61, 37));
    ASSERT_TRUE(out.ok());
    // The sum is kept in float32 and taken weight by weight, since the results are compared for
    // equality and a float64 sum could round differently. The last line adds an alpha of 1,
    // matching the opaque layer.
    const std::string body =
        "H, W = a.shape[0], a.shape[1]\n"
        "c = a.astype(np.float32) / np.float32(255)\n"
        "p = np.pad(c, ((1, 1), (1, 1), (0, 0)), mode='edge')\n"
        "k = np.array([[0, -1, 0], [-1, 5, -1], [0, -1, 0]], dtype=np.float32)\n"
        "s = np.zeros_like(c)\n"
        "for i in range(3):\n"
        "    for j in range(3):\n"
        "        s = s + k[i, j] * p[i:i + H, j:j + W]\n"
        "v = np.clip(s / np.float32(1) + np.float32(0) / np.float32(255), 0, 1).astype(np.float32)\n"
        "out = np.concatenate([v, np.ones((H, W, 1), dtype=np.float32)], axis=2)\n";
    const std::vector<float> expected = testing::python_floats(picture, body);
    const std::vector<float> got = testing::layer_floats(out.value(), Rect{0, 0, 61, 37});
    // Checked first because the loop below indexes both lists with one counter.
    ASSERT_EQ(expected.size(), got.size());
    for (size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], expected[i]) << "pixel " << i / 4 << " channel " << i % 4;
}

TEST(CustomOpTest, UnselectedPixelsAndPixelsBeyondTheContextKeepTheirValues) {
    const TileMap tiles = layer_of(test_picture(40, 40, 9));
    MaskTiles selection;
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 20; ++x) selection.write_value(x, y, 1.f);
    // Nine weights of 1 over a scale of 9 give the mean of the neighbourhood, which changes a
    // varied picture.
    ApplyOpResult out = custom_tiles(tiles, &selection, kernel_params({1, 1, 1, 1, 1, 1, 1, 1, 1}, 9.f),
                                     canvas_context(30, 30, 5, 5));
    ASSERT_TRUE(out.ok());
    bool changed = false;
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 40; ++x) {
            // The context covers 5 to 34 on both axes and the selection columns 0 to 19. Pixels
            // may change where the two overlap, 15 columns by 30 rows.
            const bool inside = x >= 5 && x < 20 && y >= 5 && y < 35;
            if (!inside) {
                ASSERT_EQ(out.value().read_pixel(x, y), tiles.read_pixel(x, y)) << x << "," << y;
            } else {
                changed = changed || !(out.value().read_pixel(x, y) == tiles.read_pixel(x, y));
            }
        }
    EXPECT_TRUE(changed);
}

}  // namespace
}  // namespace orvane
