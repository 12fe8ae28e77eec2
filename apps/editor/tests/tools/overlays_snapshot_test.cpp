// The canvas overlays as a user sees them: windowless runs on a 200 × 150 picture at
// zoom 1, the painted frame read back from the snapshot picture around the screen
// points of document pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "peer_required.h"
#include "support/frame_pixels.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"

namespace orvane {
namespace {

// Darkest and lightest grey (0 … 1) of a screen box of the snapshot picture.
struct Tones {
    double darkest = -1, lightest = -1;
};

class OverlayShots : public ::testing::Test {
protected:
    void SetUp() override {
        ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
        ASSERT_EQ(test::run_tool({"convert", "-size", "200x150", "xc:white", "PNG24:" + white.string()}).exit_code, 0);
        ASSERT_EQ(test::run_tool({"convert", "-size", "200x150", "xc:black", "PNG24:" + black.string()}).exit_code, 0);
        // One calibration run: the document pixel under a known screen point.
        const test::SnapshotShot hover = run(white, {"--hover", "600,450"});
        const JsonValue* p = hover.state.find("pointer");
        ASSERT_TRUE(p && p->kind() == JsonValue::Kind::Array && p->as_array().size() == 2) << hover.run.out;
        const auto whole = [](const JsonValue& v) {
            const JsonNumber& n = v.as_number();
            return n.kind == JsonNumber::Kind::Unsigned ? int(n.u) : n.kind == JsonNumber::Kind::Signed ? int(n.i) : int(n.f);
        };
        origin_x = 600 - whole(p->as_array()[0]);
        origin_y = 450 - whole(p->as_array()[1]);
    }

    test::SnapshotShot run(const std::filesystem::path& image, std::vector<std::string> steps) {
        std::vector<std::string> args = {image.string(), "--lang", "en"};
        args.insert(args.end(), steps.begin(), steps.end());
        args.insert(args.end(), {"--snapshot", shot.string()});
        test::SnapshotShot r;
        r.run = test::run_program({"-u ORVANE_TEST_INPUT", "-u ORVANE_SETTINGS_DIR"}, args);
        EXPECT_EQ(r.run.exit_code, 0) << r.run.err;
        if (auto tree = parse_json<JsonValue>(r.run.out); tree) r.state = *tree;
        return r;
    }
    std::string at(int x, int y) const { return std::to_string(origin_x + x) + "," + std::to_string(origin_y + y); }

    // The box of screen pixels from document point (x, y), w × h pixels.
    Tones tones(int x, int y, int w, int h) const {
        const std::string crop = std::to_string(w) + "x" + std::to_string(h) + "+" + std::to_string(origin_x + x) + "+" +
                                 std::to_string(origin_y + y);
        const auto r = test::run_tool({"convert", shot.string(), "-crop", crop, "+repage", "-colorspace", "Gray",
                                          "-format", "%[fx:minima] %[fx:maxima]", "info:"});
        Tones t;
        if (r.exit_code != 0 || std::sscanf(r.out.c_str(), "%lf %lf", &t.darkest, &t.lightest) != 2) t = {};
        return t;
    }

    std::filesystem::path dir = test::scratch_folder("overlay-shots");
    std::filesystem::path white = dir / "white.png", black = dir / "black.png", shot = dir / "s.png";
    int origin_x = 0, origin_y = 0;
};

TEST_F(OverlayShots, AMarqueeSelectionShowsDarkAndLightEdgesAlongItsBorderOnly) {
    // The task bar, which would sit under the selection, is switched off; the pointer then
    // leaves the canvas, taking the tool's cursor with it.
    run(white, {"--then-action", "window.contextual_task_bar", "--then-tool", "marquee_rect", "--drag",
                at(20, 30) + "," + at(120, 90), "--hover", "5,500"});
    // Each edge: the two screen columns or rows around the pixel boundary carry both the
    // black dashes and the white line.
    for (const Tones t : {tones(19, 35, 2, 50), tones(119, 35, 2, 50), tones(25, 29, 90, 2), tones(25, 89, 90, 2)}) {
        EXPECT_LT(t.darkest, 0.3);
        EXPECT_GT(t.lightest, 0.9);
    }
    // Inside and outside the selection the picture stays white.
    EXPECT_GT(tones(25, 35, 90, 50).darkest, 0.99);
    EXPECT_GT(tones(130, 100, 60, 40).darkest, 0.99);
}

TEST_F(OverlayShots, WithoutSelectionOrWithEdgesHiddenNothingIsDrawn) {
    run(white, {"--then-tool", "marquee_rect", "--drag", at(20, 30) + "," + at(120, 90), "--then-action",
                "view.show.selection_edges"});
    EXPECT_GT(tones(19, 35, 2, 50).darkest, 0.99);
    // The marquee's cursor is painted at the pointer, away from the edge looked at.
    run(white, {"--then-tool", "marquee_rect", "--hover", at(60, 60)});
    EXPECT_GT(tones(19, 35, 2, 50).darkest, 0.99);
}

TEST_F(OverlayShots, TheAntsAreTheSamePixelsOnEveryRun) {
    const std::vector<std::string> steps = {"--then-tool", "marquee_rect", "--drag", at(20, 30) + "," + at(120, 90)};
    run(white, steps);
    const auto first = dir / "first.png";
    std::filesystem::copy_file(shot, first, std::filesystem::copy_options::overwrite_existing);
    run(white, steps);
    EXPECT_EQ(test::differing_pixels(first, shot), "0");
}

TEST_F(OverlayShots, AnOpenMarqueeDragPreviewsItsRectangleBeforeAnythingIsSelected) {
    const test::SnapshotShot open =
        run(white, {"--then-tool", "marquee_rect", "--drag-open", at(20, 30) + "," + at(120, 90)});
    EXPECT_EQ(open.state.find("selection")->kind(), JsonValue::Kind::Null);
    const Tones left = tones(19, 35, 3, 50), inside = tones(30, 40, 80, 40);
    EXPECT_LT(left.darkest, 0.7);  // a one-point line on a pixel boundary shades two columns by half
    EXPECT_GT(left.lightest, 0.9);
    EXPECT_GT(inside.darkest, 0.99);
}

TEST_F(OverlayShots, ALassoDragPreviewsItsPathInWhite) {
    run(black, {"--then-tool", "lasso", "--drag-open", at(20, 75) + "," + at(180, 75)});
    EXPECT_GT(tones(40, 73, 100, 5).lightest, 0.3);
    EXPECT_LT(tones(40, 20, 100, 30).lightest, 0.1);
}

TEST_F(OverlayShots, AShapeDragPreviewsItsOutlineInBlackWithWhiteDashes) {
    // A line drag from (20, 75) to (180, 75): the outline of the line's thin box, nothing
    // above or below it.
    run(white, {"--then-action", "window.contextual_task_bar", "--then-tool", "line", "--drag-open",
                at(20, 75) + "," + at(180, 75)});
    const Tones line = tones(40, 72, 100, 7);
    EXPECT_LT(line.darkest, 0.3);
    EXPECT_GT(line.lightest, 0.9);
    EXPECT_GT(tones(40, 20, 100, 40).darkest, 0.99);
    EXPECT_GT(tones(40, 90, 100, 40).darkest, 0.99);
}

TEST_F(OverlayShots, APatchDragInsideTheSelectionPreviewsTheSelectionsBoxWhereItWouldLand) {
    // Selection (20, 30)-(120, 90), a patch drag from inside it by (30, 20): the box from
    // (50, 50) to (150, 110), black with white dashes, away from the selection's own edges.
    run(white, {"--then-action", "window.contextual_task_bar", "--then-tool", "marquee_rect", "--drag",
                at(20, 30) + "," + at(120, 90), "--then-tool", "patch", "--drag-open", at(70, 60) + "," + at(100, 80)});
    for (const Tones t : {tones(49, 95, 3, 12), tones(149, 95, 3, 12), tones(125, 109, 20, 3)}) {
        EXPECT_LT(t.darkest, 0.7);  // one-point lines on pixel boundaries, shading two columns by half
        EXPECT_GT(t.lightest, 0.9);
    }
    EXPECT_GT(tones(55, 98, 90, 9).darkest, 0.99);
    EXPECT_GT(tones(125, 115, 20, 20).darkest, 0.99);
}

TEST_F(OverlayShots, APolygonLassoLineFollowsThePointerOverTheCanvas) {
    run(black, {"--then-tool", "lasso_polygon", "--click", at(20, 30), "--click", at(120, 30), "--hover", at(120, 120)});
    EXPECT_GT(tones(40, 28, 60, 5).lightest, 0.3);    // between the two clicks
    EXPECT_GT(tones(118, 60, 5, 40).lightest, 0.3);   // from the last click to the pointer
    EXPECT_LT(tones(30, 60, 60, 50).lightest, 0.1);   // the rest stays black
}

TEST_F(OverlayShots, TheBrushRingCirclesThePointerAtHalfTheBrushSize) {
    // Brush size 30 at zoom 1: a ring of radius 15 round the pointer, nothing inside.
    run(white, {"--then-tool", "brush", "--hover", at(100, 75)});
    EXPECT_LT(tones(99, 58, 3, 3).darkest, 0.8);   // above the centre, 15.5 points out
    EXPECT_LT(tones(114, 74, 3, 3).darkest, 0.8);  // right of it
    EXPECT_GT(tones(92, 68, 16, 14).darkest, 0.99);
    // Not for tools without a brush.
    run(white, {"--then-tool", "marquee_rect", "--hover", at(100, 75)});
    EXPECT_GT(tones(99, 58, 3, 3).darkest, 0.99);
}


TEST_F(OverlayShots, NoBrushRingWhileAFreeTransformRuns) {
    run(white, {"--then-tool", "brush", "--then-action", "select.all", "--then-action", "layer.new.via_copy",
                "--then-action", "edit.free_transform", "--hover", at(100, 75)});
    EXPECT_GT(tones(99, 58, 3, 3).darkest, 0.99);
    EXPECT_GT(tones(114, 74, 3, 3).darkest, 0.99);
}

TEST_F(OverlayShots, ThePolygonToolShowsAPlusAtThePointer) {
    // The plus's arms reach 8 points from the pointer each way, white over a dark edge,
    // centred on the pointer: each 1.2-point arm lights the pixels either side of its line
    // alike (0.6 of white each).
    const test::SnapshotShot plus = run(black, {"--then-tool", "polygon", "--hover", at(100, 75)});
    const JsonValue* cursor = plus.state.find("cursor");
    ASSERT_TRUE(cursor && cursor->kind() == JsonValue::Kind::String);
    EXPECT_EQ(cursor->as_string(), "plus");
    const double upper_left = tones(99, 68, 1, 4).lightest, upper_right = tones(100, 68, 1, 4).lightest;
    EXPECT_GT(upper_left, 0.55);  // the upper arm
    EXPECT_NEAR(upper_left, upper_right, 0.01);
    const double right_above = tones(106, 74, 2, 1).lightest, right_below = tones(106, 75, 2, 1).lightest;
    EXPECT_GT(right_above, 0.55);  // the right arm
    EXPECT_NEAR(right_above, right_below, 0.01);
    EXPECT_LT(tones(104, 69, 3, 3).lightest, 0.1);  // between the arms stays black
    // The move tool keeps the system arrow: nothing painted.
    run(black, {"--then-tool", "move", "--hover", at(100, 75)});
    EXPECT_LT(tones(95, 67, 12, 16).lightest, 0.1);
}

TEST_F(OverlayShots, ThePathToolsShowTheTargetPathInBlue) {
    // Three pen clicks make an open path; its segment between the anchors is blue.
    run(white, {"--then-tool", "pen", "--click", at(20, 30), "--click", at(120, 30), "--click", at(120, 100)});
    const test::FramePixels frame = test::read_frame_pixels(shot);
    const uint32_t y = uint32_t(origin_y + 30);
    EXPECT_GT(frame.count(0x1F99FF, uint32_t(origin_x + 40), y, uint32_t(origin_x + 100), y + 1), 50u);
    // A white anchor square outlined in blue at the first click.
    EXPECT_EQ(frame.at(uint32_t(origin_x + 20), y), 0xFFFFFFu);
    EXPECT_EQ(frame.at(uint32_t(origin_x + 17), y), 0x1F99FFu);
    // With the toggle off the line is gone.
    run(white, {"--then-tool", "pen", "--click", at(20, 30), "--click", at(120, 30), "--then-action",
                "view.show.target_path"});
    EXPECT_EQ(test::read_frame_pixels(shot).count(0x1F99FF, uint32_t(origin_x + 40), y, uint32_t(origin_x + 100), y + 1),
              0u);
}

TEST_F(OverlayShots, APulledHandleIsOneCrispRowOfBlueThroughItsAnchor) {
    // A pen press at (60, 75) dragged to (100, 75) pulls out a smooth point: its handles
    // lie level with it, and on a level view the line to each sits on the pixel row's
    // centre, one row of full blue, the rows beside it untouched.
    run(white, {"--then-action", "window.contextual_task_bar", "--then-tool", "pen", "--drag-open",
                at(60, 75) + "," + at(100, 75)});
    const test::FramePixels frame = test::read_frame_pixels(shot);
    for (const int x : {30, 45, 75, 85}) {
        EXPECT_EQ(frame.at(uint32_t(origin_x + x), uint32_t(origin_y + 75)), 0x1F99FFu) << x;
        EXPECT_EQ(frame.at(uint32_t(origin_x + x), uint32_t(origin_y + 74)), 0xFFFFFFu) << x;
        EXPECT_EQ(frame.at(uint32_t(origin_x + x), uint32_t(origin_y + 76)), 0xFFFFFFu) << x;
    }
}

// The square handles' outlines lie on whole pixels where the Parts put them: an anchor's
// inside its 6-point square (no fill outside it), a warp point's centred on its 7-point
// square's edge, a free-transform handle's 1.5 points inside its 10-point square.
TEST_F(OverlayShots, AnAnchorSquaresOutlineIsItsOuterRing) {
    run(white, {"--then-action", "window.contextual_task_bar", "--then-tool", "pen", "--click", at(20, 30), "--click",
                at(120, 30), "--hover", "5,500"});
    const test::FramePixels f = test::read_frame_pixels(shot);
    const auto p = [&](int dx, int dy) { return f.at(uint32_t(origin_x + 20 + dx), uint32_t(origin_y + 30 + dy)); };
    // The anchor's pixel centre (20.5, 30.5): the square covers -3 … +2 on both axes.
    for (int d = -3; d <= 2; ++d) {
        EXPECT_EQ(p(-3, d), 0x1F99FFu) << d;
        EXPECT_EQ(p(2, d), 0x1F99FFu) << d;
        EXPECT_EQ(p(d, -3), 0x1F99FFu) << d;
        EXPECT_EQ(p(d, 2), 0x1F99FFu) << d;
        EXPECT_EQ(p(-4, d), 0xFFFFFFu) << d;
        EXPECT_EQ(p(d, 3), 0xFFFFFFu) << d;
    }
    for (int d = -2; d <= 1; ++d) EXPECT_EQ(p(-2, d), 0xFFFFFFu) << d;
}

TEST_F(OverlayShots, AWarpPointsOutlineIsOneCrispRingOnItsSquaresEdge) {
    run(white, {"--then-action", "window.contextual_task_bar", "--then-action", "edit.transform.warp", "--hover",
                "5,500"});
    const test::FramePixels f = test::read_frame_pixels(shot);
    // The top-right control point at (200, 0), away from the mesh lines leaving it to the
    // left and downwards.
    const auto p = [&](int dx, int dy) { return f.at(uint32_t(origin_x + 200 + dx), uint32_t(origin_y + dy)); };
    const uint32_t outside = p(5, -6);
    for (int d = -3; d <= 2; ++d) {
        EXPECT_EQ(p(3, d), 0x282828u) << d;
        EXPECT_EQ(p(2, d), 0xFFFFFFu) << d;
        EXPECT_EQ(p(4, d), outside) << d;
        EXPECT_EQ(p(d, -4), 0x282828u) << d;
        EXPECT_EQ(p(d, -3), 0xFFFFFFu) << d;
        EXPECT_EQ(p(d, -5), outside) << d;
    }
}

TEST_F(OverlayShots, AFreeTransformHandlesOutlineLiesWithinItsSquare) {
    run(white, {"--then-action", "window.contextual_task_bar", "--then-action", "select.all", "--then-action",
                "layer.new.via_copy", "--then-action", "edit.free_transform", "--hover", "5,500"});
    const test::FramePixels f = test::read_frame_pixels(shot);
    // The top-right corner handle at (200, 0): its square spans -5 … +5; the stroke's outer
    // pixel is the square's own, the next one out untouched.
    const auto p = [&](int dx, int dy) { return f.at(uint32_t(origin_x + 200 + dx), uint32_t(origin_y + dy)); };
    const uint32_t outside = p(8, -8);
    for (int d = -3; d <= 3; ++d) {
        EXPECT_EQ(p(4, d), 0x3D87F5u) << d;
        EXPECT_EQ(p(5, d), outside) << d;
        EXPECT_EQ(p(d, -5), 0x3D87F5u) << d;
        EXPECT_EQ(p(d, -6), outside) << d;
    }
}

// The grids lie on the picture under everything the canvas draws over it: an artboard's
// name, written above its top-left corner in (110, 110, 110), is blended over the grid's
// lines where they cross it, not the lines over the name.
TEST_F(OverlayShots, AnArtboardsNameLiesOverTheGrid) {
    const std::vector<std::string> board = {"--then-action", "window.contextual_task_bar", "--then-tool", "artboard",
                                            "--drag", at(20, 40) + "," + at(120, 120), "--hover", "5,500"};
    run(white, board);
    const test::FramePixels plain = test::read_frame_pixels(shot);
    std::vector<std::string> gridded = board;
    gridded.insert(gridded.end(), {"--then-action", "view.show.grid"});
    run(white, gridded);
    const test::FramePixels grid = test::read_frame_pixels(shot);
    const auto channel = [](uint32_t c, int i) { return double(c >> (16 - 8 * i) & 0xFF); };
    // The 16-pixel lines at x = 32 and 48 through the name's rows (the name's box lies
    // above the artboard's top edge at 40); row 37, below the name, shows the line alone.
    size_t inked = 0;
    for (const int x : {32, 48})
        for (int y = 26; y < 36; ++y) {
            if (y == 32) continue;  // where the line crosses a horizontal one
            const uint32_t px = uint32_t(origin_x + x), py = uint32_t(origin_y + y);
            const double coverage = (255.0 - channel(plain.at(px, py), 0)) / (255.0 - 110.0);
            if (coverage < 0.1) continue;
            ++inked;
            const uint32_t line = grid.at(px, uint32_t(origin_y + 37));
            for (int i = 0; i < 3; ++i) {
                const double want = channel(line, i) + (110.0 - channel(line, i)) * coverage;
                EXPECT_NEAR(channel(grid.at(px, py), i), want, 3.0) << x << "," << y << " channel " << i;
            }
        }
    EXPECT_GT(inked, 5u);
}

// At the fitted view of a large document (about a quarter of a pixel per document
// pixel) a selection of smooth blobs traces far more runs than the ants may draw; thinned
// to what the screen shows, they are drawn, and only along the blobs' edges.
TEST_F(OverlayShots, AtAFittedViewTheAntsOfABlobbySelectionFollowItsEdges) {
    const auto blobs = dir / "blobs.png";
    ASSERT_EQ(test::run_tool({"convert", "-size", "240x340", "xc:", "-seed", "7", "+noise", "Random", "-colorspace", "gray",
                              "-blur", "0x2", "-resize", "2400x3400!", "-threshold", "50%", "-fill", "gray50", "-opaque",
                              "white", "PNG24:" + blobs.string()})
                  .exit_code,
              0);
    const test::SnapshotShot ants = run(blobs, {"--then-action", "select.color_range", "--key", "Enter", "--hover", "600,450"});
    const JsonValue* bounds = ants.state.find("selection");
    ASSERT_TRUE(bounds && bounds->kind() == JsonValue::Kind::Array) << ants.run.out;
    const test::FramePixels with = test::read_frame_pixels(shot);
    run(blobs, {"--then-action", "select.color_range", "--key", "Enter", "--then-action", "view.show.selection_edges",
                "--hover", "600,450"});
    const test::FramePixels without = test::read_frame_pixels(shot);
    ASSERT_GT(with.width, 0u);
    ASSERT_EQ(with.width, without.width);
    ASSERT_EQ(with.height, without.height);
    // The white of the ants: pixels the hidden edges leave black or grey.
    const auto bright = [](uint32_t c) { return (c >> 16 & 0xFF) > 200 && (c >> 8 & 0xFF) > 200 && (c & 0xFF) > 200; };
    const auto tone = [](uint32_t c) { return int(c >> 8 & 0xFF); };
    const auto is_grey = [&](uint32_t c) { return tone(c) > 100 && tone(c) < 160; };
    // The document on screen, from the document point under the pointer and the zoom,
    // less the ants along its border (the blobs reach it), where the other side of the
    // edge is the window's.
    const JsonValue* p = ants.state.find("pointer");
    const JsonValue* zoom = ants.state.find("zoom");
    ASSERT_TRUE(p && p->kind() == JsonValue::Kind::Array && p->as_array().size() == 2 && zoom) << ants.run.out;
    const auto number = [](const JsonValue& v) {
        const JsonNumber& n = v.as_number();
        return n.kind == JsonNumber::Kind::Unsigned ? double(n.u) : n.kind == JsonNumber::Kind::Signed ? double(n.i) : n.f;
    };
    const double z = number(*zoom);
    ASSERT_LT(z, 0.5);
    const double ox = 600 - number(p->as_array()[0]) * z, oy = 450 - number(p->as_array()[1]) * z;
    const uint32_t x0 = uint32_t(std::max(ox, 0.0)), y0 = uint32_t(std::max(oy, 0.0));
    const uint32_t x1 = std::min(uint32_t(ox + 2400 * z), with.width), y1 = std::min(uint32_t(oy + 3400 * z), with.height);
    ASSERT_LT(x0 + 200, x1);
    ASSERT_LT(y0 + 200, y1);
    size_t white = 0, off_edge = 0;
    for (uint32_t y = y0 + 4; y + 4 <= y1; ++y)
        for (uint32_t x = x0 + 4; x + 4 <= x1; ++x) {
            if (!bright(with.at(x, y)) || bright(without.at(x, y))) continue;
            ++white;
            // Within two pixels of the ants lie both sides of the edge.
            bool dark = false, grey = false;
            for (uint32_t v = y - 2; v <= y + 2; ++v)
                for (uint32_t u = x - 2; u <= x + 2; ++u) {
                    dark = dark || tone(without.at(u, v)) < 40;
                    grey = grey || is_grey(without.at(u, v));
                }
            off_edge += !(dark && grey);
        }
    EXPECT_GT(white, 5000u);
    EXPECT_LE(off_edge * 100, white);
}

}  // namespace
}  // namespace orvane
