// The export preferences, Layer Comps export and automation windows in windowless runs:
// JPG chosen in the drawn format box brings the quality slider and Quick Export then
// writes a JPEG; Photomerge has no OK and Enter blends the photos; Export Layers to
// Files writes one PNG per layer; Batch plays an action recorded in the same run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "peer_required.h"
#include "python_peer.h"
#include "support/dialog_frame_probe.h"
#include "support/dialog_run.h"
#include "support/test_support.h"

namespace orvane {
namespace {

// Drives the export and automation dialogs through scripted runs of the editor and checks what
// comes out: the values a run reports, the fields and buttons found in its picture, and the files
// it wrote. The steps act as the user, environment variables answer for folders and photos, and
// ImageMagick both makes the input pictures and reads results back. Where a test has to click, an
// earlier run's picture supplies the position, so the later run must open the same window again.
class ExportAutomationWindows : public ::testing::Test {
protected:
    void SetUp() override {
        ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
        ORVANE_REQUIRE_PEER(test::numpy_pil_and_scipy());
        dir = test::scratch_folder("export-automation");
        in = dir / "in.png";
        make(in, "200x100", "xc:red");
    }
    // ASSERT works only in a function that returns void, as this one does; run() returns a value
    // and so has to use EXPECT, which lets the test go on after a failed exit code.
    void make(const std::filesystem::path& p, const char* size, const char* what) {
        ASSERT_EQ(test::run_tool({"convert", "-size", size, what, p.string()}).exit_code, 0) << p;
    }
    // An empty input stands for the default picture, so a run without any document can't be asked
    // for here and has to call test::dialog_run itself.
    test::DialogRun run(const std::vector<std::string>& steps, std::vector<std::string> env = {},
                        const std::filesystem::path& input = {}) {
        test::DialogRun r = test::dialog_run(dir, input.empty() ? in : input, steps, std::move(env));
        EXPECT_EQ(r.run.exit_code, 0) << r.run.err;
        return r;
    }
    std::string identify(const std::filesystem::path& p, const char* format) {
        return test::run_tool({"identify", "-format", format, p.string()}).out;
    }
    std::filesystem::path dir, in;
};

TEST_F(ExportAutomationWindows, JpgInTheDrawnBoxShowsTheQualitySliderAndQuickExportWritesAJpeg) {
    const test::DialogRun open = run({"file.export.preferences"});
    EXPECT_EQ(open.key("dialog"), "\"export_preferences\"");
    EXPECT_EQ(open.value("format_name"), "\"PNG\"");
    const auto png_fields = test::whole_fields(test::probe_frame(open.picture).fields);
    ASSERT_EQ(png_fields.size(), 1u) << "the format box alone (PNG shows Transparency, a check box)";
    // A field is left, right, top, bottom, as the sums below use it: the first two give the middle
    // across, the last two the middle down.
    const auto& box = png_fields[0];
    const double x = (box[0] + box[1]) / 2;
    // The first click opens the box's list and the second, 34 px below the box's bottom edge,
    // lands on JPG. The offset depends on the height of the list's rows, so a change there moves
    // the click to another entry.
    std::vector<std::string> steps = {"file.export.preferences", "click:" + test::at(x, (box[2] + box[3]) / 2),
                                      "click:" + test::at(x, box[3] + 34.0)};
    const test::DialogRun jpg = run(steps);
    EXPECT_EQ(jpg.value("format_name"), "\"JPG\"");
    EXPECT_EQ(jpg.value("quality"), "90");
    EXPECT_EQ(test::whole_fields(test::probe_frame(jpg.picture).fields).size(), 2u) << "the box and \"Quality:\"";
    // The same clicks are replayed, now followed by Enter to store the choice. The command's id
    // says png, but the stored format decides what is written, hence in.jpg.
    steps.insert(steps.end(), {"key:Enter", "file.export.quick_png"});
    const std::filesystem::path out = dir / "out";
    const test::DialogRun r = run(steps, {"ORVANE_EXPORT_DIR=" + out.string()});
    EXPECT_EQ(r.key("dialog"), "null");
    EXPECT_EQ(r.key("quick_export"), "\"Quick Export as JPG\"");
    EXPECT_EQ(identify(out / "in.jpg", "%m %w %h"), "JPEG 200 100");
}

TEST_F(ExportAutomationWindows, EscapeKeepsTheStoredPreferences) {
    const test::DialogRun r = run({"file.export.preferences", "key:Escape", "file.export.quick_png"},
                                  {"ORVANE_EXPORT_DIR=" + (dir / "out").string()});
    // The export goes to out/in.png, a different file from the input in.png one folder up, so
    // finding it there shows that the export ran.
    EXPECT_EQ(r.key("quick_export"), "\"Quick Export as PNG\"");
    EXPECT_EQ(identify(dir / "out" / "in.png", "%m"), "PNG");
}

TEST_F(ExportAutomationWindows, PhotomergeHasNoOkAndEnterBlends) {
    const auto a = dir / "a.png", b = dir / "b.png";
    make(a, "60x40", "xc:red");
    make(b, "60x40", "xc:blue");
    // One variable carries both photos, split by a semicolon.
    const std::string photos = "ORVANE_OPEN_PATH=" + a.string() + ";" + b.string();
    const test::DialogRun open = run({"file.automate.photomerge"}, {photos});
    EXPECT_EQ(open.key("dialog"), "\"photomerge\"");
    EXPECT_EQ(open.value("photos"), "2");
    // Three pills: Blend Images Together, Layers Only, Cancel.
    EXPECT_EQ(test::probe_frame(open.picture).pills.size(), 3u);
    const test::DialogRun r = run({"file.automate.photomerge", "key:Enter"}, {photos});
    EXPECT_EQ(r.key("dialog"), "null");
    // The input picture is open already and the merge adds one document; the photos themselves
    // don't stay open as two more.
    EXPECT_EQ(r.key("documents"), "2");
    EXPECT_EQ(r.key("layers"), "2") << "one layer per photo";
    // One photo is no panorama: nothing opens.
    EXPECT_EQ(run({"file.automate.photomerge"}, {"ORVANE_OPEN_PATH=" + a.string()}).key("dialog"), "null");
}

TEST_F(ExportAutomationWindows, ExportLayersToFilesWritesOnePngPerLayer) {
    const std::filesystem::path out = dir / "layers";
    // Each duplicate asks for a name, which Enter accepts, so two of them on the one-layer input
    // give three layers. The last Enter accepts the export dialog as it opens.
    const test::DialogRun r =
        run({"layer.duplicate", "key:Enter", "layer.duplicate", "key:Enter", "file.export.layers_to_files", "key:Enter"},
            {"ORVANE_EXPORT_DIR=" + out.string()});
    EXPECT_EQ(r.key("status"), "\"Exported 3\"") << r.key("alerts");
    size_t pngs = 0;
    // Every entry in the folder is identified, so a stray file of another kind or size fails as
    // well as a wrong count.
    for (const auto& e : std::filesystem::directory_iterator(out)) {
        EXPECT_EQ(identify(e.path(), "%m %w %h"), "PNG 200 100") << e.path();
        ++pngs;
    }
    EXPECT_EQ(pngs, 3u);
}

TEST_F(ExportAutomationWindows, BatchPlaysTheActionRecordedInTheRunOverAFolder) {
    const std::filesystem::path source = dir / "source", out = dir / "grey";
    std::filesystem::create_directories(source);
    make(source / "one.png", "30x20", "xc:red");
    make(source / "two.jpg", "30x20", "xc:green");
    // A picture's name with text inside: Batch tries it and counts a failure, while notes.txt is
    // passed over by its name and appears in neither count. Four files therefore report 2 and 1.
    test::write_text(source / "three.png", "not a picture");
    test::write_text(source / "notes.txt", "skipped: not an image name");
    const std::vector<std::string> env = {"ORVANE_SOURCE_DIR=" + source.string(), "ORVANE_EXPORT_DIR=" + out.string()};
    const test::DialogRun r = run({"actions.new", "key:Enter", "image.adjust.desaturate", "actions.stop",
                                   "file.automate.batch", "key:Enter"},
                                  env);
    EXPECT_EQ(r.key("status"), "\"Batch: 2 \xE2\x9C\x93  1 \xE2\x9C\x97\"");
    for (const char* name : {"one.jpg", "two.jpg"}) {
        // Both results are JPEGs, also the one made from a PNG, because the dialog's file type was
        // accepted unchanged.
        EXPECT_EQ(identify(out / name, "%m %w %h"), "JPEG 30 20") << name;
        // Desaturated: the channels agree within the JPEG's error.
        const std::string rgb = test::run_tool({"convert", (out / name).string(), "-format",
                                                "%[fx:abs(mean.r-mean.g)+abs(mean.g-mean.b)]", "info:"})
                                    .out;
        // The channel means run from 0 to 1. Plain red would give about |1 - 0| + |0 - 0| = 1, so
        // a batch that skipped the desaturation lands far above the limit.
        EXPECT_LT(std::stod(rgb), 0.02) << name;
    }
    // The file that failed to decode must not leave an output behind.
    EXPECT_FALSE(std::filesystem::exists(out / "three.jpg"));
}

TEST_F(ExportAutomationWindows, BatchWithoutAnActionOrDocumentIsOneAlert) {
    // Calls test::dialog_run directly, since run() would replace the empty path with the default
    // picture.
    const test::DialogRun r = test::dialog_run(dir, {}, {"file.automate.batch"});
    EXPECT_EQ(r.key("alerts"), "[\"Record an action in the Actions panel first\"]");
}

// Export Layers to Files: its grid's rows are 8 px apart (the prefix field and the file
// type box, top down), and the prefix field takes the keyboard without selecting its text,
// so what is typed goes in beside the document's name instead of replacing it.
TEST_F(ExportAutomationWindows, ExportLayersPrefixTakesTheKeyboardWithItsTextKept) {
    const test::DialogRun open = run({"file.export.layers_to_files"});
    ASSERT_EQ(open.key("dialog"), "\"export_layers\"");
    const auto fields = test::whole_fields(test::probe_frame(open.picture).fields);
    ASSERT_EQ(fields.size(), 2u) << "the prefix field and the file type box";
    // Edges are the first and last pixel of a field, so the gap between them is one less than
    // their difference: a bottom at 99 and a top at 108 leave 108 - 99 - 1 = 8.
    EXPECT_EQ(fields[1][2] - fields[0][3] - 1.0, 8.0) << "the rows' spacing";
    const test::DialogRun typed = run({"file.export.layers_to_files", "type:X"});
    const std::string prefix = typed.value("prefix");
    // Both parts are searched for separately, which leaves open whether the X lands before or
    // after the name.
    EXPECT_NE(prefix.find("in"), std::string::npos) << prefix;
    EXPECT_NE(prefix.find('X'), std::string::npos) << prefix;
}

// Batch's action box is 180 px wide and its file type box 120; Contact Sheet II's columns
// and rows stop at 50 whatever is typed.
TEST_F(ExportAutomationWindows, BatchBoxesTakeTheirWidthsAndTheSheetGridStopsAtFifty) {
    // An action is recorded first because Batch without one shows an alert instead of its window.
    const test::DialogRun batch = run({"actions.new", "key:Enter", "image.adjust.desaturate", "actions.stop",
                                       "file.automate.batch"});
    ASSERT_EQ(batch.key("dialog"), "\"batch\"");
    const auto boxes = test::whole_fields(test::probe_frame(batch.picture).fields);
    ASSERT_EQ(boxes.size(), 2u) << "the action box and the file type box";
    // Left and right are both inside the box, so the width needs the extra 1: from 10 to 189 is
    // 180 px.
    EXPECT_EQ(boxes[0][1] - boxes[0][0] + 1.0, 180.0) << "Action";
    EXPECT_EQ(boxes[1][1] - boxes[1][0] + 1.0, 120.0) << "File Type";

    const test::DialogRun sheet = run({"file.automate.contact_sheet"});
    const auto fields = test::whole_fields(test::probe_frame(sheet.picture).fields);
    ASSERT_EQ(fields.size(), 4u) << "width, height, columns, rows";
    // Columns and rows are the third and fourth fields. Each gets a run of its own, so the first
    // limit can't affect the second check.
    for (size_t i : {2u, 3u}) {
        const std::string at = test::at((fields[i][0] + fields[i][1]) / 2, (fields[i][2] + fields[i][3]) / 2);
        // Tab leaves the field after the typing, and the value is read once that is done: 80 comes
        // back as 50.
        const test::DialogRun typed = run({"file.automate.contact_sheet", "dclick:" + at, "type:80", "key:Tab"});
        EXPECT_EQ(typed.value(i == 2 ? "columns" : "rows"), "50") << typed.key("dialog_values");
    }
}

}  // namespace
}  // namespace orvane
