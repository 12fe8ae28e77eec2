// New Window and the side-by-side panes in windowless snapshot runs: two windows on one
// document see each other's edits, closing one keeps the document without a question,
// and the two-up arrangement draws both windows' canvases.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/json/json_record.h"
#include "base/json/json_tree.h"
#include "base/json/json_value.h"
#include "peer_required.h"
#include "support/dialog_frame_probe.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"

namespace orvane {
namespace {

// A 40 × 30 red picture in a scratch folder.
std::filesystem::path red_picture(const std::filesystem::path& dir) {
    const auto png = dir / "in.png";
    EXPECT_EQ(test::run_tool({"convert", "-size", "40x30", "xc:red", "PNG24:" + png.string()}).exit_code, 0);
    return png;
}

// "--then-action id" for each id; "key:K" and "click:x,y" become those steps.
std::vector<std::string> steps(const std::filesystem::path& png, const std::vector<std::string>& ids) {
    std::vector<std::string> args = {png.string(), "--lang", "en", "--size", "1000x800"};
    test::append_steps(args, ids);
    return args;
}

using test::key_text;

// The pixels of the snapshot picture within `crop` (ImageMagick geometry) of `colour`.
std::string pixels_of(const std::filesystem::path& picture, const std::string& crop, const char* colour = "#FF0000") {
    const test::ToolRun counted =
        test::run_tool({"convert", picture.string(), "-crop", crop, "+repage", "-fuzz", "4%", "-fill", "black",
                        "+opaque", colour, "-fill", "white", "-opaque", colour, "-format",
                        "%[fx:round(mean*w*h)]", "info:"});
    return counted.exit_code == 0 ? counted.out : "<convert failed: " + counted.err + ">";
}

TEST(NewWindowSnapshot, BothWindowsShowOneDocumentAndItsEdits) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const auto dir = test::scratch_folder("new-window");
    const auto png = red_picture(dir);
    const auto negated = dir / "negated.png";
    ASSERT_EQ(test::run_tool({"convert", png.string(), "-negate", "PNG24:" + negated.string()}).exit_code, 0);
    // The edit goes through the new window; the export is of the new window, then of the
    // first one after Ctrl+Tab.
    for (const bool back_to_first : {false, true}) {
        SCOPED_TRACE(back_to_first);
        const auto exported = dir / (back_to_first ? "first.png" : "second.png");
        std::vector<std::string> ids = {"window.arrange.new_window", "image.adjust.invert"};
        if (back_to_first) ids.push_back("key:Tab,c");
        std::vector<std::string> args = steps(png, ids);
        args.insert(args.end(), {"--export", exported.string()});
        const test::SnapshotShot shot = test::snapshot_run(args);
        ASSERT_EQ(shot.run.exit_code, 0) << shot.run.err;
        EXPECT_EQ(key_text(shot.state, "documents"), "2") << shot.run.out;
        EXPECT_EQ(key_text(shot.state, "document"), "\"in\"");
        EXPECT_EQ(key_text(shot.state, "dirty"), "true");
        EXPECT_EQ(key_text(shot.state, "undo"), "[\"Invert\"]");
        EXPECT_EQ(test::differing_pixels(exported, negated), "0");
    }
}

TEST(NewWindowSnapshot, ClosingOneWindowKeepsTheDocumentWithoutAQuestion) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const auto dir = test::scratch_folder("new-window-close");
    const auto png = red_picture(dir);
    const test::SnapshotShot one =
        test::snapshot_run(steps(png, {"window.arrange.new_window", "layer.new.layer", "file.close"}));
    ASSERT_EQ(one.run.exit_code, 0) << one.run.err;
    EXPECT_EQ(key_text(one.state, "documents"), "1") << one.run.out;
    EXPECT_EQ(key_text(one.state, "dialog"), "null");
    EXPECT_EQ(key_text(one.state, "dirty"), "true");
    EXPECT_EQ(key_text(one.state, "layers"), "2");
    // The first window closed while the second was active keeps the document too.
    const test::SnapshotShot first = test::snapshot_run(
        steps(png, {"window.arrange.new_window", "layer.new.layer", "key:Tab,c", "file.close"}));
    EXPECT_EQ(key_text(first.state, "documents"), "1") << first.run.out;
    EXPECT_EQ(key_text(first.state, "dialog"), "null");
    EXPECT_EQ(key_text(first.state, "layers"), "2");
    // Closing the last window asks as before.
    const test::SnapshotShot last =
        test::snapshot_run(steps(png, {"window.arrange.new_window", "layer.new.layer", "file.close", "file.close"}));
    EXPECT_EQ(key_text(last.state, "documents"), "1") << last.run.out;
    EXPECT_EQ(key_text(last.state, "dialog"), "\"save_changes\"");
    // A quit asks once for the document of both windows: one "Don't Save" (the second of
    // the question's buttons, where the frame draws it) ends it.
    const std::vector<std::string> asking = {"window.arrange.new_window", "layer.new.layer", "file.exit"};
    const test::SnapshotShot asked = test::snapshot_run(steps(png, asking));
    const test::Frame question = test::probe_frame(asked.picture);
    ASSERT_EQ(question.pills.size(), 3u) << "the question's three buttons";
    std::vector<std::string> answered = asking;
    answered.push_back("click:" + test::pill_centre(question, 1));
    const test::SnapshotShot quit = test::snapshot_run(steps(png, answered));
    EXPECT_EQ(key_text(quit.state, "exiting"), "true") << quit.run.out;
    EXPECT_EQ(key_text(quit.state, "dialog"), "null");
}

TEST(NewWindowSnapshot, TwoUpDrawsBothCanvasesAndAClickedPaneBecomesActive) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const auto dir = test::scratch_folder("new-window-panes");
    const auto png = red_picture(dir);
    const auto picture = dir / "s.png";
    // The canvas area runs from the toolbox (48 points) to the panel column and strip
    // (300 points from the right): the two panes meet at x = 374, left of the middle.
    // Both regions end where the panel strip begins (x = 700): the dock's Layers tab
    // shows the red layer's picture too.
    const std::string left = "500x800+0+0", right = "200x800+500+0";

    std::vector<std::string> args = steps(png, {"window.arrange.new_window"});
    args.insert(args.end(), {"--snapshot", picture.string()});
    test::ProgramRun tabs = test::run_program({"-u ORVANE_TEST_INPUT", "-u ORVANE_SETTINGS_DIR"}, args);
    ASSERT_EQ(tabs.exit_code, 0) << tabs.err;
    EXPECT_NE(tabs.out.find("\"panes\":1"), std::string::npos) << tabs.out;
    EXPECT_EQ(pixels_of(picture, left), "1200");  // one canvas at 100 %
    EXPECT_EQ(pixels_of(picture, right), "0");

    args = steps(png, {"window.arrange.new_window", "window.arrange.two_up_v"});
    args.insert(args.end(), {"--snapshot", picture.string()});
    test::ProgramRun two = test::run_program({"-u ORVANE_TEST_INPUT", "-u ORVANE_SETTINGS_DIR"}, args);
    ASSERT_EQ(two.exit_code, 0) << two.err;
    EXPECT_NE(two.out.find("\"panes\":2"), std::string::npos) << two.out;
    EXPECT_EQ(pixels_of(picture, left), "1200");
    EXPECT_EQ(pixels_of(picture, right), "1200");

    // An edit through the active window (right) shows in the other pane too.
    args = steps(png, {"window.arrange.new_window", "window.arrange.two_up_v", "image.adjust.invert"});
    args.insert(args.end(), {"--snapshot", picture.string()});
    two = test::run_program({"-u ORVANE_TEST_INPUT", "-u ORVANE_SETTINGS_DIR"}, args);
    ASSERT_EQ(two.exit_code, 0) << two.err;
    EXPECT_EQ(pixels_of(picture, left, "#00FFFF"), "1200");
    EXPECT_EQ(pixels_of(picture, right, "#00FFFF"), "1200");
    EXPECT_EQ(pixels_of(picture, left), "0");

    // The new window (right pane) zooms in; a click on the left pane makes the first
    // window active, at its own zoom.
    for (const bool click : {false, true}) {
        SCOPED_TRACE(click);
        std::vector<std::string> ids = {"window.arrange.new_window", "window.arrange.two_up_v", "view.zoom_in"};
        if (click) ids.push_back("click:200,400");
        const test::SnapshotShot shot = test::snapshot_run(steps(png, ids));
        ASSERT_EQ(shot.run.exit_code, 0) << shot.run.err;
        EXPECT_EQ(key_text(shot.state, "zoom"), click ? "1.0" : "2.0") << shot.run.out;
        EXPECT_EQ(key_text(shot.state, "panes"), "2");
    }
}

}  // namespace
}  // namespace orvane
