/*
 * Tests the displace filter, which moves each pixel's read position by an amount taken from a map.
 * Loaded maps are registered first, and the option index that registration returns goes into the
 * "map" parameter; small numbers such as 1 and 2 select maps that need no loading. The cases cover
 * the shift scale, edge modes, stretched and tiled maps, the selection and a missing map. A final
 * test repeats the row pass in numpy and demands equal results.
 */
#include "filters/extended/displace_op.h"

#include <gtest/gtest.h>

#include <cmath>

#include "filters/extended/extended_test_support.h"
#include "ops/registry/displacement_maps.h"
#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

using testing::canvas_context;
using testing::layer_of;
using testing::test_picture;

// A loaded map of one value everywhere, under its own name; its option index.
float constant_map(const std::string& name, uint32_t w, uint32_t h, uint8_t horizontal, uint8_t vertical) {
    // A cell packs two bytes, horizontal in the low one and vertical in the high one: 255 and 128
    // give 255 + 128 × 256 = 33023.
    return float(register_displacement_map(name, w, h,
                                           std::vector<uint16_t>(size_t(w) * h, uint16_t(horizontal | vertical << 8))));
}

TEST(DisplaceOpTest, MapOf128LeavesTheLayerInBothEdgeModes) {
    const TileMap tiles = layer_of(test_picture(70, 40, 2));
    // 128 is the neutral value. A shift is (value − 128) × percent / 100, so even at 100 and -100
    // nothing moves.
    const float map = constant_map("flat-128", 70, 40, 128, 128);
    for (float edges : {0.f, 1.f}) {
        ApplyOpResult out = displace_tiles(tiles, nullptr, {{"map", map}, {"h", 100.f}, {"v", -100.f}, {"edges", edges}},
                                           canvas_context(70, 40));
        ASSERT_TRUE(out.ok());
        EXPECT_TRUE(testing::same_pixels(out.value(), tiles)) << edges;
    }
}

TEST(DisplaceOpTest, FullScaleReads127RightFor255And128LeftFor0) {
    const testing::RgbBytes picture = test_picture(300, 3, 4);
    const TileMap tiles = layer_of(picture);
    const Rect r{0, 0, 300, 3};
    const std::vector<float> in = testing::layer_floats(tiles, r);
    for (const auto& [value, shift] : {std::pair{uint8_t(255), 127}, std::pair{uint8_t(0), -128}}) {
        // The name contains the value, so the two maps are registered apart. The vertical byte
        // stays neutral.
        const float map = constant_map("shift-" + std::to_string(value), 300, 3, value, 128);
        ApplyOpResult out = displace_tiles(tiles, nullptr, {{"map", map}, {"h", 100.f}, {"v", 0.f}, {"edges", 0.f}},
                                           canvas_context(300, 3));
        ASSERT_TRUE(out.ok());
        const std::vector<float> got = testing::layer_floats(out.value(), r);
        for (int32_t y = 0; y < 3; ++y)
            for (int32_t x = 0; x < 300; ++x) {
                // The remainder of a negative number is negative in C++, so 300 is added and the
                // remainder taken again: x = 0 with shift -128 gives -128, then 172.
                const int32_t sx = ((x + shift) % 300 + 300) % 300;
                for (int c = 0; c < 4; ++c)
                    ASSERT_EQ(got[(size_t(y) * 300 + x) * 4 + c], in[(size_t(y) * 300 + sx) * 4 + c])
                        << x << "," << y << " value " << int(value);
            }
    }
}

TEST(DisplaceOpTest, ASmallerMapStretchesOrTiles) {
    // Off-grid values, so the sampling is exact: output = the input's linear mix.
    TileMap tiles;
    // Red grows by 1/200 per column, so the red value read back tells which position was sampled,
    // fractions included.
    for (int32_t x = 0; x < 100; ++x) tiles.write_pixel(x, 0, Rgba{float(x) / 200.f + 0.001f, 0.5f, 0.5f, 1.f});
    // The cells hold 200 and 128 horizontally. At 10 percent that is a shift of (200 − 128) × 0.1
    // = 7.2 pixels, and none.
    const float map = float(register_displacement_map("two-cells", 2, 1, {uint16_t(200 | 128 << 8), uint16_t(128 | 128 << 8)}));
    auto red_at = [&](float fit, int32_t x) {
        ApplyOpResult out = displace_tiles(tiles, nullptr, {{"map", map}, {"h", 10.f}, {"v", 0.f}, {"fit", fit}, {"edges", 1.f}},
                                           canvas_context(100, 1));
        EXPECT_TRUE(out.ok());
        return out.value().read_pixel(x, 0).r;
    };
    // Column 1 stretched reads the mix of cells 0 and 1 near cell 0 (rounded to 200): a
    // shift of 7.2; tiled it reads cell 1 (128): no shift.
    EXPECT_NEAR(red_at(0.f, 1), 8.2f / 200.f + 0.001f, 1e-6f);
    // Tiled, column 1 falls on cell 1 because 1 % 2 = 1, so the pixel reads its own position.
    EXPECT_NEAR(red_at(1.f, 1), 1.f / 200.f + 0.001f, 1e-6f);
    // Column 0 reads cell 0 alone either way.
    EXPECT_NEAR(red_at(0.f, 0), 7.2f / 200.f + 0.001f, 1e-6f);
}

TEST(DisplaceOpTest, AMissingLoadedMapFailsAndChangesNothing) {
    const TileMap tiles = layer_of(test_picture(10, 10, 1));
    // An index with no loaded map behind it has to end in an error, not in some other map or an
    // unchanged copy reported as success.
    ApplyOpResult out = displace_tiles(tiles, nullptr, {{"map", 4000.f}}, canvas_context(10, 10));
    ASSERT_FALSE(out.ok());
    EXPECT_EQ(out.error().text(), "that displacement map is no longer loaded");
}

TEST(DisplaceOpTest, CloudsKeepAnEightBitLayerOnTheGridAndOffGridValuesInterpolateExactly) {
    TileMap tiles = layer_of(test_picture(90, 60, 5));
    const ParamMap params{{"map", 1.f}, {"h", 10.f}, {"v", 10.f}, {"size", 60.f}, {"edges", 1.f}};
    ApplyOpResult out = displace_tiles(tiles, nullptr, params, canvas_context(90, 60));
    ASSERT_TRUE(out.ok());
    bool moved = false;
    // The input is 8-bit throughout, so the interpolated values must be rounded back to whole
    // steps.
    for (float v : testing::layer_floats(out.value(), Rect{0, 0, 90, 60})) ASSERT_NEAR(v * 255.f, std::round(v * 255.f), 1e-4f);
    for (int32_t y = 0; y < 60 && !moved; ++y)
        for (int32_t x = 0; x < 90 && !moved; ++x) moved = !(out.value().read_pixel(x, y) == tiles.read_pixel(x, y));
    EXPECT_TRUE(moved);
    // One value off the grid: the same shifts, now interpolated without rounding.
    tiles.write_pixel(89, 59, Rgba{0.123456f, 0.5f, 0.5f, 1.f});
    ApplyOpResult exact = displace_tiles(tiles, nullptr, params, canvas_context(90, 60));
    ASSERT_TRUE(exact.ok());
    bool off_grid = false;
    // The scan stops at column 59 and row 39. Shifts reach at most 128 × 0.1 = 12.8 pixels, so no
    // sample here touches the pixel written at (89, 59), and off-grid values must come from the
    // interpolation.
    for (float v : testing::layer_floats(exact.value(), Rect{0, 0, 60, 40}))
        off_grid = off_grid || std::fabs(v * 255.f - std::round(v * 255.f)) > 1e-3f;
    EXPECT_TRUE(off_grid);
}

TEST(DisplaceOpTest, UnselectedPixelsKeepTheirValues) {
    const TileMap tiles = layer_of(test_picture(64, 64, 6));
    MaskTiles selection;
    for (int32_t y = 10; y < 30; ++y)
        for (int32_t x = 5; x < 40; ++x) selection.write_value(x, y, 1.f);
    // At 50 percent a shift can reach 64 pixels, so selected pixels may read from far outside the
    // selection, but writing there is not allowed.
    ApplyOpResult out = displace_tiles(tiles, &selection, {{"map", 2.f}, {"h", 50.f}, {"v", 50.f}, {"size", 20.f}},
                                       canvas_context(64, 64));
    ASSERT_TRUE(out.ok());
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x)
            if (!(y >= 10 && y < 30 && x >= 5 && x < 40)) {
                ASSERT_EQ(out.value().read_pixel(x, y), tiles.read_pixel(x, y));
            }
}

TEST(DisplaceOpTest, MatchesANumpyTranscriptionOfTheRowPass) {
    ORVANE_REQUIRE_PEER(testing::numpy_present());
    // A tiled map smaller than the canvas with varying values; 8-bit input, so every
    // interpolation step is rounded (halves toward zero).
    const testing::RgbBytes picture = test_picture(57, 41, 7);
    const uint32_t mw = 13, mh = 9;
    std::vector<uint16_t> cells(mw * mh);
    // The multipliers make both bytes vary from cell to cell. Cell 1 has 37 and 96, which at 13
    // and -7 percent shift by -11.83 and +2.24 pixels.
    for (uint32_t i = 0; i < cells.size(); ++i) cells[i] = uint16_t(((i * 37) % 256) | (((i * 91 + 5) % 256) << 8));
    const float map = float(register_displacement_map("numpy-peer", mw, mh, cells));
    for (float edges : {0.f, 1.f}) {
        SCOPED_TRACE(edges);
        ApplyOpResult out = displace_tiles(layer_of(picture), nullptr,
                                           {{"map", map}, {"h", 13.f}, {"v", -7.f}, {"fit", 1.f}, {"edges", edges}},
                                           canvas_context(57, 41));
        ASSERT_TRUE(out.ok());
        std::string cells_text;
        // The trailing comma this leaves is valid in a Python list.
        for (uint16_t c : cells) cells_text += std::to_string(c) + ",";
        // For pixel (1, 0) the column read is 1 − 11.83 = -10.83, which wraps to 46.17 or clamps
        // to 0. The clamp after wrapping matters as well: 56.4 is cut to 56, so the last column is
        // not blended with the first. rh rounds halves toward zero, 2.5 to 2 and -2.5 to -2. Top
        // row, bottom row and vertical step are rounded one after the other, and merging them
        // would change results.
        const std::string body =
            "W, H = a.shape[1], a.shape[0]\n"
            "src = np.concatenate([a.astype(np.float64), np.full((H, W, 1), 255.0)], axis=2)\n"
            "cells = np.array([" + cells_text + "], dtype=np.int64).reshape(9, 13)\n"
            "h, v, wrap = 13 / 100, -7 / 100, " + std::string(edges < 0.5f ? "True" : "False") + "\n"
            "def rh(z):\n"
            "    return np.sign(z) * np.ceil(np.abs(z) - 0.5)\n"
            "out = np.zeros((H, W, 4), dtype=np.float32)\n"
            "for y in range(H):\n"
            "    for x in range(W):\n"
            "        c = cells[y % 9, x % 13]\n"
            "        sx = ((c & 255) - 128) * h + x\n"
            "        sy = ((c >> 8) - 128) * v + y\n"
            "        if wrap:\n"
            "            sx = np.fmod(sx, W); sx = sx + W if sx < 0 else sx\n"
            "            sy = np.fmod(sy, H); sy = sy + H if sy < 0 else sy\n"
            "        else:\n"
            "            sx = min(max(sx, 0), W - 1); sy = min(max(sy, 0), H - 1)\n"
            "        sx = min(max(sx, 0), W - 1); sy = min(max(sy, 0), H - 1)\n"
            "        i0 = int(np.floor(sx)); j0 = int(np.floor(sy))\n"
            "        i1 = min(i0 + 1, W - 1); j1 = min(j0 + 1, H - 1)\n"
            "        fx = sx - i0; fy = sy - j0\n"
            "        A, B, C, D = src[j0, i0], src[j0, i1], src[j1, i0], src[j1, i1]\n"
            "        dx1 = rh((B - A) * fx); dx2 = rh((D - C) * fx)\n"
            "        dy = rh(((C + dx2) - (A + dx1)) * fy)\n"
            "        out[y, x] = ((A + dx1 + dy) / 255).astype(np.float32)\n";
        const std::vector<float> expected = testing::python_floats(picture, body);
        const std::vector<float> got = testing::layer_floats(out.value(), Rect{0, 0, 57, 41});
        ASSERT_EQ(expected.size(), got.size());
        // Values are compared for equality, so the order and rounding of the kernel's steps must
        // stay as transcribed.
        for (size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], expected[i]) << "pixel " << i / 4 << " channel " << i % 4;
    }
}

}  // namespace
}  // namespace orvane
