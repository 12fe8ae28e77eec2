/*
 * Checks the median, dust, minimum and maximum filters, which replace a pixel by a ranked value
 * from the window around it. On 8-bit pictures they are found by id and compared byte for byte
 * with scipy run on the same picture. The remaining tests cover what that comparison leaves out:
 * the dust threshold, growth into transparent areas, the round window and selections. Those on
 * single pixels and selections call the tile functions directly.
 */
#include "filters/rank_filter_ops.h"

#include <gtest/gtest.h>

#include <string>

#include "filters/engine_filters.h"
#include "filters/filter_test_images.h"
#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

using testing::bytes_of;
using testing::layer_of;
using testing::python_filter;
using testing::RgbBytes;
using testing::same_bytes;

// Crosses a tile border in both directions, so windows straddle tiles.
constexpr int32_t kWidth = 300;
constexpr int32_t kHeight = 270;

OpContext canvas_context(int32_t width, int32_t height) {
    OpContext c;
    c.rect = Rect{0, 0, width, height};
    return c;
}

// Goes through the filter registry, so the id is tested along with the kernel. The ASSERT macros
// cannot be used in a function that returns a value, so a failure is recorded with EXPECT and an
// empty picture is returned.
RgbBytes run_filter(const char* id, const RgbBytes& picture, const ParamMap& params) {
    const TileMapKernel* kernel = find_engine_filter(id);
    EXPECT_NE(kernel, nullptr) << id;
    if (!kernel) return {};
    ApplyOpResult result = (*kernel)(layer_of(picture), nullptr, params, canvas_context(picture.width, picture.height));
    EXPECT_TRUE(result.ok()) << id;
    if (!result.ok()) return {};
    return bytes_of(result.value(), picture.width, picture.height);
}

// A radius r becomes a window of 2r + 1, so radius 2 is size (5, 5, 1). The final 1 keeps scipy
// from mixing the colour channels.
struct PeerCase {
    const char* id;
    ParamMap params;
    std::string scipy;  // over the array a, per channel (size = 2r + 1, mode 'nearest')
};

TEST(RankFilterPeerTest, EightBitRgbEqualsScipyNdimageExactly) {
    ORVANE_REQUIRE_PEER(testing::scipy_present());
    const RgbBytes picture = testing::test_picture(kWidth, kHeight);
    // Dust with threshold 0 must equal the plain median: a pixel that differs by 0 already has the
    // median value, and the others are replaced. The maximum row with shape 0 shows that this
    // value selects the square window.
    const std::vector<PeerCase> cases = {
        {"filter.noise.median", {{"radius", 1.f}}, "ndi.median_filter(a, size=(3, 3, 1), mode='nearest')"},
        {"filter.noise.median", {{"radius", 2.f}}, "ndi.median_filter(a, size=(5, 5, 1), mode='nearest')"},
        {"filter.noise.median", {{"radius", 3.f}}, "ndi.median_filter(a, size=(7, 7, 1), mode='nearest')"},
        {"filter.noise.dust", {{"radius", 2.f}, {"threshold", 0.f}},
         "ndi.median_filter(a, size=(5, 5, 1), mode='nearest')"},
        {"filter.other.minimum", {{"radius", 1.f}}, "ndi.minimum_filter(a, size=(3, 3, 1), mode='nearest')"},
        {"filter.other.minimum", {{"radius", 4.f}}, "ndi.minimum_filter(a, size=(9, 9, 1), mode='nearest')"},
        {"filter.other.maximum", {{"radius", 1.f}}, "ndi.maximum_filter(a, size=(3, 3, 1), mode='nearest')"},
        {"filter.other.maximum", {{"radius", 5.f}, {"shape", 0.f}},
         "ndi.maximum_filter(a, size=(11, 11, 1), mode='nearest')"},
    };
    for (const PeerCase& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " radius " + std::to_string(c.params.at("radius")));
        EXPECT_TRUE(same_bytes(run_filter(c.id, picture, c.params), python_filter(picture, c.scipy)));
    }
}

TEST(RankFilterOpsTest, DustThresholdKeepsPixelsTheMedianMovesLittle) {
    const RgbBytes picture = testing::test_picture(64, 48, 7);
    const RgbBytes median = run_filter("filter.noise.median", picture, {{"radius", 2.f}});
    const RgbBytes dust = run_filter("filter.noise.dust", picture, {{"radius", 2.f}, {"threshold", 20.f}});
    size_t kept = 0, replaced = 0;
    for (size_t px = 0; px < size_t(64 * 48); ++px) {
        // The largest difference among the three channels decides for the whole pixel. With
        // differences of 5, 21 and 0 and a threshold of 20, all three channels take the median; a
        // difference of exactly 20 keeps the pixel.
        int diff = 0;
        for (size_t c = 0; c < 3; ++c)
            diff = std::max(diff, std::abs(int(median.bytes[px * 3 + c]) - int(picture.bytes[px * 3 + c])));
        const uint8_t* want = diff <= 20 ? &picture.bytes[px * 3] : &median.bytes[px * 3];
        for (size_t c = 0; c < 3; ++c) ASSERT_EQ(dust.bytes[px * 3 + c], want[c]) << "pixel " << px;
        ++(diff <= 20 ? kept : replaced);
    }
    // Both outcomes have to occur, or the loop would have tested only one side of the threshold.
    EXPECT_GT(kept, 0u);
    EXPECT_GT(replaced, 0u);
}

TEST(RankFilterOpsTest, MaximumSpreadsContentBeyondTheLayerWithinTheCanvasOnly) {
    // One opaque pixel near the canvas corner: Maximum grows it into a square clipped to
    // the canvas; the round window leaves the corners of its square partly covered.
    const TileMap tiles = testing::map_of({{1, 1, Rgba{1.f, 0.5f, 0.25f, 1.f}}});
    const OpContext ctx = canvas_context(10, 10);
    ApplyOpResult square = maximum_tiles(tiles, nullptr, {{"radius", 2.f}}, ctx);
    ASSERT_TRUE(square.ok());
    // Radius 2 around (1, 1) reaches from -1 to 3 on each axis; the canvas cuts off -1, leaving
    // pixels 0 to 3.
    ASSERT_EQ(square.value().alpha_bounds(), (Rect{0, 0, 4, 4}));
    EXPECT_EQ(square.value().read_pixel(3, 3), (Rgba{1.f, 0.5f, 0.25f, 1.f}));
    ApplyOpResult round = maximum_tiles(tiles, nullptr, {{"radius", 2.f}, {"shape", 1.f}}, ctx);
    ASSERT_TRUE(round.ok());
    // Coverage depends on the offset from the centre (1, 1). Offset (1, 1) is fully inside, (2, 0)
    // has 63/64, (2, 1) has 49/64 and (2, 2) has 9/64. Floats hold these fractions exactly, so
    // equality can be tested.
    EXPECT_EQ(round.value().read_pixel(2, 2).a, 1.f);
    EXPECT_EQ(round.value().read_pixel(3, 1).a, 0.984375f);
    EXPECT_EQ(round.value().read_pixel(3, 2).a, 0.765625f);
    EXPECT_EQ(round.value().read_pixel(3, 3).a, 0.140625f);
    EXPECT_EQ(round.value().read_pixel(4, 1).a, 0.f);
    // Minimum of the same pixel removes it.
    ApplyOpResult minimum = minimum_tiles(tiles, nullptr, {{"radius", 1.f}}, ctx);
    ASSERT_TRUE(minimum.ok());
    // The window around the pixel also contains transparent neighbours, so the lowest alpha is 0
    // and no content is left to have bounds.
    EXPECT_FALSE(minimum.value().alpha_bounds().has_value());
}

TEST(RankFilterOpsTest, SelectionKeepsUnselectedPixels) {
    const RgbBytes picture = testing::test_picture(40, 30, 3);
    const TileMap tiles = layer_of(picture);
    // Columns 0 to 19 are selected; the rest is never written and counts as unselected.
    MaskTiles selection;
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 20; ++x) selection.write_value(x, y, 1.f);
    ApplyOpResult result = median_tiles(tiles, &selection, {{"radius", 2.f}}, canvas_context(40, 30));
    ASSERT_TRUE(result.ok());
    // The reference is the median of the whole picture without a selection. Matching it up to
    // column 19 means the window there still reads the unselected columns 20 and 21: a selection
    // limits what is written, not what is read.
    const RgbBytes all = run_filter("filter.noise.median", picture, {{"radius", 2.f}});
    const RgbBytes got = bytes_of(result.value(), 40, 30);
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 40; ++x)
            for (int32_t c = 0; c < 3; ++c) {
                const size_t i = (size_t(y) * 40 + size_t(x)) * 3 + size_t(c);
                ASSERT_EQ(got.bytes[i], x < 20 ? all.bytes[i] : picture.bytes[i]) << x << "," << y;
            }
}

}  // namespace
}  // namespace orvane
