// Image › Variables in windowless runs: three type layers bound one by one, a data set
// with a quoted field applied as one step, the texts read back from the saved native
// file; a header alone or bytes that are not UTF-8 answer with their message; binding a
// variable marks the document changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "peer_required.h"
#include "support/dialog_run.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"

namespace orvane {
namespace {

class VariablesSnapshot : public ::testing::Test {
protected:
    void SetUp() override {
        ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
        dir = test::scratch_folder("variables");
        in = dir / "white.png";
        ASSERT_EQ(test::run_tool({"convert", "-size", "300x200", "xc:white", "PNG24:" + in.string()}).exit_code, 0);
        const test::DialogRun probe = run(in, {"hover:700,450"}, {});
        const auto p = test::pointer_at(probe.state);
        origin = {700 - p[0], 450 - p[1]};
    }
    test::DialogRun run(const std::filesystem::path& file, const std::vector<std::string>& steps,
                        std::vector<std::string> env) {
        env.push_back("ORVANE_FONT_DIR=/usr/share/fonts/truetype/dejavu");
        test::DialogRun r = test::dialog_run(dir, file, steps, std::move(env), "1280x800");
        EXPECT_EQ(r.run.exit_code, 0) << r.run.err;
        return r;
    }
    // Three type layers typed with the type tool, each bound to its variable as it is made.
    std::vector<std::string> three_bound_layers() const {
        std::vector<std::string> steps;
        const std::array<std::pair<const char*, const char*>, 3> layers{{{"One", "first"}, {"Two", "second"}, {"Three", "third"}}};
        int y = 40;
        for (const auto& [text, variable] : layers) {
            steps.insert(steps.end(), {"arg:--then-tool", "arg:type", "click:" + test::at(origin[0] + 10, origin[1] + y),
                                       std::string("type:") + text, "key:Enter,c", "image.variables.define",
                                       std::string("type:") + variable, "key:Enter"});
            y += 60;
        }
        steps.insert(steps.end(), {"arg:--then-tool", "arg:move"});
        return steps;
    }
    std::vector<std::string> data_set_env(const std::string& bytes) {
        test::write_text(dir / "data.csv", bytes);
        return {"ORVANE_OPEN_PATH=" + (dir / "data.csv").string()};
    }
    std::filesystem::path dir, in;
    std::array<int, 2> origin{0, 0};
};

TEST_F(VariablesSnapshot, ARowFillsTheBoundLayersAsOneStep) {
    std::vector<std::string> steps = three_bound_layers();
    const test::DialogRun bound = run(in, steps, {});
    EXPECT_EQ(bound.key("variables"), "[\"first\",\"second\",\"third\"]");
    EXPECT_EQ(bound.key("status"), "\"Variables: third\"");
    const auto env = data_set_env("first,second,third\n\"a, b\",two,three\nx,y,z\n");
    steps.insert(steps.end(), {"image.apply_data_set", "key:Enter"});
    const test::DialogRun applied = run(in, steps, env);
    EXPECT_EQ(applied.key("undo"), "[\"Add One\",\"Add Two\",\"Add Three\",\"Apply Data Set\"]");
    EXPECT_EQ(applied.key("status"), "\"Apply Data Set: 3\"");
    EXPECT_EQ(applied.key("alerts"), "[]");
    // The texts as the saved file holds them, read by python3's own zip and JSON readers.
    const auto saved = dir / "v.orvane";
    std::vector<std::string> save_env = env;
    save_env.push_back("ORVANE_SAVE_PATH=" + saved.string());
    steps.push_back("file.save_as");
    (void)run(in, steps, save_env);
    const test::ToolRun texts = test::run_tool(
        {"/usr/bin/python3", "-c",
         "import sys, json, zipfile\nm = json.loads(zipfile.ZipFile(sys.argv[1]).read('manifest.json'))\n"
         "print([l['text']['text'] for l in m['layers'] if 'text' in l])",
         saved.string()});
    EXPECT_EQ(texts.out, "['a, b', 'two', 'three']\n") << texts.err;
}

TEST_F(VariablesSnapshot, ARecordOverOneBoundLayerIsThatLayersOwnStep) {
    std::vector<std::string> steps = {"arg:--then-tool", "arg:type", "click:" + test::at(origin[0] + 10, origin[1] + 40),
                                      "type:One", "key:Enter,c", "image.variables.define", "type:first", "key:Enter",
                                      "arg:--then-tool", "arg:move", "image.apply_data_set", "key:Enter"};
    const test::DialogRun applied = run(in, steps, data_set_env("first\nsolo\n"));
    const std::string undo = applied.key("undo");
    EXPECT_EQ(undo.find("Apply Data Set"), std::string::npos) << undo;
    EXPECT_EQ(std::count(undo.begin(), undo.end(), ','), 1) << undo;  // "Add One" and the edit
    EXPECT_EQ(applied.key("status"), "\"Apply Data Set: 1\"");
}

TEST_F(VariablesSnapshot, ANewNameForABoundLayerDropsItsOldName) {
    std::vector<std::string> steps = three_bound_layers();
    // The define window opens on the first type layer; a new name replaces its old one.
    steps.insert(steps.end(), {"image.variables.define", "key:a,c", "type:renamed", "key:Enter"});
    const std::string names = run(in, steps, {}).key("variables");
    EXPECT_NE(names.find("\"renamed\""), std::string::npos) << names;
    EXPECT_EQ(std::count(names.begin(), names.end(), ','), 2) << names;  // still three names
}

TEST_F(VariablesSnapshot, AFileWithoutRowsToChooseAnswersWhy) {
    std::vector<std::string> steps = three_bound_layers();
    steps.push_back("image.apply_data_set");
    EXPECT_EQ(run(in, steps, data_set_env("first,second\n\n")).key("alerts"), "[\"The file has no data rows\"]");
    EXPECT_EQ(run(in, steps, data_set_env("first\ncaf\xE9\n")).key("alerts"), "[\"The file could not be read\"]");
}

TEST_F(VariablesSnapshot, BindingAVariableMarksTheDocumentChanged) {
    const auto saved = dir / "bound.orvane";
    std::vector<std::string> steps = three_bound_layers();
    steps.push_back("file.save_as");
    (void)run(in, steps, {"ORVANE_SAVE_PATH=" + saved.string()});
    EXPECT_EQ(run(saved, {}, {}).key("dirty"), "false");
    const test::DialogRun rebound = run(saved, {"image.variables.define", "type:renamed", "key:Enter"}, {});
    EXPECT_EQ(rebound.key("dirty"), "true");
    // A close now asks first: the bindings would be lost otherwise.
    EXPECT_EQ(run(saved, {"image.variables.define", "type:renamed", "key:Enter", "file.close"}, {}).key("dialog"),
              "\"save_changes\"");
}

}  // namespace
}  // namespace orvane
