// Segment lookup with mid-points, reversed mid-points and Gradient Map stops.
#include <gtest/gtest.h>

#include "model/gradient_segments.h"

namespace orvane {
namespace {

std::vector<GradientStop> stops(std::initializer_list<std::pair<float, float>> pos_mid) {
    std::vector<GradientStop> out;
    for (auto [p, m] : pos_mid) out.push_back(GradientStop{p, m, 0, Rgb{}});
    return out;
}

TEST(GradientSegments, MidPointsBendTheSegment) {
    EXPECT_EQ(gradient_segment_at(stops({{0, 0.5f}, {1, 0.5f}}), 0.25f), (StopSegment{0, 0.25f}));
    const auto quarter = stops({{0, 0.25f}, {1, 0.5f}});
    EXPECT_EQ(gradient_segment_at(quarter, 0.25f), (StopSegment{0, 0.5f}));
    EXPECT_EQ(gradient_segment_at(quarter, 0.625f), (StopSegment{0, 0.75f}));
    // A mid-point of 0 acts as 0.01, of 1 as 0.99.
    EXPECT_EQ(gradient_segment_at(stops({{0, 0.f}, {1, 0.5f}}), 0.01f), (StopSegment{0, 0.5f}));
    EXPECT_EQ(gradient_segment_at(stops({{0, 1.f}, {1, 0.5f}}), 0.99f), (StopSegment{0, 0.5f}));
}

TEST(GradientSegments, OutsideAndOnStops) {
    const auto three = stops({{0.2f, 0.5f}, {0.5f, 0.5f}, {0.8f, 0.5f}});
    EXPECT_FALSE(gradient_segment_at(three, 0.8f));
    EXPECT_FALSE(gradient_segment_at(three, 0.9f));
    EXPECT_FALSE(gradient_segment_at(three, 0.1f));
    EXPECT_FALSE(gradient_segment_at(stops({{0, 0.5f}}), 0.f));
    EXPECT_EQ(gradient_segment_at(three, 0.5f), (StopSegment{1, 0.f}));
    // Two stops at one position never form the segment found.
    const auto twin = stops({{0, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {1, 0.5f}});
    EXPECT_EQ(gradient_segment_at(twin, 0.5f)->index, 2u);
    const std::vector<AlphaStop> alphas = {AlphaStop{0, 0.5f, 1}, AlphaStop{1, 0.5f, 0}};
    EXPECT_EQ(opacity_segment_at(alphas, 0.5f), (StopSegment{0, 0.5f}));
}

TEST(GradientSegments, ReversedMidPoints) {
    const std::vector<float> mids = {0.3f, 0.6f, 0.9f};
    const auto r = reversed_stop_midpoints(mids);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_FLOAT_EQ(r[0], 0.4f);
    EXPECT_FLOAT_EQ(r[1], 0.7f);
    EXPECT_EQ(r[2], 0.5f);
}

TEST(GradientSegments, GradientMapStopsFromParameters) {
    const ParamMap p = {{"gm_12_pos", 0.25f}, {"gm_12_r", 1.f}, {"gm_13_kind", 300.f}, {"gm_13_mid", 0.4f}};
    EXPECT_EQ(gradient_map_stop_param(p, 12, "pos"), 0.25f);
    const auto s = gradient_stops_from_params(p, 12, 14);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].kind, 0);
    EXPECT_EQ(s[0].color, (Rgb{1.f, 0.f, 0.f}));
    EXPECT_EQ(s[1].kind, 255);
    EXPECT_EQ(s[1].mid, 0.4f);
}

}  // namespace
}  // namespace orvane
