// Save As over an existing file in a real window under Xvfb, clicked with xdotool: OK on
// the proposed name asks whether to replace the file; Cancel keeps its bytes and the
// file dialog open, OK again and Replace write the package over it. The test starts
// itself again under xvfb-run; the child starts the program and finds the buttons in
// the states its script writes.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <string>

#include "base/json/json_tree.h"
#include "base/json/json_value.h"
#include "peer_required.h"
#include "support/snapshot_state.h"
#include "support/test_support.h"
#include "support/windowed_run.h"
#include "support/xvfb_rerun.h"

namespace orvane {
namespace {

constexpr const char* kTest = "SaveReplaceQuestionWindow.CancelKeepsTheFileAndReplaceWritesItUnderXvfb";
constexpr const char* kChildVariable = "ORVANE_SAVE_REPLACE_WINDOW_TEST_DIR";
constexpr const char* kOldBytes = "the photo that was there before";

using test::key_text;

// A loaded machine may draw the next frame late: the pointer rests before and after.
void click_at(const std::optional<std::array<int, 2>>& p) {
    if (!p) return;
    test::xdotool({"mousemove", std::to_string((*p)[0]), std::to_string((*p)[1])});
    test::pause_ms(800);
    test::xdotool({"click", "1"});
    test::pause_ms(1200);
}

// The file dialog's question record ("null" without one).
std::string question_of(const JsonValue& state) {
    const JsonValue* values = test::state_key(state, "dialog_values");
    const JsonValue* q = values && values->kind() == JsonValue::Kind::Object ? values->find("replace") : nullptr;
    return q ? json_tree_text(*q, JsonStyle::Compact) : "<missing>";
}

void window_run(const std::filesystem::path& dir) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const auto pictures = dir / "pictures";
    std::filesystem::create_directories(pictures);
    const auto photo = pictures / "photo.png";
    ASSERT_EQ(test::run_tool({"convert", "-size", "80x60", "gradient:red-blue", "PNG24:" + photo.string()}).exit_code, 0);
    const auto target = pictures / "photo.orvane";
    test::write_text(target, kOldBytes);
    const auto opened = dir / "opened.json", asked = dir / "asked.json", cancelled = dir / "cancelled.json",
               asked_again = dir / "asked-again.json", end = dir / "end.json";
    // The program waits long enough for the test's clicks, even on a loaded machine.
    std::string script = "wait 4000\nthen-action file.save_as\nwait 800\nstate " + opened.string() + "\n";
    for (const auto* state : {&asked, &cancelled, &asked_again, &end})
        script += "wait 8000\nstate " + state->string() + "\n";
    script += "wait 300\nquit\n";
    test::WindowedRun run({.dir = dir,
                           .script = script,
                           .args = {photo.string(), "--lang", "en"},
                           .env = {"HOME=" + dir.string(), "-u ORVANE_SAVE_PATH"}});
    const std::string question =
        "{\"answers\":[\"Replace\",\"Cancel\"],\"question\":\"photo.orvane already exists. Do you want to replace it?\"}";
    run.wait_for(opened, 600, 300);
    const JsonValue first = test::state_file(opened);
    EXPECT_EQ(key_text(first, "dialog"), "\"file\"");
    click_at(test::control_centre(first, "file.ok"));

    run.wait_for(asked, 300, 300);
    const JsonValue question_up = test::state_file(asked);
    EXPECT_EQ(question_of(question_up), question);
    EXPECT_TRUE(test::read_text(target) == kOldBytes) << test::read_text(target).size() << " bytes";
    click_at(test::control_centre(question_up, "file.replace_cancel"));

    run.wait_for(cancelled, 300, 300);
    const JsonValue kept = test::state_file(cancelled);
    EXPECT_EQ(key_text(kept, "dialog"), "\"file\"");
    EXPECT_EQ(question_of(kept), "null");
    EXPECT_TRUE(test::read_text(target) == kOldBytes) << test::read_text(target).size() << " bytes";
    click_at(test::control_centre(kept, "file.ok"));

    run.wait_for(asked_again, 300, 300);
    const JsonValue again = test::state_file(asked_again);
    EXPECT_EQ(question_of(again), question);
    click_at(test::control_centre(again, "file.replace"));

    run.wait_for(end, 300, 300);
    const test::ProgramRun& program = run.stop();
    EXPECT_EQ(program.exit_code, 0) << program.err;
    const JsonValue saved = test::state_file(end);
    EXPECT_EQ(key_text(saved, "dialog"), "null");
    EXPECT_EQ(key_text(saved, "alerts"), "[]");
    const std::string bytes = test::read_text(target);
    EXPECT_EQ(bytes.substr(0, 4), std::string("PK\x03\x04", 4));
}

TEST(SaveReplaceQuestionWindow, CancelKeepsTheFileAndReplaceWritesItUnderXvfb) {
    if (const char* child_dir = std::getenv(kChildVariable)) {
        window_run(child_dir);
        return;
    }
    ORVANE_REQUIRE_PEER(test::tool_present("xvfb-run", "xvfb"));
    ORVANE_REQUIRE_PEER(test::tool_present("xdotool", "xdotool"));
    test::expect_child_passes_under_xvfb(kTest, kChildVariable, "save-replace-window");
}

}  // namespace
}  // namespace orvane
