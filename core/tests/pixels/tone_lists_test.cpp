/*
 * Feeds small hand-made lists to the tone and geometry helpers and compares what comes back with
 * values worked out by hand. The tests share nothing but the NaN constant and can run in any
 * order. Exact comparison is used where the arithmetic has an exact answer, float tolerance where
 * rounding enters.
 */
#include "pixels/tone_lists.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace orvane {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(ToneLists, EqualizeSumsTheThreeChannelsPerBin) {
    std::array<uint64_t, 256> r{}, g{}, b{};
    r[0] = g[0] = b[0] = 10;  // every channel of 10 pixels in bin 0
    // 2^40 does not fit in 32 bits, so the sum must be widened first; 2^40 + 3 is still exact in a
    // double.
    r[255] = 1, g[255] = 2, b[255] = uint64_t(1) << 40;
    const std::vector<double> sum = equalize_histogram_sum(r, g, b);
    ASSERT_EQ(sum.size(), 256u);
    EXPECT_EQ(sum[0], 30.0);
    EXPECT_EQ(sum[255], double((uint64_t(1) << 40) + 3));
    EXPECT_EQ(sum[128], 0.0);
}

TEST(ToneLists, ComplementedAccumulatorsRunFromTheEnd) {
    const std::vector<BrightnessSums> records{{2, {10.0, 20.0, 30.0}}, {1, {255.0, 0.0, 100.0}}};
    const auto out = complement_accumulators(records);
    ASSERT_EQ(out.size(), 2u);
    // The last record comes out first, each sum turned into count * 255 - sum: for two pixels, 510
    // - 10 = 500.
    EXPECT_EQ(out[0], (std::array<double, 4>{1.0, 0.0, 255.0, 155.0}));
    EXPECT_EQ(out[1], (std::array<double, 4>{2.0, 500.0, 490.0, 480.0}));
}

TEST(ToneLists, CoincidentSplinePointsKeepAFiniteSlope) {
    const std::vector<float> xs{0.f, 0.5f, 0.5f, 1.f}, ys{0.f, 0.2f, 0.8f, 1.f};
    const std::vector<float> h = spline_interval_widths(xs);
    ASSERT_EQ(h.size(), 3u);
    // Equal x values get a tiny width instead of zero, so the slope 0.6 / 0.000001 stays finite.
    EXPECT_EQ(h[1], 0.000001f);
    const std::vector<float> d = spline_slopes(ys, h);
    ASSERT_EQ(d.size(), 3u);
    EXPECT_TRUE(std::isfinite(d[1]));
    EXPECT_FLOAT_EQ(d[0], 0.4f);
    EXPECT_TRUE(spline_interval_widths(std::vector<float>{1.f}).empty());
}

TEST(ToneLists, PaddedRowPlacesTheRowAmongPadding) {
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(padded_row(std::vector<float>{1.f, 2.f}, 1, 4, inf), (std::vector<float>{inf, 1.f, 2.f, inf}));
}

TEST(ToneLists, TonePlanesOfShadowsHighlights) {
    // Straight (1, 0.5, 0) at alpha 0.5; a transparent pixel; one NaN colour component.
    const std::vector<Rgba> px{{0.5f, 0.25f, 0.f, 0.5f}, {0.7f, 0.7f, 0.7f, 0.f}, {kNaN, 0.5f, 0.25f, 1.f}};
    const std::vector<float> luma = unpremultiplied_luma(px);
    EXPECT_FLOAT_EQ(luma[0], 0.299f + 0.587f * 0.5f);
    EXPECT_EQ(luma[1], 0.f);
    const std::vector<float> tone = shadow_highlight_tone(px);
    EXPECT_FLOAT_EQ(tone[0], (1.f + luma[0]) * 0.5f);
    EXPECT_EQ(tone[1], 0.f);
    EXPECT_EQ(channel_plane(px, 3), (std::vector<float>{0.5f, 0.f, 1.f}));
    // The plane keeps the stored premultiplied 0.5, not the straight 1.
    EXPECT_EQ(channel_plane(px, 0)[0], 0.5f);
}

TEST(ToneLists, DetailKeysAndBounds) {
    EXPECT_EQ(encode_signed_detail(std::vector<float>{0.f, -200.f, 200.f}), (std::vector<float>{128.f / 255, 0.f, 1.f}));
    const std::vector<Rgba> px{{1.f, 1.f, 1.f, 1.f}, {-1.f, 0.f, 0.f, 1.f}, {1e6f, 1e6f, 1e6f, 1.f}};
    // White gives 3 * 65535 = 196605; negatives stop at 0 and huge values at the 32-bit maximum.
    EXPECT_EQ(brightness_key_u32(px), (std::vector<uint32_t>{196605, 0, 4294967295u}));
    const std::vector<Segment> segs{{10.f, 0.f, 0.f, 4.f, 2.f, 5.f}, {0.f, 0.f, 1.f, 1.f, kNaN, 1.f}};
    const std::vector<BoxF> boxes = segment_bounds(segs);
    // The larger radius, 5, pads every side; a NaN radius below yields to the other one.
    EXPECT_EQ(boxes[0], (BoxF{-5.f, -5.f, 15.f, 9.f}));
    EXPECT_EQ(boxes[1], (BoxF{-1.f, -1.f, 2.f, 2.f}));
    const std::vector<std::pair<float, bool>> coords{{1.f, true}, {1.f, false}};
    const auto moved = transform_flagged_coords(coords, 2.f, 1.f, 3.f, -1.f);
    EXPECT_EQ(moved[0], (std::pair<float, bool>{3.f, true}));
    EXPECT_EQ(moved[1], (std::pair<float, bool>{2.f, false}));
}

}  // namespace
}  // namespace orvane
