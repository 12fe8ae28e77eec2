// The Navigator's zoom text, its slider's place, its zoom about the canvas centre, and
// the flyout drawn in a windowless run: the box, the image and the red view frame.
#include "panels/navigator_panel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <variant>

#include "canvas/doc_view.h"
#include "canvas/view_geometry.h"
#include "support/frame_pixels.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"
#include "peer_required.h"

namespace orvane {
namespace {

TEST(NavigatorPanel, ZoomTextRoundsOnlyNearWholePercents) {
    const struct {
        float zoom;
        const char* text;
    } cases[] = {{0.5f, "50%"}, {1.f / 3.f, "33.33%"}, {0.1234f, "12.34%"}, {1.f, "100%"}, {32.f, "3200%"}, {0.002f, "0.20%"}};
    for (const auto& c : cases) EXPECT_EQ(navigator_zoom_text(c.zoom), c.text) << c.zoom;
}

TEST(NavigatorPanel, SliderRunsFromOneToThirtyTwoHundredPercent) {
    EXPECT_EQ(navigator_slider_value(0.01f), 0.f);
    EXPECT_EQ(navigator_slider_value(0.002f), 0.f);
    EXPECT_NEAR(navigator_slider_value(32.f), 1.f, 1e-6f);
    EXPECT_NEAR(navigator_slider_value(1.f), 2.f / 3.50515f, 1e-6f);
}

TEST(NavigatorPanel, ZoomingKeepsTheCanvasCentreAndHoldsThirtyTwo) {
    auto made = new_document_view("n", 100, 100, {1, 1, 1, 1}, 72.f);
    DocView view = std::move(std::get<DocView>(made));
    view.zoom = 32.f;
    view.pan = {10.f, 20.f};
    zoom_view_about_centre(view, zoom_in_step(32.f), 400.f, 300.f);
    EXPECT_EQ(view.zoom, 32.f);
    EXPECT_EQ(view.pan.x, 10.f);
    EXPECT_EQ(view.pan.y, 20.f);
    view.zoom = 1.f;
    view.pan = {0.f, 0.f};
    zoom_view_about_centre(view, 2.f, 400.f, 300.f);
    // The document point at the centre (200, 150) stays there: pan = c − 2 (c − 0).
    EXPECT_EQ(view.zoom, 2.f);
    EXPECT_EQ(view.pan.x, -200.f);
    EXPECT_EQ(view.pan.y, -150.f);
    view.pixels_per_point = 2.f;
    view.zoom = 1.f;
    view.pan = {0.3f, 0.f};
    zoom_view_about_centre(view, 1.f, 401.f, 300.f);
    EXPECT_EQ(view.pan.x * 2.f, std::round(view.pan.x * 2.f));  // whole physical pixels
}

// The flyout's body at 1600 × 1000: the flyout's header is #0B0B0B; the picture fits the
// box and the whole document shows, so the red frame is the image's border.
TEST(NavigatorPanel, TheFlyoutShowsTheImageFramedInRed) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const auto dir = test::scratch_folder("navigator");
    const auto png = dir / "in.png";
    ASSERT_EQ(test::run_tool({"convert", "-size", "300x300", "xc:rgb(0,0,200)", png.string()}, {}).exit_code, 0);
    const test::SnapshotShot shot = test::snapshot_run(
        {png.string(), "--lang", "en", "--size", "1600x1000", "--then-action", "window.navigator"});
    ASSERT_EQ(shot.run.exit_code, 0) << shot.run.err;
    auto colour_at = [&](int x, int y) {
        const test::ToolRun r = test::run_tool({"convert", shot.picture.string(), "-crop",
                                                "1x1+" + std::to_string(x) + "+" + std::to_string(y), "-format",
                                                "#%[hex:p{0,0}]", "info:-"},
                                               {});
        return r.out.substr(0, 7);
    };
    // The flyout spans x 1039 … 1299 from y 52.5: its header, then the box from 8 in to
    // 38 above the bottom (244 × 184), the square image 184 wide in its middle.
    EXPECT_EQ(colour_at(1100, 60), "#0B0B0B");
    EXPECT_EQ(colour_at(1052, 180), "#0F0F0F");
    EXPECT_EQ(colour_at(1286, 180), "#0F0F0F");
    EXPECT_EQ(colour_at(1169, 180), "#0000C8");
    // The red frame runs along the image's left and right edges (x 1077 and 1261).
    bool left = false, right = false;
    for (int x = 1075; x <= 1080; ++x) left = left || colour_at(x, 180) == "#F23333";
    for (int x = 1258; x <= 1263; ++x) right = right || colour_at(x, 180) == "#F23333";
    EXPECT_TRUE(left && right);
    std::filesystem::remove_all(dir);
}

// The red frame's 1.5-px stroke lies inside the view's rectangle from its very edge: the
// first and last columns of the rectangle (on whole pixels here) are wholly red, the next
// ones half (a stroke moved half a pixel further in leaves the edge columns half red).
TEST(NavigatorPanel, TheViewFrameCoversTheViewsEdgePixels) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const auto dir = test::scratch_folder("navigator-frame");
    const auto png = dir / "in.png";
    // Twice as wide as high: the image spans the box's whole width, its sides on whole pixels.
    ASSERT_EQ(test::run_tool({"convert", "-size", "600x300", "xc:rgb(0,0,200)", png.string()}, {}).exit_code, 0);
    const test::SnapshotShot shot = test::snapshot_run(
        {png.string(), "--lang", "en", "--size", "1600x1000", "--then-action", "window.navigator"});
    ASSERT_EQ(shot.run.exit_code, 0) << shot.run.err;
    const auto view = test::noted_rect(shot.state, "navigator.view");
    ASSERT_GE(view[0], 0) << shot.run.out;
    const test::FramePixels f = test::read_frame_pixels(shot.picture);
    const auto x0 = uint32_t(view[0]), x1 = uint32_t(view[2]), my = uint32_t((view[1] + view[3]) / 2);
    EXPECT_EQ(f.at(x0, my), 0xF23333u);
    EXPECT_EQ(f.at(x1 - 1, my), 0xF23333u);
    // The next column in holds the stroke's last half pixel over the picture's blue.
    for (const uint32_t x : {x0 + 1, x1 - 2}) {
        EXPECT_NE(f.at(x, my), 0xF23333u) << x;
        EXPECT_NE(f.at(x, my), 0x0000C8u) << x;
    }
    EXPECT_EQ(f.at(x0 + 2, my), 0x0000C8u);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace orvane
