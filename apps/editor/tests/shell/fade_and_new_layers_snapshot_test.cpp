// Fade and the new adjustment and fill layers in windowless runs: the history they leave,
// the layer they make active and the exported picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/json/json_value.h"
#include "peer_required.h"
#include "support/frame_pixels.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"

namespace orvane {
namespace {

using test::differing_pixels;
using test::text_at;

class FadeAndNewLayerShots : public ::testing::Test {
protected:
    void SetUp() override {
        ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
        dir = test::scratch_folder("fade-new-layers");
        in = dir / "in.png";
        ASSERT_EQ(test::run_tool({"convert", "-size", "40x24", "gradient:rgb(200,40,30)-rgb(20,90,230)", "-depth", "8",
                                  "PNG32:" + in.string()})
                      .exit_code,
                  0);
    }
    // "key:Enter" answers the dialog the command before it opened.
    test::SnapshotShot run(const std::vector<std::string>& steps, const std::filesystem::path& out) {
        std::vector<std::string> args{in.string(), "--lang", "en"};
        for (const std::string& s : steps) {
            if (s.starts_with("key:")) args.insert(args.end(), {"--key", s.substr(4)});
            else args.insert(args.end(), {"--then-action", s});
        }
        args.insert(args.end(), {"--export", out.string()});
        return test::snapshot_run(args);
    }
    std::filesystem::path dir, in;
};

TEST_F(FadeAndNewLayerShots, DesaturateThenFadeLeavesTwoSteps) {
    const auto out = dir / "faded.png";
    const test::SnapshotShot r = run({"image.adjust.desaturate", "edit.fade", "key:Enter"}, out);
    ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
    EXPECT_EQ(test::strings_at(r.state, "undo"), (std::vector<std::string>{"Desaturate", "Fade Desaturate"}));
    // Fade at its default 100 % keeps the desaturated picture.
    const auto desaturated = dir / "desaturated.png";
    ASSERT_EQ(run({"image.adjust.desaturate"}, desaturated).run.exit_code, 0);
    EXPECT_EQ(differing_pixels(out, desaturated), "0");
}

// While the Fade dialog is open the canvas shows the blend at the typed opacity; Escape
// takes it back, Enter keeps it as one more step.
TEST_F(FadeAndNewLayerShots, TheFadeDialogShowsItsBlendOnTheCanvasWhileItIsOpen) {
    constexpr uint32_t kRed = 0xC8281E;  // desaturated, no pixel of the page keeps it
    const auto page = dir / "red.png";
    ASSERT_TRUE(test::write_solid_png(page, 400, 300, kRed));
    const std::vector<std::string> fade_to_nothing = {"image.adjust.desaturate", "edit.fade", "key:A,c", "type:0"};
    const struct {
        const char* name;
        std::vector<std::string> last;
        size_t least_red, most_red;  // the page's colour drawn in the frame
        std::vector<std::string> undo;
    } cases[] = {
        // The dialog covers a band of the 120,000 canvas pixels; the rest shows the page again.
        {"open", {}, 40'000, 120'000, {"Desaturate"}},
        {"escape", {"key:Escape"}, 0, 0, {"Desaturate"}},
        {"enter", {"key:Return"}, 110'000, 120'000, {"Desaturate", "Fade Desaturate"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {page.string(), "--lang", "en", "--size", "1280x800"};
        std::vector<std::string> steps = fade_to_nothing;
        steps.insert(steps.end(), c.last.begin(), c.last.end());
        test::append_steps(args, steps);
        const test::SnapshotShot r = test::snapshot_run_in(dir, args);
        ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
        EXPECT_EQ(test::strings_at(r.state, "undo"), c.undo);
        const test::FramePixels frame = test::read_frame_pixels(r.picture);
        ASSERT_GT(frame.width, 0u);
        // Left of the dock, whose Layers thumbnail shows the page too.
        const size_t red = frame.count(kRed, 0, 0, 980, frame.height);
        EXPECT_GE(red, c.least_red);
        EXPECT_LE(red, c.most_red);
    }
}

TEST_F(FadeAndNewLayerShots, TwoLevelsLayersAndAnInvertLayerOverTheSelection) {
    const auto out = dir / "levels.png";
    const test::SnapshotShot r = run({"layer.adjust.levels", "layer.adjust.levels"}, out);
    ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
    EXPECT_EQ(test::strings_at(r.state, "undo"), (std::vector<std::string>{"New Levels Layer", "New Levels Layer"}));
    EXPECT_EQ(text_at(r.state, "active"), "Layer Mask");

    const auto inverted = dir / "inverted.png", expected = dir / "negated.png";
    const test::SnapshotShot i = run({"select.all", "layer.adjust.invert"}, inverted);
    ASSERT_EQ(i.run.exit_code, 0) << i.run.err;
    EXPECT_EQ(test::strings_at(i.state, "undo").back(), "New Invert Layer");
    ASSERT_EQ(test::run_tool({"convert", in.string(), "-negate", expected.string()}).exit_code, 0);
    EXPECT_EQ(differing_pixels(inverted, expected), "0");
}

TEST_F(FadeAndNewLayerShots, SolidColorFillLayerIsTheForegroundBlack) {
    const auto out = dir / "solid.png", black = dir / "black.png";
    const test::SnapshotShot r = run({"layer.fill.solid"}, out);
    ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
    EXPECT_EQ(test::strings_at(r.state, "undo"), std::vector<std::string>{"New Color Fill Layer"});
    EXPECT_EQ(text_at(r.state, "active"), "Layer Mask");
    ASSERT_EQ(test::run_tool({"convert", "-size", "40x24", "xc:black", "PNG32:" + black.string()}).exit_code, 0);
    EXPECT_EQ(differing_pixels(out, black), "0");
}

}  // namespace
}  // namespace orvane
