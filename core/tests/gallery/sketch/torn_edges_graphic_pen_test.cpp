// Torn Edges and Graphic Pen: their parameter curves and counts, two colours on the 1/255
// grid, the threshold of the selected pixels only, tile independence and pool sizes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "base/parallel.h"
#include "gallery/gallery_test_setup.h"
#include "gallery/sketch/graphic_pen.h"
#include "gallery/sketch/torn_edges.h"
#include "ops/apply_op.h"
#include "pixels/blur/blur_dense_buffer.h"
#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

const OpContext kBlackOnWhite{{0, 0, 64, 48}, {0.f, 0.f, 0.f}, {1.f, 1.f, 1.f}};

// Gives the rectangle as row-major premultiplied floats, or an empty vector after recording a
// failure.
std::vector<float> dense(const TileMap& tiles, const Rect& r) {
    Result<std::vector<float>> b = read_tiles_to_buffer(tiles, r);
    EXPECT_TRUE(b.ok());
    return b.ok() ? std::move(b.value()) : std::vector<float>{};
}

// Contrasts outside 1 to 25 take the value at the nearest end. The gain runs on smoothly through
// 20 and then follows 4 × contrast − 20, so 22.5 gives 70. The spread is 0 below 20 and jumps to
// 75.3 there, so rows on both sides of 20 are needed.
TEST(TornEdges, GainAndSpreadCurves) {
    const struct {
        double contrast, gain, spread;
    } table[] = {{1, 2.22, 0},      {5, 6.54, 0},   {10, 15.76, 0}, {13, 23.65, 0},    {17, 49.78, 0},
                 {19, 56.593333333333334, 0},    {20, 60, 75.3}, {21, 64, 75.9}, {22.5, 70, 85.5}, {25, 80, 125},
                 {0, 2.22, 0},      {3, 4.38, 0},   {40, 80, 125}};
    for (const auto& c : table) {
        EXPECT_NEAR(torn_edges_gain(c.contrast), c.gain, 1e-9) << c.contrast;
        EXPECT_NEAR(torn_edges_spread(c.contrast), c.spread, 1e-9) << c.contrast;
    }
}

TEST(GraphicPen, SamplesPerLengthAndTheThresholdWithoutSelectedPixels) {
    // Entry 0 belongs to length 1. The runs of equal counts vary between two and four lengths, so
    // every length is listed.
    const int32_t expected[] = {1, 1, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 5, 5, 5};
    for (uint32_t length = 1; length <= 15; ++length)
        EXPECT_EQ(graphic_pen_samples(length), expected[length - 1]) << length;
    EXPECT_EQ(graphic_pen_threshold({}, 50.0), 128.0);
    // The values are passed unsorted on purpose: the percentage picks from their ascending order
    // 10, 20, 30, 300. So 0 gives the smallest and 60 the third.
    EXPECT_EQ(graphic_pen_threshold({300.0, 10.0, 20.0, 30.0}, 0.0), 10.0);
    EXPECT_EQ(graphic_pen_threshold({300.0, 10.0, 20.0, 30.0}, 60.0), 30.0);
    EXPECT_EQ(graphic_pen_threshold({300.0, 10.0, 20.0, 30.0}, 100.0), 128.0);  // the largest, capped
}

TEST(TornEdgesGraphicPen, KeepAlphaClearTransparentPixelsAndStayOnTheGrid) {
    const Rect r{0, 0, 64, 48};
    const std::vector<float> in = dense(testing::gallery_test_picture(64, 48), r);
    const std::vector<float> outs[] = {
        apply_torn_edges(GalleryBuffer{in, r}, 25, 11, 17, kBlackOnWhite),
        apply_torn_edges(GalleryBuffer{in, r}, 10, 1, 25, kBlackOnWhite),
        apply_graphic_pen(GalleryBuffer{in, r}, nullptr, 15, 50, 0, kBlackOnWhite),
        apply_graphic_pen(GalleryBuffer{in, r}, nullptr, 4, 30, 3, kBlackOnWhite),
    };
    for (const std::vector<float>& out : outs) {
        // Counts the pixels at each end of the range, so that a filter answering with one flat
        // colour cannot pass.
        int ink = 0, paper = 0;
        for (size_t i = 0; i < in.size(); i += 4) {
            const float a = in[i + 3];
            ASSERT_EQ(out[i + 3], a);
            if (!(a > 0.f)) {
                ASSERT_EQ(out[i] + out[i + 1] + out[i + 2], 0.f);
                continue;
            }
            // Straight level on the 0 to 255 scale; the clear pixels skipped above would divide by
            // zero here.
            const float level = out[i] / a * 255.f;
            ASSERT_NEAR(level, std::round(level), 1e-3f);
            ASSERT_EQ(out[i], out[i + 2]);
            // After the grid check, below 0.5 can only mean level 0 and above 254.5 only level
            // 255. Each true comparison adds one.
            ink += level < 0.5f;
            paper += level > 254.5f;
        }
        EXPECT_GT(ink, 0);
        EXPECT_GT(paper, 0);
    }
}

// Runs the same picture with and without a selection on its light half. A threshold taken from the
// whole layer in both runs would make them agree on that half.
TEST(GraphicPen, TakesItsThresholdFromTheSelectedPixelsOnly) {
    testing::ensure_gallery_engine();
    TileMap tiles;
    // The left 30 columns are dark, about level 25, and the right 30 light, level 153, so leaving
    // one half out moves the distribution a long way.
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 60; ++x) tiles.write_pixel(x, y, x < 30 ? Rgba{0.1f, 0.1f, 0.1f, 1.f} : Rgba{0.6f, 0.6f, 0.6f, 1.f});
    MaskTiles right;
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 30; x < 60; ++x) right.write_value(x, y, 1.f);
    const ParamMap params{{"length", 9.f}, {"balance", 30.f}, {"direction", 1.f}};
    const OpContext context{{0, 0, 60, 40}, {0.f, 0.f, 0.f}, {1.f, 1.f, 1.f}};
    const ApplyOpResult whole = apply_op("filter.sketch.graphic_pen", tiles, nullptr, params, context);
    const ApplyOpResult part = apply_op("filter.sketch.graphic_pen", tiles, &right, params, context);
    ASSERT_TRUE(whole.ok() && part.ok());
    // The light half alone puts its 30 % value near 123, inking a quarter of it; with the
    // dark half counted the threshold falls among the dark strokes and the light half is paper.
    int differ = 0;
    // Unselected pixels must keep their input value exactly, not merely look close to it.
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 30; ++x) ASSERT_EQ(part->read_pixel(x, y).r, tiles.read_pixel(x, y).r);
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 30; x < 60; ++x) differ += part->read_pixel(x, y).r != whole->read_pixel(x, y).r;
    // One changed pixel in the light half is enough, because its content and parameters are the
    // same in both runs and only the selection differs.
    EXPECT_GT(differ, 0);
}

TEST(TornEdgesGraphicPen, JoinAcrossTilesAndKeepTheirBytesOnOneThread) {
    testing::ensure_gallery_engine();
    // The small picture serves as the top-left corner of the large one, so equal positions can be
    // compared although the layers differ in extent.
    const TileMap small = testing::gallery_test_picture(512, 512), large = testing::gallery_test_picture(1024, 1024);
    const std::pair<const char*, ParamMap> calls[] = {
        {"filter.sketch.torn_edges", {{"balance", 20.f}, {"smoothness", 4.f}, {"contrast", 22.f}}},
        {"filter.sketch.graphic_pen", {{"length", 12.f}, {"balance", 100.f}, {"direction", 2.f}}},
    };
    for (const auto& [id, params] : calls) {
        SCOPED_TRACE(id);
        const ApplyOpResult a = apply_op(id, small, nullptr, params, {{0, 0, 512, 512}, {}, {1.f, 1.f, 1.f}});
        const ApplyOpResult b = apply_op(id, large, nullptr, params, {{0, 0, 1024, 1024}, {}, {1.f, 1.f, 1.f}});
        ASSERT_TRUE(a.ok() && b.ok());
        // Torn Edges depends only on nearby pixels, so its results must match. The last 18 columns
        // and rows are left out because there the small picture ends while the large one goes on;
        // the top and left edges are the same in both.
        if (std::string_view(id) == "filter.sketch.torn_edges")  // Graphic Pen's threshold is the layer's
            for (int32_t y = 0; y < 512 - 18; ++y)
                for (int32_t x = 0; x < 512 - 18; ++x) {
                    const Rgba p = a->read_pixel(x, y), q = b->read_pixel(x, y);
                    // Compares all four channels as bytes, so even a rounding difference caused by
                    // the larger extent would fail.
                    ASSERT_EQ(std::memcmp(&p, &q, sizeof p), 0) << x << "," << y;
                }
        // The single-thread setting ends with the lambda, before the next filter runs. This check
        // covers Graphic Pen too, since the layer, and with it the threshold, is the same in both
        // runs.
        const ApplyOpResult one = [&, &id = id, &params = params] {
            ScopedPoolSize single(1);
            return apply_op(id, small, nullptr, params, {{0, 0, 512, 512}, {}, {1.f, 1.f, 1.f}});
        }();
        ASSERT_TRUE(one.ok());
        EXPECT_TRUE(testing::same_pixels(*a, *one));
    }
}

}  // namespace
}  // namespace orvane
