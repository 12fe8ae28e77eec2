// Gaussian Blur's radius typed digit by digit with real keys in the window under Xvfb:
// each digit's preview is worked out beside the frames while the last one shown stays on
// the canvas (its pixels let go meanwhile), and once the last value is shown the
// canvas shows exactly what OK then commits: the stripes' colour before, their blur's
// purple after. The test starts itself again under xvfb-run; the child starts the
// program and types.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "base/json/json_tree.h"
#include "base/json/json_value.h"
#include "peer_required.h"
#include "python_peer.h"
#include "support/op_dialog_probe.h"
#include "support/test_support.h"
#include "support/windowed_run.h"
#include "support/xvfb_rerun.h"

namespace orvane {
namespace {

constexpr const char* kTest = "PreviewTypingWindow.EachDigitPreviewsAndOkCommitsTheLastShown";
constexpr const char* kChildVariable = "ORVANE_PREVIEW_TYPING_WINDOW_DIR";

using test::pause_ms;
using test::xdotool;

// The screen's colour at (x, y) as "r,g,b".
std::string screen_colour(const std::filesystem::path& shot, int x, int y) {
    const test::ToolRun r = test::run_tool({"convert", shot.string(), "-crop",
                                            "1x1+" + std::to_string(x) + "+" + std::to_string(y), "+repage", "-depth", "8",
                                            "-format", "%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]", "info:"});
    return r.exit_code == 0 ? r.out : "<unread>";
}

std::string key_text(const std::filesystem::path& state_file, const char* key) {
    const auto tree = parse_json<JsonValue>(test::read_text(state_file));
    const JsonValue* v = tree && tree->kind() == JsonValue::Kind::Object ? tree->find(key) : nullptr;
    return v ? json_tree_text(*v, JsonStyle::Compact) : "<missing>";
}

void typed_radius(const std::filesystem::path& dir) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    // Red and blue stripes 64 px wide: a wide blur makes them purple everywhere.
    const auto in = dir / "in.png";
    ASSERT_EQ(test::run_tool({"convert", "-size", "128x1", "xc:rgb(255,0,0)", "-fill", "rgb(0,0,255)", "-draw",
                              "rectangle 64,0 127,0", "-write", "mpr:s", "+delete", "-size", "1200x900", "tile:mpr:s",
                              "-depth", "8", "PNG24:" + in.string()})
                  .exit_code,
              0);
    const auto open = dir / "open.json", previewed = dir / "previewed.json",
               committed = dir / "committed.json";
    // The states come well after the test's keys, even on a loaded machine.
    test::WindowedRun run({.dir = dir,
                           .script = "wait 4000\nthen-action filter.blur.gaussian\nwait 1500\nstate " + open.string() +
                                     "\nwait 25000\nstate " + previewed.string() + "\nwait 4000\nkey Return\nwait 3000\nstate " +
                                     committed.string() + "\nwait 4000\nquit\n",
                           .args = {in.string(), "--lang", "en"}});
    run.wait_for(open, 900, 200);
    const auto before_shot = dir / "before.png", shown_shot = dir / "shown.png", committed_shot = dir / "committed.png";
    ASSERT_TRUE(run.screenshot(before_shot));
    const auto probe = test::probe_op_dialog(before_shot);
    ASSERT_EQ(probe.count("pane"), 1u) << "no preview pane on the screen";
    const std::vector<double>& pane = probe.at("pane")[0];
    // The radius field lies under the pane's zoom row, about the pane's middle.
    const std::string x = std::to_string(int((pane[0] + pane[1]) / 2)), y = std::to_string(int(pane[3]) + 55);
    xdotool({"mousemove", x, y});
    xdotool({"click", "1"});
    pause_ms(300);
    xdotool({"key", "ctrl+a", "BackSpace"});
    for (const char* digit : {"1", "2", "5"}) {
        pause_ms(400);
        xdotool({"type", "--delay", "0", digit});
    }
    xdotool({"mousemove", "5", "5"});
    EXPECT_FALSE(std::filesystem::exists(previewed)) << "the digits came after the previewed state";
    run.wait_for(previewed, 900, 500);
    ASSERT_TRUE(run.screenshot(shown_shot));
    run.wait_for(committed, 900, 500);
    ASSERT_TRUE(run.screenshot(committed_shot));
    const test::ProgramRun& program = run.stop();
    EXPECT_EQ(program.exit_code, 0) << program.err;
    EXPECT_EQ(key_text(previewed, "dialog_values"), "{\"radius\":125.0}");
    EXPECT_EQ(key_text(committed, "dialog"), "null");
    EXPECT_EQ(key_text(committed, "undo"), "[\"Gaussian Blur\"]");
    // Canvas points left of the dialog.
    for (const int row : {300, 450, 600}) {
        SCOPED_TRACE(row);
        const std::string shown = screen_colour(shown_shot, 150, row);
        EXPECT_NE(shown, screen_colour(before_shot, 150, row));
        EXPECT_EQ(screen_colour(committed_shot, 150, row), shown);  // OK commits what was shown
    }
}

TEST(PreviewTypingWindow, EachDigitPreviewsAndOkCommitsTheLastShown) {
    if (const char* child_dir = std::getenv(kChildVariable)) {
        typed_radius(child_dir);
        return;
    }
    ORVANE_REQUIRE_PEER(test::tool_present("xvfb-run", "xvfb"));
    ORVANE_REQUIRE_PEER(test::tool_present("xdotool", "xdotool"));
    ORVANE_REQUIRE_PEER(test::tool_present("import", "imagemagick"));
    ORVANE_REQUIRE_PEER(test::numpy_pil_and_scipy());
    test::expect_child_passes_under_xvfb(kTest, kChildVariable, "preview-typing-window");
}

}  // namespace
}  // namespace orvane
