// The preview pane held by a real mouse in the window under Xvfb, driven by xdotool: the
// button pressed on the pane and kept still shows the document without the preview (the
// state's "pane_held_renders" and "pane_held_middle"), and released shows the preview
// again; over the pane the pointer is the open hand, dragging it the closed hand (read
// back from the X server). The test starts itself again under xvfb-run; the child starts
// the program and moves the X server's pointer.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>
#include <string>

#include "base/json/json_tree.h"
#include "base/json/json_value.h"
#include "peer_required.h"
#include "platform/window_cursors.h"
#include "python_peer.h"
#include "support/op_dialog_probe.h"
#include "support/pointer_picture.h"
#include "support/test_support.h"
#include "support/windowed_run.h"
#include "support/xvfb_rerun.h"

namespace orvane {
namespace {

// Runs three tests that each play two roles, chosen by an environment variable. Without the
// variable, a test checks for its tools and hands its own name and the variable's name to the
// rerun helper; with it, the value is the working directory and the test's body runs. Each body
// makes an image, starts the program with a timed script, waits for the first state file, and
// finds the pane in a screenshot. It then moves the pointer during the script's long waits, so the
// script and the pointer steps keep in order only through those waits and the files in the
// directory.
constexpr const char* kTest = "PreviewPaneWindow.HeldByARealMouseShowsTheOriginal";
constexpr const char* kChildVariable = "ORVANE_PREVIEW_PANE_WINDOW_DIR";
// These names spell suite and test joined by a dot, as GoogleTest does, so renaming a TEST below
// means changing its string here too.
constexpr const char* kHandsTest = "PreviewPaneWindow.TheRealPointerIsAnOpenHandOverThePaneAndClosedWhileDragging";
constexpr const char* kHandsChildVariable = "ORVANE_PREVIEW_PANE_HANDS_DIR";
constexpr const char* kCrosshairTest = "PreviewPaneWindow.TheRealPointerIsACrosshairOverTheDocument";
constexpr const char* kCrosshairChildVariable = "ORVANE_PREVIEW_PANE_CROSSHAIR_DIR";

using test::pause_ms;
using test::pointer_picture;
using test::xdotool;

// Gives the value as compact JSON text, so a string comes back with its quotes (as in
// "\"filter.blur.gaussian\"") and a number bare. A file that does not parse, a root that is no
// object and an absent key all give "<missing>", which makes the comparison fail with readable
// text instead of following a null pointer.
std::string key_text(const std::filesystem::path& state_file, const char* key) {
    const auto tree = parse_json<JsonValue>(test::read_text(state_file));
    const JsonValue* v = tree && tree->kind() == JsonValue::Kind::Object ? tree->find(key) : nullptr;
    return v ? json_tree_text(*v, JsonStyle::Compact) : "<missing>";
}

void held_pane(const std::filesystem::path& dir) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const auto in = dir / "in.png";
    ASSERT_EQ(test::run_tool({"convert", "-size", "400x300", "gradient:rgb(250,20,40)-rgb(10,60,240)", "-depth", "8",
                              "PNG24:" + in.string()})
                  .exit_code,
              0);
    // Three moments of one run: dialog open, button held, button released. The press has to land
    // within the script's wait of 20000 after the first, and the release within the wait of 5000
    // after the second.
    const auto open = dir / "open.json", held = dir / "held.json", released = dir / "released.json";
    // The states come well after the test's pointer moves, even on a loaded machine.
    test::WindowedRun run({.dir = dir,
                           .script = "wait 4000\nthen-action filter.blur.gaussian\nwait 1500\nstate " + open.string() +
                                     "\nwait 20000\nstate " + held.string() + "\nwait 5000\nstate " +
                                     released.string() + "\nwait 500\nkey Escape\nwait 500\nquit\n",
                           .args = {in.string(), "--lang", "en"}});
    run.wait_for(open, 900, 200);  // written whole
    EXPECT_EQ(key_text(open, "pane_held_renders"), "0");
    const auto shot = dir / "screen.png";
    ASSERT_TRUE(run.screenshot(shot));
    const auto probe = test::probe_op_dialog(shot);
    ASSERT_EQ(probe.count("pane"), 1u) << "no preview pane on the screen";
    // The numbers are used as left, right, top and bottom, so the middle is the mean of each pair.
    // The ASSERT before this line keeps at() from throwing when no pane was found.
    const std::vector<double>& pane = probe.at("pane")[0];
    const std::string x = std::to_string(int((pane[0] + pane[1]) / 2)), y = std::to_string(int((pane[2] + pane[3]) / 2));
    // Pressed and kept still: no further pointer event comes.
    xdotool({"mousemove", x, y});
    // Gives the program time to see the pointer over the pane before the button goes down.
    pause_ms(300);
    xdotool({"mousedown", "1"});
    // The held state is written long after the press, even on a loaded machine.
    EXPECT_FALSE(std::filesystem::exists(held)) << "the press came after the held state";
    // The button stays down until the held state is on disk; releasing earlier could let that
    // state record the preview again.
    run.wait_for(held, 900, 200);
    xdotool({"mouseup", "1"});
    const test::ProgramRun& program = run.stop();
    EXPECT_EQ(program.exit_code, 0) << program.err;
    // One render covers the whole hold, since the frames drawn while the pointer keeps still reuse
    // it.
    EXPECT_EQ(key_text(held, "pane_held_renders"), "1");
    // Halfway down the gradient each channel is near the mean of its two ends: (250 + 10) / 2 =
    // 130, (20 + 60) / 2 = 40, (40 + 240) / 2 = 140.
    EXPECT_EQ(key_text(held, "pane_held_middle"), "[129,40,140]");
    // Still 1 after the release: going back to the preview does not render the original again.
    EXPECT_EQ(key_text(released, "pane_held_renders"), "1");
    EXPECT_EQ(key_text(released, "dialog"), "\"filter.blur.gaussian\"");
}

TEST(PreviewPaneWindow, HeldByARealMouseShowsTheOriginal) {
    // The child must return here, or it would go on to start a child of its own.
    if (const char* child_dir = std::getenv(kChildVariable)) {
        held_pane(child_dir);
        return;
    }
    ORVANE_REQUIRE_PEER(test::tool_present("xvfb-run", "xvfb"));
    ORVANE_REQUIRE_PEER(test::tool_present("xdotool", "xdotool"));
    ORVANE_REQUIRE_PEER(test::tool_present("import", "imagemagick"));
    ORVANE_REQUIRE_PEER(test::numpy_pil_and_scipy());
    test::expect_child_passes_under_xvfb(kTest, kChildVariable, "preview-pane-window");
}

// Builds the text that pointer_picture() is compared with: a first line of width, height and hot
// spot x and y, then one line per row. The hand must be one that has a picture of its own, because
// the result is dereferenced unchecked.
std::vector<std::string> hand_lines(platform::WindowCursor hand) {
    std::vector<std::string> lines = {"16 16 8 8"};
    for (const std::string& row : platform::own_cursor_picture(hand)->rows) lines.push_back(row);
    return lines;
}

void hands_over_pane(const std::filesystem::path& dir) {
    const auto in = dir / "in.png";
    ASSERT_EQ(test::run_tool({"convert", "-size", "400x300", "gradient:red-blue", "PNG24:" + in.string()}).exit_code, 0);
    const auto open = dir / "open.json";
    // The single wait of 25000 has to hold the screenshot, the probe and every pointer step below,
    // whose pauses alone add up to 2700 ms; after it Escape closes the dialog.
    test::WindowedRun run({.dir = dir,
                           .script = "wait 4000\nthen-action filter.blur.gaussian\nwait 1500\nstate " + open.string() +
                                     "\nwait 25000\nkey Escape\nwait 500\nquit\n",
                           .args = {in.string(), "--lang", "en"}});
    run.wait_for(open, 900, 200);
    const auto shot = dir / "screen.png";
    ASSERT_TRUE(run.screenshot(shot));
    const auto probe = test::probe_op_dialog(shot);
    ASSERT_EQ(probe.count("pane"), 1u) << "no preview pane on the screen";
    const std::vector<double>& pane = probe.at("pane")[0];
    const int x = int((pane[0] + pane[1]) / 2), y = int((pane[2] + pane[3]) / 2);
    xdotool({"mousemove", "20", "20"});
    pause_ms(700);
    const std::vector<std::string> away = pointer_picture();
    xdotool({"mousemove", std::to_string(x), std::to_string(y)});
    pause_ms(300);
    // One pixel further is a fresh motion event with the pointer already inside the pane, before
    // its picture is read.
    xdotool({"mousemove", std::to_string(x + 1), std::to_string(y)});
    pause_ms(700);
    const std::vector<std::string> hover = pointer_picture();
    xdotool({"mousedown", "1"});
    pause_ms(300);
    // Moving with the button down makes this a drag, and the picture is read before the mouseup
    // below.
    xdotool({"mousemove", std::to_string(x + 20), std::to_string(y + 10)});
    pause_ms(700);
    const std::vector<std::string> dragging = pointer_picture();
    xdotool({"mouseup", "1"});
    const test::ProgramRun& program = run.stop();
    EXPECT_EQ(program.exit_code, 0) << program.err;
    EXPECT_NE(away, hand_lines(platform::WindowCursor::OpenHand)) << "away from the pane the pointer is no hand";
    EXPECT_EQ(hover, hand_lines(platform::WindowCursor::OpenHand)) << "over the pane: the open hand";
    EXPECT_EQ(dragging, hand_lines(platform::WindowCursor::ClosedHand)) << "dragging the pane: the closed hand";
}

TEST(PreviewPaneWindow, TheRealPointerIsAnOpenHandOverThePaneAndClosedWhileDragging) {
    if (const char* child_dir = std::getenv(kHandsChildVariable)) {
        hands_over_pane(child_dir);
        return;
    }
    ORVANE_REQUIRE_PEER(test::tool_present("xvfb-run", "xvfb"));
    ORVANE_REQUIRE_PEER(test::tool_present("xdotool", "xdotool"));
    ORVANE_REQUIRE_PEER(test::tool_present("import", "imagemagick"));
    ORVANE_REQUIRE_PEER(test::numpy_pil_and_scipy());
    test::expect_child_passes_under_xvfb(kHandsTest, kHandsChildVariable, "preview-pane-hands");
}

// Whether a pointer picture is a cross about its hot spot: ink along the hot spot's row on
// both sides of it and along its column above and below, the picture's corners clear.
bool is_crosshair(const std::vector<std::string>& lines) {
    int w = 0, h = 0, hx = 0, hy = 0;
    if (lines.empty() || std::sscanf(lines[0].c_str(), "%d %d %d %d", &w, &h, &hx, &hy) != 4) return false;
    // Seven is the least size that leaves ink room on both sides: with the hot spot at 3, the arms
    // are looked for in column 0 and column 6. The line count must be the rows plus the header.
    if (w < 7 || h < 7 || int(lines.size()) != h + 1) return false;
    // Places outside the picture count as blank, so the ranges below may run past its edges; the +
    // 1 skips the header line.
    const auto ink = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && lines[size_t(y) + 1][size_t(x)] != ' '; };
    // Both ends are included, and a range that ends before it starts holds no ink. An arrow with
    // its hot spot at (0, 0) therefore fails on its left arm, whose range is 0 … −3.
    const auto any = [&](int x0, int x1, int y0, int y1) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (ink(x, y)) return true;
        return false;
    };
    // In a 15 × 15 picture with its hot spot at (7, 7), the left arm is sought in columns 0 … 4
    // and the right in 10 … 14, both in rows 6 … 8; the upper and lower arms mirror this. The two
    // pixels next to the hot spot on each side are not looked at, so a gap in the middle is
    // allowed, while the clear corners rule out a filled box.
    return any(0, hx - 3, hy - 1, hy + 1) && any(hx + 3, w - 1, hy - 1, hy + 1) && any(hx - 1, hx + 1, 0, hy - 3) &&
           any(hx - 1, hx + 1, hy + 3, h - 1) && !ink(0, 0) && !ink(w - 1, 0) && !ink(0, h - 1) && !ink(w - 1, h - 1);
}

void crosshair_over_document(const std::filesystem::path& dir) {
    const auto in = dir / "in.png";
    // Larger than the other tests' image, so that the document reaches the point 300 px left of
    // the pane.
    ASSERT_EQ(test::run_tool({"convert", "-size", "1200x800", "gradient:red-blue", "PNG24:" + in.string()}).exit_code, 0);
    const auto open = dir / "open.json", hovered = dir / "hovered.json";
    test::WindowedRun run({.dir = dir,
                           .script = "wait 4000\nthen-action filter.blur.gaussian\nwait 1500\nstate " + open.string() +
                                     "\nwait 8000\nstate " + hovered.string() + "\nwait 500\nkey Escape\nwait 500\nquit\n",
                           .args = {in.string(), "--lang", "en"}});
    run.wait_for(open, 900, 200);
    const auto shot = dir / "screen.png";
    ASSERT_TRUE(run.screenshot(shot));
    const auto probe = test::probe_op_dialog(shot);
    ASSERT_EQ(probe.count("pane"), 1u) << "no preview pane on the screen";
    const std::vector<double>& pane = probe.at("pane")[0];
    // Left of the dialog, on the document the canvas shows whole.
    const int x = int(pane[0]) - 300, y = int((pane[2] + pane[3]) / 2);
    xdotool({"mousemove", "20", "10"});  // over the menu bar
    pause_ms(700);
    const std::vector<std::string> away = pointer_picture();
    xdotool({"mousemove", std::to_string(x), std::to_string(y)});
    pause_ms(300);
    xdotool({"mousemove", std::to_string(x + 1), std::to_string(y)});
    pause_ms(1000);
    const std::vector<std::string> over = pointer_picture();
    // The pointer rests on the document until this state is written, so the cursor it names
    // belongs to the same position as the picture just read.
    run.wait_for(hovered, 900, 200);
    const test::ProgramRun& program = run.stop();
    EXPECT_EQ(program.exit_code, 0) << program.err;
    // The state names the crosshair, and the X server shows one.
    EXPECT_EQ(key_text(hovered, "cursor"), "\"system:Crosshair\"");
    // The same check must also refuse a pointer, or passing it over the document would prove
    // little.
    EXPECT_FALSE(is_crosshair(away)) << "over the menu bar the pointer is no crosshair";
    std::string shown;
    for (const std::string& line : over) shown += line + "\n";
    EXPECT_TRUE(is_crosshair(over)) << "over the document the pointer is:\n" << shown;
}

TEST(PreviewPaneWindow, TheRealPointerIsACrosshairOverTheDocument) {
    if (const char* child_dir = std::getenv(kCrosshairChildVariable)) {
        crosshair_over_document(child_dir);
        return;
    }
    ORVANE_REQUIRE_PEER(test::tool_present("xvfb-run", "xvfb"));
    ORVANE_REQUIRE_PEER(test::tool_present("xdotool", "xdotool"));
    ORVANE_REQUIRE_PEER(test::tool_present("import", "imagemagick"));
    ORVANE_REQUIRE_PEER(test::numpy_pil_and_scipy());
    // The variable passed here must be the one read at the top of this test; with another, the
    // child would take the parent's path again.
    test::expect_child_passes_under_xvfb(kCrosshairTest, kCrosshairChildVariable, "preview-pane-crosshair");
}

}  // namespace
}  // namespace orvane
