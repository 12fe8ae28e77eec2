// Match Font end to end: windowless runs on pictures of one line of text drawn by
// ImageMagick from a DejaVu font file, the whole picture selected, then "type.match_font";
// the run waits for the reading and the snapshot shows the dialog and its fonts. The
// fonts come from the DejaVu folder alone, so the ranking is the same on every machine.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "peer_required.h"
#include "support/snapshot_shot.h"
#include "type/match_font.h"

namespace orvane {
namespace {

const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu";

using test::text_at;

class MatchFontSnapshot : public ::testing::Test {
protected:
    void SetUp() override {
        ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
        dir = test::scratch_folder("match-font-runs");
    }
    // A 480 × 90 picture with `text` drawn in the font file at 40 pt; empty text leaves it blank.
    std::filesystem::path picture(const std::string& name, const std::string& font_file, const std::string& text,
                                  const std::string& ink, const std::string& ground) {
        const auto png = dir / (name + ".png");
        std::vector<std::string> args{"convert", "-size", "480x90", "xc:" + ground};
        if (!text.empty())
            args.insert(args.end(), {"-font", kDejaVu + "/" + font_file, "-pointsize", "40", "-fill", ink, "-annotate",
                                     "+16+60", text});
        args.push_back("PNG24:" + png.string());
        EXPECT_EQ(test::run_tool(args).exit_code, 0);
        return png;
    }
    test::SnapshotShot match(const std::filesystem::path& png) {
        return test::snapshot_run(
            {png.string(), "--lang", "en", "--then-action", "select.all", "--then-action", "type.match_font"});
    }

    test::ScopedEnv fonts{"ORVANE_FONT_DIR", kDejaVu};
    std::filesystem::path dir;
};

TEST_F(MatchFontSnapshot, TheFontTheTextWasDrawnInComesFirst) {
    struct Case {
        const char* name;
        const char* file;
        const char* family;
        const char* ink;
        const char* ground;
    };
    for (const Case& c : {Case{"sans", "DejaVuSans.ttf", "DejaVu Sans", "black", "white"},
                          Case{"sans_on_dark", "DejaVuSans.ttf", "DejaVu Sans", "white", "black"},
                          Case{"serif", "DejaVuSerif.ttf", "DejaVu Serif", "black", "white"},
                          Case{"mono", "DejaVuSansMono.ttf", "DejaVu Sans Mono", "black", "white"}}) {
        SCOPED_TRACE(c.name);
        const auto r = match(picture(c.name, c.file, "Quick brown fox", c.ink, c.ground));
        ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
        EXPECT_EQ(text_at(r.state, "dialog"), "match_font");
        EXPECT_EQ(text_at(r.state, "status"), "");  // the reading's status went with it
        const std::vector<std::string> fonts = test::strings_at(r.state, "match_fonts");
        ASSERT_FALSE(fonts.empty());
        EXPECT_EQ(fonts.front(), c.family);
        EXPECT_GT(fonts.size(), 1u);  // every installed family is ranked
    }
}

// Only the first line of lettering is read and matched: its words' box bounds the ink,
// so a second line in another family under it does not pull the ranking its way.
TEST_F(MatchFontSnapshot, OnlyTheFirstLineIsMatched) {
    const auto png = dir / "two_lines.png";
    ASSERT_EQ(test::run_tool({"convert", "-size", "520x170", "xc:white", "-fill", "black", "-font",
                              kDejaVu + "/DejaVuSerif.ttf", "-pointsize", "40", "-annotate", "+16+60", "Quick brown fox",
                              "-font", kDejaVu + "/DejaVuSansMono.ttf", "-pointsize", "40", "-annotate", "+16+140",
                              "Lazy dog jumps", "PNG24:" + png.string()})
                  .exit_code,
              0);
    const auto r = match(png);
    ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
    EXPECT_EQ(text_at(r.state, "dialog"), "match_font");
    const std::vector<std::string> fonts = test::strings_at(r.state, "match_fonts");
    ASSERT_FALSE(fonts.empty());
    EXPECT_EQ(fonts.front(), "DejaVu Serif");
}

// Without any recognition data the job finds no text: the status says so, the run log
// says why, and no alert is raised.
TEST_F(MatchFontSnapshot, WithoutRecognitionDataNoTextIsFoundAndTheLogSaysWhy) {
    const auto png = picture("no_data", "DejaVuSans.ttf", "Quick brown fox", "black", "white");
    const auto empty = dir / "no-tessdata";
    std::filesystem::create_directories(empty);
    const auto settings = dir / "settings";
    std::filesystem::create_directories(settings);
    const auto shot = dir / "no_data_shot.png";
    const auto r = test::run_program({"-u ORVANE_TEST_INPUT", "-u ORVANE_TEST_OCR", "TESSDATA_PREFIX=" + empty.string(),
                                      "ORVANE_SETTINGS_DIR=" + settings.string()},
                                     {png.string(), "--lang", "en", "--then-action", "select.all", "--then-action",
                                      "type.match_font", "--snapshot", shot.string()});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const auto state = parse_json<JsonValue>(r.out);
    ASSERT_TRUE(state);
    EXPECT_EQ(text_at(*state, "status"), "No text found in the selection");
    EXPECT_EQ(text_at(*state, "dialog"), "<null>");
    EXPECT_EQ(test::strings_at(*state, "alerts"), std::vector<std::string>{});
    EXPECT_NE(test::read_text(settings / "run.log").find("match font: no text recognition language installed"),
              std::string::npos);
}

TEST_F(MatchFontSnapshot, ABlankSelectionHasNoTextToRead) {
    const auto r = match(picture("blank", "", "", "black", "white"));
    ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
    EXPECT_EQ(text_at(r.state, "status"), "No text found in the selection");
    EXPECT_EQ(text_at(r.state, "dialog"), "<null>");
    EXPECT_EQ(text_at(r.state, "match_fonts"), "<null>");
}

TEST_F(MatchFontSnapshot, ATestTextStandsForTheReading) {
    const auto png = picture("serif_given", "DejaVuSerif.ttf", "Quick brown fox", "black", "white");
    {
        test::ScopedEnv given{"ORVANE_TEST_OCR", "Quick brown fox"};
        const auto r = match(png);
        ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
        EXPECT_EQ(text_at(r.state, "dialog"), "match_font");
        const std::vector<std::string> fonts = test::strings_at(r.state, "match_fonts");
        ASSERT_FALSE(fonts.empty());
        EXPECT_EQ(fonts.front(), "DejaVu Serif");
        EXPECT_LE(fonts.size(), 8u);
        // Enter takes the best match: the type tool with that family, said in the status.
        const auto entered = test::snapshot_run({png.string(), "--lang", "en", "--then-action", "select.all",
                                                 "--then-action", "type.match_font", "--key", "Enter"});
        ASSERT_EQ(entered.run.exit_code, 0) << entered.run.err;
        EXPECT_EQ(text_at(entered.state, "dialog"), "<null>");
        EXPECT_EQ(text_at(entered.state, "tool"), "type");
        EXPECT_EQ(text_at(entered.state, "type_font"), "DejaVu Serif");
        EXPECT_EQ(text_at(entered.state, "status"), "Font: DejaVu Serif");
        EXPECT_EQ(test::strings_at(entered.state, "undo"), std::vector<std::string>{"Select"});  // no layer changed
    }
    test::ScopedEnv none{"ORVANE_TEST_OCR", ""};
    const auto r = match(png);
    ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
    EXPECT_EQ(text_at(r.state, "status"), "No text found in the selection");
    EXPECT_EQ(text_at(r.state, "dialog"), "<null>");
}

// The candidate entries show whole percent, cut toward zero, held to the integer range.
TEST(MatchFontCandidates, ScoresShowAsWholePercent) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<std::pair<double, std::string>> cases = {
        {0.876, "A  (87%)"}, {1.0, "A  (100%)"}, {0.999, "A  (99%)"}, {0.0, "A  (0%)"},
        {nan, "A  (0%)"},    {1e12, "A  (2147483647%)"}, {-1e12, "A  (-2147483648%)"}};
    for (const auto& [score, label] : cases) EXPECT_EQ(font_candidate_label({"A", score}), label) << score;
}

}  // namespace
}  // namespace orvane
