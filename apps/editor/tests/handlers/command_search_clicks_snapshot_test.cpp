// The command search picked with the pointer, in windowless 1280 × 800 runs: a click on a
// result of the Search window (Edit > Search) or of the options bar's Search menu runs that
// result, and the window grows to show every result under its field.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "peer_required.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"

namespace orvane {
namespace {

class CommandSearchClicks : public ::testing::Test {
protected:
    void SetUp() override {
        ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
        dir = test::scratch_folder("command-search-clicks");
        photo = dir / "photo.png";
        const std::vector<std::string> make = {"convert", "-size", "64x48", "xc:rgb(200,100,50)", "PNG24:" + photo.string()};
        ASSERT_EQ(test::run_tool(make).exit_code, 0);
    }
    test::SnapshotShot run(const std::vector<std::string>& steps) {
        std::vector<std::string> args = {photo.string(), "--lang", "en", "--size", "1280x800"};
        args.insert(args.end(), steps.begin(), steps.end());
        return test::snapshot_run_in(dir, args);
    }
    std::filesystem::path dir, photo;
};

// The Search window opens at (60, 60): its field's row ends at y 108, and the results
// follow in rows of 19 points ("Image › Adjustments › Levels…", then "Layer › New
// Adjustment Layer › Levels…").
TEST_F(CommandSearchClicks, AClickOnAResultOfTheSearchWindowRunsIt) {
    const struct {
        const char* name;
        const char* click;
        std::map<std::string, std::string> keys;
    } cases[] = {
        {"first result", "150,119", {{"dialog", "\"image.adjust.levels\""}, {"layers", "1"}}},
        {"second result", "150,138", {{"dialog", "null"}, {"layers", "2"}, {"undo", "[\"New Levels Layer\"]"}}},
        // Beside the results nothing is picked and the window stays with its query.
        {"beside the window", "700,300", {{"dialog", "\"edit.search\""}, {"layers", "1"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::expect_snapshot_keys(run({"--then-action", "edit.search", "--type", " LEVELS ", "--click", c.click}),
                                   c.keys);
    }
}

// The options bar's Search menu (its icon at 1251, 36) lists under its field from y 70.
TEST_F(CommandSearchClicks, AClickOnAResultOfTheSearchMenuRunsIt) {
    test::expect_snapshot_keys(run({"--click", "1251,36", "--type", "Invert", "--click", "1000,80"}),
                               {{"undo", "[\"Invert\"]"}, {"dialog", "null"}});
    // Typing still reaches the field after a click into it.
    test::expect_snapshot_keys(run({"--click", "1251,36", "--type", "Inv", "--click", "1150,62", "--type", "ert",
                                    "--key", "Return"}),
                               {{"undo", "[\"Invert\"]"}});
}

}  // namespace
}  // namespace orvane
