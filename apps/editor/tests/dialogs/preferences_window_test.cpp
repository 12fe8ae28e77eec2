// Preferences in a real window under Xvfb, moved by xdotool: "Tiếng Việt" picked in the
// "UI Language:" box and OK write "lang": "vi" into the settings file of the run's
// settings folder (a windowless run never writes it). The test starts itself again under
// xvfb-run; the child starts the program, finds the box on the screen and clicks it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "peer_required.h"
#include "python_peer.h"
#include "support/dialog_frame_probe.h"
#include "support/dialog_run.h"
#include "support/test_support.h"
#include "support/windowed_run.h"
#include "support/xvfb_rerun.h"

namespace orvane {
namespace {

constexpr const char* kTest = "PreferencesWindow.VietnameseAndOkAreWrittenToTheSettingsUnderXvfb";
constexpr const char* kChildVariable = "ORVANE_PREFERENCES_WINDOW_TEST_DIR";

using test::pause_ms;
using test::xdotool;

void click_at(double x, double y) {
    // A loaded machine may draw the next frame late: the pointer rests before and after.
    xdotool({"mousemove", std::to_string(int(x)), std::to_string(int(y))});
    pause_ms(1000);
    xdotool({"click", "1"});
    pause_ms(2000);
}

void window_run(const std::filesystem::path& dir) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const auto page = dir / "page.png";
    ASSERT_EQ(test::run_tool({"convert", "-size", "200x100", "xc:gray", "PNG24:" + page.string()}).exit_code, 0);
    const auto ready = dir / "ready.json";
    // The program waits long enough for the test's clicks, even on a loaded machine.
    test::WindowedRun run({.dir = dir,
                           .script = "wait 5000\nthen-action edit.preferences\nwait 500\nstate " + ready.string() +
                                     "\nwait 25000\nstate " + (dir / "end.json").string() + "\nwait 300\nquit\n",
                           .args = {page.string(), "--lang", "en"}});
    run.wait_for(ready);
    const auto shot = dir / "screen.png";
    ASSERT_TRUE(run.screenshot(shot));
    const auto fields = test::whole_fields(test::probe_frame(shot).fields);
    ASSERT_EQ(fields.size(), 1u) << "the language box on the screen";
    const auto& box = fields[0];
    const double x = (box[0] + box[1]) / 2;
    click_at(x, (box[2] + box[3]) / 2);
    click_at(x, box[3] + 34.0);  // "Tiếng Việt", the second entry
    // Held across frames, so that a frame sees the key down.
    xdotool({"keydown", "Return"});
    pause_ms(600);
    xdotool({"keyup", "Return"});
    pause_ms(1000);
    const test::ProgramRun& program = run.stop();
    EXPECT_EQ(program.exit_code, 0) << program.err;
    const std::string settings = test::read_text(dir / "settings.json");
    EXPECT_NE(settings.find("\"lang\": \"vi\""), std::string::npos)
        << settings.substr(0, 200) << "\n" << test::read_text(dir / "end.json").substr(0, 300);
}

TEST(PreferencesWindow, VietnameseAndOkAreWrittenToTheSettingsUnderXvfb) {
    if (const char* child_dir = std::getenv(kChildVariable)) {
        window_run(child_dir);
        return;
    }
    ORVANE_REQUIRE_PEER(test::tool_present("xvfb-run", "xvfb"));
    ORVANE_REQUIRE_PEER(test::tool_present("xdotool", "xdotool"));
    ORVANE_REQUIRE_PEER(test::tool_present("import", "imagemagick"));
    ORVANE_REQUIRE_PEER(test::numpy_pil_and_scipy());
    test::expect_child_passes_under_xvfb(kTest, kChildVariable, "preferences-window");
}

}  // namespace
}  // namespace orvane
