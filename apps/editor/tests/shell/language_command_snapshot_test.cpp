// Orvane > Language in windowless snapshot runs: the menu bar takes the new language at
// once (titles and drawn row as a run started in it), and Preferences shows the language
// in force, not the stored code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "peer_required.h"
#include "support/frame_pixels.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"

namespace orvane {
namespace {

// Runs the editor windowless with a tiny grey picture and compares what each run reports and
// draws. The first test pairs a run that switches language by command with one started in the
// target language, checking state keys before the pixels of the top rows. The second opens
// Preferences after various language commands and checks the value its dialog holds.
constexpr uint32_t kMenuBarRows = 24;  // the bar's height in points at scale 1

// Whether the top rows of two pictures hold the same pixels.
bool same_menu_bar(const test::FramePixels& a, const test::FramePixels& b) {
    // Widths must match because rows are compared as one run of bytes, and the height checks keep
    // that run inside both pictures. Heights may differ, since only the top rows count.
    if (a.width != b.width || a.height < kMenuBarRows || b.height < kMenuBarRows) return false;
    // Four bytes a pixel: a picture 640 wide compares 640 × 24 × 4 = 61440 bytes.
    const size_t bytes = size_t(a.width) * kMenuBarRows * 4;
    return std::equal(a.rgba.begin(), a.rgba.begin() + std::ptrdiff_t(bytes), b.rgba.begin());
}

// The folder must exist already. A failed convert is recorded with EXPECT, as ASSERT cannot be
// used in a function that returns a value.
std::filesystem::path small_picture(const std::filesystem::path& dir) {
    const auto png = dir / "in.png";
    EXPECT_EQ(test::run_tool({"convert", "-size", "12x10", "xc:gray", "PNG24:" + png.string()}).exit_code, 0);
    return png;
}

TEST(LanguageCommand, TheMenuBarReadsAsInARunStartedInThatLanguage) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    struct Case {
        const char* start;
        const char* command;
        const char* as_started;
    };
    // Both directions are tried, so neither language passes merely by being the one a run falls
    // back to.
    const Case cases[] = {{"en", "app.language.vi", "vi"}, {"vi", "app.language.en", "en"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // Separate folders keep the two runs' files apart, as both pictures are read at the end.
        const auto switched_dir = test::scratch_folder("language-switched");
        const auto started_dir = test::scratch_folder("language-started");
        const test::SnapshotShot switched = test::snapshot_run_in(
            switched_dir, {small_picture(switched_dir).string(), "--lang", c.start, "--then-action", c.command});
        const test::SnapshotShot started =
            test::snapshot_run_in(started_dir, {small_picture(started_dir).string(), "--lang", c.as_started});
        ASSERT_EQ(switched.run.exit_code, 0) << switched.run.err;
        ASSERT_EQ(started.run.exit_code, 0) << started.run.err;
        EXPECT_EQ(test::key_text(switched.state, "language"), test::key_text(started.state, "language"));
        EXPECT_EQ(test::key_text(switched.state, "menu_titles"), test::key_text(started.state, "menu_titles"));
        // A third run, left in the starting language, proves the titles really differ between the
        // languages; without it, equal titles could mean that nothing is translated.
        EXPECT_NE(test::key_text(switched.state, "menu_titles"),
                  test::key_text(test::snapshot_run_in(test::scratch_folder("language-before"),
                                                       {small_picture(started_dir).string(), "--lang", c.start})
                                     .state,
                                 "menu_titles"));
        EXPECT_TRUE(same_menu_bar(test::read_frame_pixels(switched.picture), test::read_frame_pixels(started.picture)));
    }
}

TEST(LanguageCommand, PreferencesShowTheLanguageInForce) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    struct Case {
        const char* start;
        std::vector<std::string> steps;
        const char* shown;
    };
    // The third case tells the stored code from the language in force: vi-VN is asked for, yet the
    // dialog holds vi. The last sends no language command, so the value comes from the start
    // language.
    const Case cases[] = {
        // An unknown code is stored but changes nothing of the language.
        {"vi", {"app.language.xx", "edit.preferences"}, "{\"lang\":\"vi\"}"},
        {"en", {"app.language.xx", "edit.preferences"}, "{\"lang\":\"en\"}"},
        {"en", {"app.language.vi-VN", "edit.preferences"}, "{\"lang\":\"vi\"}"},
        {"vi", {"edit.preferences"}, "{\"lang\":\"vi\"}"},
    };
    for (const Case& c : cases) {
        // Each case needs at least one step, because front() on an empty list is undefined.
        SCOPED_TRACE(c.steps.front() + " from " + c.start);
        const auto dir = test::scratch_folder("language-preferences");
        std::vector<std::string> args = {small_picture(dir).string(), "--lang", c.start};
        test::append_steps(args, c.steps);
        test::expect_snapshot_keys(test::snapshot_run_in(dir, args),
                                   {{"dialog", "\"preferences\""}, {"dialog_values", c.shown}});
    }
}

}  // namespace
}  // namespace orvane
