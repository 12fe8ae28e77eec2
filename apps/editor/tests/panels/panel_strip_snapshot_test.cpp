// The icon strip in windowless runs at 1600 × 1000: the toggle, then History, Navigator,
// Histogram and Info, then the docked panels, 30 points each from y 74.5 in the strip at
// x 1300 … 1330; a click opens a flyout, a second closes it; the toggle collapses the dock.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/snapshot_shot.h"
#include "support/test_support.h"
#include "peer_required.h"

namespace orvane {
namespace {

constexpr int kStripX = 1315;
int slot_centre(int slot) { return 90 + 30 * slot; }  // slot 0 History

std::string flyout(const JsonValue& state) {
    const JsonValue* v = state.kind() == JsonValue::Kind::Object ? state.find("flyout") : nullptr;
    if (!v) return "<missing>";
    return v->kind() == JsonValue::Kind::String ? v->as_string() : "null";
}

class PanelStripSnapshot : public ::testing::Test {
protected:
    void SetUp() override {
        ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
        dir_ = test::scratch_folder("panel-strip");
        png_ = dir_ / "in.png";
        ASSERT_EQ(test::run_tool({"convert", "-size", "64x64", "xc:gray", png_.string()}, {}).exit_code, 0);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    test::SnapshotShot run(const std::vector<std::string>& extra) {
        return test::snapshot_with_steps(png_, "1600x1000", extra);
    }
    // The count of icon-coloured (#B8B8B8) pixels in a slot of the strip.
    static int ink_in_slot(const std::filesystem::path& picture, int centre_y) {
        const test::ToolRun r = test::run_tool({"convert", picture.string(), "-crop",
                                                "30x30+1300+" + std::to_string(centre_y - 15), "txt:-"},
                                               {});
        int n = 0;
        for (size_t at = r.out.find("#B8B8B8"); at != std::string::npos; at = r.out.find("#B8B8B8", at + 1)) ++n;
        return n;
    }
    std::filesystem::path dir_, png_;
};

TEST_F(PanelStripSnapshot, TheFixedPanelsThenTheDockedOnes) {
    const test::SnapshotShot plain = run({});
    for (int slot = 0; slot < 4; ++slot) EXPECT_GT(ink_in_slot(plain.picture, slot_centre(slot)), 4) << slot;
    EXPECT_EQ(ink_in_slot(plain.picture, slot_centre(4)), 0);
    // Notes docked (opened, then closed again): a fifth button below Info.
    const test::SnapshotShot docked = run({"--then-action", "window.notes", "--then-action", "window.notes"});
    EXPECT_EQ(flyout(docked.state), "null");
    EXPECT_GT(ink_in_slot(docked.picture, slot_centre(4)), 4);
}

TEST_F(PanelStripSnapshot, AClickOpensAFlyoutAndASecondClosesIt) {
    const std::string navigator = std::to_string(kStripX) + "," + std::to_string(slot_centre(1));
    EXPECT_EQ(flyout(run({"--click", navigator}).state), "navigator");
    EXPECT_EQ(flyout(run({"--click", navigator, "--click", navigator}).state), "null");
    const std::string info = std::to_string(kStripX) + "," + std::to_string(slot_centre(3));
    EXPECT_EQ(flyout(run({"--click", navigator, "--click", info}).state), "info");
}

TEST_F(PanelStripSnapshot, TheToggleCollapsesAndExpandsTheDock) {
    const std::string toggle = std::to_string(kStripX) + ",65";
    const test::SnapshotShot collapsed = run({"--click", toggle});
    const JsonValue* v = collapsed.state.find("panels_collapsed");
    ASSERT_TRUE(v && v->kind() == JsonValue::Kind::Bool) << collapsed.run.out;
    EXPECT_TRUE(v->as_bool());
    // Without the column the strip sits at the window's right edge.
    const test::SnapshotShot expanded = run({"--click", toggle, "--click", "1585,65"});
    EXPECT_FALSE(expanded.state.find("panels_collapsed")->as_bool());
}

}  // namespace
}  // namespace orvane
