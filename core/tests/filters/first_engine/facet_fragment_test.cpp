/*
 * Runs the facet and fragment filters through run_engine, which looks an id up and applies its
 * kernel to a TileMap. Facet is held to two standards: it must leave a flat two-colour step alone,
 * and it must match a numpy transcription byte for byte. Fragment is compared with averages worked
 * out in place from the source bytes. In each test the layer exactly fills the document, so border
 * pixels depend on the edge being repeated.
 */
#include "filters/first_engine/facet_fragment.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "filters/first_engine/first_engine_test_support.h"
#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

using testing::document;
using testing::run_engine;

TileMap two_flat_halves(int32_t width, int32_t height, int32_t step_x) {
    TileMap m;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            m.write_pixel(x, y, x < step_x ? Rgba{0.2f, 0.6f, 0.4f, 1.f} : Rgba{0.8f, 0.1f, 0.3f, 1.f});
    return m;
}

TEST(FacetTest, FlatColourAndAVerticalStepStayAsTheyAre) {
    // Each pixel has a one-colour 3 × 3 window within reach, even beside the step: x = 16 can take
    // the window centred on 15 (columns 14 to 16), x = 17 the one centred on 18. Channels 0.1 and
    // 0.3 fall between byte levels (25.5 and 76.5), so the 1e-6 tolerance also catches rounding to
    // bytes.
    const TileMap tiles = two_flat_halves(40, 30, 17);
    const TileMap out = run_engine("filter.pixelate.facet", tiles, nullptr, {}, document(40, 30));
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 40; ++x) {
            const Rgba want = tiles.read_pixel(x, y), got = out.read_pixel(x, y);
            ASSERT_NEAR(got.r, want.r, 1e-6f) << x << ", " << y;
            ASSERT_NEAR(got.g, want.g, 1e-6f) << x << ", " << y;
            ASSERT_NEAR(got.b, want.b, 1e-6f) << x << ", " << y;
            ASSERT_NEAR(got.a, 1.f, 1e-6f);
        }
}

// Facet written out in numpy on the picture `a` (opaque, filling the document): edges
// repeated by 2 (the margin), window sums with the window clamped to that buffer, the
// calmest window per channel in scan order.
constexpr const char* kNumpyFacet = R"((exec('''
def facet(a):
    v = (a.astype(np.float32) / np.float32(255)).astype(np.float64) * 255.0
    b = np.pad(v, ((2, 2), (2, 2), (0, 0)), mode='edge')
    H, W = b.shape[:2]
    e = np.pad(b, ((1, 1), (1, 1), (0, 0)), mode='edge')
    S = np.zeros_like(b); Q = np.zeros_like(b)
    for dy in (-1, 0, 1):
        for dx in (-1, 0, 1):
            w = e[1 + dy:1 + dy + H, 1 + dx:1 + dx + W]
            S = S + w; Q = Q + w * w
    V = np.floor((9.0 * Q - S * S) / 27.0 + 0.000001)
    best = np.full(b.shape, np.finfo(np.float64).max); dist = best.copy(); chosen = np.zeros_like(b)
    for dy in (-1, 0, 1):
        for dx in (-1, 0, 1):
            ys = np.clip(np.arange(H) + dy, 0, H - 1); xs = np.clip(np.arange(W) + dx, 0, W - 1)
            inside = (((np.arange(H) + dy >= 0) & (np.arange(H) + dy < H))[:, None] &
                      ((np.arange(W) + dx >= 0) & (np.arange(W) + dx < W))[None, :])[..., None]
            cv = V[ys][:, xs]; cs = S[ys][:, xs]; d = float(abs(dx) + abs(dy))
            take = inside & ((cv < best - 0.01) | ((cv <= best + 0.01) & (d < dist)))
            best = np.where(take, cv, best); dist = np.where(take, d, dist); chosen = np.where(take, cs, chosen)
    return np.floor(chosen / 9.0 + 0.5)[2:-2, 2:-2]
''', globals()) or facet(a)))";

TEST(FacetTest, MatchesANumpyTranscriptionExactly) {
    ORVANE_REQUIRE_PEER(testing::scipy_present());
    const testing::RgbBytes picture = testing::test_picture(123, 77, 9);
    const TileMap out =
        run_engine("filter.pixelate.facet", testing::layer_of(picture), nullptr, {}, document(123, 77));
    // The peer has to be a single expression: exec returns None, so the "or" goes on to evaluate
    // facet(a).
    EXPECT_TRUE(testing::same_bytes(testing::bytes_of(out, 123, 77), testing::python_filter(picture, kNumpyFacet)));
}

TEST(FragmentTest, AveragesFourDiagonalCopiesWithEdgesRepeated) {
    const testing::RgbBytes picture = testing::test_picture(90, 70, 3);
    const TileMap out =
        run_engine("filter.pixelate.fragment", testing::layer_of(picture), nullptr, {}, document(90, 70));
    // Clamping stands in for the repeated edge: for the pixel (0, 0) the copy at (-4, -4) reads
    // (0, 0) again. The constants 89, 69 and 90 follow the picture's size and must change with it.
    const auto byte_at = [&](int32_t x, int32_t y, size_t c) {
        x = std::clamp(x, 0, 89);
        y = std::clamp(y, 0, 69);
        return float(picture.bytes[(size_t(y) * 90 + size_t(x)) * 3 + c]);
    };
    for (int32_t y = 0; y < 70; ++y)
        for (int32_t x = 0; x < 90; ++x) {
            const Rgba p = out.read_pixel(x, y);
            const float got[3] = {p.r, p.g, p.b};
            for (size_t c = 0; c < 3; ++c) {
                // The mean stays unrounded: bytes 10, 20, 30 and 41 give 25.25, and the tolerance
                // of a thousandth of a level rejects a result snapped to 25.
                const float want = (byte_at(x - 4, y - 4, c) + byte_at(x + 4, y - 4, c) + byte_at(x - 4, y + 4, c) +
                                    byte_at(x + 4, y + 4, c)) / 4.f;
                ASSERT_NEAR(got[c] * 255.f, want, 1e-3f) << x << ", " << y << " channel " << c;
            }
        }
}

}  // namespace
}  // namespace orvane
