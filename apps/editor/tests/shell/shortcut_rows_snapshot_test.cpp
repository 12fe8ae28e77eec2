// The Keyboard Shortcuts window as the frame draws it: every row's Use Default and Delete
// buttons are in sight beside the longest menu paths, and clicking them where they are drawn
// takes the keys away from the command and gives them back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/frame_pixels.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"

namespace orvane {
namespace {

class ShortcutRowsFrame : public ::testing::Test {
protected:
    void SetUp() override {
        dir = test::scratch_folder("shortcut-rows");
        in = dir / "in.png";
        ASSERT_TRUE(test::write_solid_png(in, 300, 200, 0xFFFFFF));
    }
    test::SnapshotShot run_window(const std::vector<std::string>& steps) {
        std::vector<std::string> args = {in.string(), "--lang", "en", "--size", "1280x800",
                                         "--then-action", "edit.keyboard_shortcuts"};
        args.insert(args.end(), steps.begin(), steps.end());
        return test::snapshot_run_in(dir, args);
    }
    std::filesystem::path dir, in;
};

TEST_F(ShortcutRowsFrame, TheButtonsOfARowAreDrawnAndClickedWhereTheyStand) {
    const test::SnapshotShot opened = run_window({});
    ASSERT_EQ(opened.run.exit_code, 0) << opened.run.err;
    const auto keys = test::noted_rect(opened.state, "shortcuts.file.new.keys");
    const auto use_default = test::noted_rect(opened.state, "shortcuts.file.new.default");
    const auto remove = test::noted_rect(opened.state, "shortcuts.file.new.delete");
    ASSERT_GE(remove[0], 0) << opened.run.out;
    // One row, left to right, each button wide enough for its label.
    EXPECT_EQ(keys[1], remove[1]);
    EXPECT_LT(keys[2], use_default[0]);
    EXPECT_LT(use_default[2], remove[0]);
    EXPECT_GE(use_default[2] - use_default[0], 60);
    EXPECT_GE(remove[2] - remove[0], 40);
    // The Delete label is drawn inside its button: light text on the button's fill.
    const test::FramePixels frame = test::read_frame_pixels(opened.picture);
    EXPECT_GT(frame.count_brighter(0xA0, uint32_t(remove[0]), uint32_t(remove[1]), uint32_t(remove[2]),
                                   uint32_t(remove[3])),
              size_t(20));

    // Delete takes Ctrl+N away from New…; Use Default gives it back.
    const std::string delete_point = test::control_point(opened.state, "shortcuts.file.new.delete");
    const std::string default_point = test::control_point(opened.state, "shortcuts.file.new.default");
    const test::SnapshotShot removed = run_window({"--click", delete_point, "--key", "n,c"});
    test::expect_snapshot_keys(removed, {{"own_shortcuts", "1"}, {"dialog", "\"edit.keyboard_shortcuts\""}});
    const test::SnapshotShot restored =
        run_window({"--click", delete_point, "--click", default_point, "--key", "n,c"});
    test::expect_snapshot_keys(restored, {{"own_shortcuts", "0"}, {"dialog", "\"new_document\""}});
}

}  // namespace
}  // namespace orvane
