// The options bars of the note, rotate view and slice select tools through windowless
// frames: each control clicked where the frame drew it (its noted rectangle) and its
// effect read back from the state snapshot.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "peer_required.h"
#include "support/frame_pixels.h"
#include "support/snapshot_shot.h"

namespace orvane {
namespace {

using test::control_point;
using test::number_at;
using test::strings_at;

class ViewToolOptions : public ::testing::Test {
protected:
    void SetUp() override {
        ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
        dir = test::scratch_folder("view-tool-options");
        for (const char* name : {"a.png", "b.png"})
            ASSERT_EQ(test::run_tool({"convert", "-size", "300x200", "xc:gray60", "PNG24:" + (dir / name).string()}).exit_code, 0);
    }
    test::SnapshotShot run(const std::string& tool, std::vector<std::string> steps, bool two = false) {
        std::vector<std::string> args{(dir / "a.png").string()};
        if (two) args.push_back((dir / "b.png").string());
        args.insert(args.end(), {"--lang", "en", "--size", "1280x800", "--tool", tool});
        args.insert(args.end(), steps.begin(), steps.end());
        test::SnapshotShot shot = test::snapshot_run(args);
        EXPECT_EQ(shot.run.exit_code, 0) << shot.run.err;
        return shot;
    }
    // A control's place in the bar as a first run draws it.
    std::string at(const std::string& tool, const char* control, bool two = false) {
        return control_point(run(tool, {}, two).state, control);
    }
    // A drag on the canvas from right of the document's middle to above it (a quarter turn);
    // the middle found from the pixel under a hovered point (the picture shows at zoom 1).
    std::vector<std::string> quarter_turn() {
        const auto p = test::pointer_at(run("rotate_view", {"--hover", "700,450"}).state);
        const int cx = 700 - p[0] + 150, cy = 450 - p[1] + 100;
        return {"--drag", std::to_string(cx + 200) + "," + std::to_string(cy) + "," + std::to_string(cx) + "," +
                              std::to_string(cy - 200)};
    }

    std::filesystem::path dir;
};

bool has(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// The bars' separators are lines (a column of the outline grey as tall as the row's
// controls, standing alone), never a "|" character.
TEST_F(ViewToolOptions, TheBarsSeparatorsAreLines) {
    const struct {
        const char* tool;
        size_t separators;
    } cases[] = {{"rotate_view", 1}, {"color_sampler", 2}, {"note", 1}, {"slice_select", 1}, {"perspective_crop", 1}};
    for (const auto& c : cases) {
        const test::FramePixels f = test::read_frame_pixels(run(c.tool, {}).picture);
        // The options bar: the 32-px row under the 20-px menu bar, past the tool preset
        // button and the bar's own first separator (at x 92), where the tool's row starts.
        // A disabled button's outline is that grey too: its sides are no separators, as
        // its top edge runs on beside them.
        const auto box_side = [&](uint32_t x) {
            uint32_t top = 20;
            while (top < 52 && f.at(x, top) != 0x333333) ++top;
            return f.at(x - 2, top) == 0x333333 || f.at(x + 2, top) == 0x333333;
        };
        size_t lines = 0;
        for (uint32_t x = 100; x + 2 < f.width; ++x)
            if (f.count(0x333333, x, 20, x + 1, 52) >= 16 && f.count(0x333333, x + 1, 20, x + 2, 52) < 4 && !box_side(x))
                ++lines;
        EXPECT_EQ(lines, c.separators) << c.tool;
    }
}

TEST_F(ViewToolOptions, ShowNotesInTheNoteBarTurnsTheNotesOnAndOff) {
    const std::string box = at("note", "note.show_notes");
    ASSERT_NE(box, "<missing>");
    EXPECT_FALSE(has(strings_at(run("note", {}).state, "view"), "show.notes"));
    EXPECT_TRUE(has(strings_at(run("note", {"--click", box}).state, "view"), "show.notes"));
    EXPECT_FALSE(has(strings_at(run("note", {"--click", box, "--click", box}).state, "view"), "show.notes"));
}

TEST_F(ViewToolOptions, TheAngleFieldFollowsTheViewAndResetViewPutsItStraight) {
    const std::string reset = at("rotate_view", "rotate_view.reset");
    ASSERT_NE(reset, "<missing>");
    const auto turned = run("rotate_view", quarter_turn());
    EXPECT_NEAR(number_at(turned.state, "view_angle"), -90.0, 1.0);
    std::vector<std::string> steps = quarter_turn();
    steps.insert(steps.end(), {"--click", reset});
    EXPECT_EQ(number_at(run("rotate_view", steps).state, "view_angle"), 0.0);
    // Dragging the field to the right turns the view the other way round.
    const auto field = test::control_centre(run("rotate_view", {}).state, "rotate_view.angle");
    ASSERT_TRUE(field);
    const std::string from = std::to_string((*field)[0]) + "," + std::to_string((*field)[1]);
    const std::string to = std::to_string((*field)[0] + 40) + "," + std::to_string((*field)[1]);
    EXPECT_GT(number_at(run("rotate_view", {"--drag", from + "," + to}).state, "view_angle"), 20.0);
}

TEST_F(ViewToolOptions, RotateAllWindowsTurnsTheOtherDocumentToo) {
    const auto probe = run("rotate_view", {}, true);
    const std::string all = control_point(probe.state, "rotate_view.all_windows");
    const std::vector<test::SnapshotRect> tabs = test::rects_at(probe.state, "document_tab_rects");
    ASSERT_NE(all, "<missing>");
    ASSERT_EQ(tabs.size(), 2u);
    const std::string first_tab = std::to_string(tabs[0][0] + tabs[0][2] / 2) + "," + std::to_string(tabs[0][1] + tabs[0][3] / 2);
    for (const bool on : {false, true}) {
        std::vector<std::string> steps;
        if (on) steps.insert(steps.end(), {"--click", all});
        const std::vector<std::string> turn = quarter_turn();
        steps.insert(steps.end(), turn.begin(), turn.end());
        steps.insert(steps.end(), {"--click", first_tab});
        const auto r = run("rotate_view", steps, true);
        EXPECT_EQ(test::text_at(r.state, "document"), "a");
        if (on) EXPECT_NEAR(number_at(r.state, "view_angle"), -90.0, 1.0);
        else EXPECT_EQ(number_at(r.state, "view_angle"), 0.0);
    }
}

TEST_F(ViewToolOptions, SliceSelectClearTakesTheGuidesAway) {
    // A guide pulled out of the top ruler (just under the document tabs), then Clear in the bar.
    const auto shown = run("slice_select", {"--then-action", "view.rulers"});
    const std::string clear = control_point(shown.state, "slice_select.clear");
    const std::vector<test::SnapshotRect> tabs = test::rects_at(shown.state, "document_tab_rects");
    ASSERT_NE(clear, "<missing>");
    ASSERT_EQ(tabs.size(), 1u);
    const std::string pull = "640," + std::to_string(tabs[0][1] + tabs[0][3] + 8) + ",640,400";
    const auto pulled = run("slice_select", {"--then-action", "view.rulers", "--drag", pull});
    ASSERT_EQ(number_at(pulled.state, "guides"), 1.0);
    const auto cleared = run("slice_select", {"--then-action", "view.rulers", "--drag", pull, "--click", clear});
    EXPECT_EQ(number_at(cleared.state, "guides"), 0.0);
}

}  // namespace
}  // namespace orvane
