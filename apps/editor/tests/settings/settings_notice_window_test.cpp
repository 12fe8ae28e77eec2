// What a person sees of a settings file that does not serve, in the windowed run's status
// line: a reset names the copy kept aside; a save that cannot be written says so.
#include <gtest/gtest.h>

#include "peer_required.h"
#include "support/test_support.h"
#include "support/windowed_run.h"

namespace orvane {
namespace {

std::string windowed_status(const std::filesystem::path& dir, const std::string& steps) {
    auto r = test::windowed_run_to_end({.dir = dir,
                                        .script = steps + "wait 300\nstate " + (dir / "a.json").string() + "\nquit\n",
                                        .args = {"--lang", "en"},
                                        .script_name = "s.txt",
                                        .prefix = "timeout 60 xvfb-run -a"});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    return test::read_text(dir / "a.json");
}

TEST(SettingsNotice, AResetNamesTheFileKeptAsideInTheStatusLine) {
    ORVANE_REQUIRE_PEER(test::tool_present("xvfb-run", "xvfb"));
    for (const char* bad : {R"({"lang": "en", "lang": "vi"})", R"({"properties_height": NaN})"}) {
        SCOPED_TRACE(bad);
        auto dir = test::scratch_folder("settings-reset");
        test::write_text(dir / "settings.json", bad);
        const std::string state = windowed_status(dir, "");
        EXPECT_NE(state.find("the file is kept as " + (dir / "settings.json.rejected").string()), std::string::npos)
            << state;
        EXPECT_EQ(test::read_text(dir / "settings.json.rejected"), bad);
        std::filesystem::remove_all(dir);
    }
}

TEST(SettingsNotice, AFolderInTheFilesPlaceIsToldAndSoIsEverySaveThatFails) {
    ORVANE_REQUIRE_PEER(test::tool_present("xvfb-run", "xvfb"));
    auto dir = test::scratch_folder("settings-folder");
    std::filesystem::create_directories(dir / "settings.json");
    EXPECT_NE(windowed_status(dir, "").find("is a folder, not a file"), std::string::npos);
    // A change that saves (the font preview size) fails to reach the file.
    const std::string state = windowed_status(dir, "wait 200\nthen-action type.preview.large\n");
    EXPECT_NE(state.find("\"status\":\"The settings could not be saved: "), std::string::npos) << state;
    EXPECT_NE(test::read_text(dir / "run.log").find("settings: not saved: "), std::string::npos);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace orvane
