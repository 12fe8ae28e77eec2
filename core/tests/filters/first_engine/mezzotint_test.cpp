/*
 * Checks the mezzotint filter, which turns each colour channel fully on or off by comparing a
 * tone-curve value with a noise threshold. The tests fix where the noise is anchored, how the tone
 * curves, transparency and selections act, and that the equalisation table is a running share. The
 * last one rebuilds the chain of hash, screen, equalisation and curve in numpy and expects
 * identical floats. Most of them go through run_engine; the table and the raw screen value are
 * also called directly.
 */
#include "filters/first_engine/mezzotint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filters/first_engine/first_engine_test_support.h"
#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

using testing::document;
using testing::run_engine;

// Fills the half-open ranges from x0 and y0, so blocks can be placed anywhere in the document and
// made to overlap.
TileMap flat_block(int32_t x0, int32_t y0, int32_t width, int32_t height, Rgba colour) {
    TileMap m;
    for (int32_t y = y0; y < y0 + height; ++y)
        for (int32_t x = x0; x < x0 + width; ++x) m.write_pixel(x, y, colour);
    return m;
}

TEST(MezzotintTest, TheScreenBelongsToTheDocumentNotTheLayer) {
    const Rgba grey{0.45f, 0.45f, 0.45f, 1.f};
    // The blocks share x from 200 to 299 and y from 40 to 99, which is 6000 pixels. Document pixel
    // (200, 40) is 200 columns and 40 rows into the left block but the first pixel of the right
    // one, so a screen counted from the layer's corner would differ there.
    const TileMap left = flat_block(0, 0, 300, 100, grey), right = flat_block(200, 40, 300, 100, grey);
    for (float type : {0.f, 4.f, 8.f}) {
        SCOPED_TRACE(type);
        const TileMap a = run_engine("filter.pixelate.mezzotint", left, nullptr, {{"type", type}}, document(600, 200));
        const TileMap b = run_engine("filter.pixelate.mezzotint", right, nullptr, {{"type", type}}, document(600, 200));
        // A second run on the same input must repeat the pattern; a random source that moved on
        // between runs would fail here.
        EXPECT_TRUE(testing::same_pixels(
            a, run_engine("filter.pixelate.mezzotint", left, nullptr, {{"type", type}}, document(600, 200))));
        size_t ones = 0;
        for (int32_t y = 40; y < 100; ++y)
            for (int32_t x = 200; x < 300; ++x) {
                const Rgba p = a.read_pixel(x, y);
                ASSERT_EQ(p, b.read_pixel(x, y)) << x << ", " << y;
                ASSERT_TRUE(p.r == 0.f || p.r == 1.f);
                ones += p.r == 1.f ? 1 : 0;
            }
        // Both values must occur among the 6000 shared pixels, otherwise a filter that painted one
        // flat colour would pass the comparison above.
        EXPECT_GT(ones, 0u);
        EXPECT_LT(ones, 6000u);
    }
}

TEST(MezzotintTest, ToneCurvesSelectionAndTransparency) {
    TileMap tiles = flat_block(0, 0, 64, 64, Rgba{0.f, 0.f, 0.f, 1.f});
    // One fully transparent pixel that still carries colour, to show that the filter leaves its
    // hidden channels alone too.
    tiles.write_pixel(5, 5, Rgba{0.3f, 0.6f, 0.9f, 0.f});
    // Long Lines keeps black black; Fine Dots turns some of it on; transparent pixels stay.
    const TileMap long_lines = run_engine("filter.pixelate.mezzotint", tiles, nullptr, {{"type", 5.f}}, document(64, 64));
    const TileMap fine = run_engine("filter.pixelate.mezzotint", tiles, nullptr, {}, document(64, 64));
    size_t lit = 0;
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x) {
            if (x == 5 && y == 5) continue;
            // A channel lights only where the threshold is strictly below the curve's value. The
            // peer's curve for type 5 starts at 0.00 and no threshold is negative, so black can
            // never light.
            ASSERT_EQ(long_lines.read_pixel(x, y), (Rgba{0.f, 0.f, 0.f, 1.f}));
            lit += fine.read_pixel(x, y).r == 1.f ? 1 : 0;
        }
    // Equalised thresholds light about the share the curve names: the peer's curve for type 0
    // starts at 0.17, which is some 696 of the 4095 opaque pixels, so 300 leaves a wide margin.
    EXPECT_GT(lit, 300u);
    EXPECT_EQ(fine.read_pixel(5, 5), (Rgba{0.3f, 0.6f, 0.9f, 0.f}));
    // Beyond the last type acts as the last; half a selection goes halfway.
    EXPECT_TRUE(testing::same_pixels(run_engine("filter.pixelate.mezzotint", tiles, nullptr, {{"type", 40.f}}, document(64, 64)),
                                     run_engine("filter.pixelate.mezzotint", tiles, nullptr, {{"type", 9.f}}, document(64, 64))));
    MaskTiles half;
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x) half.write_value(x, y, 0.5f);
    const TileMap halfway = run_engine("filter.pixelate.mezzotint", tiles, &half, {}, document(64, 64));
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x) {
            if (x == 5 && y == 5) continue;
            // The layer is black and opaque, so half a selection gives exactly 0 or 0.5, and
            // halving loses no bits.
            ASSERT_EQ(halfway.read_pixel(x, y).r, fine.read_pixel(x, y).r * 0.5f);
        }
}

TEST(MezzotintTest, TheEqualisationIsARunningShareThatEndsAtOne) {
    const std::array<float, 1024> cdf = mezzotint_equalisation(3);
    for (size_t i = 1; i < cdf.size(); ++i) ASSERT_GE(cdf[i], cdf[i - 1]);
    // The peer below adds 2^-18 for each of its 512 × 512 = 2^18 samples, so the shares sum to 1.
    EXPECT_NEAR(cdf[1023], 1.f, 1e-5f);
    EXPECT_GE(mezzotint_screen(3, -7, 12), 0.f);
    // The upper bound is strict because the value, scaled by 1023, serves as an index into the
    // 1024 table entries; the peer does the same.
    EXPECT_LT(mezzotint_screen(3, -7, 12), 1.f);
}

// The screen, the equalisation over its 512 × 512 sample and the tone curves written out in
// numpy, on a noise picture placed partly left of and above the document (negative
// coordinates hash as 32-bit integers too): every channel bit agrees.
TEST(MezzotintTest, AgreesBitForBitWithNumpy) {
    // The layer spans x from -20 to 69 and y from -10 to 59 while the document below is 50 × 40,
    // so it reaches past the canvas on every side.
    const int32_t width = 90, height = 70, x0 = -20, y0 = -10;
    const auto picture = testing::test_picture(width, height, 5);
    const TileMap tiles = testing::layer_of(picture, x0, y0);
    std::vector<float> in(picture.bytes.size());
    for (size_t i = 0; i < in.size(); ++i) in[i] = float(picture.bytes[i]) / 255.f;
    // The first two numbers of a shape stretch the noise lattice, the third is the share of
    // per-pixel noise: type 5 uses cells 12 wide and 1 high, which gives horizontal streaks. A
    // tone curve has 17 points, 16 levels apart except for the last step from 240 to 255. Level
    // 100 in type 5 lies a quarter of the way from 0.07 to 0.19, so the channel lights where the
    // threshold is below 0.10.
    const std::string peer = std::string(testing::kNumpyPeerHelpers) + R"(
shapes = [(1.5, 1.5, .5), (1.25, 1.25, .3), (1.5, 2.5, .2), (5, 1, .1), (7, 1, .08), (12, 1, .04),
          (1.5, 1.5, .2), (1.5, 1.5, .5), (6, 1.5, .08), (9, 1.5, .06)]
curves = {0: '0.17 0.19 0.22 0.24 0.28 0.32 0.36 0.43 0.51 0.58 0.63 0.68 0.73 0.75 0.79 0.82 0.83',
          5: '0.00 0.00 0.00 0.00 0.01 0.04 0.07 0.19 0.47 0.77 0.93 0.97 0.99 1.00 1.00 1.00 1.00',
          8: '0.05 0.05 0.05 0.10 0.12 0.18 0.25 0.36 0.56 0.72 0.77 0.87 0.90 0.93 0.94 0.94 0.98'}
def screen(t, x, y):
    sx, sy, mix = (f32(v) for v in shapes[t])
    w = hash_unit(lattice_hash(x, y, 0x5ADBE37B))
    fx = (x.astype(f32) / sx).astype(f32); fy = (y.astype(f32) / sy).astype(f32)
    i = np.floor(fx); j = np.floor(fy)
    n = lambda a, b: hash_unit(lattice_hash(a, b, 0x983BB0C1))
    tx = (fx - i).astype(f32); ty = (fy - j).astype(f32)
    top = n(i, j) + (n(i + 1, j) - n(i, j)) * tx
    bottom = n(i, j + 1) + (n(i + 1, j + 1) - n(i, j + 1)) * tx
    v = (top + (bottom - top) * ty).astype(f32)
    return (w * mix + v * (f32(1) - mix)).astype(f32)
out = []
for t in (0, 5, 8):
    yy, xx = np.mgrid[0:512, 0:512]
    counts = np.bincount((screen(t, xx, yy) * f32(1023)).astype(np.int64).ravel(), minlength=1024)
    cdf = np.zeros(1024, f32); s = f32(0)
    for k in range(1024):
        s = f32(s + f32(counts[k]) * f32(2.0 ** -18)); cdf[k] = s
    yy, xx = np.mgrid[0:H, 0:W]
    threshold = cdf[(screen(t, xx + X0, yy + Y0) * f32(1023)).astype(np.int64)]
    c = np.array([float(v) for v in curves[t].split()], f32)
    levels = np.array(list(range(0, 256, 16)) + [255], f32)
    for ch in range(3):
        L = (x0[..., ch] * f32(255)).astype(f32)
        k = np.clip((L // 16).astype(int), 0, 15)
        frac = np.clip(((L - levels[k]) / (levels[k + 1] - levels[k])).astype(f32), 0, 1)
        p = (c[k] + frac * (c[k + 1] - c[k])).astype(f32)
        out.append((threshold < p).astype(f32))
result = np.stack(out)
)";
    // The offsets are named X0 and Y0 in capitals because numpy_floats already calls the picture
    // array x0. These lines must come before the peer, which uses them.
    const std::string sizes = "W, H, X0, Y0 = " + std::to_string(width) + ", " + std::to_string(height) + ", " +
                              std::to_string(x0) + ", " + std::to_string(y0) + "\n";
    const std::vector<float> expected = testing::numpy_floats(
        {in}, {"(" + std::to_string(height) + ", " + std::to_string(width) + ", 3)"}, sizes + peer);
    ASSERT_EQ(expected.size(), size_t(3 * 3 * width * height));
    size_t at = 0, differ = 0;
    // Must list the same types in the same order as the peer's loop. The running index also relies
    // on the nesting of type, channel, row and column, since the peer stacks whole channel planes
    // rather than interleaved pixels.
    for (float type : {0.f, 5.f, 8.f}) {
        const TileMap out = run_engine("filter.pixelate.mezzotint", tiles, nullptr, {{"type", type}}, document(50, 40));
        for (int32_t c = 0; c < 3; ++c)
            for (int32_t y = 0; y < height; ++y)
                for (int32_t x = 0; x < width; ++x, ++at) {
                    const Rgba p = out.read_pixel(x0 + x, y0 + y);
                    differ += (c == 0 ? p.r : c == 1 ? p.g : p.b) != expected[at] ? 1 : 0;
                }
    }
    EXPECT_EQ(differ, 0u);
}

}  // namespace
}  // namespace orvane
