// Escape closes an open menu of the menu bar, its submenu with it, or a context menu, and
// does nothing else with that press: a running free transform goes on until the next Escape.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/frame_pixels.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"

namespace orvane {
namespace {

// The menus' fill and the empty canvas around the picture, as the frame draws them.
constexpr uint32_t kMenuFill = 0x282828;
constexpr uint32_t kCanvas = 0x0F0F0F;

class MenuEscape : public ::testing::Test {
protected:
    void SetUp() override {
        dir = test::scratch_folder("menu-escape");
        in = dir / "in.png";
        ASSERT_TRUE(test::write_solid_png(in, 400, 300, 0x3060C0));
    }
    // Edit (its title centred at 107) opened over a running free transform, then `steps`.
    test::SnapshotShot run_with_edit_menu(const std::vector<std::string>& steps) {
        std::vector<std::string> args = {in.string(), "--lang", "en", "--size", "1280x800", "--then-action",
                                         "edit.free_transform", "--click", "107,10"};
        args.insert(args.end(), steps.begin(), steps.end());
        return test::snapshot_run_in(dir, args);
    }
    std::filesystem::path dir, in;
};

TEST_F(MenuEscape, EscapeClosesTheMenuAndItsSubmenuButNotTheTransform) {
    struct Case {
        const char* name;
        std::vector<std::string> steps;
        uint32_t menu_point, submenu_point;  // what the frame shows at (200, 300) and (450, 470)
        std::string transform;
    };
    const Case cases[] = {
        {"open", {}, kMenuFill, 0x3060C0, "\"free transform\""},
        {"escape", {"--key", "Escape"}, kCanvas, 0x3060C0, "\"free transform\""},
        // The pointer rests on Transform, whose submenu covers the picture.
        {"submenu open", {"--click", "140,431"}, kMenuFill, kMenuFill, "\"free transform\""},
        {"submenu escape", {"--click", "140,431", "--key", "Escape"}, kCanvas, 0x3060C0, "\"free transform\""},
        // With no menu open, Escape puts the transform back.
        {"second escape", {"--key", "Escape", "--key", "Escape"}, kCanvas, 0x3060C0, "<none>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const test::SnapshotShot shot = run_with_edit_menu(c.steps);
        ASSERT_EQ(shot.run.exit_code, 0) << shot.run.err;
        const test::FramePixels frame = test::read_frame_pixels(shot.picture);
        EXPECT_EQ(frame.at(200, 300), c.menu_point);
        EXPECT_EQ(frame.at(450, 470), c.submenu_point);
        const JsonValue* transform = test::state_key(shot.state, "transform");
        const JsonValue* mode = transform && transform->kind() == JsonValue::Kind::Object ? transform->find("mode") : nullptr;
        EXPECT_EQ(mode ? json_tree_text(*mode, JsonStyle::Compact) : "<none>", c.transform);
    }
}

TEST_F(MenuEscape, EscapeClosesALayerRowsContextMenu) {
    // A right click on the Background row opens its colour label menu over the panel.
    std::vector<std::string> args = {in.string(), "--lang", "en", "--size", "1280x800", "--right-click", "1120,733"};
    const test::SnapshotShot opened = test::snapshot_run_in(dir, args);
    ASSERT_EQ(opened.run.exit_code, 0) << opened.run.err;
    EXPECT_EQ(test::read_frame_pixels(opened.picture).at(1100, 620), kMenuFill);
    args.insert(args.end(), {"--key", "Escape"});
    const test::SnapshotShot closed = test::snapshot_run_in(dir, args);
    ASSERT_EQ(closed.run.exit_code, 0) << closed.run.err;
    EXPECT_NE(test::read_frame_pixels(closed.picture).at(1100, 620), kMenuFill);
}

}  // namespace
}  // namespace orvane
