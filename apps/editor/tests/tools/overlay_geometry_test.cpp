// The overlays' geometry without a frame: the marching-ants dashes and the visible
// document rectangle the selection outline is traced in.
#include <gtest/gtest.h>

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <variant>
#include <vector>

#include "tools/canvas_overlays.h"

namespace orvane {
namespace {

std::vector<std::array<float, 2>> dash_spans_x(float x0, float x1, float phase) {
    std::vector<OverlaySegment> out;
    push_dashed_line(out, x0, 0.f, x1, 0.f, phase);
    std::vector<std::array<float, 2>> spans;
    for (const OverlaySegment& s : out) spans.push_back({s.a.x, s.b.x});
    return spans;
}

TEST(MarchingAnts, DashesKeepOneRhythmAlongXPlusYAndMoveWithThePhase) {
    using Spans = std::vector<std::array<float, 2>>;
    EXPECT_EQ(dash_spans_x(0.f, 20.f, 0.f), (Spans{{0, 4}, {8, 12}, {16, 20}}));
    // A segment starting at x = 3 continues the rhythm of one starting at 0.
    EXPECT_EQ(dash_spans_x(3.f, 20.f, 0.f), (Spans{{3, 4}, {8, 12}, {16, 20}}));
    // The phase shifts the dashes back along the line; a full period is the same picture.
    EXPECT_EQ(dash_spans_x(0.f, 20.f, 2.f), (Spans{{0, 2}, {6, 10}, {14, 18}}));
    EXPECT_EQ(dash_spans_x(0.f, 20.f, 8.f), dash_spans_x(0.f, 20.f, 0.f));
    // Under half a point: no dashes at all.
    EXPECT_TRUE(dash_spans_x(0.f, 0.4f, 0.f).empty());
    std::vector<OverlaySegment> out;
    push_dashed_line(out, 5.f, 5.f, 5.f, 15.f, 0.f);  // vertical: x0 + y0 = 10, so 2 points in
    ASSERT_EQ(out.size(), 2u);
    EXPECT_FLOAT_EQ(out[0].a.y, 5.f);
    EXPECT_FLOAT_EQ(out[0].b.y, 7.f);
    EXPECT_FLOAT_EQ(out[1].a.y, 11.f);
}

// Whether the point at `s` along the polyline is covered by a segment of `colour`.
bool covered_at(const std::vector<ViewPoint>& line, const std::vector<OverlaySegment>& shapes, uint32_t colour, float s) {
    ViewPoint p = line.back();
    for (size_t i = 1; i < line.size(); ++i) {
        const float len = std::hypot(line[i].x - line[i - 1].x, line[i].y - line[i - 1].y);
        if (s <= len) {
            p = {line[i - 1].x + (line[i].x - line[i - 1].x) * s / len, line[i - 1].y + (line[i].y - line[i - 1].y) * s / len};
            break;
        }
        s -= len;
    }
    for (const OverlaySegment& seg : shapes) {
        if (seg.color != colour) continue;
        const float dx = seg.b.x - seg.a.x, dy = seg.b.y - seg.a.y, len2 = dx * dx + dy * dy;
        const float t = len2 > 0.f ? ((p.x - seg.a.x) * dx + (p.y - seg.a.y) * dy) / len2 : 0.f;
        if (t >= 0.f && t <= 1.f && std::hypot(p.x - seg.a.x - t * dx, p.y - seg.a.y - t * dy) < 1e-3f) return true;
    }
    return false;
}

// A thinned outline's dashes: 4 points on, 4 off along its length, round its corners,
// each step of the phase a point further back along it.
TEST(MarchingAnts, DashesOfAChainKeepTheirRhythmAlongItsLengthRoundItsCorners) {
    const std::vector<ViewPoint> line = {{10.f, 10.f}, {13.3f, 10.f}, {13.3f, 15.1f}, {20.f, 19.f}, {4.5f, 22.25f}};
    float length = 0.f;
    for (size_t i = 1; i < line.size(); ++i) length += std::hypot(line[i].x - line[i - 1].x, line[i].y - line[i - 1].y);
    for (int phase = 0; phase < 8; ++phase) {
        SCOPED_TRACE(phase);
        std::vector<OverlaySegment> shapes;
        push_dashed_chain(shapes, line, float(phase));
        for (float s = 0.05f; s < length; s += 0.1f) {
            const float in_period = std::fmod(s + float(phase), 8.f);
            if (std::abs(in_period - 4.f) < 0.02f || in_period < 0.02f || in_period > 7.98f) continue;  // a dash's end
            EXPECT_EQ(covered_at(line, shapes, IM_COL32(0, 0, 0, 255), s), in_period < 4.f) << s;
            EXPECT_TRUE(covered_at(line, shapes, IM_COL32(255, 255, 255, 255), s)) << s;
        }
    }
    // Each stroke of the polyline is one white line under its dashes.
    std::vector<OverlaySegment> shapes;
    push_dashed_chain(shapes, line, 0.f);
    EXPECT_EQ(std::count_if(shapes.begin(), shapes.end(), [](const OverlaySegment& s) { return s.color == IM_COL32(255, 255, 255, 255); }),
              4);
    EXPECT_EQ(shapes.front().color, IM_COL32(255, 255, 255, 255));
}

// The ants step a whole point at a time, 8 a second: frames within a step draw the same
// dashes (so the window repaints nothing for them) and the next frame is asked for just
// past the step, never sooner.
TEST(MarchingAnts, StepAWholePointEighthOfASecondAndAskForTheFrameOfTheNextStep) {
    struct Case {
        double clock;
        float phase;
        double next_at;  // the clock the next frame is asked for, before the small margin
    };
    for (const Case& c : {Case{0.0, 0.f, 0.125}, Case{0.1249, 0.f, 0.125}, Case{0.125, 1.f, 0.25},
                          Case{0.9, 7.f, 1.0}, Case{1.0, 0.f, 1.125}, Case{3.3, 2.f, 3.375},
                          Case{12345.0625, 0.f, 12345.125}}) {
        const AntStep step = ant_step_at(c.clock);
        EXPECT_EQ(step.phase, c.phase) << c.clock;
        EXPECT_GT(c.clock + step.next_in, c.next_at) << c.clock;
        EXPECT_LT(c.clock + step.next_in, c.next_at + 0.005) << c.clock;
        EXPECT_EQ(ant_step_at(c.next_at - 1e-6).phase, c.phase) << c.clock;
    }
    // Eight points a second: the dashes one second later are the same, a step later they
    // have moved by one point.
    EXPECT_EQ(dash_spans_x(0.f, 20.f, ant_step_at(2.5).phase), dash_spans_x(0.f, 20.f, ant_step_at(3.5).phase));
    EXPECT_EQ(dash_spans_x(0.f, 20.f, ant_step_at(2.625).phase),
              dash_spans_x(0.f, 20.f, 1.f + ant_step_at(2.5).phase));
}

TEST(VisibleDocumentRect, GrowsByOnePixelAndIsCutToTheDocument) {
    auto made = new_document_view("v", 200, 150, {1.f, 1.f, 1.f, 1.f}, 72.f);
    ASSERT_TRUE(std::holds_alternative<DocView>(made));
    DocView& v = std::get<DocView>(made);
    v.zoom = 1.f;
    v.pan = {10.f, 10.f};
    EXPECT_EQ(visible_document_rect(v, CanvasRect{{0.f, 0.f}, {100.f, 80.f}}), (Rect{0, 0, 91, 71}));
    v.pan = {-50.f, -20.f};
    EXPECT_EQ(visible_document_rect(v, CanvasRect{{0.f, 0.f}, {100.f, 80.f}}), (Rect{49, 19, 102, 82}));
    v.pan = {500.f, 0.f};  // the document lies right of the canvas
    EXPECT_EQ(visible_document_rect(v, CanvasRect{{0.f, 0.f}, {100.f, 80.f}}), std::nullopt);
}

}  // namespace
}  // namespace orvane
