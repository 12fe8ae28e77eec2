// The saved records as windowed runs of the program see them: read from the settings
// folder at start, shown in the state, and written back whole after a change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/json/json_record.h"
#include "base/json/json_value.h"
#include "io/atn/action_set_file.h"
#include "peer_required.h"
#include "settings/settings.h"
#include "support/test_support.h"

namespace orvane {
namespace {

// Every record the settings keep, in the program's own layout but not in its key order.
const char* kAllRecords = R"({
  "lang": "en",
  "imported_styles": [["Glow", "{\"hidden\":true,\"off\":[\"é\"]}"]],
  "character_styles": [{"name": "Head", "font": "Serif", "size": 24}, ["Body", "Sans", 11, 0, 1.5, 0]],
  "paragraph_styles": [{"name": "Centre", "align": 1}],
  "notes": {"/tmp/a.png": [{"x": 10, "y": 20.5, "text": "first\nline"}]},
  "tool_presets": [{"name": "Soft", "tool": "brush", "size": 30, "hardness": 0.25, "opacity": 1, "flow": 0.5}],
  "brush_presets": [{"name": "Wide", "tip": null, "size": 120, "hardness": 0.5, "angle": 15, "roundness": 0.75}],
  "recent_brushes": [{"name": "Wide", "size": 120, "hardness": 0.5, "angle": 15, "roundness": 0.75}],
  "brush_dynamics": {"angle": 0.10000000149011612, "shape": true, "size_control": 2},
  "custom_workspaces": [["Mine", {"show_tools": true, "color_tab": 2, "flyout": "Notes",
                                  "docked": ["Notes", "Info"], "properties_height": 180}]],
  "actions": [{"name": "Kept", "steps": [{"id": "photoshop.plugIn", "enabled": true, "dialog": false,
               "foreign": {"name": "Plug-in", "raw": [0, 0, 0, 1, 7, 128, 255]}},
               {"id": "filter.blur.box", "params": {"radius": 3}}]}],
  "custom_shapes": [{"name": "Tri", "subpaths": [{"closed": true, "anchors": [
      {"p": [0, 0], "i": [0, 0], "o": [0, 0]}, {"p": [1, 0], "i": [1, 0], "o": [1, 0]},
      {"p": [0.5, 1], "i": [0.5, 1], "o": [0.5, 1]}]}]}]
})";

// Makes a 64 by 48 red image with the convert tool. A failure gives an empty path, which the
// callers test before going on.
std::filesystem::path photo(const std::filesystem::path& dir) {
    const auto png = dir / "photo.png";
    if (test::run_tool({"convert", "-size", "64x48", "xc:red", png.string()}).exit_code != 0) return {};
    return png;
}

// The state is filled only when error is empty, so a test asserts on error first.
struct WindowedRun {
    std::string error;  // empty when the run went well
    JsonValue state;
};

// A windowed run with a photo open, `args` after it, its state written by the test script.
WindowedRun windowed_run(const std::filesystem::path& dir, const std::vector<std::string>& env,
                         const std::vector<std::string>& args) {
    WindowedRun out;
    const auto png = photo(dir);
    if (png.empty()) return {"no photo", {}};
    // The script waits, writes the state and then quits, in that order, so a.json is complete once
    // the program has exited.
    test::write_text(dir / "s.txt", "wait 1500\nstate " + (dir / "a.json").string() + "\nquit\n");
    // The settings folder is the test's own, so the run reads and writes the settings.json placed
    // there and not the one of whoever runs the tests.
    std::vector<std::string> all_env = {"ORVANE_TEST_INPUT=" + (dir / "s.txt").string(),
                                        "ORVANE_SETTINGS_DIR=" + dir.string()};
    all_env.insert(all_env.end(), env.begin(), env.end());
    std::vector<std::string> all_args = {png.string()};
    all_args.insert(all_args.end(), args.begin(), args.end());
    // xvfb-run supplies a display, and -a lets it pick a free number. timeout stands outside both,
    // so a run that hangs ends after 60 seconds with a non-zero exit code and is reported as an
    // error.
    auto r = test::run_program(all_env, all_args, "timeout 60 xvfb-run -a");
    if (r.exit_code != 0) return {"exit " + std::to_string(r.exit_code) + ": " + r.err, {}};
    auto state = parse_json<JsonValue>(test::read_text(dir / "a.json"));
    if (!state.ok()) return {"state: " + state.error().text(), {}};
    out.state = std::move(state).value();
    return out;
}

// An absent key gives the bare word missing, which cannot be mistaken for a value: a JSON string
// of that text would carry quotes.
std::string compact(const JsonValue* v) { return v ? *to_json_text(*v, JsonStyle::Compact) : "missing"; }

class SavedRecordsRun : public ::testing::Test {
protected:
    void SetUp() override {
        // Without the tools no folder is made and dir stays empty. Each test asks for its tools
        // itself before it uses dir.
        if (!test::on_path("xvfb-run") || !test::on_path("convert")) return;
        dir = test::scratch_folder("saved-records");
        test::write_text(dir / "settings.json", kAllRecords);
    }
    void TearDown() override {
        // dir is empty when SetUp returned early, and then there is nothing to remove.
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
};

TEST_F(SavedRecordsRun, EveryRecordShowsAndIsWrittenBackWholeInWriterOrder) {
    ORVANE_REQUIRE_PEER(test::tool_present("xvfb-run", "xvfb"));
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    ORVANE_REQUIRE_PEER(test::tool_present("python3", "python3"));
    // The action switches the task bar off. That change is what makes the program write the
    // settings, and with them each record it read at the start.
    const WindowedRun run = windowed_run(dir, {}, {"--action", "window.contextual_task_bar"});
    ASSERT_EQ(run.error, "");
    const JsonValue& st = run.state;
    EXPECT_EQ(compact(st.find("tool_presets")), R"(["Soft"])");
    EXPECT_EQ(compact(st.find("custom_shapes")), R"(["Tri"])");
    // The state gives styles as a count. The 2 also shows that both written forms were read, the
    // object "Head" and the plain array "Body".
    EXPECT_EQ(compact(st.find("character_styles")), "2");
    EXPECT_EQ(compact(st.find("paragraph_styles")), "1");
    // Each action is listed as its name and its number of steps; the step holding a foreign record
    // counts as well.
    EXPECT_EQ(compact(st.find("actions")), R"([["Kept",2]])");
    EXPECT_EQ(compact(st.find("styles")), R"(["Glow"])");
    const JsonValue* picker = st.find("brush_picker");
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(compact(picker->find("saved")), R"(["Wide"])");
    EXPECT_EQ(compact(picker->find("recent")), R"(["Wide"])");

    const std::string text = test::read_text(dir / "settings.json");
    auto saved = parse_settings_text(text);
    ASSERT_TRUE(saved) << text;
    EXPECT_EQ(saved->task_bar, std::optional<bool>(false));
    // Every key once, in writer order.
    std::vector<std::string> written;
    // Top-level keys are the ones after a line break and exactly two spaces; nested keys are
    // indented further, and a line break inside a string is escaped. The match is four characters
    // long, so the name starts at at + 4. In "{\n  \"lang\"" at is 1, the name starts at 5, its
    // closing quote is at 9, and 9 - 1 - 4 = 4 characters are taken.
    for (size_t at = text.find("\n  \""); at != std::string::npos; at = text.find("\n  \"", at + 1))
        written.push_back(text.substr(at + 4, text.find('"', at + 4) - at - 4));
    // Comparing the complete lists catches a key that is missing, repeated or out of place. The
    // input had another order, so the order must come from the writer.
    EXPECT_EQ(written, std::vector<std::string>(settings_keys().begin(), settings_keys().end()));
    // x was given as the integer 10 and returns as 10.0, because the field is a float.
    EXPECT_NE(text.find("\"x\": 10.0,\n        \"y\": 20.5,\n        \"text\": \"first\\nline\""), std::string::npos);
    EXPECT_NE(text.find("\"docked\": [\n          \"Notes\",\n          \"Info\"\n        ],"), std::string::npos);
    ASSERT_EQ(saved->actions.size(), 1u);
    ASSERT_TRUE(saved->actions[0].steps[0].foreign);
    // A step from a plug-in is carried along as raw bytes and must return unchanged. 128 and 255
    // would show a mix-up of signed and unsigned bytes.
    EXPECT_EQ(saved->actions[0].steps[0].foreign->raw, (std::vector<uint8_t>{0, 0, 0, 1, 7, 128, 255}));
    EXPECT_EQ(saved->actions[0].steps[1].params, (ParamMap{{"radius", 3.f}}));
    ASSERT_TRUE(saved->brush_dynamics);
    EXPECT_NE(text.find("\"brush_dynamics\": {\n    \"angle\": 0.10000000149011612,\n"), std::string::npos);

    // The layout is the one python's json module prints.
    const test::ToolRun py = test::run_tool(
        {"python3", "-c",
         "import json,sys; t=open(sys.argv[1],encoding='utf-8').read(); "
         "sys.exit(0 if json.dumps(json.loads(t), indent=2, ensure_ascii=False) == t else 1)",
         (dir / "settings.json").string()});
    // Python loads the file, prints it again with an indent of 2 and compares the texts, exiting
    // with 1 on any difference. Letters such as é must therefore stand unescaped, and no line
    // break may follow the last brace.
    EXPECT_EQ(py.exit_code, 0) << py.err << text;
}

// A file that does not read gives the defaults and is kept aside at the first save.
TEST_F(SavedRecordsRun, ABadRecordGivesTheDefaultsAndIsKeptAside) {
    ORVANE_REQUIRE_PEER(test::tool_present("xvfb-run", "xvfb"));
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    // The file is valid JSON, but "info" is not the panel name "Info". One such name is enough to
    // turn down the whole file.
    const std::string bad = R"({"lang": "en", "custom_workspaces": [["w", {"docked": ["info"]}]]})";
    test::write_text(dir / "settings.json", bad);
    const WindowedRun run = windowed_run(dir, {}, {"--action", "window.contextual_task_bar"});
    ASSERT_EQ(run.error, "");
    // The text set aside is the old file byte for byte, so the user's records are not lost when
    // the defaults are saved in its place.
    EXPECT_EQ(test::read_text(dir / "settings.json.rejected"), bad);
    auto saved = parse_settings_text(test::read_text(dir / "settings.json"));
    ASSERT_TRUE(saved);
    // The rejected file said "en", so "vi" shows that none of it was taken over, not even the
    // entries that were valid.
    EXPECT_EQ(saved->lang, "vi");
    EXPECT_TRUE(saved->custom_workspaces.empty());
    // The action's change is saved on top of the defaults.
    EXPECT_EQ(saved->task_bar, std::optional<bool>(false));
}

TEST_F(SavedRecordsRun, ActionsLoadAppendsAPhotoshopFileAndSaveWritesOneSet) {
    ORVANE_REQUIRE_PEER(test::tool_present("xvfb-run", "xvfb"));
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    // Replaces the settings from SetUp. The single step has an id that no command answers to, so
    // the later save has exactly one step to leave out.
    test::write_text(dir / "settings.json",
                     R"({"lang": "en", "actions": [{"name": "Mine", "steps": [{"id": "layer.nothing_like_it"}]}]})");
    ActionSet fixture{"Fixture", {Action{"Blurs", {ActionStep{"filter.blur.box", ParamMap{{"radius", 3.f}}, true, false, {}}}}}};
    const EncodedActionSet encoded = encode_action_set(fixture);
    // Checks the fixture itself: if the encoder left out its step, the comparisons after loading
    // would say nothing about loading.
    ASSERT_EQ(encoded.left_out, 0u);
    test::write_text(dir / "fixture.atn", std::string(encoded.bytes.begin(), encoded.bytes.end()));
    // The variable gives the load action its file, so no file dialog has to be worked.
    const WindowedRun loaded = windowed_run(dir, {"ORVANE_OPEN_PATH=" + (dir / "fixture.atn").string()},
                                            {"--action", "actions.load"});
    ASSERT_EQ(loaded.error, "");
    // The loaded action comes after "Mine", which stays: loading appends and does not replace.
    EXPECT_EQ(compact(loaded.state.find("actions")), R"([["Mine",1],["Blurs",1]])");

    std::filesystem::create_directories(dir / "x");
    const auto target = dir / "x" / "My Set.atn";
    // The second run uses the same settings folder, so it starts with both actions that the first
    // run saved there.
    const WindowedRun saved = windowed_run(dir, {"ORVANE_SAVE_PATH=" + target.string()}, {"--action", "actions.save"});
    ASSERT_EQ(saved.error, "");
    EXPECT_EQ(compact(saved.state.find("status")), R"("Steps Photoshop has no command for were left out: 1")");
    const std::string bytes = test::read_text(target);
    ASSERT_GE(bytes.size(), 4u);
    // The length is passed because the text begins with zero bytes; without it the string would
    // end at the first one and be empty.
    EXPECT_EQ(bytes.substr(0, 4), std::string("\0\0\0\x10", 4));
    auto set = read_action_set_file(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    ASSERT_TRUE(set.ok()) << set.error().text();
    // The set takes its name from the file, "My Set.atn" without the extension.
    EXPECT_EQ(set->name, "My Set");
    ASSERT_EQ(set->actions.size(), 2u);
    // An action that lost its only step is still written, empty, so the actions keep their number
    // and order.
    EXPECT_TRUE(set->actions[0].steps.empty());
    EXPECT_EQ(set->actions[1].steps, fixture.actions[0].steps);
}

// The snapshot carries the current gradient and the active text record as value trees.
TEST(ValueTreesRun, TheSnapshotGradientListsItsKeysInByteOrder) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    auto dir = test::scratch_folder("value-trees");
    const auto png = photo(dir);
    ASSERT_FALSE(png.empty());
    // The -u entries take both variables out of the run's environment, so that no input script
    // left there drives it. The image goes to s.png and the state is read from standard output.
    auto r = test::run_program({"-u ORVANE_TEST_INPUT", "-u ORVANE_SETTINGS_DIR"},
                               {png.string(), "--snapshot", (dir / "s.png").string()});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    auto state = parse_json<JsonValue>(r.out);
    ASSERT_TRUE(state.ok()) << r.out;
    const JsonValue* gradient = state->find("gradient");
    ASSERT_NE(gradient, nullptr);
    ASSERT_EQ(gradient->kind(), JsonValue::Kind::Object);
    std::vector<std::string> keys;
    for (const auto& [k, v] : gradient->as_object()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"alpha_stops", "group", "name", "smoothness", "stops"}));
    // Every number of a stop is the 64-bit value of its 32-bit float.
    for (const JsonValue& stop : gradient->find("stops")->as_array())
        for (const char* key : {"pos", "mid"}) {
            // Narrowing to 32 bits and widening again leaves a value that came from a float
            // unchanged. A plain 0.1 would turn into 0.10000000149011612 and fail.
            const double v = stop.find(key)->as_number().as_f64();
            EXPECT_EQ(v, double(float(v))) << key;
        }
    // "null" means that the key is there with no text record active; an absent key would give
    // "missing".
    EXPECT_EQ(compact(state->find("text")), "null");
    // This test has no fixture class behind it, so it removes its own folder.
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace orvane
