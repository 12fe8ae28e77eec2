// The crop tool under a real mouse: in a window under Xvfb, xdotool presses inside the
// automatic box, moves in one long step and releases; the box drawn must be the one the
// scripted drag of the same points draws in the same window. The test starts itself
// again under xvfb-run; the child starts the program twice.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "base/json/json_record.h"
#include "base/json/json_value.h"
#include "peer_required.h"
#include "support/test_support.h"
#include "support/windowed_run.h"
#include "support/xvfb_rerun.h"

namespace orvane {
namespace {

constexpr const char* kTest = "CropWindow.ARealDragDrawsTheBoxTheScriptedDragDraws";
constexpr const char* kChildVariable = "ORVANE_CROP_WINDOW_TEST_DIR";
// Screen points inside the canvas of a 1440 × 900 window, over the 1000 × 600 picture.
constexpr int kFromX = 600, kFromY = 380, kToX = 800, kToY = 480;

using test::pause_ms;

// The `crop` key of a state file as its text; "" when missing.
std::string crop_text(const std::filesystem::path& state) {
    auto tree = parse_json<JsonValue>(test::read_text(state));
    if (!tree || tree->kind() != JsonValue::Kind::Object) return "";
    const JsonValue* c = tree->find("crop");
    if (!c || c->kind() != JsonValue::Kind::Array || c->as_array().size() != 2) return "";
    std::string out;
    for (const JsonValue& v : c->as_array()[0].as_array()) out += std::to_string(v.as_number().as_f64()) + " ";
    return out + std::to_string(c->as_array()[1].as_number().as_f64());
}

std::string from_to() {
    return std::to_string(kFromX) + "," + std::to_string(kFromY) + "," + std::to_string(kToX) + "," +
           std::to_string(kToY);
}

void window_runs(const std::filesystem::path& dir) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const auto page = dir / "page.png";
    ASSERT_EQ(test::run_tool({"convert", "-size", "1000x600", "xc:gray50", "PNG24:" + page.string()}).exit_code, 0);

    const auto scripted = dir / "scripted.json";
    const auto s = test::windowed_run_to_end({.dir = dir,
                                              .script = "wait 5000\nthen-tool crop\nwait 500\ndrag " + from_to() +
                                                        "\nwait 1500\nstate " + scripted.string() + "\nquit\n",
                                              .args = {page.string(), "--lang", "en"},
                                              .script_name = "scripted.txt"});
    ASSERT_EQ(s.exit_code, 0) << s.err;
    const std::string expected = crop_text(scripted);
    ASSERT_NE(expected, "");
    EXPECT_NE(expected, "0.000000 0.000000 1000.000000 600.000000 0.000000") << "the scripted drag drew no box";

    const auto ready = dir / "ready.json", done = dir / "real.json";
    test::WindowedRun run({.dir = dir,
                           .script = "wait 5000\nthen-tool crop\nwait 200\nstate " + ready.string() +
                                     "\nwait 12000\nstate " + done.string() + "\nquit\n",
                           .args = {page.string(), "--lang", "en"},
                           .script_name = "real.txt"});
    run.wait_for(ready, 600, 300);
    // Press, one long move, release: all three may reach the program in one frame.
    EXPECT_EQ(test::run_tool({"xdotool", "mousemove", std::to_string(kFromX), std::to_string(kFromY)}).exit_code, 0);
    pause_ms(300);
    EXPECT_EQ(test::run_tool({"xdotool", "mousedown", "1", "mousemove", std::to_string(kToX), std::to_string(kToY),
                              "mouseup", "1"})
                  .exit_code,
              0);
    const test::ProgramRun& program = run.stop();
    EXPECT_EQ(program.exit_code, 0) << program.err;
    EXPECT_EQ(crop_text(done), expected);
}

TEST(CropWindow, ARealDragDrawsTheBoxTheScriptedDragDraws) {
    if (const char* child_dir = std::getenv(kChildVariable)) {
        window_runs(child_dir);
        return;
    }
    ORVANE_REQUIRE_PEER(test::tool_present("xvfb-run", "xvfb"));
    ORVANE_REQUIRE_PEER(test::tool_present("xdotool", "xdotool"));
    test::expect_child_passes_under_xvfb(kTest, kChildVariable, "crop-window");
}

}  // namespace
}  // namespace orvane
