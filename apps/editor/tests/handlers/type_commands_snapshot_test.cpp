// The font preview size is saved only into a settings folder of its own and never by a
// windowless run (which never read the file it would replace); Match Font without a
// selection explains itself.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/json/json_record.h"
#include "base/json/json_value.h"
#include "peer_required.h"
#include "support/snapshot_state.h"
#include "support/test_support.h"

namespace orvane {
namespace {

using test::text_at;

TEST(TypeCommandsSnapshot, HugePreviewWritesTheSettingsOnlyIntoTheirOwnFolder) {
    const auto dir = test::scratch_folder("type-preview");
    const auto own = dir / "settings";
    std::filesystem::create_directories(own);
    const auto shot = (dir / "s.png").string();
    // Without a settings folder of its own the run is a test run: nothing is written.
    const test::ProgramRun plain =
        test::run_program({"-u ORVANE_TEST_INPUT", "-u ORVANE_SETTINGS_DIR", "-u APPDATA", "HOME=" + dir.string()},
                          {"--lang", "en", "--then-action", "type.preview.huge", "--snapshot", shot});
    ASSERT_EQ(plain.exit_code, 0) << plain.err;
    EXPECT_FALSE(std::filesystem::exists(dir / ".config" / "orvane" / "settings.json"));

    // A snapshot run with a folder of its own leaves the file there as it was.
    const test::ProgramRun shot_in_own = test::run_program(
        {"-u ORVANE_TEST_INPUT", "ORVANE_SETTINGS_DIR=" + own.string()},
        {"--lang", "en", "--then-action", "type.preview.huge", "--snapshot", shot});
    ASSERT_EQ(shot_in_own.exit_code, 0) << shot_in_own.err;
    EXPECT_FALSE(std::filesystem::exists(own / "settings.json"));

    // A windowed scripted run with its own folder saves there, as a person's run does.
    ORVANE_REQUIRE_PEER(test::tool_present("xvfb-run", "xvfb"));
    test::write_text(dir / "s.txt", "then-action type.preview.huge\nwait 200\nquit\n");
    const test::ProgramRun kept = test::run_program(
        {"ORVANE_TEST_INPUT=" + (dir / "s.txt").string(), "ORVANE_SETTINGS_DIR=" + own.string()}, {"--lang", "en"},
        "timeout 60 xvfb-run -a");
    ASSERT_EQ(kept.exit_code, 0) << kept.err;
    ASSERT_TRUE(std::filesystem::exists(own / "settings.json"));
    const Result<JsonValue> saved = parse_json<JsonValue>(test::read_text(own / "settings.json"));
    ASSERT_TRUE(saved && saved->kind() == JsonValue::Kind::Object);
    const JsonValue* preview = saved->find("font_preview");
    ASSERT_TRUE(preview && preview->kind() == JsonValue::Kind::Number);
    EXPECT_EQ(preview->as_number().u, 5u);
}

TEST(TypeCommandsSnapshot, MatchFontWithoutASelectionAsksForOne) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const auto dir = test::scratch_folder("match-font");
    const auto png = dir / "in.png";
    ASSERT_EQ(test::run_tool({"convert", "-size", "20x20", "xc:white", "PNG24:" + png.string()}).exit_code, 0);
    const test::ProgramRun run =
        test::run_program({"-u ORVANE_TEST_INPUT", "-u ORVANE_SETTINGS_DIR"},
                          {png.string(), "--lang", "en", "--then-action", "type.match_font", "--snapshot",
                           (dir / "s.png").string()});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const Result<JsonValue> state = parse_json<JsonValue>(run.out);
    ASSERT_TRUE(state) << run.out;
    EXPECT_EQ(text_at(*state, "status"), "Select an area around some text first");
    EXPECT_EQ(text_at(*state, "font_preview"), "medium");
}

}  // namespace
}  // namespace orvane
