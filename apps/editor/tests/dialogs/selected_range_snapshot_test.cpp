// The adjustment dialogs whose selector picks what their rows show (Levels' Channel,
// Hue/Saturation's Edit, Selective Color's Colors, Color Balance's Tone, Channel Mixer's
// Output Channel), in 1280 × 800 windowless runs over a
// 600 × 400 picture: a value set for one pick stays with that pick when the selector moves on,
// and the Channel Mixer's rows are what its work mixes by; an open selector list takes Enter
// and Escape before the dialog.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/snapshot_shot.h"
#include "support/test_support.h"

namespace orvane {
namespace {

// Where the dialogs' controls are drawn over a 600 × 400 picture at 1280 × 800 (the
// dialogs with preset files keep their 300-px column, the preset buttons on a line of
// their own).
const std::string kLevelsInputBlack = "704,356", kLevelsChannel = "582,333", kLevelsChannelRed = "524,377";
const std::string kHueField = "699,364", kHueEdit = "524,512", kHueEditMaster = "494,537", kHueEditReds = "494,556";
const std::string kHueColorize = "443,489";
const std::string kSelectiveCyan = "689,340", kSelectiveColors = "571,315", kSelectiveYellows = "500,359";
const std::string kBalanceCyanRed = "705,361", kBalanceTone = "560,338", kBalanceHighlights = "500,404";
const std::string kMixerRed = "689,366", kMixerOutput = "629,342", kMixerOutputGreen = "574,387",
                  kMixerOutputGray = "574,429", kMixerMonochrome = "441,533";

class SelectedRange : public ::testing::Test {
protected:
    void SetUp() override {
        // Red, green and blue all vary, with a solid red block for Hue/Saturation's Reds.
        ASSERT_EQ(test::run_tool({"convert", "-size", "600x400", "gradient:rgb(20,200,90)-rgb(230,60,160)", "-fill",
                                  "rgb(210,30,30)", "-draw", "rectangle 100,100 249,199", "PNG24:" + picture.string()})
                      .exit_code,
                  0);
    }
    // A run of the steps, exporting the document when `out` is given.
    test::SnapshotShot run(const std::string& id, const std::vector<std::string>& steps,
                           const std::filesystem::path& out = {}) {
        std::vector<std::string> args = {picture.string(), "--lang", "en", "--size", "1280x800", "--then-action", id};
        args.insert(args.end(), steps.begin(), steps.end());
        if (!out.empty()) args.insert(args.end(), {"--export", out.string()});
        test::SnapshotShot shot = test::snapshot_run_in(test::scratch_folder("selected-range-run"), args);
        EXPECT_EQ(shot.run.exit_code, 0) << shot.run.err;
        return shot;
    }
    static double value(const test::SnapshotShot& shot, const std::string& key) {
        const JsonValue* values = shot.state.find("dialog_values");
        const JsonValue* v = values ? values->find(key) : nullptr;
        return v && v->kind() == JsonValue::Kind::Number ? v->as_number().as_f64() : -999.0;
    }
    static std::vector<std::string> typed(const std::string& field, const std::string& text) {
        return {"--click", field, "--key", "a,c", "--type", text, "--key", "Tab"};
    }
    static std::vector<std::string> joined(std::vector<std::vector<std::string>> parts) {
        std::vector<std::string> all;
        for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    }
    std::filesystem::path folder = test::scratch_folder("selected-range");
    std::filesystem::path picture = folder / "in.png";
};

struct SwitchCase {
    std::string name;
    std::string id;
    std::vector<std::string> set;        // steps setting a value for the first pick
    std::vector<std::string> move_on;    // steps moving the selector to another pick
    std::map<std::string, double> kept;  // dialog values after moving on
};

TEST_F(SelectedRange, AValueSetForOnePickStaysWithItWhenTheSelectorMovesOn) {
    const std::vector<SwitchCase> cases = {
        {"levels",
         "image.adjust.levels",
         typed(kLevelsInputBlack, "60"),
         {"--click", kLevelsChannel, "--click", kLevelsChannelRed},
         {{"channel", 1}, {"in_black", 0}, {"rgb_in_black", 60}, {"red_in_black", 0}}},
        {"hue/saturation",
         "image.adjust.hue_saturation",
         joined({{"--click", kHueEdit, "--click", kHueEditReds}, typed(kHueField, "120")}),
         {"--click", kHueEdit, "--click", kHueEditMaster},
         {{"edit", 0}, {"hue", 0}, {"reds_hue", 120}, {"master_hue", 0}}},
        {"selective color",
         "image.adjust.selective_color",
         typed(kSelectiveCyan, "50"),
         {"--click", kSelectiveColors, "--click", kSelectiveYellows},
         {{"colors", 1}, {"cyan", 0}, {"reds_cyan", 50}, {"yellows_cyan", 0}}},
        {"color balance",
         "image.adjust.color_balance",
         typed(kBalanceCyanRed, "50"),
         {"--click", kBalanceTone, "--click", kBalanceHighlights},
         {{"tone", 2}, {"cyan_red", 0}, {"midtones_cyan_red", 50}, {"highlights_cyan_red", 0}}},
    };
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> steps = joined({c.set, c.move_on});
        const test::SnapshotShot shot = run(c.id, steps);
        for (const auto& [key, expected] : c.kept) EXPECT_EQ(value(shot, key), expected) << key;

        // OK after moving on gives what OK gave before the move.
        const std::filesystem::path before = folder / (c.id + ".before.png"), after = folder / (c.id + ".after.png");
        run(c.id, joined({c.set, {"--key", "Enter"}}), before);
        const test::SnapshotShot done = run(c.id, joined({steps, {"--key", "Enter"}}), after);
        EXPECT_EQ(test::strings_at(done.state, "undo").size(), 1u) << done.run.out;
        EXPECT_EQ(test::differing_pixels(before, after), "0");
        EXPECT_NE(test::differing_pixels(picture, after), "0") << "the value changed the picture";
    }
}

TEST_F(SelectedRange, ColorizeTintsByTheMasterWhicheverRangeWasOnShow) {
    // Switched on while Reds was shown, Colorize tints as it does from Master, not grey.
    const std::filesystem::path from_master = folder / "colorize-master.png", from_reds = folder / "colorize-reds.png";
    run("image.adjust.hue_saturation", {"--click", kHueColorize, "--key", "Enter"}, from_master);
    const test::SnapshotShot done =
        run("image.adjust.hue_saturation",
            {"--click", kHueEdit, "--click", kHueEditReds, "--click", kHueColorize, "--key", "Enter"}, from_reds);
    EXPECT_EQ(test::strings_at(done.state, "undo"), std::vector<std::string>{"Hue/Saturation"});
    EXPECT_EQ(test::differing_pixels(from_master, from_reds), "0");
    const test::ToolRun saturation = test::run_tool({"convert", from_reds.string(), "-colorspace", "HSL", "-channel",
                                                     "G", "-separate", "-format", "%[fx:maxima]", "info:"});
    EXPECT_NE(saturation.out, "0") << "a tint, not grey";

    // While it is on, the rows stay on Master.
    const test::SnapshotShot shown =
        run("image.adjust.hue_saturation", {"--click", kHueColorize, "--click", kHueEdit, "--click", kHueEditReds});
    EXPECT_EQ(value(shown, "edit"), 0.0);
    EXPECT_EQ(value(shown, "saturation"), 25.0);
}

TEST_F(SelectedRange, TheMixersRowsAreWhatItsSlidersShowAndWhatItMixesBy) {
    // Output Red's own red at 0 with nothing else mixed in: the red channel goes black.
    const std::filesystem::path out = folder / "mixed.png";
    const test::SnapshotShot done =
        run("image.adjust.channel_mixer", joined({typed(kMixerRed, "0"), {"--key", "Enter"}}), out);
    EXPECT_EQ(test::strings_at(done.state, "undo"), std::vector<std::string>{"Channel Mixer"});
    const test::ToolRun red =
        test::run_tool({"convert", out.string(), "-channel", "R", "-separate", "-format", "%[fx:maxima]", "info:"});
    EXPECT_EQ(red.out, "0") << red.err;
    const test::ToolRun green =
        test::run_tool({"convert", out.string(), "-channel", "G", "-separate", "-format", "%[fx:maxima]", "info:"});
    EXPECT_NE(green.out, "0") << "green keeps its own row";

    // Output Green shows green's row; red's row keeps the 0.
    const test::SnapshotShot green_row =
        run("image.adjust.channel_mixer",
            joined({typed(kMixerRed, "0"), {"--click", kMixerOutput, "--click", kMixerOutputGreen}}));
    EXPECT_EQ(value(green_row, "output"), 1.0);
    EXPECT_EQ(value(green_row, "red"), 0.0);
    EXPECT_EQ(value(green_row, "green"), 100.0);
    EXPECT_EQ(value(green_row, "rr"), 0.0);
    EXPECT_EQ(value(green_row, "gg"), 100.0);
}

TEST_F(SelectedRange, TheMixersGrayOutputIsItsMonochromeRow) {
    // Gray switches Monochrome on and shows its row; OK gives a grey picture.
    const std::filesystem::path out = folder / "gray.png";
    const test::SnapshotShot gray =
        run("image.adjust.channel_mixer", {"--click", kMixerOutput, "--click", kMixerOutputGray});
    EXPECT_EQ(value(gray, "monochrome"), 1.0);
    EXPECT_EQ(value(gray, "red"), 40.0);
    EXPECT_EQ(value(gray, "green"), 40.0);
    EXPECT_EQ(value(gray, "blue"), 20.0);
    run("image.adjust.channel_mixer", {"--click", kMixerOutput, "--click", kMixerOutputGray, "--key", "Enter"}, out);
    const test::ToolRun saturation = test::run_tool({"convert", out.string(), "-colorspace", "HSL", "-channel", "G",
                                                     "-separate", "-format", "%[fx:maxima]", "info:"});
    EXPECT_EQ(saturation.out, "0") << saturation.err;

    // Monochrome switched off again goes back to Red's own row.
    const test::SnapshotShot red =
        run("image.adjust.channel_mixer", {"--click", kMixerMonochrome, "--click", kMixerMonochrome});
    EXPECT_EQ(value(red, "output"), 0.0);
    EXPECT_EQ(value(red, "red"), 100.0);
    EXPECT_EQ(value(red, "green"), 0.0);
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

TEST_F(SelectedRange, AnOpenListTakesEnterAndEscapeBeforeTheDialog) {
    // With the Channel list open, Escape closes the list and Enter does nothing; once it
    // is closed the keys answer the dialog again.
    struct Case {
        std::vector<std::string> keys;
        std::string dialog, undo;
    };
    const std::vector<Case> cases = {
        {{"Escape"}, "\"image.adjust.levels\"", "[]"},
        {{"Enter"}, "\"image.adjust.levels\"", "[]"},
        {{"Escape", "Escape"}, "null", "[]"},
        {{"Escape", "Enter"}, "null", R"(["Levels"])"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> steps = {"--click", kLevelsChannel};
        for (const std::string& k : c.keys) steps.insert(steps.end(), {"--key", k});
        const test::SnapshotShot shot = run("image.adjust.levels", steps);
        EXPECT_EQ(test::key_text(shot.state, "dialog"), c.dialog) << c.keys.size() << " " << c.keys.back();
        EXPECT_EQ(test::key_text(shot.state, "undo"), c.undo) << c.keys.size() << " " << c.keys.back();
    }
}

}  // namespace
}  // namespace orvane
