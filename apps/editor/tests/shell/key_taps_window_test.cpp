// Keys tapped on a real keyboard under Xvfb, driven by xdotool: each `xdotool key` sends
// its press and release together, so both reach the program between two frames. A tapped
// Z picks the Zoom tool, and Return commits the New Document dialog. The test starts
// itself again under xvfb-run; the child starts the program and taps the X server's keys.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "base/json/json_record.h"
#include "base/json/json_tree.h"
#include "peer_required.h"
#include "support/test_support.h"
#include "support/windowed_run.h"
#include "support/xvfb_rerun.h"

namespace orvane {
namespace {

constexpr const char* kTest = "KeyTaps.ATappedKeyPicksItsToolAndReturnCommitsUnderXvfb";
constexpr const char* kChildVariable = "ORVANE_KEY_TAPS_TEST_DIR";

// The state file once the program wrote it (it waits for a loaded machine); null when it
// never came.
JsonValue state_when_written(const test::WindowedRun& run, const std::filesystem::path& path) {
    run.wait_for(path, 600, 200);  // the 200 ms: written whole before it is read
    auto tree = parse_json<JsonValue>(test::read_text(path));
    return tree ? *tree : JsonValue();
}

std::string key_of(const JsonValue& state, std::string_view key) {
    const JsonValue* v = state.kind() == JsonValue::Kind::Object ? state.find(key) : nullptr;
    return v ? json_tree_text(*v, JsonStyle::Compact) : "<missing>";
}

void window_run(const std::filesystem::path& dir) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const auto page = dir / "page.png";
    ASSERT_EQ(test::run_tool({"convert", "-size", "300x200", "xc:gray", "PNG24:" + page.string()}).exit_code, 0);
    const auto ready = dir / "ready.json", tapped = dir / "tapped.json", asking = dir / "asking.json",
               end = dir / "end.json";
    // Two new layers, then the test's Z; New Document, then the test's Return. The
    // waits leave the test time for its keys on a loaded machine.
    test::WindowedRun run({.dir = dir,
                           .script = "wait 5000\nthen-action layer.new.quick\nwait 300\nthen-action layer.new.quick\n"
                                     "wait 500\nstate " + ready.string() + "\nwait 8000\nstate " + tapped.string() +
                                     "\nwait 300\nthen-action file.new\nwait 800\nstate " + asking.string() +
                                     "\nwait 8000\nstate " + end.string() + "\nwait 300\nquit\n",
                           .args = {page.string(), "--lang", "en"}});
    const JsonValue before = state_when_written(run, ready);
    EXPECT_EQ(key_of(before, "layers"), "3") << key_of(before, "undo");
    // Keys go to the window under the pointer (there is no window manager).
    // The window system hands the window its keyboard focus a moment after the pointer
    // enters; keys sent before that are not the window's.
    test::xdotool({"mousemove", "700", "450"});
    test::pause_ms(1500);
    test::xdotool({"key", "z"});
    const JsonValue after_tap = state_when_written(run, tapped);
    EXPECT_EQ(key_of(after_tap, "tool"), "\"zoom\"") << "a tap reaches the frame once";
    EXPECT_EQ(key_of(after_tap, "layers"), "3") << key_of(after_tap, "undo");
    const JsonValue dialog = state_when_written(run, asking);
    EXPECT_EQ(key_of(dialog, "dialog"), "\"new_document\"");
    EXPECT_EQ(key_of(dialog, "documents"), "1");
    test::xdotool({"key", "Return"});
    const test::ProgramRun& program = run.stop();
    EXPECT_EQ(program.exit_code, 0) << program.err;
    const JsonValue last = state_when_written(run, end);
    EXPECT_EQ(key_of(last, "documents"), "2") << "Return commits New Document";
    EXPECT_EQ(key_of(last, "dialog"), "null");
}

TEST(KeyTaps, ATappedKeyPicksItsToolAndReturnCommitsUnderXvfb) {
    if (const char* child_dir = std::getenv(kChildVariable)) {
        window_run(child_dir);
        return;
    }
    ORVANE_REQUIRE_PEER(test::tool_present("xvfb-run", "xvfb"));
    ORVANE_REQUIRE_PEER(test::tool_present("xdotool", "xdotool"));
    test::expect_child_passes_under_xvfb(kTest, kChildVariable, "key-taps");
}

}  // namespace
}  // namespace orvane
