// A docked panel's menu opens whole on the screen: windowless runs at 1280 × 800, where
// the colour group's menu button sits 30 px from the window's right edge.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "peer_required.h"
#include "support/frame_pixels.h"
#include "support/snapshot_shot.h"

namespace orvane {
namespace {

constexpr int kWidth = 1280;
constexpr int kMenuButtonX = 1250, kMenuButtonY = 65;  // the colour group's "Panel menu"
constexpr int kSwatchesTabX = 1082;
constexpr uint32_t kMenuFill = 0x282828, kMenuBorder = 0x4C4C4C;

class PanelMenuPlacement : public ::testing::Test {
protected:
    void SetUp() override {
        ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
        dir = test::scratch_folder("panel-menu-placement");
        in = dir / "white.png";
        ASSERT_EQ(test::run_tool({"convert", "-size", "300x200", "xc:white", "PNG24:" + in.string()}).exit_code, 0);
    }
    test::SnapshotShot run(const std::vector<std::string>& steps) const {
        std::vector<std::string> args{in.string(), "--lang", "en", "--size", "1280x800"};
        args.insert(args.end(), steps.begin(), steps.end());
        return test::snapshot_run_in(dir, args);
    }
    static std::string point(int x, int y) { return test::step_point(x, y); }

    std::filesystem::path dir, in;
};

// The menu's left and right border columns in the row `y`, searched leftwards from the
// window's right edge: {-1, -1} when the row shows no bordered menu.
std::pair<int, int> menu_borders(const test::FramePixels& frame, int y) {
    int right = -1;
    for (int x = kWidth - 1; x >= 0 && right < 0; --x)
        if (frame.at(uint32_t(x), uint32_t(y)) == kMenuBorder && frame.at(uint32_t(x - 1), uint32_t(y)) == kMenuFill)
            right = x;
    if (right < 0) return {-1, -1};
    int left = right - 1;
    while (left > 0 && frame.at(uint32_t(left), uint32_t(y)) == kMenuFill) --left;
    return {frame.at(uint32_t(left), uint32_t(y)) == kMenuBorder ? left : -1, right};
}

TEST_F(PanelMenuPlacement, TheColourGroupsMenuStaysInsideTheWindow) {
    const auto shot = run({"--click", point(kMenuButtonX, kMenuButtonY)});
    ASSERT_EQ(shot.run.exit_code, 0) << shot.run.err;
    const test::FramePixels frame = test::read_frame_pixels(shot.picture);
    ASSERT_EQ(frame.width, uint32_t(kWidth));
    const auto [left, right] = menu_borders(frame, kMenuButtonY + 35);
    ASSERT_GE(left, 0) << "no menu drawn with both borders";
    EXPECT_LT(right, kWidth);
    EXPECT_GE(right - left + 1, 220);  // the menu's least width
    EXPECT_LT(left, kMenuButtonX);     // moved left of the button to fit
}

TEST_F(PanelMenuPlacement, AnEntryIsPickedWhereTheMenuShowsIt) {
    // "New Swatch…", the Swatches menu's first entry, 150 px left of the button: the menu
    // lies there only when it has moved left to fit.
    const auto shot = run({"--click", point(kSwatchesTabX, kMenuButtonY), "--click", point(kMenuButtonX, kMenuButtonY),
                           "--click", point(kMenuButtonX - 150, kMenuButtonY + 25)});
    ASSERT_EQ(shot.run.exit_code, 0) << shot.run.err;
    EXPECT_EQ(test::strings_at(shot.state, "custom_swatches"), std::vector<std::string>{"#000000"});
}

}  // namespace
}  // namespace orvane
