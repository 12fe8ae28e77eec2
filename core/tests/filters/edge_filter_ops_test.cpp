/*
 * Tests Find Edges, Despeckle and Sharpen Edges on synthetic layers. Find Edges is held to an
 * exact 8-bit formula computed by a Python process, and to hand-made layers whose answer follows
 * from the Sobel sums. Despeckle and Sharpen Edges share one entry point that takes the filter as
 * an argument, and are judged by what they do to flat areas and to the overall roughness of a
 * picture.
 */
#include "filters/edge_filter_ops.h"

#include <gtest/gtest.h>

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

// Find Edges on 8-bit content, written out in float32 numpy: Sobel of each channel with
// the canvas edge repeated, then max(255 − floor(255·m + 0.001), 0).
constexpr const char* kFindEdgesNumpy = R"(
(lambda f: np.stack([
    (lambda p: (lambda gy, gx: np.maximum(np.float32(255) - np.floor(np.float32(255) * np.sqrt(gy * gy + gx * gx)
                                                                   + np.float32(0.001)), np.float32(0)))(
        (p[2:, :-2] + np.float32(2) * p[2:, 1:-1] + p[2:, 2:]) - (p[:-2, :-2] + np.float32(2) * p[:-2, 1:-1] + p[:-2, 2:]),
        (p[:-2, 2:] + np.float32(2) * p[1:-1, 2:] + p[2:, 2:]) - (p[:-2, :-2] + np.float32(2) * p[1:-1, :-2] + p[2:, :-2])))(
        np.pad(f[:, :, c], 1, mode='edge'))
    for c in range(3)], axis=2))(a.astype(np.float32) / np.float32(255)).astype(np.uint8)
)";

TEST(EdgeFilterPeerTest, FindEdgesEqualsTheEightBitFormulaInNumpy) {
    ORVANE_REQUIRE_PEER(testing::scipy_present());
    const RgbBytes picture = testing::test_picture(280, 262, 9);
    // In the formula 0.001 is added before the floor so that a product just under a whole number
    // does not lose a step: a gradient of 1/255 gives floor(1.001) = 1 and the byte 254. The bytes
    // must match exactly, so the kernel's rounding has to agree with this.
    ApplyOpResult result = find_edges_tiles(layer_of(picture), nullptr, canvas(280, 262));
    ASSERT_TRUE(result.ok());
    EXPECT_TRUE(testing::same_bytes(bytes_of(result.value(), 280, 262), testing::python_filter(picture, kFindEdgesNumpy)));
}

TEST(EdgeFilterOpsTest, FlatLayerTurnsWhiteUnderFindEdgesAndStaysUnderTheOthers) {
    // The colours are whole 8-bit steps (102, 51, 153), but alpha 0.5 is 127.5, between two steps.
    const Rgba grey{0.4f, 0.2f, 0.6f, 0.5f};
    TileMap flat;
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 30; ++x) flat.write_pixel(x, y, grey);
    // The flat area touches the canvas border: the repeated border shows no edge.
    ApplyOpResult edges = find_edges_tiles(flat, nullptr, canvas(30, 20));
    ASSERT_TRUE(edges.ok());
    // A gradient of 0 gives 255 − 0, so the colour turns white while alpha stays at 0.5.
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 30; ++x) ASSERT_EQ(edges.value().read_pixel(x, y), (Rgba{1.f, 1.f, 1.f, 0.5f}));
    for (EdgeFilter f : {EdgeFilter::Despeckle, EdgeFilter::SharpenEdges}) {
        ApplyOpResult same = edge_aware_tiles(flat, nullptr, canvas(30, 20), f);
        ASSERT_TRUE(same.ok());
        for (int32_t y = 0; y < 20; ++y)
            for (int32_t x = 0; x < 30; ++x) {
                const Rgba p = same.value().read_pixel(x, y);
                // Colours may pick up float error from the weighting; alpha must come back bit for
                // bit.
                ASSERT_NEAR(p.r, grey.r, 1e-6f);
                ASSERT_NEAR(p.g, grey.g, 1e-6f);
                ASSERT_NEAR(p.b, grey.b, 1e-6f);
                ASSERT_EQ(p.a, grey.a);
            }
    }
}

TEST(EdgeFilterOpsTest, TransparentNeighboursCountAsBlack) {
    // A white opaque square inside a larger canvas: its rim is found, its inside stays white.
    TileMap square;
    // The square lies well inside the canvas, because at the canvas border the edge is repeated
    // and its rim would vanish.
    for (int32_t y = 10; y < 20; ++y)
        for (int32_t x = 10; x < 20; ++x) square.write_pixel(x, y, Rgba{1.f, 1.f, 1.f, 1.f});
    ApplyOpResult edges = find_edges_tiles(square, nullptr, canvas(300, 300));
    ASSERT_TRUE(edges.ok());
    // At the left rim the right-hand column sums to 1 + 2 + 1 = 4 and the transparent left one to
    // 0. A gradient of 4 takes 255 − 1020 below zero, which is clamped to black.
    EXPECT_EQ(edges.value().read_pixel(10, 15), (Rgba{0.f, 0.f, 0.f, 1.f}));
    // The eight neighbours are white as well, so both Sobel sums cancel.
    EXPECT_EQ(edges.value().read_pixel(15, 15), (Rgba{1.f, 1.f, 1.f, 1.f}));
    // Transparent pixels keep alpha 0.
    EXPECT_EQ(edges.value().read_pixel(9, 15).a, 0.f);
}

TEST(EdgeFilterOpsTest, DespeckleSmoothsNoiseAndSharpenEdgesStrengthensEdges) {
    const RgbBytes picture = testing::test_picture(60, 40, 4);
    const TileMap layer = layer_of(picture);
    ApplyOpResult smooth = edge_aware_tiles(layer, nullptr, canvas(60, 40), EdgeFilter::Despeckle);
    ApplyOpResult sharp = edge_aware_tiles(layer, nullptr, canvas(60, 40), EdgeFilter::SharpenEdges);
    ASSERT_TRUE(smooth.ok());
    ASSERT_TRUE(sharp.ok());
    // The sum of absolute differences between horizontal neighbours falls and rises.
    auto roughness = [](const RgbBytes& p) {
        int64_t sum = 0;
        // Three bytes back is the same channel of the previous pixel. At the start of a row that
        // is the last pixel of the row above; these pairs occur in the input's and the output's
        // sum alike.
        for (size_t i = 3; i < p.bytes.size(); ++i) sum += std::abs(int(p.bytes[i]) - int(p.bytes[i - 3]));
        return sum;
    };
    EXPECT_LT(roughness(bytes_of(smooth.value(), 60, 40)), roughness(picture));
    EXPECT_GT(roughness(bytes_of(sharp.value(), 60, 40)), roughness(picture));
}

}  // namespace
}  // namespace orvane
