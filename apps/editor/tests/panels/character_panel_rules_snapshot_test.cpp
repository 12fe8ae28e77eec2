// The Character panel's toggles and colour swatch, the Glyphs palette and the Character
// Styles list through the frames a person sees: windowless runs with the DejaVu fonts,
// clicks at the controls the snapshot's "type_controls" places, the text record and the
// undo list read back; saved styles in a window under Xvfb.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "base/json/json_tree.h"
#include "io/flat/image_decode.h"
#include "peer_required.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"

namespace orvane {
namespace {

using Names = std::vector<std::string>;

const JsonValue* member(const JsonValue* o, std::string_view name) {
    return o && o->kind() == JsonValue::Kind::Object ? o->find(name) : nullptr;
}

std::string text_field(const JsonValue& state, std::string_view name) {
    const JsonValue* v = member(member(&state, "text"), name);
    return v ? json_tree_text(*v, JsonStyle::Compact) : "<missing>";
}

using test::noted_rect;

std::string centre_of(const JsonValue& state, std::string_view name) {
    const JsonValue* r = member(member(member(&state, "type_controls"), "controls"), name);
    if (!r || r->kind() != JsonValue::Kind::Array || r->as_array().size() != 4) return "";
    const auto at = [&](size_t i) { return int(r->as_array()[i].as_number().as_f64()); };
    return std::to_string((at(0) + at(2)) / 2) + "," + std::to_string((at(1) + at(3)) / 2);
}

// Pixels of the exported picture whose red stands well above green and blue.
size_t red_pixels(const std::filesystem::path& png) {
    auto image = decode_image_file(png);
    if (!image) return 0;
    const uint32_t ch = layout_channels(image->layout);
    size_t n = 0;
    for (size_t i = 0; i + 2 < image->u8.size(); i += ch)
        n += image->u8[i] > 150 && image->u8[i + 1] < 100 && image->u8[i + 2] < 100;
    return n;
}

class CharacterPanelRules : public ::testing::Test {
protected:
    void SetUp() override {
        ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
        dir = test::scratch_folder("character-rules");
        in = dir / "white.png";
        ASSERT_EQ(test::run_tool({"convert", "-size", "400x300", "xc:white", "PNG24:" + in.string()}).exit_code, 0);
    }
    // A windowless run at 1280 × 800.
    test::SnapshotShot run(std::vector<std::string> args) {
        args.insert(args.begin(), {"--lang", "en", "--size", "1280x800"});
        test::SnapshotShot r = test::snapshot_run(args);
        EXPECT_EQ(r.run.exit_code, 0) << r.run.err;
        return r;
    }
    // "Hi" typed on the picture and committed, then the steps.
    test::SnapshotShot typed(std::vector<std::string> then) {
        std::vector<std::string> args{in.string(), "--then-tool", "type", "--click", "640,450", "--type", "Hi", "--key",
                                      "Enter,c"};
        args.insert(args.end(), then.begin(), then.end());
        return run(args);
    }

    test::ScopedEnv fonts{"ORVANE_FONT_DIR", std::string("/usr/share/fonts/truetype/dejavu")};
    std::filesystem::path dir, in;
};

TEST_F(CharacterPanelRules, AllCapsAfterSmallCapsSwitchesAndASecondClickTurnsCapsOff) {
    const auto open = typed({"--then-action", "window.character"});
    const std::string all_caps = centre_of(open.state, "character.toggle.2"),
                      small_caps = centre_of(open.state, "character.toggle.3");
    ASSERT_FALSE(all_caps.empty()) << open.run.out;
    const auto small = typed({"--then-action", "window.character", "--click", small_caps});
    EXPECT_EQ(text_field(small.state, "caps"), "2");
    const auto all = typed({"--then-action", "window.character", "--click", small_caps, "--click", all_caps});
    EXPECT_EQ(text_field(all.state, "caps"), "1");
    EXPECT_EQ(test::strings_at(all.state, "undo"), (Names{"Add Hi", "Edit Type", "Edit Type"}));
    const auto off = typed({"--then-action", "window.character", "--click", small_caps, "--click", all_caps, "--click",
                            all_caps});
    const std::string caps = text_field(off.state, "caps");
    EXPECT_TRUE(caps == "0" || caps == "<missing>") << caps;
}

TEST_F(CharacterPanelRules, TheSwatchClearsTheRunsColoursInOneEditType) {
    ORVANE_REQUIRE_PEER(test::tool_present("/usr/bin/python3", "python3"));
    // A saved document whose "H" is coloured red by a run of its own.
    const auto saved = dir / "plain.orvane", coloured = dir / "runs.orvane";
    typed({"--export", saved.string()});
    const test::ToolRun edit = test::run_tool(
        {"/usr/bin/python3", "-c",
         "import sys, json, zipfile\n"
         "src = zipfile.ZipFile(sys.argv[1])\n"
         "m = json.loads(src.read('manifest.json'))\n"
         "m['layers'][-1]['text']['runs'] = [{'start': 0, 'len': 1, 'color': [1.0, 0.0, 0.0]}]\n"
         "with zipfile.ZipFile(sys.argv[2], 'w') as out:\n"
         "    for i in src.infolist():\n"
         "        data = json.dumps(m).encode() if i.filename == 'manifest.json' else src.read(i.filename)\n"
         "        out.writestr(i.filename, data, compress_type=i.compress_type)\n",
         saved.string(), coloured.string()},
        {});
    ASSERT_EQ(edit.exit_code, 0) << edit.err;
    const auto before_png = dir / "before.png", after_png = dir / "after.png";
    // Update All draws the layer from its record, the red "H" with it.
    const auto before = run({coloured.string(), "--then-action", "type.update_all", "--then-action", "window.character",
                             "--export", before_png.string()});
    ASSERT_NE(text_field(before.state, "runs").find("color"), std::string::npos) << before.run.out;
    EXPECT_GT(red_pixels(before_png), 20u);
    const std::string swatch = centre_of(before.state, "character.color");
    ASSERT_FALSE(swatch.empty());
    const auto after = run({coloured.string(), "--then-action", "type.update_all", "--then-action", "window.character",
                            "--click", swatch, "--export", after_png.string()});
    EXPECT_EQ(text_field(after.state, "runs").find("color"), std::string::npos) << text_field(after.state, "runs");
    EXPECT_EQ(text_field(after.state, "color"), "[0.0,0.0,0.0]");
    EXPECT_EQ(test::strings_at(after.state, "undo"), (Names{"Edit Type", "Edit Type"})) << "Update All, then the swatch";
    EXPECT_EQ(red_pixels(after_png), 0u);
}

TEST_F(CharacterPanelRules, WithoutADocumentBoldGoesToTheToolOptionsOnly) {
    // The toggle's command with nothing open, then a new file and text typed on it.
    const auto r = run({"--then-action", "type.field.bold=1", "--click", "88,78", "--key", "Enter", "--then-tool", "type",
                        "--click", "640,450", "--type", "Hi", "--key", "Enter,c"});
    EXPECT_EQ(text_field(r.state, "bold"), "true");
    EXPECT_EQ(test::strings_at(r.state, "undo"), Names{"Add Hi"});
}

// The palette's later rows lie below the flyout: its scroll bar brings "€" up, and a
// click on it appends it to the running edit.
TEST_F(CharacterPanelRules, TheEuroSignIsReachedByScrollingAndAppendedToTheRunningEdit) {
    const std::vector<std::string> typing{in.string(), "--then-tool", "type", "--click", "640,450", "--type", "Hi",
                                          "--then-action", "window.glyphs"};
    // At 1280 × 800 the Glyphs flyout spans y 52 … 326 under its 24-point header.
    constexpr int kTop = 52, kHeader = 24, kBottom = 52 + 274;
    const auto open = run(typing);
    const std::array<int, 4> below = noted_rect(open.state, "glyphs.97");
    EXPECT_GT(below[3], kBottom) << "past the flyout's bottom edge";
    std::vector<std::string> scrolled = typing;
    scrolled.insert(scrolled.end(), {"--drag", "972,120,972,318"});  // the scroll bar's grab to the bottom
    const auto shown = run(scrolled);
    const std::array<int, 4> euro = noted_rect(shown.state, "glyphs.97");
    ASSERT_GT(euro[1], kTop + kHeader) << shown.run.out;
    ASSERT_LT(euro[3], kBottom);
    scrolled.insert(scrolled.end(), {"--click", centre_of(shown.state, "glyphs.97")});
    const JsonValue* edit = run(scrolled).state.find("type_edit");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(json_tree_text(*edit, JsonStyle::Compact), "\"Hi\xE2\x82\xAC\"");
}

// Saved styles reach only a windowed run (a snapshot run starts from the defaults): a
// script in a window under Xvfb, with its own settings folder, runs the ids the flyout's
// "+" and rows queue.
class CharacterStylesWindow : public CharacterPanelRules {
protected:
    void SetUp() override {
        CharacterPanelRules::SetUp();
        ORVANE_REQUIRE_PEER(test::tool_present("xvfb-run", "xvfb"));
        document = dir / "hi.orvane";
        typed({"--export", document.string()});
        ASSERT_TRUE(std::filesystem::exists(document));
    }
    // The script's state snapshot after `ids`, with `styles` saved beforehand.
    JsonValue window_run(const std::string& styles, const std::vector<std::string>& ids) {
        const auto folder = dir / "settings";
        std::filesystem::create_directories(folder);
        test::write_text(folder / "settings.json", "{\"character_styles\": [" + styles + "]}");
        std::string script = "wait 800\nthen-action window.character_styles\n";
        for (const std::string& id : ids) script += "then-action " + id + "\n";
        script += "wait 300\nstate " + (dir / "state.json").string() + "\nquit\n";
        test::write_text(dir / "script.txt", script);
        const test::ProgramRun r = test::run_program(
            {"ORVANE_TEST_INPUT=" + (dir / "script.txt").string(), "ORVANE_SETTINGS_DIR=" + folder.string()},
            {document.string(), "--lang", "en"}, "timeout 60 xvfb-run -a");
        EXPECT_EQ(r.exit_code, 0) << r.err;
        auto tree = parse_json<JsonValue>(test::read_text(dir / "state.json"));
        return tree ? *tree : JsonValue();
    }
    std::filesystem::path document;
};

TEST_F(CharacterStylesWindow, PlusAfterTwoStylesNamesTheThirdCharacterStyleThree) {
    const JsonValue state = window_run(R"({"name": "Character Style 3", "font": "", "size": 12},
                                          {"name": "Head", "font": "DejaVu Serif", "size": 24})",
                                       {"type.style.character.new"});
    ASSERT_NE(state.find("character_styles"), nullptr);
    EXPECT_EQ(state.find("character_styles")->as_number().u, 3u);
    // The list in the file: names need not be unique, the new one takes the text's font and size.
    auto saved = parse_json<JsonValue>(test::read_text(dir / "settings" / "settings.json"));
    ASSERT_TRUE(saved);
    const JsonValue* list = saved->find("character_styles");
    ASSERT_TRUE(list && list->kind() == JsonValue::Kind::Array && list->as_array().size() == 3);
    const JsonValue& third = list->as_array()[2];
    EXPECT_EQ(third.find("name")->as_string(), "Character Style 3");
    EXPECT_EQ(third.find("font")->as_string(), "DejaVu Sans");
    EXPECT_EQ(third.find("size")->as_number().as_f64(), 36.0);
}

TEST_F(CharacterStylesWindow, AStyleOfATinySizeAppliesOneAndAnEmptyFontKeepsTheTexts) {
    const JsonValue state = window_run(R"({"name": "Tiny", "font": "", "size": 0.4, "tracking": 5})",
                                       {"type.style.character.0"});
    EXPECT_EQ(text_field(state, "size"), "1.0");
    EXPECT_EQ(text_field(state, "tracking"), "5.0");
    EXPECT_EQ(text_field(state, "font"), "\"DejaVu Sans\"");
    EXPECT_EQ(test::strings_at(state, "undo"), Names{"Edit Type"});
}

}  // namespace
}  // namespace orvane
