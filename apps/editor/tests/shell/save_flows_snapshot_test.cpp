// Save As, Export As and the JPEG and TIFF options through windowless runs: what each
// path writes, the state the run ends in, and the files read back by other programs.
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

// A state that is not a JSON object, such as the default value left by output that did not parse,
// gives null here instead of a lookup on the wrong kind. The three readers below turn that null
// into their own marker for a missing value.
const JsonValue* key(const JsonValue& state, std::string_view name) {
    return state.kind() == JsonValue::Kind::Object ? state.find(name) : nullptr;
}

// An absent key and a value of another kind both read as "<missing>", so comparing the result with
// "" also proves that the key is there and holds a string.
std::string text_of(const JsonValue& state, std::string_view name) {
    const JsonValue* v = key(state, name);
    return v && v->kind() == JsonValue::Kind::String ? v->as_string() : "<missing>";
}

// Keeps a key that is present and null ("null") apart from one that is absent ("<missing>"), which
// the dialog checks rely on. Numbers, arrays and objects all come back as "<other>"; read a number
// with count_of.
std::string json_of(const JsonValue& state, std::string_view name) {
    const JsonValue* v = key(state, name);
    if (!v) return "<missing>";
    switch (v->kind()) {
        case JsonValue::Kind::Null: return "null";
        case JsonValue::Kind::Bool: return v->as_bool() ? "true" : "false";
        case JsonValue::Kind::String: return v->as_string();
        default: return "<other>";
    }
}

using test::snapshot_saving_to;

// The PNG24: prefix makes ImageMagick write 8-bit RGB whatever the gradient would otherwise
// suggest. The exit code is not looked at here, so a failed convert shows up later, in the run
// that opens the picture. Each caller requires the tool first.
std::filesystem::path painting(const std::filesystem::path& dir) {
    const auto p = dir / "in.png";
    run_tool({"/usr/bin/convert", "-size", "40x30", "gradient:red-blue", "-depth", "8", "PNG24:" + p.string()});
    return p;
}

// A missing or non-numeric value becomes UINT64_MAX and not 0, so it cannot pass for a real count
// of nothing.
uint64_t count_of(const JsonValue& state, std::string_view name) {
    const JsonValue* v = key(state, name);
    return v && v->kind() == JsonValue::Kind::Number ? v->as_number().u : UINT64_MAX;
}

uint64_t layer_count(const JsonValue& state) { return count_of(state, "layers"); }

TEST(SaveFlowsSnapshot, SaveAsToAPackageWritesTheLayersAndClearsTheMark) {
    ORVANE_REQUIRE_PEER(test::tool_present("/usr/bin/convert", "imagemagick"));
    const auto dir = scratch_folder("save-flow-package");
    const auto png = painting(dir);
    const auto target = dir / "o.orvane";
    // The steps are listed in the order they should happen: the Enter belongs to layer.duplicate
    // and has to come before file.save_as, so that the copy exists when the package is written.
    const test::SnapshotShot saved = snapshot_saving_to(dir, target.string(),
                                 {png.string(), "--lang", "en", "--then-action", "layer.duplicate", "--key", "Enter", "--then-action",
                                  "file.save_as"});
    ASSERT_EQ(saved.run.exit_code, 0) << saved.run.err;
    EXPECT_EQ(text_of(saved.state, "status"), "Saved " + target.string()) << saved.run.out;
    // Saving to a package renames the document after the file, from "in" to "o". A flat save of
    // two layers leaves the name alone, as AFlatSaveOfTwoLayersKeepsTheDocumentChanged checks.
    EXPECT_EQ(text_of(saved.state, "document"), "o");
    EXPECT_EQ(json_of(saved.state, "dirty"), "false");
    EXPECT_EQ(layer_count(saved.state), 2u);
    // The package is a ZIP whose first entry is the manifest.
    const std::string bytes = test::read_text(target);
    // A ZIP local file header has 30 fixed bytes, followed by the entry's name; "manifest.json" is
    // 13 characters. Stopping here on a shorter file keeps the indexing at 26 and 27 and the
    // substr at 30 within the string.
    ASSERT_GT(bytes.size(), 30u + 13u);
    EXPECT_EQ(bytes.substr(0, 4), std::string("PK\x03\x04", 4));
    // The name's length is a little-endian 16-bit field at offset 26: bytes 0D 00 give 13 | 0 << 8
    // = 13. Going through uint8_t keeps a byte of 0x80 or more from being sign-extended where char
    // is signed.
    const size_t name_length = size_t(uint8_t(bytes[26])) | size_t(uint8_t(bytes[27])) << 8;
    EXPECT_EQ(bytes.substr(30, name_length), "manifest.json");

    // A second run opens the package with no save path, so the name, layers and clean mark it
    // reports come from the file and not from the state of the run that saved it.
    const test::SnapshotShot reopened = snapshot_saving_to(dir, "", {target.string(), "--lang", "en"});
    ASSERT_EQ(reopened.run.exit_code, 0) << reopened.run.err;
    EXPECT_EQ(text_of(reopened.state, "document"), "o");
    EXPECT_EQ(layer_count(reopened.state), 2u);
    EXPECT_EQ(json_of(reopened.state, "dirty"), "false");
}

// One row is one run. The full expected status is the prefix followed by the target's path, so
// "Saved " with o.png expects "Saved <folder>/o.png". A row that names a file but leaves identify
// empty also demands that the file was not created.
struct PathCase {
    const char* name;        // the file ORVANE_SAVE_PATH names ("" unset)
    const char* command;     // file.save_as or file.export.as
    bool press_enter;        // answers an options dialog
    const char* dialog;      // the snapshot's "dialog" ("null" none)
    const char* status;      // prefix of the status ("" empty)
    const char* identify;    // ImageMagick's "%m %wx%h" of the written file ("" none written)
    const char* alert_part;  // a part of the one alert ("" no alert)
};

class SaveFlowPaths : public ::testing::TestWithParam<PathCase> {};

TEST_P(SaveFlowPaths, WriteWhatTheExtensionNames) {
    const PathCase& c = GetParam();
    ORVANE_REQUIRE_PEER(test::tool_present("/usr/bin/convert", "imagemagick"));
    const auto dir = scratch_folder(std::string("save-flow-path-") + c.command + (c.press_enter ? "-enter" : ""));
    const auto png = painting(dir);
    // An unset name has to stay an empty string: joining "" to the folder would give the folder's
    // own path with a trailing slash, which is not empty and would be passed on as a save path.
    const std::string target = *c.name ? (dir / c.name).string() : std::string();
    std::vector<std::string> args = {png.string(), "--lang", "en", "--then-action", c.command};
    if (c.press_enter) args.insert(args.end(), {"--key", "Enter"});
    const test::SnapshotShot r = snapshot_saving_to(dir, target, args);
    ASSERT_EQ(r.run.exit_code, 0) << c.name << r.run.err;
    EXPECT_EQ(json_of(r.state, "dialog"), c.dialog) << c.name << r.run.out;
    const std::string status = text_of(r.state, "status");
    // The unbraced else pairs with this if, because the gtest macro expands to a complete if/else
    // of its own.
    if (*c.status) EXPECT_EQ(status, std::string(c.status) + target) << c.name;
    else EXPECT_EQ(status, "") << c.name;
    const std::vector<std::string> alerts = test::strings_at(r.state, "alerts");
    if (*c.alert_part) {
        ASSERT_EQ(alerts.size(), 1u) << c.name << r.run.out;
        EXPECT_NE(alerts[0].find(c.alert_part), std::string::npos) << alerts[0];
    } else {
        EXPECT_TRUE(alerts.empty()) << c.name << r.run.out;
    }
    if (*c.identify) {
        // identify prints the format once for each image in the file, so the exact comparison with
        // a single line also fails on a file that holds a second page.
        const test::ToolRun id = run_tool({"/usr/bin/identify", "-format", "%m %wx%h\n", target});
        EXPECT_EQ(id.out, std::string(c.identify) + "\n") << c.name << id.err;
    } else if (!target.empty()) {
        EXPECT_FALSE(std::filesystem::exists(target)) << c.name;
    }
    EXPECT_EQ(count_of(r.state, "documents"), 1u);
}

// The o.JPG and o.tif rows come in pairs: without Enter the run ends with the options dialog open
// and nothing written, with Enter the file appears. The capital extension also checks that case
// does not matter. gtest names these cases by position, so a row put in the middle renumbers those
// after it.
INSTANTIATE_TEST_SUITE_P(
    Paths, SaveFlowPaths,
    ::testing::Values(PathCase{"o.png", "file.save_as", false, "null", "Saved ", "PNG 40x30", ""},
                      PathCase{"o.JPG", "file.save_as", false, "jpeg_options", "", "", ""},
                      PathCase{"o.JPG", "file.save_as", true, "null", "Saved ", "JPEG 40x30", ""},
                      PathCase{"o.tif", "file.save_as", false, "tiff_options", "", "", ""},
                      PathCase{"o.tif", "file.save_as", true, "null", "Saved ", "TIFF 40x30", ""},
                      PathCase{"e.png", "file.export.as", false, "null", "Exported ", "PNG 40x30", ""},
                      PathCase{"e.jpeg", "file.export.as", true, "null", "Exported ", "JPEG 40x30", ""},
                      PathCase{"o.xyz", "file.save_as", false, "null", "", "", ".xyz"},
                      PathCase{"", "file.save_as", false, "null", "", "", ""},
                      PathCase{"", "file.export.as", false, "null", "", "", ""}));

TEST(SaveFlowsSnapshot, TheJpegWrittenAfterEnterDecodesWithDjpeg) {
    ORVANE_REQUIRE_PEER(test::tool_present("/usr/bin/convert", "imagemagick"));
    ORVANE_REQUIRE_PEER(test::tool_present("/usr/bin/djpeg", "libjpeg-turbo-progs"));
    const auto dir = scratch_folder("save-flow-djpeg");
    const auto png = painting(dir);
    const auto target = dir / "o.JPG";
    const test::SnapshotShot r = snapshot_saving_to(dir, target.string(),
                             {png.string(), "--lang", "en", "--then-action", "file.save_as", "--key", "Enter"});
    ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
    EXPECT_EQ(text_of(r.state, "status"), "Saved " + target.string()) << r.run.out;
    const test::ToolRun decoded = run_tool({"/usr/bin/djpeg", "-pnm", "-outfile", (dir / "o.ppm").string(), target.string()});
    EXPECT_EQ(decoded.exit_code, 0) << decoded.err;
    // "P6\n40 30\n" is exactly 9 characters. P6 marks a colour picture; a greyscale JPEG would
    // decode to P5 and fail here even with the right size.
    EXPECT_EQ(test::read_text(dir / "o.ppm").substr(0, 9), "P6\n40 30\n");
}

// A flat file keeps the changed mark of a document it cannot hold whole.
TEST(SaveFlowsSnapshot, AFlatSaveOfTwoLayersKeepsTheDocumentChanged) {
    ORVANE_REQUIRE_PEER(test::tool_present("/usr/bin/convert", "imagemagick"));
    const auto dir = scratch_folder("save-flow-flat-two");
    const auto png = painting(dir);
    const auto target = dir / "o.png";
    const test::SnapshotShot r = snapshot_saving_to(dir, target.string(),
                             {png.string(), "--lang", "en", "--then-action", "layer.duplicate", "--key", "Enter", "--then-action",
                              "file.save_as"});
    ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
    // The save itself succeeds and says so; only the changed mark below tells that the second
    // layer is not in the file.
    EXPECT_EQ(text_of(r.state, "status"), "Saved " + target.string()) << r.run.out;
    EXPECT_EQ(json_of(r.state, "dirty"), "true");
    EXPECT_EQ(text_of(r.state, "document"), "in");
    EXPECT_TRUE(std::filesystem::exists(target));
}


// A 16-bit picture saved as PNG or TIFF keeps its 16-bit samples: ImageMagick reads the
// file back at that depth and finds every sample of the source.
TEST(SaveFlowsSnapshot, ASixteenBitPictureSavedFlatKeepsItsSamples) {
    ORVANE_REQUIRE_PEER(test::tool_present("/usr/bin/convert", "imagemagick"));
    ORVANE_REQUIRE_PEER(test::tool_present("compare", "imagemagick"));
    const auto dir = scratch_folder("save-flow-16-bit");
    const auto source = dir / "in.png";
    // Neighbouring 16-bit levels, which 8 bits cannot tell apart.
    ASSERT_EQ(run_tool({"/usr/bin/convert", "-size", "64x16", "gradient:rgb(30000,20000,10000)-rgb(30063,20063,10063)",
                        "-rotate", "90", "-depth", "16", "PNG48:" + source.string()})
                  .exit_code,
              0);
    // The answer differs by format: TIFF stops at its options dialog, which Enter accepts, while
    // PNG is written at once and needs no key.
    struct Case {
        const char* file;
        std::vector<std::string> after_save;  // the options dialog's answer
    };
    for (const Case& c : {Case{"o.png", {}}, Case{"o.tif", {"--key", "Enter"}}}) {
        const auto target = dir / c.file;
        std::vector<std::string> args = {source.string(), "--lang", "en", "--then-action", "file.save_as"};
        args.insert(args.end(), c.after_save.begin(), c.after_save.end());
        const test::SnapshotShot r = snapshot_saving_to(dir, target.string(), args);
        ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
        EXPECT_EQ(text_of(r.state, "status"), "Saved " + target.string()) << r.run.out;
        EXPECT_EQ(run_tool({"/usr/bin/identify", "-format", "%z", target.string()}).out, "16") << c.file;
        // The depth alone would also pass for samples rounded to 8 bits and widened again. One
        // 8-bit step is 257 levels, so 30000 (116.7 steps) and 30063 (116.98) both round to 117,
        // or 30069 when widened, and the pixel comparison catches it.
        EXPECT_EQ(test::differing_pixels(source, target), "0") << c.file;
    }
}

// The command line's export of a 16-bit picture chose no depth: PNG and TIFF keep the
// document's 16-bit samples, read back by ImageMagick.
TEST(SaveFlowsSnapshot, ASixteenBitPictureExportedFlatKeepsItsSamples) {
    ORVANE_REQUIRE_PEER(test::tool_present("/usr/bin/convert", "imagemagick"));
    ORVANE_REQUIRE_PEER(test::tool_present("compare", "imagemagick"));
    const auto dir = scratch_folder("export-16-bit");
    const auto source = dir / "in.tif";
    ASSERT_EQ(run_tool({"/usr/bin/convert", "-size", "64x16", "gradient:rgb(30000,20000,10000)-rgb(30063,20063,10063)",
                        "-rotate", "90", "-depth", "16", "-compress", "none", source.string()})
                  .exit_code,
              0);
    for (const char* file : {"o.png", "o.tif"}) {
        const auto target = dir / file;
        // The save path is empty because --export names the file itself. No key follows for the
        // TIFF either: unlike Save As, this route is expected to finish without an answer to a
        // dialog.
        const test::SnapshotShot r =
            snapshot_saving_to(dir, "", {source.string(), "--lang", "en", "--export", target.string()});
        ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
        // Checks the depth of the opened document as well as that of the file, so a loss while
        // reading the source can be told from a loss while exporting. The value is a number, for
        // which text_of would give "<missing>".
        EXPECT_EQ(test::key_text(r.state, "bit_depth"), "16") << file;
        EXPECT_EQ(run_tool({"/usr/bin/identify", "-format", "%z", target.string()}).out, "16") << file;
        EXPECT_EQ(test::differing_pixels(source, target), "0") << file;
    }
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

// A new empty layer is saved into the package and comes back under its name.
TEST(SaveFlowsSnapshot, ANewLayerSavedToAPackageReopensWithIt) {
    ORVANE_REQUIRE_PEER(test::tool_present("/usr/bin/convert", "imagemagick"));
    const auto dir = scratch_folder("save-flow-new-layer");
    const auto png = painting(dir);
    const auto target = dir / "o.orvane";
    const test::SnapshotShot saved = snapshot_saving_to(dir, target.string(),
                                       {png.string(), "--lang", "en", "--then-action", "layer.new.layer",
                                        "--then-action", "file.save_as"});
    ASSERT_EQ(saved.run.exit_code, 0) << saved.run.err;
    EXPECT_EQ(text_of(saved.state, "status"), "Saved " + target.string()) << saved.run.out;
    // The package holds both layers, so the mark clears, unlike after a flat save of a document
    // with two layers.
    EXPECT_EQ(json_of(saved.state, "dirty"), "false");
    const test::SnapshotShot reopened = snapshot_saving_to(dir, "", {target.string(), "--lang", "en"});
    ASSERT_EQ(reopened.run.exit_code, 0) << reopened.run.err;
    // The two layers are the opened picture and the empty one added to it; a package writer that
    // dropped layers without pixels would give 1.
    EXPECT_EQ(layer_count(reopened.state), 2u);
    EXPECT_EQ(text_of(reopened.state, "active"), "Layer 2");
}

}  // namespace
}  // namespace orvane
