/*
 * Runs the distort kernels on small synthetic layers and checks properties of the result instead
 * of stored reference images: untouched pixels, 8-bit values, repetition and wrapping. Some cases
 * reach a kernel by id through the engine filter table, others call ripple, twirl and wave
 * directly, and all pass a canvas rectangle and compare the returned tiles with the input or with
 * themselves. The last test covers the parameter lookup that turns the edge keys into a mode
 * number.
 */
#include "filters/distort_ops.h"

#include <gtest/gtest.h>

#include "filters/engine_filters.h"
#include "filters/filter_region.h"
#include "filters/filter_test_images.h"
#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

using testing::bytes_of;
using testing::layer_of;
using testing::RgbBytes;

OpContext canvas(int32_t width, int32_t height) {
    OpContext c;
    c.rect = Rect{0, 0, width, height};
    return c;
}

TEST(DistortOpsTest, ZeroSettingsReturnEightBitInputByteForByte) {
    const RgbBytes picture = testing::test_picture(270, 140, 2);
    const TileMap tiles = layer_of(picture);
    const std::vector<std::pair<const char*, ParamMap>> cases = {
        {"filter.distort.twirl", {{"angle", 0.f}}},
        {"filter.distort.pinch", {{"amount", 0.f}}},
        {"filter.distort.spherize", {{"amount", 0.f}, {"mode", 0.f}}},
        {"filter.distort.ripple", {{"amount", 0.f}, {"ripple_size", 1.f}}},
    };
    // Each id is paired with the settings that ask for no displacement, so a kernel that still
    // resampled with a small offset or rounding error would show up as a changed pixel.
    for (const auto& [id, params] : cases) {
        SCOPED_TRACE(id);
        ApplyOpResult out = (*find_engine_filter(id))(tiles, nullptr, params, canvas(270, 140));
        ASSERT_TRUE(out.ok());
        EXPECT_TRUE(testing::same_pixels(out.value(), tiles));
    }
}

TEST(DistortOpsTest, EightBitInputStaysOnTheGrid) {
    const TileMap tiles = layer_of(testing::test_picture(120, 90, 3));
    for (const OpKernelRow& f : engine_filters()) {
        // The prefix is 15 characters long, dot included, so each distort filter in the table is
        // tested without being listed here. Changing the prefix means changing the count too.
        if (std::string_view(f.id).substr(0, 15) != "filter.distort.") continue;
        SCOPED_TRACE(std::string(f.id));
        // One shared set of parameters serves all the distort filters; each picks out the keys it
        // knows.
        ApplyOpResult out = f.kernel(tiles, nullptr, {{"amount", 60.f}, {"angle", 120.f}, {"generators", 3.f},
                                                      {"wl_min", 5.f}, {"wl_max", 40.f}, {"amp_min", 2.f},
                                                      {"amp_max", 9.f}, {"scale_h", 100.f}, {"scale_v", 100.f}},
                                     canvas(120, 90));
        ASSERT_TRUE(out.ok());
        bool moved = false;
        for (int32_t y = 0; y < 90; ++y)
            for (int32_t x = 0; x < 120; ++x) {
                const Rgba p = out.value().read_pixel(x, y);
                // A value on the 8-bit grid gives a whole number when multiplied by 255; the
                // tolerance of 1e-3 absorbs float error only. An interpolated 100.4 would fail.
                for (float v : {p.r, p.g, p.b, p.a}) ASSERT_NEAR(v * 255.f, std::round(v * 255.f), 1e-3f);
                // An untouched layer would also pass the grid check, so at least one pixel has to
                // differ from the input.
                moved = moved || !(p == tiles.read_pixel(x, y));
            }
        EXPECT_TRUE(moved);
    }
}

TEST(DistortOpsTest, RippleRepeatsEveryNinetyNinePixels) {
    // A picture that itself repeats every 99 pixels: away from the border, where the
    // sampler clamps, the rippled picture repeats too.
    const RgbBytes tile = testing::test_picture(99, 99, 6);
    RgbBytes picture{320, 300, std::vector<uint8_t>(320 * 300 * 3)};
    // Both coordinates are taken modulo 99, so pixel (100, 5) copies pixel (1, 5) of the small
    // picture.
    for (int32_t y = 0; y < 300; ++y)
        for (int32_t x = 0; x < 320; ++x)
            for (int32_t c = 0; c < 3; ++c)
                picture.bytes[(size_t(y) * 320 + size_t(x)) * 3 + size_t(c)] =
                    tile.bytes[(size_t(y % 99) * 99 + size_t(x % 99)) * 3 + size_t(c)];
    for (float size : {0.f, 1.f, 2.f}) {
        ApplyOpResult out = ripple_tiles(layer_of(picture), nullptr, {{"amount", 300.f}, {"ripple_size", size}},
                                         canvas(320, 300));
        ASSERT_TRUE(out.ok());
        const RgbBytes got = bytes_of(out.value(), 320, 300);
        // Without this, a ripple that did nothing would pass, because the input repeats every 99
        // pixels by itself.
        EXPECT_FALSE(got == picture);
        // The 20 pixel border keeps clamped reads out of the comparison. The last x is 200, whose
        // partner at 299 is still 20 pixels from the right edge of 320.
        for (int32_t y = 20; y < 300 - 99 - 20; ++y)
            for (int32_t x = 20; x < 320 - 99 - 20; ++x)
                for (size_t c = 0; c < 3; ++c)
                    ASSERT_EQ(got.bytes[(size_t(y) * 320 + size_t(x)) * 3 + c],
                              got.bytes[(size_t(y) * 320 + size_t(x + 99)) * 3 + c])
                        << "size " << size << " at " << x << "," << y;
    }
}

TEST(DistortOpsTest, TwirlLeavesPixelsOutsideTheEllipseAndTheSelectionAlone) {
    const RgbBytes picture = testing::test_picture(100, 60, 8);
    const TileMap tiles = layer_of(picture);
    ApplyOpResult out = twirl_tiles(tiles, nullptr, {{"angle", 200.f}}, canvas(100, 60));
    ASSERT_TRUE(out.ok());
    // The ellipse fills the canvas, with half axes 50 and 30 about (50, 30). For pixel (1, 0) the
    // scaled distance squared is (48.5/50)² + (29.5/30)², about 1.9, so it lies outside.
    for (int32_t y : {0, 59})
        for (int32_t x : {0, 1, 98, 99}) EXPECT_EQ(out.value().read_pixel(x, y), tiles.read_pixel(x, y));
    EXPECT_NE(out.value().read_pixel(40, 25), tiles.read_pixel(40, 25));
    // With a selection the work rectangle is the selection's: its centre is the twirl's.
    MaskTiles selection;
    for (int32_t y = 10; y < 30; ++y)
        for (int32_t x = 10; x < 30; ++x) selection.write_value(x, y, 1.f);
    EXPECT_EQ(narrow_to_selection_bounds(&selection, canvas(100, 60)).rect, (Rect{10, 10, 20, 20}));
    ApplyOpResult inside = twirl_tiles(tiles, &selection, {{"angle", 200.f}}, canvas(100, 60));
    ASSERT_TRUE(inside.ok());
    for (int32_t y = 0; y < 60; ++y)
        for (int32_t x = 0; x < 100; ++x) {
            // Selected pixels may change or not; the rest must be exact copies.
            if (x >= 10 && x < 30 && y >= 10 && y < 30) continue;
            ASSERT_EQ(inside.value().read_pixel(x, y), tiles.read_pixel(x, y)) << x << "," << y;
        }
    EXPECT_NE(inside.value().read_pixel(17, 17), tiles.read_pixel(17, 17));
}

TEST(DistortOpsTest, WaveWrapsOrRepeatsTheEdge) {
    // A single column of red at x = 0: a square wave of amplitude ≥ 1 pulls it in from
    // the opposite side when wrapping, from the edge itself when repeating.
    TileMap tiles;
    // Red fills column 39 at the right border and the rest is blue, so red found near the left
    // border must have come across the edge.
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 40; ++x) tiles.write_pixel(x, y, x == 39 ? Rgba{1.f, 0.f, 0.f, 1.f} : Rgba{0.f, 0.f, 1.f, 1.f});
    // With scale_h at 100 and scale_v at 1 the shift is almost purely horizontal, and an amplitude
    // of 3 is far too small to carry red across the 40 columns directly.
    const ParamMap base = {{"generators", 1.f}, {"wl_min", 998.f}, {"wl_max", 998.f}, {"amp_min", 3.f},
                           {"amp_max", 3.f},    {"scale_h", 100.f}, {"scale_v", 1.f},  {"type", 2.f}};
    ParamMap wrap = base, repeat = base;
    wrap["edges"] = 0.f;
    repeat["edges"] = 1.f;
    ApplyOpResult wrapped = wave_tiles(tiles, nullptr, wrap, canvas(40, 40));
    ApplyOpResult repeated = wave_tiles(tiles, nullptr, repeat, canvas(40, 40));
    ASSERT_TRUE(wrapped.ok());
    ASSERT_TRUE(repeated.ok());
    int red_wrapped = 0, red_repeated = 0;
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 10; ++x) {
            // Each comparison adds 0 or 1, which makes these counts of mostly red pixels in the
            // ten leftmost columns.
            red_wrapped += wrapped.value().read_pixel(x, y).r > 0.5f;
            red_repeated += repeated.value().read_pixel(x, y).r > 0.5f;
        }
    EXPECT_EQ(red_repeated, 0);
    EXPECT_GT(red_wrapped, 0);
}

TEST(EdgeModeParamTest, KeysAndTheirAbsence) {
    // No key at all gives mode 2, while a given value is rounded and clamped to 0..2: 1.6 becomes
    // 2 and -3 becomes 0.
    EXPECT_EQ(edge_mode_param({}), 2);
    EXPECT_EQ(edge_mode_param({{"edges", 1.6f}}), 2);
    EXPECT_EQ(edge_mode_param({{"edges", -3.f}}), 0);
    // "edges" wins when both keys are present, since "wrap" alone at 1 would give 2.
    EXPECT_EQ(edge_mode_param({{"edges", 1.f}, {"wrap", 1.f}}), 1);
    // NaN has no place in the range and must come out as a valid mode, here 0.
    EXPECT_EQ(edge_mode_param({{"edges", std::nanf("")}}), 0);
    // The older style of switch has two outcomes, 0 below one half and 2 from one half on.
    EXPECT_EQ(edge_mode_param({{"wrap", 0.4f}}), 0);
    EXPECT_EQ(edge_mode_param({{"wrap", 0.5f}}), 2);
    // An unrelated key counts as no edge key, so the result is the same as for the empty map.
    EXPECT_EQ(edge_mode_param({{"dx", 3.f}}), 2);
}

}  // namespace
}  // namespace orvane
