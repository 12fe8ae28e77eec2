// A menu's separator looks the same in a bar menu, in one of its submenus and in a panel
// menu (windowless frames at 1600 × 1000): one row of #484848 whose distances to the hover
// fills of the entries above and below it are the same in all three.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/frame_pixels.h"
#include "support/snapshot_shot.h"

namespace orvane {
namespace {

constexpr uint32_t kMenuFill = 0x282828, kLine = 0x484848, kHover = 0x525252;

struct SeparatorPlace {
    int line = -1;         // the separator's row
    int above = -1;        // the last row of the hovered entry's fill above it
    int below = -1;        // the first row of the hovered entry's fill below it
    uint32_t colour = 0;   // the separator row's colour
    int line_rows = 0;     // rows of that colour between the two entries
};

class MenuSeparators : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::write_solid_png(picture, 64, 48, 0x000000));
    }
    test::SnapshotShot run(std::vector<std::string> steps) {
        std::vector<std::string> args = {picture.string(), "--lang", "en", "--size", "1600x1000",
                                         "--recent", (dir / "one.png").string(), "--recent",
                                         (dir / "two.png").string()};
        args.insert(args.end(), steps.begin(), steps.end());
        test::SnapshotShot shot = test::snapshot_run(args);
        EXPECT_EQ(shot.run.exit_code, 0) << shot.run.err;
        return shot;
    }
    // The separator below row `from` in the menu whose frame's left edge is `left` (read
    // in column left + 4, inside the frame's margin where neither text nor fills are
    // drawn), and the hover fills of its neighbours with `steps` opening the menu.
    SeparatorPlace place(const std::vector<std::string>& steps, int left, int from) {
        SeparatorPlace s;
        const test::FramePixels open = test::read_frame_pixels(run(steps).picture);
        const auto x = uint32_t(left + 4);
        for (uint32_t y = uint32_t(from); y < open.height; ++y) {
            const uint32_t c = open.at(x, y);
            if (c == kMenuFill) continue;
            s.line = int(y);
            s.colour = c;
            break;
        }
        if (s.line < 0) return s;
        for (uint32_t y = uint32_t(s.line); open.at(x, y) == s.colour; ++y) ++s.line_rows;
        auto hovered = [&](int y) {
            std::vector<std::string> more = steps;
            more.insert(more.end(), {"--hover", test::step_point(left + 30, y)});
            return test::read_frame_pixels(run(more).picture);
        };
        const test::FramePixels up = hovered(s.line - 6), down = hovered(s.line + 8);
        // Read where the pointer is: the fills' ends hold no text and no rounded corner.
        const auto fx = uint32_t(left + 30);
        for (int y = s.line - 1; y > from && s.above < 0; --y)
            if (up.at(fx, uint32_t(y)) == kHover) s.above = y;
        for (int y = s.line + 1; y < int(down.height) && s.below < 0; ++y)
            if (down.at(fx, uint32_t(y)) == kHover) s.below = y;
        return s;
    }
    std::filesystem::path dir = test::scratch_folder("menu-separators");
    std::filesystem::path picture = dir / "in.png";
};

TEST_F(MenuSeparators, BarMenusSubmenusAndPanelMenusDrawTheSameSeparator) {
    // File opens under its title (x 77); its fourth entry, Open Recent, opens the recent
    // files, a separator and Clear Recent.
    const std::vector<std::string> file = {"--click", "77,10"};
    const auto file_menu = test::noted_rect(run(file).state, "menu.0");
    ASSERT_GE(file_menu[0], 0);
    const std::vector<std::string> recent = {"--click", "77,10", "--hover", "120,85"};
    const auto recent_menu = test::noted_rect(run(recent).state, "menu.1");
    ASSERT_GT(recent_menu[0], file_menu[0]);
    // The Layers tab's panel menu, opened from its strip's menu button: a separator
    // between "Export As…" and "New Group…".
    const test::SnapshotShot plain = run({});
    const auto button = test::noted_rect(plain.state, "layers group.menu");
    ASSERT_GE(button[0], 0) << plain.run.out;
    const std::vector<std::string> panel = {"--click", test::step_point((button[0] + button[2]) / 2, (button[1] + button[3]) / 2)};
    const test::SnapshotShot opened = run(panel);
    const auto menu = test::noted_rect(opened.state, "panel_menu");
    const auto export_as = test::noted_rect(opened.state, "panel_menu.Export As…");
    ASSERT_GE(menu[0], 0) << opened.run.out;
    ASSERT_GE(export_as[0], 0);

    const SeparatorPlace places[] = {place(file, file_menu[0], file_menu[1] + 8), place(recent, recent_menu[0], recent_menu[1] + 8),
                                     place(panel, menu[0], export_as[1])};
    const char* names[] = {"bar menu", "submenu", "panel menu"};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        const SeparatorPlace& s = places[i];
        ASSERT_GE(s.line, 0);
        EXPECT_EQ(s.colour, kLine) << std::hex << s.colour;
        EXPECT_EQ(s.line_rows, 1);
        ASSERT_GE(s.above, 0);
        ASSERT_GE(s.below, 0);
        // An entry's fill covers half of the 4-px spacing after its line and half of the
        // one before it; the separator's 6 px sit between the two spacings, its line on
        // their fourth row.
        EXPECT_EQ(s.line - s.above, 1 + 2 + 3);
        EXPECT_EQ(s.below - s.line, 1 + 2 + 2);
    }
}

}  // namespace
}  // namespace orvane
