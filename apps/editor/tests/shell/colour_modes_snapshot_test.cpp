// Image > Mode, the matting commands and Define Pattern / Define Brush in runs of the
// program: the history, the exported pixels and information map, and the library stores
// of the settings folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "peer_required.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"

namespace orvane {
namespace {

// The pixels of a picture as ImageMagick lists them, "(r,g,b,a)" each, row by row.
std::vector<std::string> pixels_of(const std::filesystem::path& file) {
    // ImageMagick's text form starts with a header line and then gives one line per pixel. The
    // search begins at the first line break, so the header is passed over.
    const std::string text = test::run_tool({"convert", file.string(), "txt:-"}).out;
    std::vector<std::string> out;
    for (size_t at = text.find("\n"); at != std::string::npos; at = text.find("\n", at + 1)) {
        const size_t open = text.find('(', at), close = text.find(')', open);
        // After the last pixel's line break no bracket follows, and this ends the loop.
        if (open == std::string::npos || close == std::string::npos) break;
        out.push_back(text.substr(open, close - open + 1));
        // Going on from the closing bracket to the next line break skips the rest of the line,
        // where the colour may be written again with brackets of its own, as in srgba(...).
        // Without this it could be taken for another pixel.
        at = close;
    }
    return out;
}

// The information map of an exported package, as "key=value" lines, by python's zipfile.
std::string package_info(const std::filesystem::path& package) {
    // A manifest without an info map prints nothing, so an empty result means that no entry is
    // recorded. With an entry it prints a line such as "mode=Lab". The keys are sorted so that the
    // text does not depend on their order in the file.
    const std::string script = "import json, sys, zipfile\n"
                               "m = json.loads(zipfile.ZipFile(sys.argv[1]).read('manifest.json'))\n"
                               "for k, v in sorted(m.get('info', {}).items()): print(k + '=' + v)\n";
    return test::run_tool({"python3", "-c", script, package.string()}).out;
}

// Six pixels in one row serve as input for most of the tests: the primaries, white, black and one
// half-clear grey. Their positions matter, because some tests pick pixels out by index.
class ColourModeShots : public ::testing::Test {
protected:
    void SetUp() override {
        ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
        ORVANE_REQUIRE_PEER(test::tool_present("python3", "python3"));
        dir = test::scratch_folder("mode-shots");
        six = dir / "six.png";
        // Red, green, blue, white, black, grey 128 at alpha 128.
        ASSERT_EQ(test::run_tool({"convert", "-size", "1x1", "xc:red", "xc:lime", "xc:blue", "xc:white", "xc:black",
                                  "xc:rgba(128,128,128,0.502)", "+append", "PNG32:" + six.string()})
                      .exit_code,
                  0);
    }
    // Each call is a run of its own that opens the input afresh, carries out the actions in the
    // order given and exports last. An empty "in" means the six-pixel picture. The tests pass a
    // .png to look at pixels and an .orvane package to look at the recorded mode.
    test::SnapshotShot run(const std::vector<std::string>& actions, const std::filesystem::path& out,
                           const std::filesystem::path& in = {}) {
        std::vector<std::string> args = {in.empty() ? six.string() : in.string(), "--lang", "en"};
        for (const std::string& a : actions) args.insert(args.end(), {"--then-action", a});
        args.insert(args.end(), {"--export", out.string()});
        return test::snapshot_run(args);
    }
    std::filesystem::path dir, six;
};

TEST_F(ColourModeShots, GrayscaleExportsGreyPixelsAndRecordsTheMode) {
    ORVANE_REQUIRE_PEER(test::tool_present("pngcheck", "pngcheck"));
    const auto png = dir / "grey.png";
    const auto r = run({"image.mode.grayscale"}, png);
    ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
    EXPECT_EQ(test::strings_at(r.state, "undo"), std::vector<std::string>{"Grayscale"});
    // The pixel list can't tell a grey file from a colour file with equal channels, so pngcheck is
    // asked how the PNG itself is stored.
    EXPECT_NE(test::run_tool({"pngcheck", png.string()}).out.find("grayscale+alpha"), std::string::npos);
    // Red, green and blue become 130, 220 and 70, so the channels are weighted: a plain average
    // would give 85 for all three. White, black and the grey keep their values, and the last pixel
    // keeps its alpha of 128.
    EXPECT_EQ(pixels_of(png), (std::vector<std::string>{"(130,130,130,255)", "(220,220,220,255)", "(70,70,70,255)",
                                                        "(255,255,255,255)", "(0,0,0,255)", "(128,128,128,128)"}));
    const auto package = dir / "grey.orvane";
    ASSERT_EQ(run({"image.mode.grayscale"}, package).run.exit_code, 0);
    EXPECT_EQ(package_info(package), "mode=Grayscale\n");
    const auto undone = dir / "undone.orvane";
    // The mode is part of what the undo step restores: after it the package has no mode entry at
    // all.
    const auto u = run({"image.mode.grayscale", "edit.undo"}, undone);
    ASSERT_EQ(u.run.exit_code, 0);
    EXPECT_EQ(package_info(undone), "");
}

TEST_F(ColourModeShots, CmykPrintsThroughThePress) {
    const auto png = dir / "cmyk.png";
    const auto r = run({"image.mode.cmyk"}, png);
    ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
    EXPECT_EQ(test::strings_at(r.state, "undo"), std::vector<std::string>{"CMYK Color"});
    const auto p = pixels_of(png);
    // The size is checked with an ASSERT because the lines below index into the list, which would
    // read past its end if the export or its listing had failed.
    ASSERT_EQ(p.size(), 6u);
    EXPECT_EQ(p[0], "(230,15,0,255)");
    // The expected values show that even white and black move: white drops to (245,245,240) and
    // black rises to (9,2,0). Alpha stays at 255 in all three pixels checked.
    EXPECT_EQ(p[3], "(245,245,240,255)");
    EXPECT_EQ(p[4], "(9,2,0,255)");
    const auto package = dir / "cmyk.orvane";
    ASSERT_EQ(run({"image.mode.cmyk"}, package).run.exit_code, 0);
    EXPECT_EQ(package_info(package), "mode=CMYK\n");
}

TEST_F(ColourModeShots, LabChangesNoPixelAndRgbTakesTheModeAway) {
    const auto png = dir / "lab.png";
    const auto r = run({"image.mode.lab"}, png);
    ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
    EXPECT_EQ(test::strings_at(r.state, "undo"), std::vector<std::string>{"Lab Color"});
    // Lab leaves every pixel as it was, so the only traces are the history step and the package's
    // mode entry, which is why a package is exported as well.
    EXPECT_EQ(test::differing_pixels(png, six), "0");
    const auto package = dir / "lab.orvane";
    ASSERT_EQ(run({"image.mode.lab"}, package).run.exit_code, 0);
    EXPECT_EQ(package_info(package), "mode=Lab\n");
    const auto back = dir / "back.orvane";
    const auto b = run({"image.mode.lab", "image.mode.rgb"}, back);
    EXPECT_EQ(test::strings_at(b.state, "undo"), (std::vector<std::string>{"Lab Color", "RGB Color"}));
    // Going back to RGB removes the entry and does not write "mode=RGB". Both changes still count
    // as steps in the history.
    EXPECT_EQ(package_info(back), "");
    // Without a mode, RGB Color records nothing.
    const auto plain = run({"image.mode.rgb"}, dir / "plain.png");
    EXPECT_EQ(test::strings_at(plain.state, "undo"), std::vector<std::string>{});
}

TEST_F(ColourModeShots, MultichannelCompositesBackToTheFlattenedImage) {
    const auto split = dir / "split.png", flat = dir / "flat.png";
    const auto r = run({"image.mode.multichannel"}, split);
    ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
    EXPECT_EQ(test::strings_at(r.state, "undo"), std::vector<std::string>{"Multichannel"});
    // The single layer of the opened picture becomes three.
    EXPECT_EQ(r.state.find("layers")->as_number().u, 3u);
    ASSERT_EQ(run({"layer.flatten"}, flat).run.exit_code, 0);
    // The split layers are compared with a flattened export and not with the input, whose last
    // pixel is half clear. The undone picture further down is compared with the input itself.
    EXPECT_EQ(test::differing_pixels(split, flat), "0");
    const auto package = dir / "split.orvane";
    ASSERT_EQ(run({"image.mode.multichannel"}, package).run.exit_code, 0);
    EXPECT_EQ(package_info(package), "mode=Multichannel\n");
    const auto undone = run({"image.mode.multichannel", "edit.undo"}, dir / "undone.png");
    EXPECT_EQ(undone.state.find("layers")->as_number().u, 1u);
    EXPECT_EQ(test::differing_pixels(dir / "undone.png", six), "0");
}

// A matte is the backdrop colour mixed into a half-clear pixel, and removing it solves for the
// colour before mixing. With alpha 128 of 255, black gives 100 * 255 / 128 = 199. For white, the
// backdrop's share of 255 - 128 = 127 is taken off first: (200 - 127) * 255 / 128 = 145. Alpha
// itself must not change.
TEST_F(ColourModeShots, MattesAreTakenOutOfHalfClearPixels) {
    struct Case {
        const char* id;
        const char* colour;
        const char* expected;
        const char* label;
    };
    for (const Case c : {Case{"layer.matting.remove_black", "rgba(100,100,100,0.502)", "(199,199,199,128)",
                              "Remove Black Matte"},
                         Case{"layer.matting.remove_white", "rgba(200,200,200,0.502)", "(145,145,145,128)",
                              "Remove White Matte"}}) {
        // Both cases run through the same lines, so the command id is added to a failure to tell
        // them apart.
        SCOPED_TRACE(c.id);
        const auto in = dir / "matte.png", out = dir / "matte-out.png";
        ASSERT_EQ(test::run_tool({"convert", "-size", "4x4", std::string("xc:") + c.colour, "PNG32:" + in.string()})
                      .exit_code,
                  0);
        const auto r = run({c.id}, out, in);
        ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
        EXPECT_EQ(test::strings_at(r.state, "undo"), std::vector<std::string>{c.label});
        // The picture is one flat colour of 16 pixels, so any index would do.
        EXPECT_EQ(pixels_of(out)[5], c.expected);
    }
}

TEST_F(ColourModeShots, DefiningInASnapshotRunAddsToTheLibraryAndWritesNoStore) {
    // The Pattern Name prompt opens on the next name; Enter takes it.
    const auto r = test::snapshot_run({six.string(), "--lang", "en", "--then-action", "edit.define_pattern", "--key",
                                       "Enter", "--export", (dir / "p.png").string()});
    ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
    const auto patterns = test::strings_at(r.state, "patterns");
    // The list must have an entry before its last one is read.
    ASSERT_FALSE(patterns.empty());
    // The new pattern is the last in the list and its number is the size of the list with it
    // included, so the test need not know how many patterns were there before.
    EXPECT_EQ(patterns.back(), "Pattern " + std::to_string(patterns.size()));
    // Defining a pattern changes the library and not the document, so no undo step is recorded.
    EXPECT_EQ(test::strings_at(r.state, "undo"), std::vector<std::string>{});
}

// A windowed run with the settings folder `settings`, one frame's wait, `actions` run
// through the test script (a "key " line is a key press: a prompt's Enter), and its state
// written out.
std::string windowed_state(const std::filesystem::path& dir, const std::filesystem::path& in,
                           const std::vector<std::string>& actions) {
    std::string script = "wait 1500\n";
    // An action such as "edit.define_pattern" becomes "then-action edit.define_pattern", while a
    // line starting with "key " goes in as it stands. The wait after each one gives the program
    // time to open or close a prompt before the next line.
    for (const std::string& a : actions) script += (a.starts_with("key ") ? a : "then-action " + a) + "\nwait 300\n";
    // The state is written before the program is told to quit. Without the quit line the run would
    // go on until the 60 second limit ends it.
    script += "state " + (dir / "a.json").string() + "\nquit\n";
    test::write_text(dir / "s.txt", script);
    // The script, the state file and the settings all share one folder. The run gets a virtual
    // display from xvfb-run, whose -a option picks a free display number.
    auto r = test::run_program({"ORVANE_TEST_INPUT=" + (dir / "s.txt").string(), "ORVANE_SETTINGS_DIR=" + dir.string()},
                               {in.string()}, "timeout 60 xvfb-run -a");
    // A failed run returns its exit code and error text in place of the state. That text matches
    // none of the expected strings and is shown in the test's failure message.
    if (r.exit_code != 0) return "exit " + std::to_string(r.exit_code) + ": " + r.err;
    return test::read_text(dir / "a.json");
}

TEST_F(ColourModeShots, AnInteractiveRunLoadsThePatternStoreAndSavesAfterDefinePattern) {
    ORVANE_REQUIRE_PEER(test::tool_present("xvfb-run", "xvfb"));
    const auto settings = test::scratch_folder("mode-stores");
    std::filesystem::create_directories(settings / "patterns");
    // The store holds the names here and the pictures in files numbered by position, so "Mine"
    // goes with pattern-0.png, written just below. Both are needed for a complete entry.
    test::write_text(settings / "patterns" / "patterns.json", "{\n  \"names\": [\n    \"Mine\"\n  ]\n}");
    ASSERT_EQ(test::run_tool({"convert", "-size", "2x2", "xc:red", "PNG32:" + (settings / "patterns" / "pattern-0.png").string()})
                  .exit_code,
              0);
    // Each define command opens a prompt, so its Enter must come before the next command.
    const std::string state = windowed_state(settings, six, {"edit.define_pattern", "key Enter", "edit.define_brush", "key Enter"});
    // The Pattern Name prompt's name is in the run's interface language, after "Mine".
    const std::string second = "H\xE1\xBB\x8D" "a ti\xE1\xBA\xBFt 2";
    // The escapes are the UTF-8 bytes of the name. The literal is split after \x8D because the
    // letter a that follows is a hexadecimal digit and would be read as part of the escape.
    EXPECT_NE(state.find("\"patterns\":[\"Mine\",\"" + second + "\"]"), std::string::npos) << state;
    // The whole file is compared, so the name that was there must be kept, in first place, and the
    // layout must match to the last space.
    EXPECT_EQ(test::read_text(settings / "patterns" / "patterns.json"),
              "{\n  \"names\": [\n    \"Mine\",\n    \"" + second + "\"\n  ]\n}");
    // Files count from 0, so the second pattern is number 1.
    EXPECT_TRUE(std::filesystem::exists(settings / "patterns" / "pattern-1.png"));
    // The Brush Name prompt's name, in the run's interface language, follows the 16
    // built-in tips.
    const std::string brushes = test::read_text(settings / "brushes" / "brushes.json");
    // The built-in tips take the numbers 0 to 15, so the new one, the seventeenth, is stored as
    // 16.
    EXPECT_TRUE(std::filesystem::exists(settings / "brushes" / "tip-16.png")) << brushes;
    // Only the number at the end of the name is matched, together with the closing bracket of the
    // list. This shows that the new brush is the last entry without fixing the translated word
    // before the number.
    EXPECT_NE(brushes.find(" 17\"\n]"), std::string::npos) << brushes;
}

}  // namespace
}  // namespace orvane
