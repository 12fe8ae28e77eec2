// Photomerge in a real window under Xvfb, moved by xdotool: with no scripted answer the
// in-app file dialog asks for the photos; a click on c.png, a Ctrl-click on a.png and OK
// open the Photomerge dialog with both, in the order picked, and Enter opens the panorama
// of the two layers, c at the bottom. The test starts itself again under xvfb-run; the
// child starts the program and finds the listing's rows in its state snapshot.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>

#include "base/json/json_record.h"
#include "base/json/json_tree.h"
#include "base/json/json_value.h"
#include "peer_required.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"
#include "support/windowed_run.h"
#include "support/xvfb_rerun.h"

namespace orvane {
namespace {

constexpr const char* kTest = "PhotomergeWindow.SeveralPhotosArePickedInTheFileDialogUnderXvfb";
constexpr const char* kChildVariable = "ORVANE_PHOTOMERGE_WINDOW_TEST_DIR";

JsonValue read_state(const std::filesystem::path& path) {
    auto tree = parse_json<JsonValue>(test::read_text(path));
    return tree ? *tree : JsonValue();
}

// A loaded machine may draw the next frame late: the pointer rests before and after.
void click_at(const std::array<int, 2>& p, bool ctrl) {
    test::xdotool({"mousemove", std::to_string(p[0]), std::to_string(p[1])});
    test::pause_ms(800);
    if (ctrl) {
        test::xdotool({"keydown", "ctrl"});
        test::pause_ms(600);
    }
    test::xdotool({"click", "1"});
    test::pause_ms(1200);
    if (ctrl) {
        test::xdotool({"keyup", "ctrl"});
        test::pause_ms(600);
    }
}

using test::key_text;

void window_run(const std::filesystem::path& dir) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    // The dialog starts in the open page's folder: a home of the three photos and the page.
    const auto home = dir / "home";
    std::filesystem::create_directories(home);
    for (const char* photo : {"a", "b", "c"})
        ASSERT_EQ(test::run_tool({"convert", "-size", "80x60", "gradient:red-blue", (home / (std::string(photo) + ".png")).string()})
                      .exit_code,
                  0);
    // The page is open (a snapshot without a document names no dialog), listed after the photos.
    const auto page = home / "page.png";
    ASSERT_EQ(test::run_tool({"convert", "-size", "200x100", "xc:gray", "PNG24:" + page.string()}).exit_code, 0);
    const auto ready = dir / "ready.json", picked = dir / "picked.json", end = dir / "end.json";
    // The program waits long enough for the test's clicks, even on a loaded machine.
    test::WindowedRun run({.dir = dir,
                           .script = "wait 4000\nthen-action file.automate.photomerge\nwait 800\nstate " +
                                     ready.string() + "\nwait 12000\nstate " + picked.string() + "\nwait 12000\nstate " +
                                     end.string() + "\nwait 300\nquit\n",
                           .args = {page.string(), "--lang", "en"},
                           .env = {"HOME=" + home.string(), "-u ORVANE_OPEN_PATH"}});
    run.wait_for(ready, 600, 300);
    const JsonValue asked = read_state(ready);
    EXPECT_EQ(key_text(asked, "dialog"), "\"file\"");
    const auto c = test::control_centre(asked, "file.entry.2"), a = test::control_centre(asked, "file.entry.0");
    const auto ok = test::control_centre(asked, "file.ok");
    if (c && a && ok) {
        click_at(*c, false);
        click_at(*a, true);
        click_at(*ok, false);
    }
    run.wait_for(picked, 300, 300);
    // Held across frames, so that a frame sees the key down.
    test::xdotool({"keydown", "Return"});
    test::pause_ms(600);
    test::xdotool({"keyup", "Return"});
    const test::ProgramRun& program = run.stop();
    EXPECT_EQ(program.exit_code, 0) << program.err;
    ASSERT_TRUE(c && a && ok) << "the file dialog's rows and OK in the snapshot:\n"
                              << key_text(asked, "type_controls");
    const JsonValue chosen = read_state(picked);
    EXPECT_EQ(key_text(chosen, "dialog"), "\"photomerge\"");
    const JsonValue* values = chosen.kind() == JsonValue::Kind::Object ? chosen.find("dialog_values") : nullptr;
    const JsonValue* photos = values && values->kind() == JsonValue::Kind::Object ? values->find("photos") : nullptr;
    EXPECT_EQ(photos ? json_tree_text(*photos, JsonStyle::Compact) : "<missing>", "2");
    const JsonValue merged = read_state(end);
    EXPECT_EQ(key_text(merged, "document"), "\"Untitled_Panorama1\"");
    EXPECT_EQ(key_text(merged, "documents"), "2");
    EXPECT_EQ(key_text(merged, "layers"), "2");
    // The photo picked last lies on top, the active layer.
    EXPECT_EQ(key_text(merged, "active"), "\"a\"");
}

TEST(PhotomergeWindow, SeveralPhotosArePickedInTheFileDialogUnderXvfb) {
    if (const char* child_dir = std::getenv(kChildVariable)) {
        window_run(child_dir);
        return;
    }
    ORVANE_REQUIRE_PEER(test::tool_present("xvfb-run", "xvfb"));
    ORVANE_REQUIRE_PEER(test::tool_present("xdotool", "xdotool"));
    test::expect_child_passes_under_xvfb(kTest, kChildVariable, "photomerge-window");
}

}  // namespace
}  // namespace orvane
