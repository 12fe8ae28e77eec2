// What a command leaves behind once it has run: the active layer after an undo or redo
// that brings layers back, and the status line after a change of bit depth.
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

using test::key_text;

class CommandAftermath : public ::testing::Test {
protected:
    void SetUp() override {
        ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
        dir = test::scratch_folder("command-aftermath");
        photo = dir / "photo.png";
        const std::vector<std::string> make = {"convert", "-size", "64x48", "xc:rgb(200,100,50)", "PNG24:" + photo.string()};
        ASSERT_EQ(test::run_tool(make).exit_code, 0);
    }
    test::SnapshotShot run(const std::string& lang, const std::vector<std::string>& ids,
                           const std::string& shot = "s.png") {
        std::vector<std::string> args = {photo.string(), "--lang", lang, "--size", "1280x800"};
        for (const std::string& id : ids) args.insert(args.end(), {"--then-action", id});
        args.insert(args.end(), {"--snapshot", (dir / shot).string()});
        test::SnapshotShot r;
        r.picture = dir / shot;
        r.run = test::run_program(
            {"-u ORVANE_TEST_INPUT", "-u ORVANE_SETTINGS_DIR", "-u ORVANE_OPEN_PATH", "-u ORVANE_SAVE_PATH"}, args);
        if (auto tree = parse_json<JsonValue>(r.run.out); tree) r.state = *tree;
        return r;
    }
    std::filesystem::path dir, photo;
};

TEST_F(CommandAftermath, AnUndoOrRedoBringingBackOneLayerMakesItActive) {
    const struct {
        const char* name;
        std::vector<std::string> ids;
        std::map<std::string, std::string> keys;
    } cases[] = {
        {"undo of a deletion",
         {"layer.new.layer", "layer.delete.layer", "edit.undo"},
         {{"active", "\"Layer 2\""}, {"selected_layers", "[\"Layer 2\"]"}, {"layers", "2"}}},
        {"redo of a new layer",
         {"layer.new.layer", "edit.undo", "edit.redo"},
         {{"active", "\"Layer 2\""}, {"selected_layers", "[\"Layer 2\"]"}, {"layers", "2"}}},
        // Two layers back at once: the active layer stays where the history left it.
        {"undo of a merge of three",
         {"layer.new.layer", "layer.new.layer", "layer.merge_visible", "edit.undo"},
         {{"active", "\"Background\""}, {"layers", "3"}}},
        // An undo that only takes a layer away changes nothing of this.
        {"undo of a new layer",
         {"layer.new.layer", "edit.undo"},
         {{"active", "\"Background\""}, {"layers", "1"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::expect_snapshot_keys(run("en", c.ids), c.keys);
    }
}

// The Layers panel lights the layer that came back, as it lights a layer just made.
TEST_F(CommandAftermath, TheLayersPanelLightsTheLayerThatCameBack) {
    const test::SnapshotShot back = run("en", {"layer.new.layer", "layer.delete.layer", "edit.undo"}, "back.png");
    const test::SnapshotShot made = run("en", {"layer.new.layer"}, "made.png");
    ASSERT_EQ(back.run.exit_code, 0) << back.run.err;
    ASSERT_EQ(made.run.exit_code, 0) << made.run.err;
    // The Layers panel's rows at the foot of the panel column of a 1280 × 800 window.
    const auto rows_of = [&](const test::SnapshotShot& shot, const std::string& name) {
        const auto rows = dir / name;
        EXPECT_EQ(test::run_tool({"convert", shot.picture.string(), "-crop", "270x200+1010+600", "+repage",
                                  rows.string()})
                      .exit_code,
                  0);
        return rows;
    };
    EXPECT_EQ(test::differing_pixels(rows_of(back, "back-rows.png"), rows_of(made, "made-rows.png")), "0");
}

TEST_F(CommandAftermath, ABitDepthChangeNamesTheNewDepthInTheStatusLine) {
    const struct {
        const char* lang;
        const char* id;
        const char* status;
        const char* depth;
    } cases[] = {
        {"en", "image.mode.16bit", "Mode: 16 Bits/Channel", "16"},
        {"en", "image.mode.32bit", "Mode: 32 Bits/Channel", "32"},
        {"en", "image.mode.8bit", "Mode: 8 Bits/Channel", "8"},
        {"vi", "image.mode.16bit", "Chế độ: 16 bit/kênh", "16"},
        // A depth the program has no command for keeps its own hint.
        {"en", "image.mode.64bit", "Not available in Orvane for Windows yet.", "8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + " " + c.id);
        const test::SnapshotShot shot = run(c.lang, {c.id});
        test::expect_snapshot_keys(shot, {{"status", std::string("\"") + c.status + "\""}, {"bit_depth", c.depth}});
    }
}

// A file command of a windowless run without its scripted answer does nothing and says
// nothing, Load and Save Actions as File > Open and Save As.
TEST_F(CommandAftermath, FileCommandsWithoutTheirAnswerLeaveNothingBehind) {
    for (const char* id : {"actions.load", "actions.save", "file.open", "file.save_as"}) {
        SCOPED_TRACE(id);
        test::expect_snapshot_keys(run("en", {id}), {{"status", "\"\""}, {"documents", "1"}});
    }
}

// The line is the one the status bar draws: read back from the picture's bottom row.
TEST_F(CommandAftermath, TheStatusBarDrawsTheNewDepth) {
    ORVANE_REQUIRE_PEER(test::tool_present("tesseract", "tesseract-ocr"));
    const test::SnapshotShot shot = run("en", {"image.mode.16bit"}, "deep.png");
    ASSERT_EQ(shot.run.exit_code, 0) << shot.run.err;
    const auto enlarged = dir / "status.png";
    ASSERT_EQ(test::run_tool({"convert", shot.picture.string(), "-crop", "640x22+0+778", "-resize", "400%",
                              "-colorspace", "Gray", "-negate", enlarged.string()})
                  .exit_code,
              0);
    const std::string read = test::run_tool({"tesseract", enlarged.string(), "-", "--psm", "7"}).out;
    EXPECT_NE(read.find("Mode: 16 Bits/Channel"), std::string::npos) << read;
}

}  // namespace
}  // namespace orvane
