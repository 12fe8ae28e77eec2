// The Clone Source flyout's label, and the flyout drawn with its body after an Alt-click
// of the clone stamp set the source.
#include "panels/clone_source_panel.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/snapshot_shot.h"
#include "support/test_support.h"
#include "peer_required.h"

namespace orvane {
namespace {

TEST(CloneSourcePanel, TheSourceIsCutTowardZero) {
    const struct {
        std::optional<ViewPoint> source;
        const char* text;
    } cases[] = {{ViewPoint{120.7f, -3.2f}, "Source: X 120 px   Y -3 px"},
                 {ViewPoint{-0.9f, 0.9f}, "Source: X 0 px   Y 0 px"},
                 {ViewPoint{std::nanf(""), 3e10f}, "Source: X 0 px   Y 2147483647 px"},
                 {std::nullopt, "No clone source set"}};
    for (const auto& c : cases) EXPECT_EQ(clone_source_text(c.source), c.text);
}

TEST(CloneSourcePanel, TheFlyoutDrawsItsBody) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const auto dir = test::scratch_folder("clone-source");
    const auto png = dir / "in.png";
    ASSERT_EQ(test::run_tool({"convert", "-size", "400x300", "xc:gray", png.string()}, {}).exit_code, 0);
    const test::SnapshotShot shot = test::snapshot_run({png.string(), "--lang", "en", "--size", "1600x1000",
                                                        "--then-tool", "clone_stamp", "--click", "600,400,a",
                                                        "--then-action", "window.clone_source"});
    ASSERT_EQ(shot.run.exit_code, 0) << shot.run.err;
    EXPECT_EQ(shot.state.find("flyout")->as_string(), "clone source") << shot.run.out;
    // The flyout spans x 1029 … 1299, y 52.5 … 196.5: below its #0B0B0B header the label,
    // the check box and the hint put text of the interface's greys into the body.
    const test::ToolRun header = test::run_tool(
        {"convert", shot.picture.string(), "-crop", "1x1+1100+60", "-format", "#%[hex:p{0,0}]", "info:-"}, {});
    EXPECT_EQ(header.out.substr(0, 7), "#0B0B0B");
    const test::ToolRun body = test::run_tool(
        {"convert", shot.picture.string(), "-crop", "260x110+1035+80", "-format", "%k", "info:-"}, {});
    EXPECT_GT(std::stoi(body.out), 20) << "colours in the body";
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace orvane
