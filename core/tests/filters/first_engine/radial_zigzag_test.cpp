/*
 * Covers Radial Blur and ZigZag, two filters that move or smear pixels around a centre. Settings
 * and sample counts are read directly; everything else goes through run_engine and compares the
 * result with the source layer. Without a selection the document bounds the work and cuts off what
 * lies outside, whereas with one the selection's bounding box takes over and the pixels around it
 * survive. ZigZag is also compared byte for byte with a numpy version for each of its three
 * styles.
 */
#include "filters/first_engine/radial_blur.h"
#include "filters/first_engine/zigzag.h"

#include <gtest/gtest.h>

#include <string>

#include "filters/first_engine/first_engine_test_support.h"
#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

using testing::document;
using testing::run_engine;

TEST(RadialBlurTest, SampleCountsFollowTheBlurLengthAndTheQualityLimit) {
    // The count has two stages: needed grows with the length of the blur at that radius, and taken
    // is needed held under a limit set by the quality. Here 262 samples are wanted at radius 300
    // but draft quality stops at 64.
    const RadialBlurSettings draft = radial_blur_settings({{"amount", 100.f}, {"quality", 0.f}});
    const RadialSamples far = radial_blur_samples(draft, 300.f);
    EXPECT_EQ(far.needed, 262);
    EXPECT_EQ(far.taken, 64);
    const RadialBlurSettings best = radial_blur_settings({{"amount", 100.f}, {"quality", 7.f}});
    EXPECT_EQ(best.step, 0.5f);
    EXPECT_EQ(radial_blur_samples(best, 300.f).taken, 512);
    // Next to the centre the blur is far shorter than one step, yet one sample is still taken, so
    // the average is never over nothing.
    EXPECT_EQ(radial_blur_samples(best, 0.1f).taken, 1);
    const RadialBlurSettings zoom = radial_blur_settings({{"amount", 1.f}, {"method", 1.f}});
    EXPECT_TRUE(zoom.zoom);
    EXPECT_NEAR(zoom.zoom_strength, 0.00295f, 1e-7f);
}

TEST(RadialBlurTest, TheCentreStaysAndTheRimBlurs) {
    const TileMap tiles = testing::layer_of(testing::test_picture(120, 90, 4));
    const TileMap out = run_engine("filter.blur.radial", tiles, nullptr,
                                   {{"amount", 20.f}, {"quality", 1.f}, {"cx", 50.f}, {"cy", 50.f}}, document(120, 90));
    // The centre is given in percent, so 50 of 120 by 90 lands on (60, 45). The blur there is too
    // short for a second sample, which is why the pixel can be compared exactly.
    EXPECT_EQ(out.read_pixel(60, 45), tiles.read_pixel(60, 45));
    EXPECT_NE(out.read_pixel(5, 5), tiles.read_pixel(5, 5));
    // With an empty map the amount is 0: one sample at every pixel's own centre.
    EXPECT_TRUE(testing::same_pixels(run_engine("filter.blur.radial", tiles, nullptr, {}, document(120, 90)), tiles));
}

TEST(SelectionRectangleFiltersTest, WithoutASelectionOnlyTheDocumentIsKept) {
    // The layer covers x from -10 to 49 and y from -10 to 29, so it sticks out of the 40 by 25
    // document on all four sides. The loops below walk exactly that area.
    TileMap tiles = testing::layer_of(testing::test_picture(60, 40, 1), -10, -10);
    for (std::string_view id : {"filter.blur.radial"}) {
        SCOPED_TRACE(std::string(id));
        const TileMap out = run_engine(id, tiles, nullptr, {{"amount", 10.f}}, document(40, 25));
        for (int32_t y = -10; y < 30; ++y)
            for (int32_t x = -10; x < 50; ++x)
                if (x < 0 || y < 0 || x >= 40 || y >= 25) {
                    ASSERT_EQ(out.read_pixel(x, y).a, 0.f) << x << ", " << y;
                }
    }
}

TEST(SelectionRectangleFiltersTest, WithASelectionTheBoxIsTheWorkAreaAndTheCentre) {
    const TileMap tiles = testing::layer_of(testing::test_picture(100, 80, 6), -5, 0);
    // The box is 41 by 41, an odd size, so its middle falls on a pixel centre: 30 + 20.5 = 50.5
    // and 20 + 20.5 = 40.5. Half of the 90 by 80 document would be (45, 40) instead, which tells
    // the two centres apart.
    MaskTiles selection;
    for (int32_t y = 20; y < 61; ++y)
        for (int32_t x = 30; x < 71; ++x) selection.write_value(x, y, 1.f);
    for (const auto& [id, params] :
         {std::pair{"filter.blur.radial", ParamMap{{"amount", 30.f}, {"cx", 50.f}, {"cy", 50.f}}},
          std::pair{"filter.distort.zigzag", ParamMap{{"amount", 60.f}, {"ridges", 3.f}, {"style", 1.f}}}}) {
        SCOPED_TRACE(id);
        const TileMap out = run_engine(id, tiles, &selection, params, document(90, 80));
        for (int32_t y = 0; y < 80; ++y)
            for (int32_t x = -5; x < 95; ++x)
                if (x < 30 || y < 20 || x >= 71 || y >= 61) {
                    // The columns from -5 to -1 and from 90 to 94 lie outside the document and are
                    // still kept, unlike in a run without a selection.
                    ASSERT_EQ(out.read_pixel(x, y), tiles.read_pixel(x, y));
                }
        // The centre of the box (50.5, 40.5) stays where it is.
        EXPECT_EQ(out.read_pixel(50, 40), tiles.read_pixel(50, 40));
        EXPECT_FALSE(testing::same_pixels(out, tiles));
    }
}

TEST(ZigzagTest, AmountZeroGivesEightBitPixelsBackByteForByte) {
    const TileMap tiles = testing::layer_of(testing::test_picture(77, 55, 5));
    for (float style : {0.f, 1.f, 2.f}) {
        SCOPED_TRACE(style);
        // With no displacement each sample sits on its own pixel centre, so both interpolation
        // fractions are 0 and the stored value returns unrounded.
        EXPECT_TRUE(testing::same_pixels(
            run_engine("filter.distort.zigzag", tiles, nullptr, {{"amount", 0.f}, {"ridges", 7.f}, {"style", style}},
                       document(77, 55)),
            tiles));
    }
    EXPECT_TRUE(testing::same_pixels(run_engine("filter.distort.zigzag", tiles, nullptr, {}, document(77, 55)), tiles));
}

// ZigZag written out in numpy (libm's sin and cos through math), interpolating whole
// levels with halves toward zero.
constexpr const char* kNumpyZigzag = R"((exec('''
import math
def zigzag(a, amount, ridges, style):
    H, W = a.shape[:2]
    D = a.astype(np.float64)
    amt = float(np.float32(np.float32(amount) / np.float32(100)))
    cx, cy = (W // 2) + 0.5, (H // 2) + 0.5
    rx, ry = W / 2.0, H / 2.0
    R = max(min(rx, ry), 1.0)
    sin, cos = np.vectorize(math.sin), np.vectorize(math.cos)
    py, px = np.mgrid[0:H, 0:W].astype(np.float64) + 0.5
    dx, dy = px - cx, py - cy
    sx, sy = px.copy(), py.copy()
    if style == 0:
        g = np.sqrt((dx / rx) ** 2 + (dy / ry) ** 2)
        u = sin(ridges * math.pi * g)
        w = (1 - g) * 200 * amt * u * u / max(rx, ry)
        m = g < 1
        sx[m] = (px + rx * w)[m]; sy[m] = (py + ry * w)[m]
    else:
        r = np.sqrt(dx * dx + dy * dy)
        m = (r >= 0.001) & (r < R)
        q = r / R
        t = amt * sin(2 * math.pi * ridges * q)
        if style == 2:
            phi = 0.5 * (1 - q) * t
            nx = cx + dx * cos(phi) - dy * sin(phi); ny = cy + dx * sin(phi) + dy * cos(phi)
        else:
            nx = cx + (1 + 0.1 * t) * dx; ny = cy + (1 + 0.1 * t) * dy
        sx[m] = nx[m]; sy[m] = ny[m]
    fx = np.clip(sx - 0.5, 0, W - 1); fy = np.clip(sy - 0.5, 0, H - 1)
    x0 = np.floor(fx).astype(int); y0 = np.floor(fy).astype(int)
    x1 = np.minimum(x0 + 1, W - 1); y1 = np.minimum(y0 + 1, H - 1)
    tx = (fx - x0)[..., None]; ty = (fy - y0)[..., None]
    rh = lambda z: np.where(z < 0, -np.ceil(-z - 0.5), np.ceil(z - 0.5))
    top = D[y0, x0] + rh((D[y0, x1] - D[y0, x0]) * tx)
    bottom = D[y1, x0] + rh((D[y1, x1] - D[y1, x0]) * tx)
    return top + rh((bottom - top) * ty)
''', globals()) or zigzag(a, AMOUNT, RIDGES, STYLE)))";

TEST(ZigzagTest, EightBitPicturesMatchANumpyTranscriptionExactly) {
    ORVANE_REQUIRE_PEER(testing::scipy_present());
    // An odd width and an even height cover both cases of the centre, size // 2 + 0.5: 97 gives
    // 48.5, the true middle, while 64 gives 32.5, half a pixel past it.
    const testing::RgbBytes picture = testing::test_picture(97, 64, 11);
    const TileMap tiles = testing::layer_of(picture);
    for (int32_t style = 0; style < 3; ++style) {
        SCOPED_TRACE(style);
        // The peer has to be a single expression, so the function is defined inside exec, which
        // returns None, and the "or" then goes on to the call.
        std::string expression = kNumpyZigzag;
        // The search is case-sensitive and replaces one occurrence, so only the capitalised
        // argument of the final call changes and the lower-case parameter names stay. The lengths
        // 6, 6 and 5 must match the placeholder words.
        expression.replace(expression.find("AMOUNT"), 6, "37");
        expression.replace(expression.find("RIDGES"), 6, "4");
        expression.replace(expression.find("STYLE"), 5, std::to_string(style));
        const TileMap out = run_engine("filter.distort.zigzag", tiles, nullptr,
                                       {{"amount", 37.f}, {"ridges", 4.f}, {"style", float(style)}}, document(97, 64));
        // Exact bytes depend on rounding each interpolation step with halves toward zero: between
        // 10 and 15 at fraction 0.5 the step of 2.5 becomes 2, giving 12 and not 13.
        EXPECT_TRUE(testing::same_bytes(testing::bytes_of(out, 97, 64), testing::python_filter(picture, expression)));
    }
}

}  // namespace
}  // namespace orvane
