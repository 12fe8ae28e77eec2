// Brushes on the canvas end to end: windowless runs of the program on a white 200 × 150
// picture at zoom 1, driven by scripted drags, holds and clicks, the exported picture
// and the state snapshot read back.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "io/flat/image_decode.h"
#include "peer_required.h"
#include "support/calibrated_page_runs.h"
#include "support/frame_pixels.h"
#include "support/snapshot_shot.h"
#include "support/snapshot_state.h"

namespace orvane {
namespace {

using Names = std::vector<std::string>;

using test::number_at;

using test::pointer_at;
using test::text_at;

class BrushSnapshot : public test::CalibratedPageRuns {
protected:
    void SetUp() override { open_white_page("brush-runs", 200, 150); }

    // The red sample of the exported picture at a document pixel.
    int red_at(const std::filesystem::path& png, int x, int y) const {
        auto decoded = decode_image_file(png);
        if (!decoded || !layout_is_8bit(decoded->layout)) return -1;
        const uint32_t ch = layout_channels(decoded->layout);
        return decoded->u8[(size_t(y) * decoded->width + size_t(x)) * ch];
    }
};

TEST_F(BrushSnapshot, ABrushDragPaintsBlackOnTheSegmentAsOneBrushStep) {
    const auto out = dir / "stroke.png";
    const auto r = run({"--then-tool", "brush", "--drag", segment(30, 75, 170, 75), "--export", out.string()});
    ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
    EXPECT_EQ(test::strings_at(r.state, "undo"), Names{"Brush"});
    EXPECT_EQ(red_at(out, 100, 75), 0);
    EXPECT_EQ(red_at(out, 40, 76), 0);
    EXPECT_EQ(red_at(out, 100, 115), 255);  // 40 px off the segment
    EXPECT_EQ(red_at(out, 100, 35), 255);
    EXPECT_EQ(text_at(r.state, "cursor"), "brush");
}

// A stroke on a layer with a drop shadow: the canvas the run shows has the shadow beside the
// stroke, beyond the dabs, where the release redraws the stroke's area with the style's reach.
TEST_F(BrushSnapshot, AStrokeOnAShadowedLayerShowsItsShadowBesideTheDabs) {
    const auto r = run({"--then-action", "layer.new.quick", "--then-action", "layer.style.drop_shadow", "--key",
                        "Enter", "--then-tool", "brush", "--drag", segment(30, 75, 170, 75)});
    ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
    ASSERT_FALSE(test::strings_at(r.state, "undo").empty());
    EXPECT_EQ(test::strings_at(r.state, "undo").back(), "Brush");
    const test::FramePixels shot = test::read_frame_pixels(r.picture);
    ASSERT_GT(shot.width, 0u);
    const auto red = [&](int x, int y) { return shot.at(uint32_t(origin[0] + x), uint32_t(origin[1] + y)) >> 16 & 0xFFu; };
    EXPECT_EQ(red(100, 75), 0u);      // the stroke
    EXPECT_LT(red(100, 93), 200u);    // its shadow, below and right of the 30-px stroke
    EXPECT_EQ(red(100, 55), 255u);    // above it, none
}

TEST_F(BrushSnapshot, AHoldPaintsOneDabOfTheBrushSize) {
    const auto out = dir / "dab.png";
    const auto r = run({"--then-tool", "brush", "--hold", at(100, 75), "--export", out.string()});
    ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
    EXPECT_EQ(test::strings_at(r.state, "undo"), Names{"Brush"});
    EXPECT_EQ(red_at(out, 100, 75), 0);
    EXPECT_EQ(red_at(out, 100 + 13, 75), 0);  // inside the 30-px dab
    EXPECT_EQ(red_at(out, 100, 75 - 13), 0);
    EXPECT_EQ(red_at(out, 100 + 17, 75), 255);  // outside it
    EXPECT_EQ(red_at(out, 100, 75 + 17), 255);
}

TEST_F(BrushSnapshot, PencilAndEraserStrokesAreNamedAfterTheirTools) {
    const auto pencil = run({"--then-tool", "pencil", "--drag", segment(30, 75, 170, 75)});
    ASSERT_EQ(pencil.run.exit_code, 0) << pencil.run.err;
    EXPECT_EQ(test::strings_at(pencil.state, "undo"), Names{"Pencil"});

    // The eraser on the Background paints the background colour: white again.
    const auto out = dir / "erased.png";
    const auto erased = run({"--then-tool", "brush", "--drag", segment(30, 75, 170, 75), "--then-tool", "eraser", "--drag",
                             segment(20, 75, 180, 75), "--export", out.string()});
    ASSERT_EQ(erased.run.exit_code, 0) << erased.run.err;
    EXPECT_EQ(test::strings_at(erased.state, "undo"), (Names{"Brush", "Eraser"}));
    EXPECT_EQ(red_at(out, 100, 75), 255);
    EXPECT_EQ(red_at(out, 40, 76), 255);
}

// Dabs wholly on the pasteboard write no pixel, so the strokes leave no step and the
// document stays unchanged; a stroke reaching the canvas still records one.
TEST_F(BrushSnapshot, StrokesWhollyOffTheCanvasLeaveNoStepAndNoChange) {
    const auto off = run({"--then-tool", "brush", "--drag", segment(-80, 40, -30, 60), "--hold", at(100, -60),
                          "--click", at(260, 75)});
    ASSERT_EQ(off.run.exit_code, 0) << off.run.err;
    EXPECT_EQ(test::strings_at(off.state, "undo"), Names{});
    EXPECT_EQ(test::key_text(off.state, "dirty"), "false");

    const auto reaching = run({"--then-tool", "brush", "--drag", segment(-80, 75, 20, 75)});
    ASSERT_EQ(reaching.run.exit_code, 0) << reaching.run.err;
    EXPECT_EQ(test::strings_at(reaching.state, "undo"), Names{"Brush"});
    EXPECT_EQ(test::key_text(reaching.state, "dirty"), "true");
}

// The first stroke runs the Mixer Brush dry; the next goes on dry (it changes nothing),
// where a brush loaded again with the colour it picked up would lay white over the black.
TEST_F(BrushSnapshot, TheMixerBrushsNextStrokeGoesOnWithThePaintLeft) {
    const auto out = dir / "mixer.png";
    const auto r = run({"--then-tool", "mixer_brush", "--drag", segment(30, 75, 170, 75), "--hold", at(34, 75),
                        "--export", out.string()});
    ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
    EXPECT_EQ(test::strings_at(r.state, "undo"), (Names{"Mixer Brush", "Mixer Brush"}));
    EXPECT_EQ(red_at(out, 34, 75), 0);
    EXPECT_EQ(red_at(out, 160, 75), 255);  // dry by then
}

TEST_F(BrushSnapshot, HealWithoutASourceAsksForOneAndChangesNothing) {
    const auto out = dir / "healed.png";
    const auto r = run({"--then-tool", "heal", "--drag", segment(30, 75, 170, 75), "--export", out.string()});
    ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
    EXPECT_EQ(test::strings_at(r.state, "alerts"), Names{"Alt-click to set the source point for cloning."});
    EXPECT_EQ(test::strings_at(r.state, "undo"), Names{});
    EXPECT_EQ(test::differing_pixels(out, in), "0");
}

TEST_F(BrushSnapshot, AnAltClickWithTheCloneStampSetsTheSource) {
    const auto r = run({"--then-tool", "clone_stamp", "--click", at(50, 50, "a")});
    ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
    EXPECT_EQ(text_at(r.state, "status"), "Clone source set.");
    EXPECT_EQ(test::strings_at(r.state, "undo"), Names{});
    EXPECT_EQ(test::strings_at(r.state, "alerts"), Names{});
}

TEST_F(BrushSnapshot, AHandDragPansByThePointersMovement) {
    const auto r = run({"--then-tool", "hand", "--drag", point(600, 400) + "," + point(650, 420), "--hover",
                        point(kProbeX, kProbeY)});
    ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
    const auto p = pointer_at(r.state);
    EXPECT_EQ(p[0], kProbeX - origin[0] - 50);
    EXPECT_EQ(p[1], kProbeY - origin[1] - 20);
    EXPECT_EQ(test::strings_at(r.state, "undo"), Names{});
}

TEST_F(BrushSnapshot, ARotateViewDragFromRightOfTheCentreToAboveItTurnsByMinusNinety) {
    // The view's centre is the document's centre on the screen.
    const auto r = run({"--then-tool", "rotate_view", "--drag", segment(100 + 60, 75, 100, 75 - 60)});
    ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
    EXPECT_EQ(number_at(r.state, "view_angle"), -90.0);
    EXPECT_EQ(test::strings_at(r.state, "undo"), Names{});
    EXPECT_EQ(text_at(r.state, "cursor"), "rotate");
}

TEST_F(BrushSnapshot, AStrokeExportsTheSameBytesOnEveryRunAndOnOneCore) {
    ORVANE_REQUIRE_PEER(test::tool_present("taskset", "util-linux"));
    const std::vector<std::string> steps{"--then-tool", "brush", "--drag", segment(20, 30, 180, 120), "--then-tool",
                                         "smudge", "--drag", segment(180, 30, 20, 120)};
    std::vector<std::string> exported;
    for (int k = 0; k < 3; ++k) {
        const auto out = dir / ("run" + std::to_string(k) + ".png");
        std::vector<std::string> args{in.string(), "--lang", "en"};
        args.insert(args.end(), steps.begin(), steps.end());
        args.insert(args.end(), {"--export", out.string(), "--snapshot", (dir / "s.png").string()});
        // The third run is held to one processor.
        const auto r = test::run_program({"-u ORVANE_TEST_INPUT", "-u ORVANE_SETTINGS_DIR"}, args,
                                         k == 2 ? "taskset -c 0" : "");
        ASSERT_EQ(r.exit_code, 0) << r.err;
        exported.push_back(test::read_text(out));
        ASSERT_FALSE(exported.back().empty());
    }
    EXPECT_TRUE(exported[0] == exported[1]);
    EXPECT_TRUE(exported[0] == exported[2]);
}

}  // namespace
}  // namespace orvane
