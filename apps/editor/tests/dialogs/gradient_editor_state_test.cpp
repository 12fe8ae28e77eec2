// The Gradient Editor's stops: the pinned sort, and a press, drag and release on the bar
// in its own geometry (the widget from (0, 0) to (218, 60): the bar from x 9 to 209,
// 200 px wide, y 15 to 45).
#include <gtest/gtest.h>

#include <cmath>

#include "dialogs/gradient_editor_state.h"
#include "model/gradient_record.h"
#include "ui/gradient_swatch.h"

namespace orvane {
namespace {

const StopsBarGeometry kBar = StopsBarGeometry::of(0.f, 0.f, 218.f);

GradientEditorState two_stops() {
    GradientEditorState s;
    s.gradient.stops = {GradientStop{0.f, 0.5f, 0, Rgb{1, 0, 0}}, GradientStop{1.f, 0.5f, 0, Rgb{0, 0, 1}}};
    s.gradient.alpha_stops = {AlphaStop{0.f, 0.5f, 1.f}, AlphaStop{1.f, 0.5f, 0.5f}};
    return s;
}

std::vector<float> positions(const std::vector<GradientStop>& stops) {
    std::vector<float> out;
    for (const GradientStop& s : stops) out.push_back(s.pos);
    return out;
}

TEST(GradientStops, ThePinnedStopLandsAfterItsEqualsAndIsFollowed) {
    struct Case {
        std::vector<float> pos;
        size_t pinned;
        std::vector<float> sorted;
        size_t at;
    };
    for (const Case& c : {Case{{0.4f, 0.3f, 1.f}, 0, {0.3f, 0.4f, 1.f}, 1}, Case{{0.f, 0.3f, 0.3f}, 1, {0.f, 0.3f, 0.3f}, 2},
                          Case{{0.3f, 0.f, 0.3f}, 2, {0.f, 0.3f, 0.3f}, 2}, Case{{0.5f}, 0, {0.5f}, 0}}) {
        std::vector<GradientStop> stops;
        for (size_t i = 0; i < c.pos.size(); ++i) stops.push_back(GradientStop{c.pos[i], 0.5f, uint8_t(i), Rgb{}});
        const uint8_t pinned_kind = stops[c.pinned].kind;
        const size_t at = sort_stops_pinned(stops, c.pinned);
        EXPECT_EQ(positions(stops), c.sorted);
        EXPECT_EQ(at, c.at);
        EXPECT_EQ(stops[at].kind, pinned_kind);  // the same stop
    }
}

TEST(GradientStops, APressBelowTheBarAwayFromTheStopsAddsASampledStop) {
    GradientEditorState s = two_stops();
    const Gradient before = s.gradient;
    // A quarter along, below the bar (the mid-point handle sits at the middle).
    stops_bar_press(s, kBar, 59.f, 52.f);
    ASSERT_EQ(s.gradient.stops.size(), 3u);
    EXPECT_EQ(s.selection, (StopSelection{StopSelectionKind::Color, 1}));
    const Rgba quarter = gradient_sample(before, 0.25f, {}, {}, 0);
    EXPECT_EQ(s.gradient.stops[1].color, (Rgb{quarter.r, quarter.g, quarter.b}));
    // Above the bar: an opacity stop with the sampled opacity.
    stops_bar_press(s, kBar, 59.f, 5.f);
    ASSERT_EQ(s.gradient.alpha_stops.size(), 3u);
    EXPECT_EQ(s.selection, (StopSelection{StopSelectionKind::Opacity, 1}));
    EXPECT_EQ(s.gradient.alpha_stops[1].alpha, gradient_sample(before, 0.25f, {}, {}, 0).a);
    // On the bar itself nothing happens.
    stops_bar_press(s, kBar, 109.f, 30.f);
    EXPECT_EQ(s.gradient.stops.size(), 3u);
    EXPECT_EQ(s.gradient.alpha_stops.size(), 3u);
}

TEST(GradientStops, APressWithinSixPixelsSelectsTheNearestStop) {
    GradientEditorState s = two_stops();
    s.selection = {StopSelectionKind::Opacity, 0};
    stops_bar_press(s, kBar, 203.f, 50.f);  // 6 px left of the stop at 1
    EXPECT_EQ(s.selection, (StopSelection{StopSelectionKind::Color, 1}));
    EXPECT_EQ(s.gradient.stops.size(), 2u);
    stops_bar_press(s, kBar, 16.f, 50.f);  // 7 px: a new stop
    EXPECT_EQ(s.gradient.stops.size(), 3u);
}

TEST(GradientStops, AStopDraggedAwayGoesOnReleaseUnlessOnlyTwoAreLeft) {
    GradientEditorState s = two_stops();
    stops_bar_press(s, kBar, 59.f, 52.f);
    stops_bar_drag(s, kBar, 159.f, 45.f + 29.f);
    EXPECT_TRUE(s.remove_on_release);
    EXPECT_FLOAT_EQ(s.gradient.stops[1].pos, 0.75f);  // it follows the pointer meanwhile
    stops_bar_drag(s, kBar, 159.f, 45.f + 28.f);
    EXPECT_FALSE(s.remove_on_release);  // back within reach
    stops_bar_drag(s, kBar, 159.f, 45.f + 50.f);
    stops_bar_release(s);
    EXPECT_EQ(s.gradient.stops.size(), 2u);
    EXPECT_EQ(s.selection, (StopSelection{StopSelectionKind::Color, 1}));
    // With two stops a drag away keeps both, and moving past the other re-sorts.
    stops_bar_press(s, kBar, 9.f, 50.f);
    stops_bar_drag(s, kBar, 300.f, 45.f + 50.f);
    EXPECT_FALSE(s.remove_on_release);
    stops_bar_release(s);
    ASSERT_EQ(s.gradient.stops.size(), 2u);
    EXPECT_EQ(s.selection, (StopSelection{StopSelectionKind::Color, 1}));
    EXPECT_EQ(s.gradient.stops[1].color, (Rgb{1, 0, 0}));
}

TEST(GradientStops, MidpointHandlesBesideTheSelectedStopMoveTheirMid) {
    GradientEditorState s = two_stops();
    s.selection = {StopSelectionKind::Color, 1};
    const std::vector<MidpointHandle> handles = gradient_midpoint_handles(s, kBar);
    ASSERT_EQ(handles.size(), 1u);  // stop 1 has no segment after it
    EXPECT_EQ(handles[0].index, 0u);
    EXPECT_FLOAT_EQ(handles[0].x, 0.5f);
    EXPECT_FLOAT_EQ(handles[0].y, 53.f);
    stops_bar_press(s, kBar, 112.f, 55.f);  // within 5 px of the handle
    EXPECT_EQ(s.selection, (StopSelection{StopSelectionKind::ColorMid, 0}));
    stops_bar_drag(s, kBar, 209.f, 55.f);
    EXPECT_FLOAT_EQ(s.gradient.stops[0].mid, 0.95f);  // clamped
}

TEST(GradientStops, DeleteKeepsTwoAndSelectsTheStopThatTookItsPlace) {
    GradientEditorState s = two_stops();
    delete_selected_stop(s);
    EXPECT_EQ(s.gradient.stops.size(), 2u);
    s.gradient.stops.insert(s.gradient.stops.begin() + 1, GradientStop{0.5f, 0.5f, 0, Rgb{0, 1, 0}});
    s.selection = {StopSelectionKind::Color, 2};
    delete_selected_stop(s);
    EXPECT_EQ(s.selection.index, 1u);
    EXPECT_EQ(s.gradient.stops.size(), 2u);
}

TEST(DisplayColour, BytesRoundHalfUpAndTransparentIsZero) {
    EXPECT_EQ(ui::rgba_to_display_color(0.5f, 0.f, 1.f, 1.f), IM_COL32(128, 0, 255, 255));
    EXPECT_EQ(ui::rgba_to_display_color(2.f, -1.f, NAN, 1.f), IM_COL32(255, 0, 0, 255));
    EXPECT_EQ(ui::rgba_to_display_color(1.f, 1.f, 1.f, 0.001f), 0u);
    EXPECT_EQ(ui::rgba_to_display_color(1.f, 0.f, 0.f, 0.5f), IM_COL32(255, 0, 0, 128));
}

}  // namespace
}  // namespace orvane
