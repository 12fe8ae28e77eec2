// Saving Photoshop files from the editor in windowless runs: --export to .psd and .psb,
// and Save As to a .psd path, each read back by ImageMagick.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/json/json_value.h"
#include "peer_required.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"

namespace orvane {
namespace {

using test::run_tool;
using test::scratch_folder;

// Orange to navy changes red, green and blue from row to row, so swapped channels or shifted rows
// would show up as differing pixels. The PNG24 prefix forces 8-bit RGB without alpha.
std::filesystem::path painting_png(const std::filesystem::path& dir) {
    const auto p = dir / "painting.png";
    run_tool({"/usr/bin/convert", "-size", "48x32", "gradient:orange-navy", "-depth", "8", "PNG24:" + p.string()});
    return p;
}

// Checks the kind before each access, so a state that is no object, or has no status text, yields
// a marker that fails the comparison readably.
std::string status_of(const JsonValue& state) {
    const JsonValue* v = state.kind() == JsonValue::Kind::Object ? state.find("status") : nullptr;
    return v && v->kind() == JsonValue::Kind::String ? v->as_string() : "<missing>";
}

TEST(PsdSaveSnapshot, ExportsAsPsdAndPsbHoldTheSamePixels) {
    ORVANE_REQUIRE_PEER(test::tool_present("/usr/bin/convert", "imagemagick"));
    const auto dir = scratch_folder("psd-export");
    const auto png = painting_png(dir);
    ASSERT_TRUE(std::filesystem::exists(png));
    // The capital suffix checks that the format is chosen without regard to case.
    for (const char* name : {"out.psd", "out.PSB"}) {
        const auto out = dir / name;
        const test::SnapshotShot shot = test::snapshot_run({png.string(), "--export", out.string()});
        ASSERT_EQ(shot.run.exit_code, 0) << name << shot.run.err;
        // Index [0] is the merged image of a Photoshop file; without it identify would print a
        // line for each layer too.
        const test::ToolRun id = run_tool({"/usr/bin/identify", "-format", "%m %wx%h\n", out.string() + "[0]"});
        EXPECT_EQ(id.out, "PSD 48x32\n") << id.err;
        const std::string bytes = test::read_text(out);
        // Guards the read of bytes[5], the low byte of the big-endian version that follows the
        // four-byte signature.
        ASSERT_GT(bytes.size(), 6u);
        EXPECT_EQ(int(bytes[5]), std::string(name) == "out.psd" ? 1 : 2) << name;  // the version: 2 is PSB
        EXPECT_EQ(test::differing_pixels(png, out.string() + "[0]"), "0") << name;
    }
}

TEST(PsdSaveSnapshot, SaveAsWritesAPsd) {
    ORVANE_REQUIRE_PEER(test::tool_present("/usr/bin/convert", "imagemagick"));
    const auto dir = scratch_folder("psd-save-as");
    const auto png = painting_png(dir);
    const auto target = dir / "kept.psd";
    const auto args = std::vector<std::string>{png.string(), "--lang", "en", "--then-action", "file.save_as",
                                               "--snapshot", (dir / "s.png").string()};
    // The target path goes in through the environment, as no one can answer a save dialog in a
    // windowless run.
    const test::ProgramRun run = test::run_program(
        {"-u ORVANE_TEST_INPUT", "-u ORVANE_SETTINGS_DIR", "ORVANE_SAVE_PATH=" + target.string()}, args);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    JsonValue state;
    // If the output does not parse, state keeps its default and status_of returns its marker; the
    // check below then fails and prints the raw output.
    if (auto tree = parse_json<JsonValue>(run.out); tree) state = *tree;
    EXPECT_EQ(status_of(state), "Saved " + target.string()) << run.out;
    EXPECT_EQ(test::differing_pixels(png, target.string() + "[0]"), "0");
}

}  // namespace
}  // namespace orvane
