// The Edit menu's frame windows (Search, Keyboard Shortcuts, Customize Toolbar) in
// windowless snapshot runs: the snapshot's "dialog" names the open one by the command
// that opens it, the one drawn last when several are open, and a modal dialog opened
// over them before them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "peer_required.h"
#include "support/snapshot_shot.h"

namespace orvane {
namespace {

struct WindowCase {
    std::vector<std::string> ids;  // run in order with "--then-action"
    const char* dialog;            // the snapshot's "dialog"
};

TEST(FrameWindowsSnapshot, TheOpenWindowIsNamedByItsCommand) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const auto png = test::scratch_folder("frame-windows") / "in.png";
    ASSERT_EQ(test::run_tool({"convert", "-size", "12x10", "xc:gray", "PNG24:" + png.string()}).exit_code, 0);
    const WindowCase cases[] = {
        {{"edit.search"}, "edit.search"},
        {{"edit.keyboard_shortcuts"}, "edit.keyboard_shortcuts"},
        {{"edit.menus"}, "edit.keyboard_shortcuts"},
        {{"window.workspace.shortcuts"}, "edit.keyboard_shortcuts"},
        {{"edit.toolbar"}, "edit.toolbar"},
        {{"edit.search", "edit.keyboard_shortcuts"}, "edit.keyboard_shortcuts"},
        {{"edit.keyboard_shortcuts", "edit.toolbar"}, "edit.toolbar"},
        {{"edit.toolbar", "file.new"}, "new_document"},
    };
    for (const WindowCase& c : cases) {
        std::string what;
        for (const std::string& id : c.ids) what += id + " ";
        SCOPED_TRACE(what);
        const test::SnapshotShot shot = test::snapshot_after_actions(png, c.ids);
        const JsonValue* dialog = shot.state.kind() == JsonValue::Kind::Object ? shot.state.find("dialog") : nullptr;
        ASSERT_NE(dialog, nullptr) << shot.run.out;
        ASSERT_EQ(dialog->kind(), JsonValue::Kind::String) << shot.run.out;
        EXPECT_EQ(dialog->as_string(), c.dialog);
    }
}

}  // namespace
}  // namespace orvane
