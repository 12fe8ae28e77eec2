// Brush Settings in a real window under Xvfb, its Angle slider dragged with the real mouse
// by xdotool: opening the flyout writes the brush in use (the angle at 0°), the drag
// writes `brush_dynamics` again (every key, the angle turned), `brush_spacing` and
// `brush_smoothing` to the settings file of
// the run's settings folder. The test starts itself again under xvfb-run; the child
// starts the program, finds the flyout on the screen and drags the slider's grab.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "base/json/json_record.h"
#include "base/json/json_value.h"
#include "peer_required.h"
#include "python_peer.h"
#include "support/test_support.h"
#include "support/windowed_run.h"
#include "support/xvfb_rerun.h"

namespace orvane {
namespace {

constexpr const char* kTest = "BrushSettingsWindow.ADraggedSliderIsWrittenToTheSettingsUnderXvfb";
constexpr const char* kChildVariable = "ORVANE_BRUSH_SETTINGS_WINDOW_TEST_DIR";
// The Angle slider's grab at 0° from the top left of the current section row.
constexpr int kGrabDx = 277, kGrabDy = 179;
constexpr int kDrag = 60;

using test::pause_ms;

// Every step of the drag must reach the X server.
using test::xdotool;

// The top left of the section list's current row (158 × 22 of #464646) on the screen.
std::vector<int> current_section_row(const std::filesystem::path& shot) {
    const test::ToolRun found = test::run_tool(
        {"/usr/bin/python3", "-c",
         "import sys\nimport numpy as np\nfrom PIL import Image\n"
         "a = np.asarray(Image.open(sys.argv[1]).convert('RGB')).astype(int)\n"
         "m = (a[:, :, 0] == 70) & (a[:, :, 1] == 70) & (a[:, :, 2] == 70)\n"
         "for y in range(m.shape[0]):\n"
         "    run = 0\n"
         "    for x in range(m.shape[1]):\n"
         "        run = run + 1 if m[y, x] else 0\n"
         "        if run == 150:\n"
         "            print(x - 149, y)\n"
         "            sys.exit(0)\n",
         shot.string()});
    std::istringstream in(found.out);
    int x = -1, y = -1;
    in >> x >> y;
    if (x < 0) return {};
    return {x, y};
}

// The settings file's `brush_dynamics` (none until a change stores it, which a missing
// file or a null value show).
std::optional<JsonValue> stored_dynamics_value(const std::filesystem::path& settings_file) {
    if (!std::filesystem::exists(settings_file)) return std::nullopt;
    auto settings = parse_json<JsonValue>(test::read_text(settings_file));
    const JsonValue* dynamics = settings ? settings->find("brush_dynamics") : nullptr;
    if (!dynamics || dynamics->kind() == JsonValue::Kind::Null) return std::nullopt;
    return *dynamics;
}

void drag_run(const std::filesystem::path& dir) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const auto page = dir / "page.png";
    ASSERT_EQ(test::run_tool({"convert", "-size", "200x120", "xc:white", "PNG24:" + page.string()}).exit_code, 0);
    const auto ready = dir / "ready.json";
    test::WindowedRun run({.dir = dir,
                           .script = "wait 5000\nthen-action window.brush_settings\nwait 500\nstate " + ready.string() +
                                     "\nwait 15000\nstate " + (dir / "end.json").string() + "\nwait 300\nquit\n",
                           .args = {page.string(), "--lang", "en"}});
    run.wait_for(ready);
    const auto settings_file = dir / "settings.json";
    const std::optional<JsonValue> on_opening = stored_dynamics_value(settings_file);
    const auto shot = dir / "screen.png";
    const bool shot_taken = run.screenshot(shot);
    const std::vector<int> row = shot_taken ? current_section_row(shot) : std::vector<int>{};
    if (row.size() == 2) {
        const int x = row[0] + kGrabDx, y = row[1] + kGrabDy;
        // A loaded machine may draw the next frame late: the pointer rests between steps.
        xdotool({"mousemove", std::to_string(x), std::to_string(y)});
        pause_ms(800);
        xdotool({"mousedown", "1"});
        pause_ms(400);
        for (int step = 1; step <= 4; ++step) {
            xdotool({"mousemove", std::to_string(x + kDrag * step / 4), std::to_string(y)});
            pause_ms(300);
        }
        xdotool({"mouseup", "1"});
        pause_ms(1000);
    }
    const test::ProgramRun& program = run.stop();
    ASSERT_TRUE(shot_taken);
    ASSERT_EQ(row.size(), 2u) << "no current section row on the screen";
    EXPECT_EQ(program.exit_code, 0) << program.err;
    ASSERT_TRUE(on_opening) << "the first preview stored no brush";
    const JsonValue* angle_on_opening = on_opening->find("angle");
    ASSERT_TRUE(angle_on_opening && angle_on_opening->kind() == JsonValue::Kind::Number);
    EXPECT_EQ(angle_on_opening->as_number().as_f64(), 0.0);
    auto settings = parse_json<JsonValue>(test::read_text(settings_file));
    ASSERT_TRUE(settings) << test::read_text(settings_file).substr(0, 300);
    const JsonValue* dynamics = settings->find("brush_dynamics");
    ASSERT_TRUE(dynamics && dynamics->kind() == JsonValue::Kind::Object) << test::read_text(settings_file).substr(0, 300);
    EXPECT_EQ(dynamics->as_object().size(), 52u);
    const JsonValue* angle = dynamics->find("angle");
    ASSERT_TRUE(angle && angle->kind() == JsonValue::Kind::Number);
    EXPECT_GT(angle->as_number().as_f64(), 10.0);  // turned to the right from 0°
    const JsonValue* spacing = settings->find("brush_spacing");
    ASSERT_TRUE(spacing && spacing->kind() == JsonValue::Kind::Number);
    EXPECT_FLOAT_EQ(float(spacing->as_number().as_f64()), 0.15f);
    EXPECT_NE(settings->find("brush_smoothing"), nullptr);
}

TEST(BrushSettingsWindow, ADraggedSliderIsWrittenToTheSettingsUnderXvfb) {
    if (const char* child_dir = std::getenv(kChildVariable)) {
        drag_run(child_dir);
        return;
    }
    ORVANE_REQUIRE_PEER(test::tool_present("xvfb-run", "xvfb"));
    ORVANE_REQUIRE_PEER(test::tool_present("xdotool", "xdotool"));
    ORVANE_REQUIRE_PEER(test::tool_present("import", "imagemagick"));
    ORVANE_REQUIRE_PEER(test::numpy_and_pil());
    test::expect_child_passes_under_xvfb(kTest, kChildVariable, "brush-settings-window");
}

}  // namespace
}  // namespace orvane
