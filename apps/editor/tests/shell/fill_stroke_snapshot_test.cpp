// Select > Modify, Edit > Fill and Edit > Stroke through their dialogs in windowless runs:
// the menu command opens the dialog, Enter commits one step with the dialog's values.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/json/json_value.h"
#include "commands/core_startup.h"
#include "peer_required.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"

namespace orvane {
namespace {

// The 8-bit "r,g,b" of one pixel of a picture, as ImageMagick reads it.
std::string rgb_at(const std::filesystem::path& file, int x, int y) {
    return test::run_tool({"convert", file.string(), "-depth", "8", "-format",
                           "%[fx:int(255*p{" + std::to_string(x) + "," + std::to_string(y) + "}.r)],%[fx:int(255*p{" +
                               std::to_string(x) + "," + std::to_string(y) + "}.g)],%[fx:int(255*p{" +
                               std::to_string(x) + "," + std::to_string(y) + "}.b)]",
                           "info:"})
        .out;
}

class FillStrokeShots : public ::testing::Test {
protected:
    void SetUp() override {
        start_core(CoreServices{});
        ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
        dir = test::scratch_folder("fill-stroke-shots");
        in = dir / "in.png";
        ASSERT_EQ(test::run_tool({"convert", "-size", "40x30", "xc:rgb(250,250,250)", "PNG32:" + in.string()}).exit_code,
                  0);
    }
    test::SnapshotShot run(std::vector<std::string> steps, const std::filesystem::path& out) {
        std::vector<std::string> args{in.string(), "--lang", "en"};
        args.insert(args.end(), steps.begin(), steps.end());
        args.insert(args.end(), {"--export", out.string()});
        const auto snap = test::scratch_folder("fill-stroke-snap") / "s.png";
        args.insert(args.end(), {"--snapshot", snap.string()});
        test::SnapshotShot r;
        r.run = test::run_program({"-u ORVANE_TEST_INPUT", "-u ORVANE_SETTINGS_DIR"}, args, "");
        if (auto tree = parse_json<JsonValue>(r.run.out); tree) r.state = *tree;
        return r;
    }
    std::filesystem::path dir, in;
};

TEST_F(FillStrokeShots, StrokeWithoutASelectionFollowsTheCanvasEdge) {
    // Default width 3, Center, in the black foreground: two pixels inside the opaque
    // layer's edge (the third would lie outside the canvas).
    const auto out = dir / "stroke.png";
    const test::SnapshotShot r = run({"--action", "edit.stroke", "--key", "Enter"}, out);
    ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
    EXPECT_EQ(test::strings_at(r.state, "undo"), std::vector<std::string>{"Stroke"});
    EXPECT_EQ(rgb_at(out, 0, 15), "0,0,0");
    EXPECT_EQ(rgb_at(out, 1, 15), "0,0,0");
    EXPECT_EQ(rgb_at(out, 2, 15), "250,250,250");
    EXPECT_EQ(rgb_at(out, 20, 29), "0,0,0");
}

// One dialog per run: the run's actions come before its keys.
TEST_F(FillStrokeShots, ModifiersAndFillThroughTheirDialogs) {
    struct Case {
        const char* id;
        std::vector<std::string> undo;
        const char* centre;  // the export's pixel (20, 15)
    };
    const Case cases[] = {
        // The canvas edge is no edge of the selection: nothing is left of the border.
        {"select.modify.border", {"Select", "Deselect"}, "250,250,250"},
        {"select.modify.contract", {"Select", "Select"}, "250,250,250"},
        {"select.modify.feather", {"Select", "Select"}, "250,250,250"},
        {"edit.fill", {"Select", "Fill"}, "0,0,0"},
    };
    for (const Case& c : cases) {
        const auto out = dir / (std::string(c.id) + ".png");
        const test::SnapshotShot r = run({"--action", "select.all", "--action", c.id, "--key", "Enter"}, out);
        ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
        EXPECT_EQ(test::strings_at(r.state, "undo"), c.undo) << c.id;
        EXPECT_EQ(rgb_at(out, 20, 15), c.centre) << c.id;
    }
    // Without a selection the modifiers say so.
    const test::SnapshotShot none = run({"--action", "select.modify.expand", "--key", "Enter"}, dir / "none.png");
    ASSERT_EQ(none.run.exit_code, 0) << none.run.err;
    EXPECT_EQ(test::strings_at(none.state, "undo"), std::vector<std::string>{});
}

}  // namespace
}  // namespace orvane
