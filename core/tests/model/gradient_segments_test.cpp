// Segment lookup with mid-points, reversed mid-points and Gradient Map stops.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/gradient_segments.h"

namespace orvane {
namespace {

// Builds stops from pairs of position and mid-point. Kind and colour are filler, as the tests that
// use it look only at where a position falls.
std::vector<GradientStop> stops(std::initializer_list<std::pair<float, float>> pos_mid) {
    std::vector<GradientStop> out;
    for (auto [p, m] : pos_mid) out.push_back(GradientStop{p, m, 0, Rgb{}});
    return out;
}

TEST(GradientSegments, MidPointsBendTheSegment) {
    // The result holds the index of the stop that starts the segment and the position within it,
    // already bent by the mid-point.
    EXPECT_EQ(gradient_segment_at(stops({{0, 0.5f}, {1, 0.5f}}), 0.25f), (StopSegment{0, 0.25f}));
    const auto quarter = stops({{0, 0.25f}, {1, 0.5f}});
    EXPECT_EQ(gradient_segment_at(quarter, 0.25f), (StopSegment{0, 0.5f}));
    // 0.625 lies half-way between the mid-point 0.25 and the end 1, so it maps half-way between
    // 0.5 and 1, to 0.75.
    EXPECT_EQ(gradient_segment_at(quarter, 0.625f), (StopSegment{0, 0.75f}));
    // A mid-point of 0 acts as 0.01, of 1 as 0.99.
    EXPECT_EQ(gradient_segment_at(stops({{0, 0.f}, {1, 0.5f}}), 0.01f), (StopSegment{0, 0.5f}));
    EXPECT_EQ(gradient_segment_at(stops({{0, 1.f}, {1, 0.5f}}), 0.99f), (StopSegment{0, 0.5f}));
}

TEST(GradientSegments, OutsideAndOnStops) {
    const auto three = stops({{0.2f, 0.5f}, {0.5f, 0.5f}, {0.8f, 0.5f}});
    // No segment starts at the last stop, so a position on it or beyond gives no result, just like
    // one before the first stop. The caller has to use the end stop's value there.
    EXPECT_FALSE(gradient_segment_at(three, 0.8f));
    EXPECT_FALSE(gradient_segment_at(three, 0.9f));
    EXPECT_FALSE(gradient_segment_at(three, 0.1f));
    EXPECT_FALSE(gradient_segment_at(stops({{0, 0.5f}}), 0.f));
    // An inner stop belongs to the segment on its right, at fraction 0.
    EXPECT_EQ(gradient_segment_at(three, 0.5f), (StopSegment{1, 0.f}));
    // Two stops at one position never form the segment found.
    const auto twin = stops({{0, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {1, 0.5f}});
    // The segment from stop 1 to stop 2 has no width, and a fraction within it would divide by
    // zero. The search moves on to stop 2, which starts the next real segment.
    EXPECT_EQ(gradient_segment_at(twin, 0.5f)->index, 2u);
    const std::vector<AlphaStop> alphas = {AlphaStop{0, 0.5f, 1}, AlphaStop{1, 0.5f, 0}};
    EXPECT_EQ(opacity_segment_at(alphas, 0.5f), (StopSegment{0, 0.5f}));
}

TEST(GradientSegments, ReversedMidPoints) {
    const std::vector<float> mids = {0.3f, 0.6f, 0.9f};
    const auto r = reversed_stop_midpoints(mids);
    ASSERT_EQ(r.size(), 3u);
    // Three mid-points 0.3, 0.6, 0.9 become 1 - 0.6, 1 - 0.3 and 0.5; the 0.9 of the last stop is
    // not used.
    EXPECT_FLOAT_EQ(r[0], 0.4f);
    EXPECT_FLOAT_EQ(r[1], 0.7f);
    EXPECT_EQ(r[2], 0.5f);
}

TEST(GradientSegments, GradientMapStopsFromParameters) {
    const ParamMap p = {{"gm_12_pos", 0.25f}, {"gm_12_r", 1.f}, {"gm_13_kind", 300.f}, {"gm_13_mid", 0.4f}};
    EXPECT_EQ(gradient_map_stop_param(p, 12, "pos"), 0.25f);
    // The range is half-open: 12 to 14 reads the stops 12 and 13.
    const auto s = gradient_stops_from_params(p, 12, 14);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].kind, 0);
    EXPECT_EQ(s[0].color, (Rgb{1.f, 0.f, 0.f}));
    // A kind of 300 is held at 255; a plain narrowing to eight bits would wrap it to 44.
    EXPECT_EQ(s[1].kind, 255);
    EXPECT_EQ(s[1].mid, 0.4f);
}

TEST(GradientSegments, GradientMapGradientFromItsKeys) {
    // The count key gm_n decides whether there is a gradient at all; other gm_ keys without it do
    // not make one.
    EXPECT_FALSE(gradient_map_from_params({{"gm_0_pos", 0.5f}, {"gm_smooth", 0.2f}}).has_value());

    // A count of 0 is still a gradient, only one without stops, which a caller must tell apart
    // from no gradient.
    const auto none = gradient_map_from_params({{"gm_n", 0.f}});
    ASSERT_TRUE(none.has_value());
    EXPECT_EQ(none->name, "Custom");
    EXPECT_TRUE(none->group.empty());
    EXPECT_TRUE(none->stops.empty());
    EXPECT_TRUE(none->alpha_stops.empty());
    EXPECT_EQ(none->smoothness, 1.f);

    // 2.9 reads two stops, given out of order: sorted by position, clamped to 0 … 1.
    const auto two = gradient_map_from_params({{"gm_n", 2.9f},
                                               {"gm_0_pos", 0.8f},
                                               {"gm_0_r", 1.5f},
                                               {"gm_0_kind", 2.f},
                                               {"gm_1_pos", -0.5f},
                                               {"gm_1_mid", 0.3f},
                                               {"gm_1_b", 0.5f},
                                               {"gm_2_pos", 0.1f},
                                               {"gm_smooth", 0.4f}});
    ASSERT_TRUE(two.has_value());
    ASSERT_EQ(two->stops.size(), 2u);
    // This is stop 1 of the parameters, moved from -0.5 to 0 and therefore first. Stop 0 follows
    // with its red cut from 1.5 to 1 and a mid-point of 0, since a missing key reads as 0 and not
    // as the usual 0.5. The gm_2 key lies beyond the count and is ignored.
    EXPECT_EQ(two->stops[0], (GradientStop{0.f, 0.3f, 0, Rgb{0.f, 0.f, 0.5f}}));
    EXPECT_EQ(two->stops[1], (GradientStop{0.8f, 0.f, 2, Rgb{1.f, 0.f, 0.f}}));
    EXPECT_EQ(two->smoothness, 0.4f);

    // A stop without keys is black at 0; counts that are no count read nothing; a huge
    // one reads at most the cap.
    const auto blank = gradient_map_from_params({{"gm_n", 1.f}});
    ASSERT_EQ(blank->stops.size(), 1u);
    EXPECT_EQ(blank->stops[0], (GradientStop{0.f, 0.f, 0, Rgb{0.f, 0.f, 0.f}}));
    // Converting a NaN or an out-of-range float to an integer is undefined in C++, so the count
    // must be bounded while it is still a float. Fractions are cut off, not rounded: 7.99 reads
    // seven stops.
    const struct {
        float n;
        size_t stops;
    } counts[] = {{-3.f, 0}, {std::nanf(""), 0}, {3e38f, kMaxGradientMapStops},
                  {std::numeric_limits<float>::infinity(), kMaxGradientMapStops}, {1024.5f, 1024}, {7.99f, 7}};
    for (const auto& c : counts) EXPECT_EQ(gradient_map_from_params({{"gm_n", c.n}})->stops.size(), c.stops) << c.n;
}

}  // namespace
}  // namespace orvane
