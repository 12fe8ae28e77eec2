// The rulers as a user sees them: windowless runs on a 400 × 300 picture with the rulers
// on, the ticks found in the frame's top band at the screen columns of document
// coordinates, at several zooms and on a turned view.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "peer_required.h"
#include "support/frame_pixels.h"
#include "support/snapshot_shot.h"

namespace orvane {
namespace {

constexpr uint32_t kBand = 0x161616, kCorner = 0x0B0B0B;

class RulerShots : public ::testing::Test {
protected:
    void SetUp() override {
        ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
        dir = test::scratch_folder("ruler-runs");
        in = dir / "grey.png";
        ASSERT_EQ(test::run_tool({"convert", "-size", "400x300", "xc:gray50", "PNG24:" + in.string()}).exit_code, 0);
    }
    test::SnapshotShot run(std::vector<std::string> steps) {
        return test::snapshot_with_steps(in, "1600x1000", steps);
    }
    std::filesystem::path dir, in;
};

// The canvas's top-left corner: the dark square with a ruler band on its right and below.
std::array<uint32_t, 2> corner_of(const test::FramePixels& f) {
    for (uint32_t y = 0; y < f.height / 2; ++y)
        for (uint32_t x = 0; x < f.width / 2; ++x)
            if (f.at(x, y) == kCorner && f.at(x + 16, y) == kBand && f.at(x, y + 16) == kBand &&
                f.count(kCorner, x, y, x + 16, y + 16) == 256)
                return {x, y};
    return {0, 0};
}

// How many pixels of the column run lighter than the band within the top band.
size_t tick_length(const test::FramePixels& f, uint32_t top, uint32_t x) {
    size_t n = 0;
    for (uint32_t y = top; y < top + 16; ++y) n += (f.at(x, y) & 0xFF) > 0x30;
    return n;
}

TEST_F(RulerShots, AtFullSizeMajorTicksFallEveryHundredPixelsAndMinorOnesEveryTen) {
    const auto probe = run({"--hover", "700,450"});
    const uint32_t ox = uint32_t(700 - test::pointer_at(probe.state)[0]);
    const auto shot = run({"--then-action", "view.rulers"});
    const test::FramePixels f = test::read_frame_pixels(shot.picture);
    const auto [cx, cy] = corner_of(f);
    ASSERT_GT(cy, 0u);
    // The bands, the corner square over their meeting.
    EXPECT_EQ(f.at(cx + 20, cy + 1), kBand);
    EXPECT_EQ(f.at(cx + 1, cy + 40), kBand);
    for (uint32_t major : {ox, ox + 100, ox + 200}) EXPECT_GE(tick_length(f, cy, major), 14u) << major;
    // Minor ticks 3 points long, the middle one 6 (their blended ends may fall short).
    for (uint32_t minor : {ox + 10, ox + 30, ox + 190}) {
        EXPECT_GE(tick_length(f, cy, minor), 2u) << minor;
        EXPECT_LE(tick_length(f, cy, minor), 3u) << minor;
    }
    EXPECT_GE(tick_length(f, cy, ox + 50), 5u);
    EXPECT_LE(tick_length(f, cy, ox + 50), 6u);
    EXPECT_EQ(tick_length(f, cy, ox + 15), 0u);
    // Left of the document the labels run negative: the tick of -100 is a major one.
    EXPECT_GE(tick_length(f, cy, ox - 100), 14u);
    // Without the toggle, no band.
    const test::FramePixels off = test::read_frame_pixels(run({}).picture);
    EXPECT_NE(off.at(cx + 20, cy + 1), kBand);
}

// A tick is one crisp column in the ticks' grey, its neighbours the band's own: the tick
// already stands on a pixel centre, so nothing moves it by another half point.
TEST_F(RulerShots, ATickIsOneColumnOfItsGrey) {
    const auto probe = run({"--hover", "700,450"});
    const uint32_t ox = uint32_t(700 - test::pointer_at(probe.state)[0]);
    const uint32_t oy = uint32_t(450 - test::pointer_at(probe.state)[1]);
    const test::FramePixels f = test::read_frame_pixels(run({"--then-action", "view.rulers"}).picture);
    const auto [cx, cy] = corner_of(f);
    ASSERT_GT(cy, 0u);
    constexpr uint32_t kTick = 0x6E6E6E;
    for (uint32_t major : {ox + 100, ox + 200}) {
        for (uint32_t y = cy; y < cy + 16; ++y) EXPECT_EQ(f.at(major, y), kTick) << major << "," << y;
        EXPECT_EQ(f.at(major - 1, cy + 5), kBand) << major;
        EXPECT_EQ(f.at(major + 1, cy + 5), kBand) << major;
    }
    // A minor tick likewise, over its 3 points at the band's foot.
    EXPECT_EQ(f.at(ox + 10, cy + 14), kTick);
    EXPECT_EQ(f.at(ox + 11, cy + 14), kBand);
    // The left ruler's ticks are rows.
    for (uint32_t x = cx; x < cx + 16; ++x) EXPECT_EQ(f.at(x, oy + 100), kTick) << x;
    EXPECT_EQ(f.at(cx + 1, oy + 101), kBand);
}

struct ZoomCase {
    std::vector<std::string> zoom_steps;
    double scale;
    int step;  // document pixels between major ticks
};

class RulerZooms : public RulerShots, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(RulerZooms, TheMajorStepFollowsTheZoom) {
    const ZoomCase& c = GetParam();
    std::vector<std::string> steps;
    for (const std::string& id : c.zoom_steps) steps.insert(steps.end(), {"--then-action", id});
    steps.insert(steps.end(), {"--then-action", "view.rulers"});
    const auto shot = run(steps);
    const test::FramePixels f = test::read_frame_pixels(shot.picture);
    const auto [cx, cy] = corner_of(f);
    ASSERT_GT(cy, 0u);
    // Two neighbouring majors, A·s apart, with the middle tick between them.
    const uint32_t gap = uint32_t(std::lround(c.step * c.scale));
    uint32_t first = 0;
    for (uint32_t x = cx + 17; x < f.width / 2 && !first; ++x)
        if (tick_length(f, cy, x) >= 14 && tick_length(f, cy, x + gap) >= 14) first = x;
    ASSERT_GT(first, 0u);
    EXPECT_GE(tick_length(f, cy, first + gap / 2), 5u);
    EXPECT_LE(tick_length(f, cy, first + gap / 2), 6u);
    // The column of that tick is a whole step of the document.
    std::vector<std::string> hover = steps;
    hover.insert(hover.end(), {"--hover", std::to_string(first) + ".25," + std::to_string(cy + 200)});
    const int doc_x = test::pointer_at(run(hover).state)[0];
    EXPECT_EQ(((doc_x % c.step) + c.step) % c.step, 0) << doc_x;
}

INSTANTIATE_TEST_SUITE_P(Zooms, RulerZooms,
                         ::testing::Values(ZoomCase{{}, 1.0, 100}, ZoomCase{{"view.zoom_out", "view.zoom_out"}, 0.5, 200},
                                           ZoomCase{{"view.zoom_in", "view.zoom_in", "view.zoom_in"}, 4.0, 20}));

TEST_F(RulerShots, ATurnedViewShowsTheSameRulers) {
    // The same drag either turns the view or only measures; the pointer ends in one place.
    const std::vector<std::string> drag = {"--drag", "900,300,1000,420", "--then-action", "view.rulers"};
    std::vector<std::string> turned = {"--tool", "rotate_view"}, level = {"--tool", "ruler"};
    turned.insert(turned.end(), drag.begin(), drag.end());
    level.insert(level.end(), drag.begin(), drag.end());
    const auto a = run(turned), b = run(level);
    const JsonValue* angle = a.state.find("view_angle");
    ASSERT_TRUE(angle);
    EXPECT_GT(std::fabs(angle->as_number().as_f64()), 1.0);
    const test::FramePixels fa = test::read_frame_pixels(a.picture), fb = test::read_frame_pixels(b.picture);
    const auto [cx, cy] = corner_of(fa);
    ASSERT_GT(cy, 0u);
    size_t differing = 0;
    for (uint32_t x = cx; x < cx + 1000; ++x)
        for (uint32_t y = cy; y < cy + 16; ++y) differing += fa.at(x, y) != fb.at(x, y);
    for (uint32_t y = cy; y < cy + 800; ++y)
        for (uint32_t x = cx; x < cx + 16; ++x) differing += fa.at(x, y) != fb.at(x, y);
    EXPECT_EQ(differing, 0u);
}

}  // namespace
}  // namespace orvane
