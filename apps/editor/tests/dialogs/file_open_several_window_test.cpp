// File > Open in a real window under Xvfb, moved by xdotool: with no scripted answer the
// in-app file dialog lists the folder; a click on a.png, a Shift-click on c.png (a to c)
// and a Ctrl-click on b.png (dropped again) leave a and c picked, and OK opens both in
// tabs of their own, c last and active. The test starts itself again under xvfb-run; the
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

constexpr const char* kTest = "FileOpenSeveralWindow.ShiftAndCtrlClicksPickTheFilesToOpenUnderXvfb";
constexpr const char* kChildVariable = "ORVANE_FILE_OPEN_SEVERAL_WINDOW_TEST_DIR";

JsonValue read_state(const std::filesystem::path& path) {
    auto tree = parse_json<JsonValue>(test::read_text(path));
    return tree ? *tree : JsonValue();
}

// A loaded machine may draw the next frame late: the pointer rests before and after,
// and a modifier is held across frames.
void click_at(const std::array<int, 2>& p, const char* modifier) {
    test::xdotool({"mousemove", std::to_string(p[0]), std::to_string(p[1])});
    test::pause_ms(800);
    if (modifier) {
        test::xdotool({"keydown", modifier});
        test::pause_ms(600);
    }
    test::xdotool({"click", "1"});
    test::pause_ms(1200);
    if (modifier) {
        test::xdotool({"keyup", modifier});
        test::pause_ms(600);
    }
}

using test::key_text;

void window_run(const std::filesystem::path& dir) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const auto home = dir / "home";
    std::filesystem::create_directories(home);
    for (const char* name : {"a", "b", "c"})
        ASSERT_EQ(test::run_tool({"convert", "-size", "80x60", "gradient:red-blue", (home / (std::string(name) + ".png")).string()})
                      .exit_code,
                  0);
    // A page is open (a snapshot without a document names no dialog), listed after the three.
    const auto page = home / "page.png";
    ASSERT_EQ(test::run_tool({"convert", "-size", "200x100", "xc:gray", "PNG24:" + page.string()}).exit_code, 0);
    const auto ready = dir / "ready.json", end = dir / "end.json";
    test::WindowedRun run({.dir = dir,
                           .script = "wait 4000\nthen-action file.open\nwait 800\nstate " + ready.string() +
                                     "\nwait 22000\nstate " + end.string() +
                                     "\nwait 300\nquit\n",
                           .args = {page.string(), "--lang", "en"},
                           .env = {"HOME=" + home.string(), "-u ORVANE_OPEN_PATH"}});
    run.wait_for(ready, 600, 300);
    const JsonValue asked = read_state(ready);
    EXPECT_EQ(key_text(asked, "dialog"), "\"file\"");
    const auto a = test::control_centre(asked, "file.entry.0"), b = test::control_centre(asked, "file.entry.1");
    const auto c = test::control_centre(asked, "file.entry.2"), ok = test::control_centre(asked, "file.ok");
    if (a && b && c && ok) {
        click_at(*a, nullptr);
        click_at(*c, "shift");
        click_at(*b, "ctrl");
        click_at(*ok, nullptr);
    }
    run.wait_for(end, 300, 300);
    const test::ProgramRun& program = run.stop();
    EXPECT_EQ(program.exit_code, 0) << program.err;
    ASSERT_TRUE(a && b && c && ok) << "the file dialog's rows and OK in the snapshot:\n" << key_text(asked, "controls");
    const JsonValue opened = read_state(end);
    EXPECT_EQ(key_text(opened, "dialog"), "null");
    EXPECT_EQ(key_text(opened, "documents"), "3") << "the page, a and c";
    EXPECT_EQ(key_text(opened, "document"), "\"c\"") << "the last one picked is active";
    EXPECT_EQ(key_text(opened, "alerts"), "[]");
}

TEST(FileOpenSeveralWindow, ShiftAndCtrlClicksPickTheFilesToOpenUnderXvfb) {
    if (const char* child_dir = std::getenv(kChildVariable)) {
        window_run(child_dir);
        return;
    }
    ORVANE_REQUIRE_PEER(test::tool_present("xvfb-run", "xvfb"));
    ORVANE_REQUIRE_PEER(test::tool_present("xdotool", "xdotool"));
    test::expect_child_passes_under_xvfb(kTest, kChildVariable, "file-open-several-window");
}

}  // namespace
}  // namespace orvane
