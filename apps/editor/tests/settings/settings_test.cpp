/*
 * Values are written to JSON text and read back here, first in memory through settings_file_text
 * and parse_settings_text, then through a real folder with load_settings and save_settings, and
 * last by running the program itself. A Settings value carries more than the saved keys: flags set
 * while loading, such as rejected_on_load, decide what the next save or notice does with the file
 * on disk, so those tests load first and pass the same value on. The folder tests share the
 * ORVANE_SETTINGS_DIR variable, which points the code at a scratch folder where settings.json, its
 * rejected copy and run.log can be inspected. Tests outside that fixture stay in memory, set
 * test_run, or make a folder of their own.
 */
#include "settings/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <thread>

#include <cmath>

#include "base/json/json_record.h"
#include "paint/brush_dynamics_record.h"
#include "settings/action_file.h"

#include "case_name.h"
#include "peer_required.h"
#include "support/test_support.h"

namespace orvane {
namespace {

// Gives each test an empty folder and points ORVANE_SETTINGS_DIR at it, so load_settings and
// save_settings work there. A test that calls them without this fixture has to set test_run or the
// variable itself.
class SettingsFolder : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = test::scratch_folder("settings");
        env_ = std::make_unique<test::ScopedEnv>("ORVANE_SETTINGS_DIR", dir_.string());
    }
    void TearDown() override {
        // The override is destroyed before the folder is removed, so the variable does not go on
        // naming a folder that no longer exists.
        env_.reset();
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path file() const { return dir_ / "settings.json"; }
    // Sorted, because a directory iterator gives names in no fixed order and the tests compare the
    // whole list. A leftover temporary file shows up as an extra name.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir_)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::filesystem::path dir_;
    std::unique_ptr<test::ScopedEnv> env_;
};

// Pins the defaults by value. Many other tests compare against default_settings() itself and would
// not notice if a default changed.
TEST(SettingsRecord, DefaultsAreThoseOfTheTable) {
    Settings s = default_settings();
    EXPECT_EQ(s.lang, "vi");
    EXPECT_EQ(s.jpeg_quality, 10);
    EXPECT_EQ(s.jpeg_format, 1);
    EXPECT_EQ(s.swatch_collapsed.size(), 7u);
    EXPECT_TRUE(s.layer_style_show_all);
    EXPECT_TRUE(s.check_updates);
    EXPECT_EQ(s.quick_export.quality, 90);
    EXPECT_TRUE(s.view.snap_layers);
    EXPECT_FALSE(s.view.snap_grid);
    EXPECT_EQ(s.font_preview, 2);
    EXPECT_FALSE(s.brush_dynamics);
    EXPECT_FALSE(s.test_run);
}

// Fills fields with values that differ from the defaults, checks the written text piece by piece,
// then parses it and compares. A key that was written but not read would come back as its default
// and fail the comparison.
TEST(SettingsRecord, SavedTextListsTheKeysInOrderAndReadsBackEqual) {
    Settings s = default_settings();
    s.lang = "en-GB";
    s.recent = {"/home/u/a.orvane", "/home/u/Ảnh.psd"};
    // The second time is filed under "/home/u/ảnh.psd" while the list holds "/home/u/Ảnh.psd":
    // times are keyed by the lower-case path, as recent_time_key gives it.
    s.recent_times = {{"/home/u/a.orvane", 1700000000}, {"/home/u/ảnh.psd", 1700000100}};
    s.jpeg_quality = 12;
    s.shortcuts = {{"file.new", "Ctrl+N"}, {"edit.undo", ""}};
    s.gallery_last = std::map<std::string, float>{{"amount", 0.5f}, {"size", 160.f}};
    s.properties_height = 210.25f;
    // Small enough to need an exponent, so the text must carry 1.5e-7 and the reader must take
    // that form back.
    s.brush_spacing = 1.5e-7f;
    s.task_bar = false;
    s.task_bar_pin = std::array<float, 2>{10.f, 20.5f};
    // One step has no parameters and the other has a map, and their enabled and dialog flags are
    // opposite, so a reader that swapped the two flags would fail the comparison of actions below.
    s.actions = {Action{"Sharpen twice", {ActionStep{"filter.sharpen", std::nullopt, true, false, std::nullopt},
                                          ActionStep{"image.adjust.levels", ParamMap{{"gamma", 1.2f}}, false, true,
                                                     std::nullopt}}}};
    s.view.snap = false;
    s.quick_export.format = 2;
    std::string text = settings_file_text(s);

    // The record's 37 keys in their order, written out here rather than read from the
    // code's own list: the file holds exactly these, each once, in this order, and ends
    // with "}".
    const std::vector<std::string> keys = {
        "lang", "recent", "recent_times", "jpeg_quality", "jpeg_format", "tiff_compression", "recent_swatches",
        "custom_swatches", "swatch_libraries", "swatch_collapsed", "imported_styles", "tools_two_columns",
        "shortcuts", "hidden_tool_groups", "character_styles", "paragraph_styles", "layer_style_show_all",
        "gallery_last", "notes", "tool_presets", "brush_presets", "recent_brushes", "brush_picker_hide_recent",
        "doc_notes", "properties_height", "brush_dynamics", "brush_spacing", "brush_smoothing", "custom_workspaces",
        "task_bar", "task_bar_pin", "actions", "quick_export", "check_updates", "custom_shapes", "view",
        "font_preview"};
    ASSERT_EQ(keys.size(), 37u);
    std::vector<std::string> written;
    // Finds the top-level keys by their indent of exactly two spaces. A nested key sits deeper, so
    // after two spaces comes a third and not a quote. The match is four characters long (newline,
    // two spaces, quote), so for "lang" the name starts at at + 4 and runs to the next quote.
    for (size_t at = text.find("\n  \""); at != std::string::npos; at = text.find("\n  \"", at + 1)) {
        const size_t end = text.find('"', at + 4);
        ASSERT_NE(end, std::string::npos);
        // Stops if the quoted text is not followed by a colon and a space, since it would then be
        // a value and not a key.
        ASSERT_EQ(text.compare(end, 3, "\": "), 0) << text.substr(at, 40);
        written.push_back(text.substr(at + 4, end - at - 4));
    }
    EXPECT_EQ(written, keys);
    // The code's own key list is held to the same handwritten one, so the list and the writer
    // cannot drift together unnoticed.
    EXPECT_EQ(std::vector<std::string>(settings_keys().begin(), settings_keys().end()), keys);
    EXPECT_TRUE(text.starts_with("{\n  \"lang\": \"en-GB\",\n  \"recent\": [\n    \"/home/u/a.orvane\",\n"));
    // A whole float keeps its ".0", which tells it apart from an integer in the file.
    EXPECT_NE(text.find("\"size\": 160.0"), std::string::npos);
    EXPECT_NE(text.find("\"brush_spacing\": 1.5e-7"), std::string::npos);
    // An empty list or map is written in place as [] or {}, with no line break inside.
    EXPECT_NE(text.find("\"recent_swatches\": [],"), std::string::npos);
    EXPECT_NE(text.find("\"doc_notes\": {},"), std::string::npos);
    EXPECT_TRUE(text.ends_with("\n}"));

    auto back = parse_settings_text(text);
    ASSERT_TRUE(back);
    // same_saved_values covers the record as a whole; the three comparisons after it check nested
    // values directly, so they still catch a difference if that function should pass over one of
    // them.
    EXPECT_TRUE(back->same_saved_values(s));
    EXPECT_EQ(back->actions, s.actions);
    EXPECT_EQ(back->view, s.view);
    EXPECT_EQ(back->task_bar_pin, s.task_bar_pin);
}

// One text that must be refused and the words that describe it. GoogleTest rejects two cases of
// one name, so the name generator at the end of the list must find something distinct in each row.
struct BadFile {
    const char* what;
    std::string text;
};

// The fixture needs no folder: the texts go straight to parse_settings_text and nothing touches
// the disk.
class RejectedFiles : public ::testing::TestWithParam<BadFile> {};

// The parser gives no value at all rather than a partly filled one, so a single bad field costs
// the whole text. It is load_settings that turns this into the defaults.
TEST_P(RejectedFiles, ReadAsTheDefaults) {
    EXPECT_FALSE(parse_settings_text(GetParam().text)) << GetParam().what;
}

// Most rows hold one fault in otherwise valid text. Numbers must fit and not wrap: cut to a byte,
// 300 would become 44 and 256 would become 0. In the UTF-8 row, C3 opens a two-byte character but
// 28 cannot continue it. An unknown key is ignored when given once, yet refused when given twice.
// The last row uses brush_dynamics because that key takes values of other shapes unread, so what
// it meets is the limit on nesting: 130 arrays inside the outer object.
INSTANTIATE_TEST_SUITE_P(
    Settings, RejectedFiles,
    ::testing::Values(BadFile{"duplicate key", R"({"lang": "en", "lang": "vi"})"},
                      BadFile{"trailing comma", R"({"lang": "en",})"},
                      BadFile{"trailing comma in array", R"({"recent": ["a",]})"},
                      BadFile{"comment", "{\"lang\": \"en\" // English\n}"},
                      BadFile{"null for a text", R"({"lang": null})"},
                      BadFile{"quality above a byte", R"({"jpeg_quality": 300})"},
                      BadFile{"quality 256", R"({"jpeg_quality": 256})"},
                      BadFile{"negative unsigned", R"({"jpeg_quality": -1})"},
                      BadFile{"fraction for an integer", R"({"jpeg_quality": 10.5})"},
                      BadFile{"decimal point for an integer", R"({"jpeg_quality": 10.0})"},
                      BadFile{"exponent for an integer", R"({"font_preview": 1e1})"},
                      BadFile{"number for a boolean", R"({"check_updates": 1})"},
                      BadFile{"string for a number", R"({"jpeg_format": "1"})"},
                      BadFile{"byte-order mark", "\xEF\xBB\xBF{}"},
                      BadFile{"three items in a swatch library", R"({"swatch_libraries": [["a", [], 1]]})"},
                      BadFile{"invalid UTF-8", "{\"lang\": \"\xC3\x28\"}"},
                      BadFile{"lone surrogate", R"({"lang": "\ud800"})"},
                      BadFile{"form feed as whitespace", "{\f}"},
                      BadFile{"not an object", "\"settings\""},
                      BadFile{"duplicate key inside view", R"({"view": {"snap": true, "snap": false}})"},
                      BadFile{"action without steps", R"({"actions": [{"name": "a"}]})"},
                      BadFile{"step without id", R"({"actions": [{"name": "a", "steps": [{"enabled": true}]}]})"},
                      BadFile{"quick export quality above 255", R"({"quick_export": {"quality": 256}})"},
                      BadFile{"unknown key twice", R"({"future": 1, "future": [2]})"},
                      BadFile{"unknown key twice inside a step",
                              R"({"actions": [{"name": "a", "steps": [{"id": "s", "x": 1, "x": 2}]}]})"},
                      BadFile{"foreign step without raw",
                              R"({"actions": [{"name": "a", "steps": [{"id": "s", "foreign": {"name": "n"}}]}]})"},
                      BadFile{"foreign step byte above 255",
                              R"({"actions": [["a", [["s", null, true, false, ["n", [256]]]]]]})"},
                      BadFile{"notes that are not a list", R"({"notes": {"a.png": {}}})"},
                      BadFile{"panel name in lower case",
                              R"({"custom_workspaces": [["w", {"docked": ["info"]}]]})"},
                      BadFile{"workspace entry of three", R"({"custom_workspaces": [["w", {}, 1]]})"},
                      BadFile{"align 256", R"({"paragraph_styles": [{"align": 256}]})"},
                      BadFile{"align 1.5", R"({"paragraph_styles": [{"align": 1.5}]})"},
                      BadFile{"note without text", R"({"notes": {"a.png": [{"x": 1, "y": 2}]}})"},
                      BadFile{"hardness null", R"({"brush_presets": [{"hardness": null}]})"},
                      BadFile{"tool preset size as text", R"({"tool_presets": [{"size": "x"}]})"},
                      BadFile{"key twice inside a text style", R"({"character_styles": [{"font": "a", "font": "a"}]})"},
                      BadFile{"unknown key twice inside a workspace",
                              R"({"custom_workspaces": [["w", {"z": 1, "z": 1}]]})"},
                      BadFile{"shape without subpaths", R"({"custom_shapes": [{"name": "s", "closed": 1}]})"},
                      BadFile{"workspace without its layout", R"({"custom_workspaces": [["w"]]})"},
                      BadFile{"styles that are not a list", R"({"character_styles": {}})"},
                      BadFile{"too deep", std::string("{\"brush_dynamics\": ") + std::string(130, '[') +
                                              std::string(130, ']') + "}"}),
    test::NameFromWhat());

// The counterpart of the refused texts: what may be left out, added or repeated without losing the
// file.
TEST(SettingsRecord, AcceptedFilesFillTheRestWithDefaults) {
    auto empty = parse_settings_text(" \t\r\n{}\n");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->same_saved_values(default_settings()));

    auto lang = parse_settings_text(R"({"lang": "en"})");
    ASSERT_TRUE(lang);
    EXPECT_EQ(lang->lang, "en");
    EXPECT_EQ(lang->swatch_collapsed.size(), 7u);

    // An absent swatch_collapsed gives the seven defaults, but a list that is present and empty
    // stays empty. jpeg_format takes a negative number, unlike jpeg_quality. The unknown key is
    // read past and not written back.
    auto extra = parse_settings_text(R"({"future": [{"a": [1, {"b": null}]}], "jpeg_format": -5, "swatch_collapsed": []})");
    ASSERT_TRUE(extra);
    EXPECT_EQ(extra->jpeg_format, -5);
    EXPECT_TRUE(extra->swatch_collapsed.empty());
    EXPECT_EQ(settings_file_text(*extra).find("future"), std::string::npos);

    // The same rule one level down: the fields missing from view and quick_export take their
    // defaults, and an unknown key inside view does no harm.
    auto view = parse_settings_text(R"({"view": {"snap": false, "other": {"x": 1}}, "quick_export": {}})");
    ASSERT_TRUE(view);
    ViewPrefs expect;
    expect.snap = false;
    EXPECT_EQ(view->view, expect);
    EXPECT_EQ(view->quick_export, QuickExport{});

    // shortcuts is a map with free keys, so a repeated key is allowed and the later value wins. A
    // field of the record given twice is refused instead. The whole number 200 is accepted for a
    // float, although 10.0 is refused for an integer.
    auto repeated = parse_settings_text(R"({"shortcuts": {"a": "1", "a": "2"}, "properties_height": 200})");
    ASSERT_TRUE(repeated);
    EXPECT_EQ(repeated->shortcuts.at("a"), "2");
    EXPECT_EQ(repeated->properties_height, 200.f);

    // The array form holds the values in key order.
    auto array = parse_settings_text(R"(["en", ["/a.png"]])");
    ASSERT_TRUE(array);
    EXPECT_EQ(array->lang, "en");
    EXPECT_EQ(array->recent, std::vector<std::string>{"/a.png"});
}

// Nested records may be given as an object with named fields in any order, or as an array of
// values in field order. The text mixes both forms and leaves fields out, to show that each kind
// of record reads either way or fills its gaps.
TEST(SettingsRecord, PanelRecordsReadUnderTheirOwnRules) {
    auto s = parse_settings_text(R"({"notes": {"a": [[1, 2, "one"]], "b": [{"text": "", "y": 0, "x": 1.5}],
        "a": [{"y": 0, "x": 10, "text": "x"}]},
        "actions": [["a", [["s", null, false, true, ["n", [0, 255]]]]]],
        "custom_workspaces": [["w", {"future": {"x": 1}, "flyout": {"Info": null}, "docked": ["Notes", "Actions"]}],
                              ["v", [true, true]]],
        "character_styles": [{}, ["Head", "Serif", 12, 0, 0, 7]],
        "brush_presets": [{}], "tool_presets": [{"name": "p", "size": 5}]})");
    ASSERT_TRUE(s);
    // A document key given twice keeps its later notes.
    ASSERT_EQ(s->notes.size(), 2u);
    EXPECT_EQ(s->notes.at("a"), (std::vector<Note>{Note{10.f, 0.f, "x"}}));
    EXPECT_EQ(s->notes.at("b"), (std::vector<Note>{Note{1.5f, 0.f, ""}}));
    // A step taken from a Photoshop file is kept as it was read.
    ASSERT_EQ(s->actions.size(), 1u);
    ASSERT_EQ(s->actions[0].steps.size(), 1u);
    ASSERT_TRUE(s->actions[0].steps[0].foreign.has_value());
    EXPECT_EQ(*s->actions[0].steps[0].foreign, (ForeignStep{"n", {0, 255}}));
    EXPECT_FALSE(s->actions[0].steps[0].enabled);
    ASSERT_EQ(s->custom_workspaces.size(), 2u);
    WorkspaceSnap w;
    // The text gives the flyout as {"Info": null}, an object with the name as its key. It means
    // the same as the plain "Info", which is the form written back further down.
    w.flyout = PanelId::Info;
    w.docked = {PanelId::Notes, PanelId::Actions};
    EXPECT_EQ(s->custom_workspaces[0], (std::pair<std::string, WorkspaceSnap>{"w", w}));
    // This workspace was given as [true, true]: the two values fill the first two fields, and the
    // rest, such as properties_height, stay at their defaults.
    EXPECT_TRUE(s->custom_workspaces[1].second.show_tools && s->custom_workspaces[1].second.show_options);
    EXPECT_FALSE(s->custom_workspaces[1].second.properties_height.has_value());
    EXPECT_EQ(s->character_styles, (std::vector<TextStyle>{TextStyle{}, TextStyle{"Head", "Serif", 12.f, 0.f, 0.f, 7}}));
    EXPECT_EQ(s->brush_presets, (std::vector<BrushPreset>{BrushPreset{}}));
    // Hardness and roundness default to 1 and not to 0, so an empty brush preset is still a full,
    // round one.
    EXPECT_EQ(s->brush_presets[0].hardness, 1.f);
    EXPECT_EQ(s->brush_presets[0].roundness, 1.f);
    EXPECT_EQ(s->tool_presets, (std::vector<ToolPreset>{ToolPreset{"p", "", 5.f, 0.f, 0.f, 0.f}}));

    // Written back in writer order: the unknown key is gone, a whole number keeps ".0".
    const std::string text = settings_file_text(*s);
    // The note was read with y before x, and comes out as x, y, text: the order in the file
    // belongs to the writer and not to the input.
    EXPECT_NE(text.find("\"x\": 10.0,\n        \"y\": 0.0,\n        \"text\": \"x\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"flyout\": \"Info\",\n"), std::string::npos);
    EXPECT_EQ(text.find("future"), std::string::npos);
    EXPECT_NE(text.find("\"name\": \"\",\n      \"tip\": null,\n      \"size\": null,\n      \"hardness\": 1.0,"),
              std::string::npos);
    auto back = parse_settings_text(text);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->same_saved_values(*s));
}

// A record stored with a number that is not finite takes its field's default when saved,
// and an action parameter that is not finite is dropped: the file always reads back.
TEST(SettingsRecord, SavingGivesNonFiniteNumbersTheirDefaults) {
    // This test is outside the fixture, so it makes its own folder and variable; without them
    // save_settings would use the settings folder of whoever runs the test.
    auto dir = test::scratch_folder("mend");
    test::ScopedEnv env("ORVANE_SETTINGS_DIR", dir.string());
    Settings s = default_settings();
    // The records mix finite and non-finite numbers, so the checks below also show that mending
    // one field leaves its neighbours alone, such as the 2 here and the 3 in the note.
    s.character_styles = {TextStyle{"a", "f", NAN, INFINITY, 2.f, 1}};
    s.brush_presets = {BrushPreset{"b", std::nullopt, NAN, NAN, -INFINITY, NAN}};
    s.tool_presets = {ToolPreset{"t", "brush", INFINITY, 1.f, NAN, 1.f}};
    s.notes["/a.png"] = {Note{NAN, 3.f, "n"}};
    s.actions = {Action{"a", {ActionStep{"filter.x", ParamMap{{"amount", NAN}, {"radius", 2.f}}, true, false, {}}}}};
    WorkspaceSnap w;
    w.properties_height = INFINITY;
    s.custom_workspaces = {{"w", w}};
    s.task_bar_pin = std::array<float, 2>{NAN, 4.f};
    // The mending happens in the save. settings_file_text alone writes a non-finite float as null,
    // and a null hardness is among the texts that parse_settings_text refuses, so without this
    // step the saved file could be rejected on the next start.
    save_settings(s);
    auto back = parse_settings_text(test::read_text(dir / "settings.json"));
    ASSERT_TRUE(back) << test::read_text(dir / "settings.json");
    EXPECT_EQ(back->character_styles[0], (TextStyle{"a", "f", 0.f, 0.f, 2.f, 1}));
    // The default depends on the field: the size becomes absent, the hardness becomes 1, and the
    // infinite number becomes 0.
    EXPECT_EQ(back->brush_presets[0], (BrushPreset{"b", std::nullopt, std::nullopt, 1.f, 0.f, 1.f}));
    EXPECT_EQ(back->tool_presets[0], (ToolPreset{"t", "brush", 0.f, 1.f, 0.f, 1.f}));
    EXPECT_EQ(back->notes.at("/a.png")[0], (Note{0.f, 3.f, "n"}));
    // A parameter has no default to fall back on, so "amount" is removed and "radius" stays.
    EXPECT_EQ(back->actions[0].steps[0].params, (ParamMap{{"radius", 2.f}}));
    EXPECT_FALSE(back->custom_workspaces[0].second.properties_height.has_value());
    EXPECT_EQ(back->task_bar_pin, (std::array<float, 2>{0.f, 4.f}));
    std::filesystem::remove_all(dir);
}

// brush_dynamics is kept as it stands: a record that does not read costs only the dynamics.
TEST(SettingsRecord, BrushDynamicsThatDoNotReadCostOnlyTheDynamics) {
    // 2.5 is not a valid control, yet the file is accepted and the value kept. The fault appears
    // when deserialize_brush_dynamics is called on it, so callers must check that result.
    auto s = parse_settings_text(R"({"lang": "en", "brush_dynamics": {"size_control": 2.5}})");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->lang, "en");
    ASSERT_TRUE(s->brush_dynamics);
    EXPECT_FALSE(deserialize_brush_dynamics(*s->brush_dynamics).ok());
    Settings d = default_settings();
    BrushDynamics dyn;
    dyn.angle = 0.1f;
    d.brush_dynamics = serialize_brush_dynamics(dyn);
    const std::string text = settings_file_text(d);
    // The dynamics are written as 64-bit numbers: 0.1f widened to a double is 0.10000000149011612.
    // The other floats of the file are written by their own shortest digits, where the same value
    // is 0.1. Narrowing the long form gives back exactly 0.1f, as the last check shows.
    EXPECT_NE(text.find("\"brush_dynamics\": {\n    \"angle\": 0.10000000149011612,\n    \"angle_control\": 0,"),
              std::string::npos)
        << text;
    auto back = parse_settings_text(text);
    ASSERT_TRUE(back && back->brush_dynamics);
    auto read = deserialize_brush_dynamics(*back->brush_dynamics);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read->angle, 0.1f);
}

// An action file holds a bare action or a list of them, and both give the same vector. The second
// step has just an id, which shows the defaults: enabled, no dialog and no parameters.
TEST(ActionFile, OneActionOrAnArrayReadAlike) {
    const std::string one = R"({"name": "A", "steps": [{"id": "filter.blur", "params": {}}, {"id": "edit.fill"}]})";
    auto single = parse_action_file_text(one);
    auto list = parse_action_file_text("[" + one + "]");
    ASSERT_TRUE(single.ok() && list.ok());
    EXPECT_EQ(*single, *list);
    ASSERT_EQ(single->size(), 1u);
    const auto& steps = (*single)[0].steps;
    // An empty parameter map is kept apart from none, and written back as {}.
    EXPECT_EQ(steps[0].params, ParamMap{});
    EXPECT_FALSE(steps[1].params.has_value());
    EXPECT_TRUE(steps[1].enabled);
    EXPECT_FALSE(steps[1].dialog);
    Settings s = default_settings();
    s.actions = *single;
    const std::string text = settings_file_text(s);
    EXPECT_NE(text.find("\"params\": {},"), std::string::npos) << text;
    // The search starts at the second step's id, so the "params" of the first step is not found: a
    // step without a map gets no such key.
    EXPECT_EQ(text.find("\"params\"", text.find("edit.fill")), std::string::npos);
    // "{}" is a valid settings file but not a valid action file, since an action needs its name
    // and steps. Also refused are a byte outside 0 to 255, a leading byte-order mark and text
    // after the closing bracket.
    for (const char* bad : {"{}", "[{\"name\": \"a\"}]", "{\"name\": \"a\", \"steps\": [{\"id\": \"s\", \"foreign\": "
                                                              "{\"name\": \"n\", \"raw\": [-1]}}]}",
                            "\xEF\xBB\xBF[]", "[] x"})
        EXPECT_FALSE(parse_action_file_text(bad).ok()) << bad;
}

// 32-bit floats keep their own shortest digits in the layout of 64-bit numbers, and a
// float that is not finite is null.
TEST(SettingsRecord, FloatsKeepTheFilesNumberForm) {
    Settings s = default_settings();
    s.gallery_last = std::map<std::string, float>{{"a", 1e-6f}, {"b", 12345678901234.f}, {"c", 0.1f}, {"d", 1e-7f}};
    s.properties_height = std::nanf("");
    s.task_bar_pin = std::array<float, 2>{INFINITY, 2.5f};
    s.actions = {Action{"a", {ActionStep{"s", ParamMap{{"p", 5e-6f}}, true, false, std::nullopt}}}};
    const std::string text = settings_file_text(s);
    // 12345678901234.f comes out as 12345679000000.0: eight digits are enough to identify that
    // float among its neighbours, and zeros fill the remaining places.
    for (const char* piece : {"\"a\": 1e-6,", "\"b\": 12345679000000.0,", "\"c\": 0.1,", "\"d\": 1e-7\n",
                              "\"properties_height\": null,", "\"task_bar_pin\": [\n    null,\n    2.5\n  ],",
                              "\"p\": 5e-6\n"})
        EXPECT_NE(text.find(piece), std::string::npos) << piece << " in " << text;
}

// Checks that the variable decides the folder, then saves and loads. The exact list of entries
// also shows that a save that works writes nothing to run.log.
TEST_F(SettingsFolder, HonoursTheFolderAndRoundTripsThroughTheFile) {
    EXPECT_EQ(settings_dir(), dir_);
    Settings s = default_settings();
    s.lang = "en";
    s.hidden_tool_groups = {"pen"};
    save_settings(s);
    EXPECT_EQ(entries(), std::vector<std::string>{"settings.json"});  // no temporary file left
    Settings back = load_settings();
    EXPECT_TRUE(back.same_saved_values(s));
    EXPECT_FALSE(back.rejected_on_load);
}

// A missing file is an ordinary first start and not a fault, so rejected_on_load stays false and
// there is nothing to keep aside.
TEST_F(SettingsFolder, MissingFileGivesDefaultsWithoutRejecting) {
    Settings s = load_settings();
    EXPECT_TRUE(s.same_saved_values(default_settings()));
    EXPECT_FALSE(s.rejected_on_load);
}

// The quality of 300 costs the valid language too. Loading sets rejected_on_load and the next save
// of that same value moves the bad file to settings.json.rejected before the new one takes its
// name.
TEST_F(SettingsFolder, RejectedFileIsKeptAsideOnTheFirstSave) {
    test::write_text(file(), R"({"lang": "en", "jpeg_quality": 300})");
    Settings s = load_settings();
    EXPECT_TRUE(s.same_saved_values(default_settings()));
    EXPECT_TRUE(s.rejected_on_load);
    save_settings(s);
    EXPECT_EQ(test::read_text(dir_ / "settings.json.rejected"), R"({"lang": "en", "jpeg_quality": 300})");
    EXPECT_TRUE(parse_settings_text(test::read_text(file())));
    EXPECT_NE(test::read_text(dir_ / "run.log").find("settings.json.rejected"), std::string::npos);
    // Only the first save moves it: a later rejected copy is not overwritten by the good file.
    s.lang = "vi";
    save_settings(s);
    EXPECT_EQ(test::read_text(dir_ / "settings.json.rejected"), R"({"lang": "en", "jpeg_quality": 300})");
}

// Things that would hang or flood a plain read. Opening a pipe with no writer blocks, and
// /dev/zero has no end, so the loader has to find out what the path is, and how large, before
// reading.
TEST_F(SettingsFolder, APipeADeviceOrAHugeFileGivesDefaultsAndIsKeptAside) {
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
    };
    const std::vector<Case> cases = {
        {"a pipe", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"a link to /dev/zero", [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); }},
        {"a file over the limit",
         [](const std::filesystem::path& p) {
             test::write_text(p, "{}");
             // The limit is 64 MiB, or 67108864 bytes, and the file is one byte longer. It starts
             // with a valid "{}", so its size is what the case is about.
             std::filesystem::resize_file(p, (uint64_t(64) << 20) + 1);  // sparse: nothing is written
         }},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty folder; otherwise the rejected copy left by the case
        // before could satisfy the checks of this one.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        c.make(file());
        const auto start = std::chrono::steady_clock::now();
        Settings s = load_settings();
        // The time limit is what shows that the content was not read through: a loader that took
        // in 64 MiB or waited on the pipe would go past it or not return.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500)) << c.what;
        EXPECT_TRUE(s.same_saved_values(default_settings())) << c.what;
        EXPECT_TRUE(s.rejected_on_load) << c.what;
        save_settings(s);
        // symlink_status looks at the entry itself and does not follow it, so a kept link counts
        // as a link and /dev/zero is not consulted.
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(dir_ / "settings.json.rejected")))
            << c.what;
        // The save must put a regular file in place and not write through the pipe or the link
        // that stood there.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(file()))) << c.what;
        EXPECT_TRUE(parse_settings_text(test::read_text(file()))) << c.what;
    }
}

// A folder is treated unlike a pipe or a device: the defaults are used but rejected_on_load stays
// false, so no save moves the folder aside.
TEST_F(SettingsFolder, AFolderInTheFilesPlaceGivesDefaultsAndStays) {
    std::filesystem::create_directories(file());
    Settings s = load_settings();
    EXPECT_TRUE(s.same_saved_values(default_settings()));
    EXPECT_FALSE(s.rejected_on_load);
}

// People keep settings in a linked folder of dotfiles. Renaming a new file over the link would
// replace the link and leave the target stale, so the save has to reach the target and keep its
// permissions.
TEST_F(SettingsFolder, ALinkedSettingsFileKeepsItsLinkAndMode) {
    std::filesystem::create_directories(dir_ / "dotfiles");
    test::write_text(dir_ / "dotfiles" / "settings.json", "{}");
    ASSERT_EQ(::chmod((dir_ / "dotfiles" / "settings.json").c_str(), 0600), 0);
    // A relative target is resolved from the folder that holds the link, here dir_, and not from
    // the working directory.
    std::filesystem::create_symlink("dotfiles/settings.json", file());
    Settings s = load_settings();
    s.lang = "en";
    save_settings(s);
    EXPECT_TRUE(std::filesystem::is_symlink(file()));
    auto back = parse_settings_text(test::read_text(dir_ / "dotfiles" / "settings.json"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->lang, "en");
    struct stat st {};
    ASSERT_EQ(::stat((dir_ / "dotfiles" / "settings.json").c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions. 0600 is narrower than what a
    // new file usually gets, so a mode that was not carried over would show.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// Some editors begin a UTF-8 file with a byte-order mark: the file still reads.
TEST_F(SettingsFolder, ALeadingByteOrderMarkIsSkipped) {
    // load_settings skips the mark before parsing; parse_settings_text given the same bytes
    // refuses them, as the list of bad files shows.
    test::write_text(file(), "\xEF\xBB\xBF{\"lang\": \"en\", \"jpeg_quality\": 7}");
    Settings s = load_settings();
    EXPECT_FALSE(s.rejected_on_load);
    EXPECT_EQ(s.lang, "en");
    EXPECT_EQ(s.jpeg_quality, 7);
    EXPECT_FALSE(settings_reset_notice(s));
}

// A file that does not read resets every setting: the person is told once, with the name
// of the copy kept aside; an automated run keeps the file where it is.
TEST_F(SettingsFolder, AResetIsToldOnceNamingTheFileKeptAside) {
    const std::string bad = R"({"lang": "en", "lang": "vi"})";
    test::write_text(file(), bad);
    Settings automated = load_settings();
    // With test_run set, the notice names the file where it stands and moves nothing, so the bad
    // text is still there for the second load below.
    automated.test_run = true;
    const auto told = settings_reset_notice(automated);
    ASSERT_TRUE(told);
    EXPECT_NE(told->find(file().string()), std::string::npos) << *told;
    EXPECT_EQ(test::read_text(file()), bad);

    Settings s = load_settings();
    // The notice itself moves the file aside, without waiting for a save. Afterwards there is no
    // settings.json until something is saved.
    const auto notice = settings_reset_notice(s);
    ASSERT_TRUE(notice);
    EXPECT_NE(notice->find((dir_ / "settings.json.rejected").string()), std::string::npos) << *notice;
    EXPECT_EQ(test::read_text(dir_ / "settings.json.rejected"), bad);
    EXPECT_FALSE(std::filesystem::exists(file()));
    // The first call used up the state held in s, so a second call on the same value has nothing
    // to tell.
    EXPECT_FALSE(settings_reset_notice(s));  // once
}

// A save that cannot reach the file is noted in the run log and its reason returned, so
// the status line can tell it.
TEST_F(SettingsFolder, AFailedSaveIsLoggedAndItsReasonReturned) {
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    // The lambdas capture by reference and run after the folder is recreated, so each one builds
    // its obstacle in the fresh folder. The link's target lies in a folder that does not exist, so
    // saving through the link cannot create it.
    const std::vector<Case> cases = {
        {"a folder", [&] { std::filesystem::create_directories(file() / "inside"); }},
        {"a dangling link", [&] { std::filesystem::create_symlink("nowhere/settings.json", file()); }},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        c.make();
        Settings s = load_settings();
        // The notice on loading is checked for the folder alone; the dangling link is checked
        // through its failed save. The text is wrapped in std::string because == on two char
        // pointers would compare addresses.
        if (std::string(c.what) == "a folder") {
            ASSERT_TRUE(s.folder_in_place);
            const auto notice = settings_reset_notice(s);
            ASSERT_TRUE(notice) << c.what;
            EXPECT_NE(notice->find("is a folder"), std::string::npos) << *notice;
        }
        s.lang = "en";
        const auto failure = save_settings(s);
        ASSERT_TRUE(failure) << c.what;
        EXPECT_NE(failure->find("settings.json"), std::string::npos) << *failure;
        // The log line is a fixed prefix followed by exactly the reason that was returned, so the
        // status line and the log tell the same thing.
        EXPECT_NE(test::read_text(dir_ / "run.log").find("settings: not saved: " + *failure), std::string::npos)
            << c.what;
    }
}

// test_run must hold on both ways to the disk: the direct save, and push_recent_file, which saves
// by itself after changing the list.
TEST_F(SettingsFolder, TestRunNeverWrites) {
    Settings s = default_settings();
    s.test_run = true;
    save_settings(s);
    EXPECT_FALSE(std::filesystem::exists(file()));
    push_recent_file(s, "/tmp/a.png");
    EXPECT_FALSE(std::filesystem::exists(file()));
}

TEST_F(SettingsFolder, SettingsTooLargeToReadBackKeepTheLastFile) {
    Settings s = default_settings();
    s.lang = "en";
    save_settings(s);
    const std::string saved = test::read_text(file());
    // A foreign step of 16 Mi bytes writes every byte on a line of its own: over 64 MiB.
    s.actions = {Action{"big", {ActionStep{"photoshop.Xyz ", std::nullopt, false, false,
                                           ForeignStep{"Plug-in", std::vector<uint8_t>(size_t(16) << 20, 200)}}}}};
    save_settings(s);
    // The size is checked before the old file is replaced. Otherwise the next start would reject
    // the new file and every setting would be lost.
    EXPECT_EQ(test::read_text(file()), saved);
    EXPECT_NE(test::read_text(dir_ / "run.log").find("settings: not saved"), std::string::npos);
    EXPECT_TRUE(load_settings().same_saved_values([] {
        Settings e = default_settings();
        e.lang = "en";
        return e;
    }()));
}

// The save cannot put a file where a folder stands, and must then remove the temporary file it
// made.
TEST_F(SettingsFolder, FailedRenameLeavesNoTemporaryFile) {
    std::filesystem::create_directories(file());  // "settings.json" is a folder
    Settings s = default_settings();
    save_settings(s);
    // Only the run log's note of the failure beside it.
    EXPECT_EQ(entries(), (std::vector<std::string>{"run.log", "settings.json"}));
    EXPECT_TRUE(std::filesystem::is_directory(file()));
}

TEST_F(SettingsFolder, SaveDoesNotFollowALinkedTemporaryName) {
    // A link planted where a fixed temporary name would be is never written through.
    auto victim = dir_ / "victim.txt";
    test::write_text(victim, "keep");
    // The link points at a file that must not change. A save that opened this fixed name for
    // writing would follow the link and replace "keep" with the settings.
    std::filesystem::create_symlink(victim, dir_ / "settings.json.tmp");
    Settings s = default_settings();
    save_settings(s);
    EXPECT_EQ(test::read_text(victim), "keep");
    EXPECT_TRUE(parse_settings_text(test::read_text(file())));
}

// The settings file must be valid UTF-8, or the next load would reject all of it. A path that is
// not valid is left out of the list altogether, since a lossy form would name a different file.
TEST_F(SettingsFolder, PathThatIsNotUtf8NeverBreaksLaterSaves) {
    Settings s = default_settings();
    push_recent_file(s, "/tmp/bad-\xFF\xFE.png");
    EXPECT_TRUE(s.recent.empty());
    push_recent_file(s, "/tmp/good.png");
    auto back = parse_settings_text(test::read_text(file()));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->recent, std::vector<std::string>{"/tmp/good.png"});
    // A non-UTF-8 text in any other key is written in its lossy form, still readable.
    s.shortcuts["x"] = "\xC3";
    save_settings(s);
    auto again = parse_settings_text(test::read_text(file()));
    ASSERT_TRUE(again);
    // C3 alone is the start of a character that never ends. It is replaced by U+FFFD, whose UTF-8
    // bytes are EF BF BD.
    EXPECT_EQ(again->shortcuts.at("x"), "\xEF\xBF\xBD");
}

TEST(RecentFiles, SameKeyMovesToTheHeadInItsNewCase) {
    Settings s = default_settings();
    // The flag keeps push_recent_file from writing, since this test has no settings folder of its
    // own.
    s.test_run = true;
    push_recent_file(s, "/p/One.png");
    push_recent_file(s, "/p/two.png");
    push_recent_file(s, "/p/three.png");
    push_recent_file(s, "/p/ONE.PNG");
    // "/p/ONE.PNG" and "/p/One.png" share the key "/p/one.png", so the old entry is removed and
    // the new spelling goes to the head. Three paths and three times remain, not four.
    EXPECT_EQ(s.recent, (std::vector<std::string>{"/p/ONE.PNG", "/p/three.png", "/p/two.png"}));
    EXPECT_EQ(s.recent_times.size(), 3u);
    EXPECT_TRUE(s.recent_times.count("/p/one.png"));
    // The lower-casing covers letters beyond ASCII, here Ả, Đ and Ẹ.
    EXPECT_EQ(recent_time_key("/Ảnh/ĐẸP.PNG"), "/ảnh/đẹp.png");
}

TEST(RecentFiles, TwentyFirstPathDropsTheOldestWithItsTime) {
    Settings s = default_settings();
    s.test_run = true;
    // A time with no path in the list. Pushing also prunes such leftovers, so the times cannot
    // grow beyond the list.
    s.recent_times["/stale"] = 5;
    // Pushes /p/0 to /p/20, which is 21 paths for 20 places. The newest stands at the front, so
    // /p/0 falls off the end and /p/1 becomes the last.
    for (int i = 0; i < 21; ++i) push_recent_file(s, "/p/" + std::to_string(i));
    ASSERT_EQ(s.recent.size(), 20u);
    EXPECT_EQ(s.recent.front(), "/p/20");
    EXPECT_EQ(s.recent.back(), "/p/1");
    EXPECT_FALSE(s.recent_times.count("/p/0"));
    EXPECT_FALSE(s.recent_times.count("/stale"));
    EXPECT_EQ(s.recent_times.size(), 20u);
}

TEST(RecentFiles, SeedingKeepsDuplicatesInTheList) {
    Settings s = default_settings();
    // The given time is ten days in seconds, 864000, and "/a" gets 777600, one day earlier. The
    // list keeps three entries, but both "/a" share one key, so there are two times.
    seed_recent_files(s, {"/a", "/b", "/a"}, 10 * 86400);
    EXPECT_EQ(s.recent, (std::vector<std::string>{"/a", "/b", "/a"}));
    EXPECT_EQ(s.recent_times.size(), 2u);
    EXPECT_EQ(s.recent_times.at("/a"), 9u * 86400);
}

TEST(Program, ScriptedRunNeverWritesTheUsersSettings) {
    ORVANE_REQUIRE_PEER(test::tool_present("xvfb-run", "xvfb"));
    auto home = test::scratch_folder("home");
    // The -u entries unset the variables that could name a settings folder, and HOME and
    // XDG_STATE_HOME point into the scratch folder. Anything the program did write would land
    // there and not with the person running the tests.
    auto r = test::run_program({"-u ORVANE_SETTINGS_DIR", "-u APPDATA", "HOME=" + home.string(),
                                "XDG_STATE_HOME=" + (home / "state").string()},
                               {"--action", "app.language.en", "--test-frames", "8"}, "xvfb-run -a");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_FALSE(std::filesystem::exists(home / ".config" / "orvane" / "settings.json"));
    // The same run with a folder of its own writes there.
    auto own = test::scratch_folder("own");
    // The control for the check above: the same action does save once a folder is named, so the
    // missing file was not due to an action that changes nothing.
    r = test::run_program({"ORVANE_SETTINGS_DIR=" + own.string()}, {"--action", "app.language.en", "--test-frames", "8"},
                          "xvfb-run -a");
    auto saved = parse_settings_text(test::read_text(own / "settings.json"));
    ASSERT_TRUE(saved) << r.err;
    EXPECT_EQ(saved->lang, "en");
    std::filesystem::remove_all(home);
    std::filesystem::remove_all(own);
}

// The program-level form of the pipe and device cases: it must start, take the language change and
// save it in place of the odd file.
TEST(Program, APipeOrDeviceAsSettingsFileStartsWithTheDefaults) {
    ORVANE_REQUIRE_PEER(test::tool_present("xvfb-run", "xvfb"));
    auto pipe_dir = test::scratch_folder("pipe-settings");
    auto zero_dir = test::scratch_folder("zero-settings");
    ASSERT_EQ(::mkfifo((pipe_dir / "settings.json").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", zero_dir / "settings.json");
    // Sized before the threads start, with one place for each folder. Each thread writes its own
    // element and the vector does not grow, so no lock is needed.
    std::vector<test::ProgramRun> runs(2);
    std::vector<std::thread> threads;
    const std::vector<std::filesystem::path> dirs = {pipe_dir, zero_dir};
    for (size_t i = 0; i < dirs.size(); ++i)
        threads.emplace_back([&, i] {
            // timeout ends a run stuck on the pipe after 30 seconds with a nonzero exit code, so
            // the check below fails instead of the test hanging. The index is captured by value
            // because the loop goes on changing its own i.
            runs[i] = test::run_program({"ORVANE_SETTINGS_DIR=" + dirs[i].string()},
                                        {"--action", "app.language.en", "--test-frames", "8"}, "timeout 30 xvfb-run -a");
        });
    // All threads are joined before any result is read; until then the elements of runs may still
    // be being written.
    for (auto& t : threads) t.join();
    for (size_t i = 0; i < dirs.size(); ++i) {
        EXPECT_EQ(runs[i].exit_code, 0) << dirs[i] << ": " << runs[i].err;
        // The run went on from the defaults and saved its change; the odd file is set aside.
        auto saved = parse_settings_text(test::read_text(dirs[i] / "settings.json"));
        ASSERT_TRUE(saved) << dirs[i];
        EXPECT_EQ(saved->lang, "en");
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(dirs[i] / "settings.json.rejected")));
        std::filesystem::remove_all(dirs[i]);
    }
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

// A step kept from a Photoshop file is written as its name and its bytes, and reads back.
TEST(SettingsRecord, ForeignStepsWriteTheirNameAndBytes) {
    Settings s = default_settings();
    // The bytes include both ends of the range, 0 and 255. The step is disabled and has no
    // parameters, so its name and bytes are the content that has to survive the round trip.
    s.actions = {Action{"a", {ActionStep{"photoshop.Xyz ", std::nullopt, false, false, ForeignStep{"Plug-in", {0, 7, 255}}}}}};
    const std::string text = settings_file_text(s);
    EXPECT_NE(text.find("\"foreign\": {\n"), std::string::npos) << text;
    // Checks the order as well as the presence: the name of the foreign step comes before its
    // bytes.
    EXPECT_LT(text.find("\"name\": \"Plug-in\""), text.find("\"raw\": ["));
    auto back = parse_settings_text(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->actions, s.actions);
}

}  // namespace
}  // namespace orvane
