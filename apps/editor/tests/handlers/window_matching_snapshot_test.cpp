// Windows side by side and floating in windowless snapshot runs on a 40 × 30 red
// picture: the passive pane's guides, a floating window drawn and activated, and matching three windows in the stacked layout (a tall pane on the
// left, two short ones on the right): Match Zoom gives the tall pane the zoom of the
// short active one about its own centre.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "base/json/json_record.h"
#include "base/json/json_tree.h"
#include "base/json/json_value.h"
#include "peer_required.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"

namespace orvane {
namespace {

struct Box {
    int w = 0, h = 0, x = 0, y = 0;
};

class WindowMatchingRuns : public ::testing::Test {
protected:
    void SetUp() override {
        ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
        ASSERT_EQ(test::run_tool({"convert", "-size", "40x30", "xc:red", "PNG24:" + png.string()}).exit_code, 0);
    }
    JsonValue run(const std::vector<std::string>& ids) {
        std::vector<std::string> args = {png.string(), "--lang", "en", "--size", "1000x800"};
        test::append_steps(args, ids);
        args.insert(args.end(), {"--snapshot", shot.string()});
        const test::ProgramRun r = test::run_program({"-u ORVANE_TEST_INPUT", "-u ORVANE_SETTINGS_DIR"}, args);
        EXPECT_EQ(r.exit_code, 0) << r.err;
        auto tree = parse_json<JsonValue>(r.out);
        return tree ? *tree : JsonValue();
    }
    // The bounding box of the red pixels within the screen box `crop`.
    Box red_box(const std::string& crop) const {
        const auto r = test::run_tool({"convert", shot.string(), "-crop", crop, "+repage", "-fuzz", "4%", "-fill",
                                       "black", "+opaque", "#FF0000", "-format", "%@", "info:"});
        Box b;
        if (r.exit_code != 0 || std::sscanf(r.out.c_str(), "%dx%d+%d+%d", &b.w, &b.h, &b.x, &b.y) != 4) return {};
        return b;
    }
    // How many pixels of `colour` the screen box `crop` holds.
    int pixels_of(const std::string& crop, const char* colour) const {
        const auto r = test::run_tool({"convert", shot.string(), "-crop", crop, "+repage", "-fuzz", "4%", "-fill",
                                       "black", "+opaque", colour, "-fill", "white", "-opaque", colour, "-colorspace",
                                       "Gray", "-format", "%[fx:round(mean*w*h)]", "info:"});
        return r.exit_code == 0 ? std::stoi(r.out) : -1;
    }
    static std::string text(const JsonValue& state, const char* key) {
        const JsonValue* v = state.kind() == JsonValue::Kind::Object ? state.find(key) : nullptr;
        return v ? json_tree_text(*v, JsonStyle::Compact) : "<missing>";
    }

    std::filesystem::path dir = test::scratch_folder("window-matching");
    std::filesystem::path png = dir / "in.png", shot = dir / "s.png";
};

TEST_F(WindowMatchingRuns, MatchZoomKeepsTheCentreOfEachPaneInItsOwnSize) {
    const std::vector<std::string> stacked = {"window.arrange.new_window", "window.arrange.new_window",
                                              "window.arrange.three_up_stacked"};
    const std::string left = "360x800+0+0";  // the tall pane lies within the first 374 points
    const JsonValue before = run(stacked);
    EXPECT_EQ(text(before, "panes"), "3");
    const Box fitted = red_box(left);
    ASSERT_EQ(fitted.w, 40) << "the tall pane shows its window at 100 %";

    std::vector<std::string> matched = stacked;
    matched.insert(matched.end(), {"view.zoom_in", "window.arrange.match_zoom"});
    const JsonValue after = run(matched);
    const Box zoomed = red_box(left);
    EXPECT_EQ(zoomed.w, 80);
    EXPECT_EQ(zoomed.h, 60);
    // The same document point stays at the middle of the tall pane, within a point.
    EXPECT_NEAR(zoomed.x + zoomed.w / 2.0, fitted.x + fitted.w / 2.0, 1.0);
    EXPECT_NEAR(zoomed.y + zoomed.h / 2.0, fitted.y + fitted.h / 2.0, 1.0);

    // A click on the tall pane makes its window active, at the matched zoom.
    matched.push_back("click:150,400");
    EXPECT_EQ(text(run(matched), "zoom"), "2.0");
}

TEST_F(WindowMatchingRuns, ThePassivePaneShowsTheGuidesToo) {
    // A horizontal guide through two windows side by side: one line across each pane.
    const std::vector<std::string> two_up = {"window.arrange.new_window", "window.arrange.two_up_v",
                                             "view.new_guide", "type:10", "key:Enter"};
    run(two_up);
    const int left = pixels_of("374x800+0+0", "#4AF2FF"), right = pixels_of("626x800+374+0", "#4AF2FF");
    EXPECT_GT(left, 250);   // the passive pane, 326 points wide less its border
    EXPECT_GT(right, 250);  // the active one
    EXPECT_LT(left, 374);
    std::vector<std::string> hidden = two_up;
    hidden.push_back("view.show.guides");
    run(hidden);
    EXPECT_EQ(pixels_of("1000x800+0+0", "#4AF2FF"), 0);
}

TEST_F(WindowMatchingRuns, AFloatingWindowIsDrawnAndAPressActivatesIt) {
    // Float puts the active (new) window in its own window of 420 × 320 points at 80, 30
    // from the canvas's corner; the first window stays in the area, passive.
    const std::string floating = "400x290+138+125";  // inside the floating window, below its title
    const std::vector<std::string> floated = {"window.arrange.new_window", "window.arrange.float", "view.zoom_in"};
    const JsonValue s = run(floated);
    EXPECT_EQ(text(s, "floating"), "[\"in\"]");
    EXPECT_EQ(text(s, "zoom"), "2.0");  // the floating window took the zoom: it is active
    EXPECT_EQ(pixels_of(floating, "#FF0000"), 4800);

    // A press on the area makes the first window active; the floating one stays drawn.
    std::vector<std::string> steps = floated;
    steps.push_back("click:600,650");
    const JsonValue area = run(steps);
    EXPECT_EQ(text(area, "zoom"), "1.0");
    EXPECT_EQ(pixels_of(floating, "#FF0000"), 4800);
    // A press on the floating window makes it active again.
    steps.push_back("click:300,300");
    EXPECT_EQ(text(run(steps), "zoom"), "2.0");

    // Consolidate takes it back into the tabs: one canvas, no window above it.
    const JsonValue back = run({"window.arrange.new_window", "window.arrange.float", "window.arrange.consolidate"});
    EXPECT_EQ(text(back, "floating"), "[]");
    // The canvas area only: the dock's Layers tab shows the layer's red picture too.
    EXPECT_EQ(pixels_of("700x800+0+0", "#FF0000"), 1200);
}

}  // namespace
}  // namespace orvane
