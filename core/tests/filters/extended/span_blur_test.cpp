/*
 * Checks the row passes that the blurs are built on, then shape blur and lens blur themselves. A
 * kernel is a list of horizontal pieces, each with a row offset dy: a KernelRun has whole first
 * and last columns, a KernelSpan has fractional edges and a weight. The passes sum the source
 * along these pieces, from prefix sums or an integral, and scale the sum into one output row. The
 * flat buffers hold four floats per pixel with alpha last.
 */
#include "filters/extended/span_blur_passes.h"

#include <gtest/gtest.h>

#include <cmath>

#include "filters/extended/extended_test_support.h"
#include "filters/extended/lens_blur_op.h"
#include "filters/extended/shape_blur_op.h"
#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

using testing::canvas_context;
using testing::layer_of;
using testing::test_picture;

// Fills all four channels from a repeating pattern of thirteenths, so alpha gets no special
// treatment and colours can exceed it: pixel 3 is 6/13, 0, 7/13 with alpha 1/13. That suits passes
// that do not cap colour at alpha.
std::vector<float> ramp_row(int32_t width) {
    std::vector<float> row(size_t(width) * 4);
    for (size_t i = 0; i < row.size(); ++i) row[i] = float((i * 7) % 13) / 13.f;
    return row;
}

TEST(SpanBlurPassesTest, PrefixBlocksOf64And65Pixels) {
    for (int32_t width : {64, 65}) {
        SCOPED_TRACE(width);
        const std::vector<float> row = ramp_row(width);
        const RowPrefixSums sums = build_row_prefix_sums(row, width, 1);
        EXPECT_EQ(sums.blocks(), width == 64 ? 1u : 2u);
        // There is one more group of four bases than there are blocks; the extra group closes the
        // row.
        ASSERT_EQ(sums.bases.size(), (sums.blocks() + 1) * 4);
        double total = 0;
        for (int32_t x = 0; x < width; ++x) {
            total += row[size_t(x) * 4 + 1];
            // prefix(row, n, channel) sums the first n pixels, hence x + 1 to include pixel x,
            // while value gives back the single pixel.
            EXPECT_NEAR(sums.prefix(0, x + 1, 1), total, 1e-5);
            EXPECT_NEAR(sums.value(0, x, 1), row[size_t(x) * 4 + 1], 1e-6);
        }
        // The closing base holds the channel's total for the whole row. It is held to 1e-9, much
        // tighter than the sums inside a block.
        EXPECT_NEAR(sums.bases[sums.blocks() * 4 + 1], total, 1e-9);
        if (width == 65) {
            // Pixel 64 is the first of the second block, and its value must come back exactly,
            // without rounding from the 64 pixels before it.
            EXPECT_EQ(sums.value(0, 64, 2), double(row[64 * 4 + 2]));
        }
    }
}

TEST(SpanBlurPassesTest, ACentredUnitSpanReproducesTheRow) {
    const int32_t width = 70, height = 3;
    std::vector<float> buffer;
    for (int32_t y = 0; y < height; ++y) {
        const std::vector<float> row = ramp_row(width);
        buffer.insert(buffer.end(), row.begin(), row.end());
    }
    const RowPrefixSums sums = build_row_prefix_sums(buffer, width, height);
    // Pixel centres lie on whole numbers, so −0.5 to 0.5 covers just the target pixel.
    const KernelSpan span{0, -0.5f, 0.5f, 1.f};
    std::vector<float> out(size_t(width) * 4);
    fractional_box_blur_rows(sums, std::span(&span, 1), 1.0, 1, out);
    for (size_t i = 0; i < out.size(); ++i) EXPECT_NEAR(out[i], buffer[size_t(width) * 4 + i], 1e-6) << i;
    // An edge at a quarter pixel takes a quarter of the pixel it falls in.
    const KernelSpan quarter{0, -0.5f, -0.25f, 1.f};
    fractional_box_blur_rows(sums, std::span(&quarter, 1), 1.0, 0, out);
    // Index 8 is the red of pixel 2. Its value is 4/13, and a quarter of it is 1/13.
    EXPECT_NEAR(out[8], 0.25f * buffer[8], 1e-6);
}

TEST(SpanBlurPassesTest, RunAtTheLeftEdgeRepeatsTheFirstPixel) {
    const std::vector<float> row = {0.2f, 0.1f, 0.1f, 1.f, 0.5f, 0.4f, 0.3f, 1.f, 0.9f, 0.9f, 0.9f, 1.f};
    const KernelRun run{0, -1, 1};
    std::vector<float> out(12);
    box_mean_from_integral(row, 3, 1, std::span(&run, 1), 3, 0, out);
    // Pixel 0 reads columns −1, 0 and 1, and column −1 repeats pixel 0. For red that is (2 × 0.2 +
    // 0.5) / 3 = 0.3.
    for (size_t c = 0; c < 4; ++c) EXPECT_FLOAT_EQ(out[c], float((2.0 * row[c] + row[4 + c]) / 3.0));
    // A run wholly left of the row counts len × the first pixel.
    const KernelRun left{0, -9, -7};
    box_mean_from_integral(row, 3, 1, std::span(&left, 1), 3, 0, out);
    EXPECT_FLOAT_EQ(out[0], 0.2f);
    // Colours never exceed alpha.
    const std::vector<float> hot = {0.9f, 0.9f, 0.9f, 0.5f};
    const KernelRun self{0, 0, 0};
    std::vector<float> one(4);
    box_mean_from_integral(hot, 1, 1, std::span(&self, 1), 1, 0, one);
    EXPECT_EQ(one, (std::vector<float>{0.5f, 0.5f, 0.5f, 0.5f}));
}

TEST(SpanBlurPassesTest, GrainPassFloorsColoursEvenWithoutGrain) {
    float p[4] = {0.5f, 0.001f, 0.9f, 0.8f};
    lens_blur_grain_pass(p, 3, 4, {});
    // The floor is scaled by alpha: 0.0019215686 × 0.8 is about 0.00154. It takes 0.001 below
    // zero, which is held at 0, and leaves 0.9 at about 0.8985, which is then capped at alpha 0.8.
    EXPECT_FLOAT_EQ(p[0], 0.5f - 0.0019215686f * 0.8f);
    EXPECT_EQ(p[1], 0.f);
    EXPECT_FLOAT_EQ(p[2], 0.8f);
    float clear[4] = {0.3f, 0.3f, 0.3f, 0.f};
    // With alpha 0 the cap forces every colour to 0, even with grain switched on.
    lens_blur_grain_pass(clear, 0, 0, {50, 71.f, false, false});
    EXPECT_EQ(clear[0] + clear[1] + clear[2] + clear[3], 0.f);
    // Mono gives every colour the same grain.
    float mono[4] = {0.5f, 0.5f, 0.5f, 1.f};
    lens_blur_grain_pass(mono, 17, 9, {60, 85.f, true, true});
    EXPECT_EQ(mono[0], mono[1]);
    EXPECT_EQ(mono[1], mono[2]);
}

TEST(ShapeBlurTest, SquareOfRadius10Is21RunsOf21) {
    const std::vector<KernelRun> runs = build_shape_kernel(1, 10.f);
    ASSERT_EQ(runs.size(), 21u);
    uint64_t cells = 0;
    for (const KernelRun& r : runs) {
        // Both ends belong to a run, so its length is last − first + 1: columns −10 to 10 make 21
        // cells.
        EXPECT_EQ(r.last - r.first + 1, 21);
        cells += uint64_t(r.last - r.first + 1);
    }
    EXPECT_EQ(cells, 441u);
}

// Compares run by run in order, so the same cells listed in another order count as different.
bool same_runs(const std::vector<KernelRun>& a, const std::vector<KernelRun>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].dy != b[i].dy || a[i].first != b[i].first || a[i].last != b[i].last) return false;
    return true;
}

TEST(ShapeBlurTest, SmallRadiiActAsFiveAndShapesTruncate) {
    for (float r : {1.f, 2.5f, 4.f}) EXPECT_TRUE(same_runs(build_shape_kernel(0, r), build_shape_kernel(0, 5.f)));
    const TileMap tiles = layer_of(test_picture(40, 30, 3));
    auto run = [&](float shape) {
        return shape_blur_tiles(tiles, nullptr, {{"radius", 6.f}, {"shape", shape}}, canvas_context(40, 30)).value();
    };
    // The shape number is cut to a whole number, not rounded: 2.9 acts as 2 and 5.7 as 5.
    EXPECT_TRUE(testing::same_pixels(run(2.9f), run(2.f)));
    EXPECT_TRUE(testing::same_pixels(run(5.f), run(5.7f)));
    EXPECT_FALSE(testing::same_pixels(run(5.f), run(2.f)));
    // The ring has two runs on the rows through its hole; the circle's rows are discs.
    size_t middle_runs = 0;
    // The comparison adds 0 or 1, which counts the runs on the middle row.
    for (const KernelRun& r : build_shape_kernel(4, 10.f)) middle_runs += r.dy == 0;
    EXPECT_EQ(middle_runs, 2u);
    // The half-width of a row is the floor of √(100 − dy²): 8 at dy = 6 and 0 at dy = 10.
    for (const KernelRun& r : build_shape_kernel(0, 10.f))
        EXPECT_EQ(r.last, int32_t(std::floor(std::sqrt(100.0 - r.dy * r.dy)))) << r.dy;
}

TEST(ShapeBlurTest, OneOpaquePixelSpreadsOverExactlyTheKernel) {
    const std::vector<KernelRun> runs = build_shape_kernel(3, 8.f);
    TileMap tiles;
    tiles.write_pixel(20, 20, Rgba{1.f, 1.f, 1.f, 1.f});
    // Radius 8 around (20, 20) stays clear of the 41 × 41 edges, so no repeated edge pixel adds to
    // the result.
    ApplyOpResult out = shape_blur_tiles(tiles, nullptr, {{"radius", 8.f}, {"shape", 3.f}}, canvas_context(41, 41));
    ASSERT_TRUE(out.ok());
    std::vector<int> expected(41 * 41, 0);
    uint64_t cells = 0;
    // An output pixel gathers from its own position plus the kernel offset, so a single source
    // pixel appears at 20 minus each offset. The kernel comes out mirrored through its centre,
    // which matters for shapes that are not symmetric.
    for (const KernelRun& r : runs)
        for (int32_t dx = r.first; dx <= r.last; ++dx, ++cells) expected[size_t(20 - r.dy) * 41 + size_t(20 - dx)] = 1;
    for (int32_t y = 0; y < 41; ++y)
        for (int32_t x = 0; x < 41; ++x) {
            const float a = out.value().read_pixel(x, y).a;
            ASSERT_EQ(a > 0.f, expected[size_t(y) * 41 + size_t(x)] == 1) << x << "," << y;
            if (a > 0.f) {
                ASSERT_FLOAT_EQ(a, float(1.0 / double(cells)));
            }
        }
}

TEST(ShapeBlurTest, SquareMatchesScipyUniformFilter) {
    ORVANE_REQUIRE_PEER(testing::scipy_present());
    const testing::RgbBytes picture = test_picture(83, 61, 4);
    ApplyOpResult out = shape_blur_tiles(layer_of(picture), nullptr, {{"radius", 10.f}, {"shape", 1.f}},
                                         canvas_context(83, 61));
    ASSERT_TRUE(out.ok());
    // The 21 × 21 window is radius 10 on both sides of a pixel, size 1 on the last axis keeps the
    // channels apart, and nearest mode repeats edge pixels as the blur does. The picture has three
    // channels, so an alpha of ones is appended.
    const std::vector<float> expected = testing::python_floats(
        picture,
        "import scipy.ndimage as ndi\n"
        "c = ndi.uniform_filter(a.astype(np.float64) / 255, size=(21, 21, 1), mode='nearest')\n"
        "out = np.concatenate([c, np.ones(c.shape[:2] + (1,))], axis=2)\n");
    const std::vector<float> got = testing::layer_floats(out.value(), Rect{0, 0, 83, 61});
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) ASSERT_NEAR(got[i], expected[i], 1e-6) << i;
}

TEST(LensBlurTest, RadiusFourHasAtMostFiveSpans) {
    const LensAperture a = lens_aperture_params({{"radius", 4.f}, {"shape", 3.f}});
    EXPECT_NEAR(a.rho, 1.32f, 1e-6f);
    const std::vector<KernelSpan> spans = build_aperture_kernel(a);
    EXPECT_GE(spans.size(), 1u);
    EXPECT_LE(spans.size(), 5u);
    // A reach of 1.32 pixels touches at most the rows from −2 to 2, which is where the limit of
    // five spans comes from.
    for (const KernelSpan& s : spans) EXPECT_LE(std::abs(s.dy), 2);
    // Radius 3 gives an empty kernel, which means no blur; the margin is still 1 when no
    // parameters are given.
    EXPECT_TRUE(build_aperture_kernel(lens_aperture_params({{"radius", 3.f}})).empty());
    EXPECT_EQ(lens_blur_margin({}), 1);
}

TEST(LensBlurTest, FullCurvatureIsOneDiscForEveryShapeAndRotation) {
    const std::vector<KernelSpan> disc = build_aperture_kernel(lens_aperture_params({{"radius", 20.f}, {"curvature", 100.f}}));
    for (float shape : {0.f, 2.f, 5.f})
        for (float rotation : {0.f, 33.f, 270.f}) {
            const std::vector<KernelSpan> other = build_aperture_kernel(
                lens_aperture_params({{"radius", 20.f}, {"curvature", 100.f}, {"shape", shape}, {"rotation", rotation}}));
            ASSERT_EQ(other.size(), disc.size());
            // Edges are compared with a small tolerance, while the weights must be identical.
            for (size_t i = 0; i < disc.size(); ++i) {
                EXPECT_NEAR(other[i].left, disc[i].left, 1e-4f);
                EXPECT_NEAR(other[i].right, disc[i].right, 1e-4f);
                EXPECT_EQ(other[i].weight, disc[i].weight);
            }
        }
}

TEST(LensBlurTest, ThresholdOf255LeavesWhiteUnboosted) {
    // Without blur (radius 3) only the boost and the floor act.
    const TileMap tiles = testing::map_of({{0, 0, Rgba{1.f, 1.f, 1.f, 1.f}}, {1, 0, Rgba{0.5f, 0.5f, 0.5f, 1.f}}});
    ApplyOpResult out = lens_blur_tiles(tiles, nullptr, {{"radius", 3.f}, {"brightness", 100.f}, {"threshold", 255.f}},
                                        canvas_context(2, 1));
    ASSERT_TRUE(out.ok());
    // White is level 255 and does not count as above a threshold of 255, so just the floor is
    // taken off.
    EXPECT_FLOAT_EQ(out.value().read_pixel(0, 0).r, 1.f - 0.0019215686f);
    ApplyOpResult low = lens_blur_tiles(tiles, nullptr, {{"radius", 3.f}, {"brightness", 100.f}, {"threshold", 100.f}},
                                        canvas_context(2, 1));
    ASSERT_TRUE(low.ok());
    // 0.5 is level 127.5, above the threshold of 100, so the boost must lift it past 0.6.
    EXPECT_GT(low.value().read_pixel(1, 0).r, 0.6f);
}

TEST(LensBlurTest, UniformOpaqueLayerKeepsItsColourUpToTheFloor) {
    TileMap tiles;
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 30; ++x) tiles.write_pixel(x, y, Rgba{0.4f, 0.6f, 0.2f, 1.f});
    ApplyOpResult out = lens_blur_tiles(tiles, nullptr, {{"radius", 15.f}, {"shape", 3.f}, {"curvature", 30.f}},
                                        canvas_context(30, 30));
    ASSERT_TRUE(out.ok());
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 30; ++x) {
            const Rgba p = out.value().read_pixel(x, y);
            // On a flat layer the normalised kernel must give the colour back everywhere,
            // including at the borders where edge pixels repeat. What remains is the floor at
            // alpha 1: 0.4 becomes about 0.39808.
            ASSERT_NEAR(p.r, 0.4f - 0.0019215686f, 1e-5f);
            ASSERT_NEAR(p.g, 0.6f - 0.0019215686f, 1e-5f);
        }
}

}  // namespace
}  // namespace orvane
