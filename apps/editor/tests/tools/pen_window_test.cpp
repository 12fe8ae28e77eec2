// A pen drag with the real mouse in the window under Xvfb, driven by xdotool: press,
// one long move and release may reach the program in one frame, and the anchor must
// still sit where the button went down with its out handle where it came up. The test
// starts itself again under xvfb-run; the child starts the program and moves the X
// server's pointer.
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

constexpr const char* kTest = "PenWindow.ARealDragPlacesASmoothAnchorUnderXvfb";
constexpr const char* kChildVariable = "ORVANE_PEN_WINDOW_TEST_DIR";
constexpr int kFromX = 700, kFromY = 420, kToX = 760, kToY = 450;

using test::pause_ms;
using test::xdotool;

void pen_drag_run(const std::filesystem::path& dir) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const auto page = dir / "page.png";
    ASSERT_EQ(test::run_tool({"convert", "-size", "300x200", "xc:white", "PNG24:" + page.string()}).exit_code, 0);
    const auto ready = dir / "ready.json", done = dir / "done.json", out = dir / "pen.orvane";
    test::WindowedRun run({.dir = dir,
                           .script = "wait 5000\nthen-tool pen\nwait 200\nstate " + ready.string() + "\nwait 12000\nstate " +
                                     done.string() + "\nthen-action file.save_copy\nwait 1500\nquit\n",
                           .args = {page.string(), "--lang", "en"},
                           .env = {"ORVANE_SAVE_PATH=" + out.string()},
                           .script_name = "pen.txt"});
    run.wait_for(ready, 600, 300);
    xdotool({"mousemove", std::to_string(kFromX), std::to_string(kFromY)});
    pause_ms(400);
    xdotool({"mousedown", "1", "mousemove", std::to_string(kToX), std::to_string(kToY), "mouseup", "1"});
    pause_ms(400);
    const test::ProgramRun& program = run.stop();
    EXPECT_EQ(program.exit_code, 0) << program.err;
    auto state = parse_json<JsonValue>(test::read_text(done));
    ASSERT_TRUE(state) << test::read_text(done);
    const JsonValue* undo = state->find("undo");
    ASSERT_TRUE(undo && undo->kind() == JsonValue::Kind::Array);
    ASSERT_EQ(undo->as_array().size(), 1u);
    EXPECT_EQ(undo->as_array()[0].as_string(), "Add Anchor Point");
    // At zoom 1 the pointer's document point at the release, less the move, is the press.
    const JsonValue* pointer = state->find("pointer");
    ASSERT_TRUE(pointer && pointer->kind() == JsonValue::Kind::Array);
    const int bx = int(pointer->as_array()[0].as_number().as_f64()), by = int(pointer->as_array()[1].as_number().as_f64());
    const int ax = bx - (kToX - kFromX), ay = by - (kToY - kFromY);
    const test::ToolRun read = test::run_tool(
        {"/usr/bin/python3", "-c",
         "import json, sys, zipfile\n"
         "m = json.loads(zipfile.ZipFile(sys.argv[1]).read('manifest.json'))\n"
         "a = m['paths'][0]['subpaths'][0]['anchors'][0]\n"
         "print(*[int(round(v)) for k in ('p', 'o', 'i') for v in a[k]])\n",
         out.string()});
    ASSERT_EQ(read.exit_code, 0) << read.err;
    const std::string expected = std::to_string(ax) + " " + std::to_string(ay) + " " + std::to_string(bx) + " " +
                                 std::to_string(by) + " " + std::to_string(2 * ax - bx) + " " + std::to_string(2 * ay - by) +
                                 "\n";
    EXPECT_EQ(read.out, expected);
}

TEST(PenWindow, ARealDragPlacesASmoothAnchorUnderXvfb) {
    if (const char* child_dir = std::getenv(kChildVariable)) {
        pen_drag_run(child_dir);
        return;
    }
    ORVANE_REQUIRE_PEER(test::tool_present("xvfb-run", "xvfb"));
    ORVANE_REQUIRE_PEER(test::tool_present("xdotool", "xdotool"));
    test::expect_child_passes_under_xvfb(kTest, kChildVariable, "pen-window");
}

}  // namespace
}  // namespace orvane
