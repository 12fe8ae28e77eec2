// Windowless snapshot runs end to end: the program is started as a child process with
// an argument vector, its image, standard output and exit code are checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "io/flat/image_decode.h"
#include "base/json/json_record.h"
#include "base/json/json_value.h"
#include "shell/snapshot_run.h"
#include "case_name.h"
#include "peer_required.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"

namespace orvane {
namespace {

using test::run_program;
using test::scratch_folder;

// What one run leaves behind: the process result, the path the picture was asked for, whether or
// not it was written, and the parsed standard output.
struct Shot {
    test::ProgramRun run;
    std::filesystem::path image;
    JsonValue state;
};

// Runs the program with the given arguments and adds a picture path of its own at the end. A test
// that needs another snapshot path, or two environments that differ in these variables, calls
// run_program itself.
Shot snapshot(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
    // The running number keeps the pictures of several shots in one process apart, so a test that
    // takes two never reads the first one's image as the second's.
    static int counter = 0;
    auto dir = scratch_folder("shot");
    Shot s;
    s.image = dir / ("shot" + std::to_string(counter++) + ".png");
    std::vector<std::string> full = args;
    full.push_back("--snapshot");
    full.push_back(s.image.string());
    // An entry "-u NAME" takes a variable out of the child's environment and "NAME=value" sets
    // one. These two are removed so that values from the developer's shell do not steer the run;
    // the caller's entries follow.
    std::vector<std::string> e = {"-u ORVANE_TEST_INPUT", "-u ORVANE_SETTINGS_DIR"};
    e.insert(e.end(), env.begin(), env.end());
    s.run = run_program(e, full);
    // Output that is not JSON, such as the empty output of a refused run, leaves the state as
    // constructed. The process result still holds the raw text for the failure message.
    if (auto tree = parse_json<JsonValue>(s.run.out); tree) s.state = *tree;
    return s;
}

// Gives null both for a missing key and for a state that is not an object, so the readers built on
// it need no check of their own after a failed run.
const JsonValue* key(const JsonValue& state, std::string_view name) {
    return state.kind() == JsonValue::Kind::Object ? state.find(name) : nullptr;
}

// A missing key and a value of another kind both give "<missing>", which no test expects, so the
// comparison fails with a readable text instead of a crash.
std::string text_of(const JsonValue& state, std::string_view name) {
    const JsonValue* v = key(state, name);
    return v && v->kind() == JsonValue::Kind::String ? v->as_string() : std::string("<missing>");
}

// Reads the unsigned integer member, so it suits counts and sizes, not fractional values such as
// the zoom. UINT64_MAX stands for a missing or non-numeric value, which keeps it apart from a true
// count of 0.
uint64_t count_of(const JsonValue& state, std::string_view name) {
    const JsonValue* v = key(state, name);
    return v && v->kind() == JsonValue::Kind::Number ? v->as_number().u : UINT64_MAX;
}

std::filesystem::path fixture_png(const std::string& name, const std::string& spec = "gradient:red-blue") {
    auto dir = scratch_folder("fixture");
    auto p = dir / name;
    // An empty path tells of failure, since a function that returns a value cannot use the ASSERT
    // macros. The callers assert that the path is not empty before they use it.
    if (test::run_tool({"convert", "-size", "64x48", spec, "-depth", "8", "PNG32:" + p.string()}).exit_code != 0)
        return {};
    return p;
}

TEST(SnapshotRun, WithoutStepsCapturesTheStartUpInterfaceOpaque) {
    Shot s = snapshot({});
    ASSERT_EQ(s.run.exit_code, 0) << s.run.err;
    // With no document the state has just these three keys. The whole line is compared, so an
    // added key, another order or a missing newline fails here.
    EXPECT_EQ(s.run.out, "{\"alerts\":[],\"documents\":0,\"status\":\"\"}\n");
    auto img = decode_image_file(s.image);
    ASSERT_TRUE(img) << img.error().user_message();
    EXPECT_EQ(img->width, 1440u);
    EXPECT_EQ(img->height, 900u);
    // Has to hold before the loop below, which relies on four bytes to a pixel with alpha last.
    ASSERT_EQ(img->layout, PixelLayout::Rgba8);
    // Gathered into one flag: a check inside the loop could print up to 1,296,000 failures for a
    // 1440 × 900 picture.
    bool opaque = true;
    for (size_t i = 3; i < img->u8.size(); i += 4) opaque = opaque && img->u8[i] == 255;
    EXPECT_TRUE(opaque);
    // The menu bar at the top is drawn in #0B0B0B; the title text over it is lighter.
    EXPECT_EQ(img->u8[(2 * 1440 + 1000) * 4], 0x0B);
}

TEST(SnapshotRun, SizeIsTruncatedToWholePixels) {
    // 800.7 has to give 800, where rounding would give 801. The whole-number case shows that the
    // same size comes out of both spellings.
    for (auto [value, w, h] : {std::tuple{"800.7x600", 800u, 600u}, std::tuple{"800x600", 800u, 600u}}) {
        Shot s = snapshot({"--size", value});
        ASSERT_EQ(s.run.exit_code, 0) << s.run.err;
        auto img = decode_image_file(s.image);
        ASSERT_TRUE(img);
        EXPECT_EQ(img->width, w) << value;
        EXPECT_EQ(img->height, h) << value;
    }
}

TEST(SnapshotRun, CopyOutsideOfAMissingFileFailsWithoutImageOrOutput) {
    Shot s = snapshot({"--copy-outside", "/nonexistent/picture.png"});
    EXPECT_EQ(s.run.exit_code, 1);
    EXPECT_TRUE(s.run.out.empty());
    // Only the start is compared, because the rest is the reason, whose wording this test leaves
    // open.
    EXPECT_TRUE(s.run.err.starts_with("snapshot: /nonexistent/picture.png: ")) << s.run.err;
    EXPECT_FALSE(std::filesystem::exists(s.image));
}

TEST(SnapshotRun, CopyOutsidePutsThePictureOnTheSimulatedClipboard) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    auto png = fixture_png("clip.png");
    ASSERT_FALSE(png.empty()) << "ImageMagick did not make the fixture";
    // Only the exit code and the saved picture are checked: a readable file is accepted, where the
    // missing one above ends the run with code 1.
    Shot s = snapshot({"--copy-outside", png.string()});
    EXPECT_EQ(s.run.exit_code, 0) << s.run.err;
    EXPECT_TRUE(std::filesystem::exists(s.image));
}

TEST(SnapshotRun, RefusedStepSwitchesEndWithCodeTwo) {
    // Each value is malformed in one way: a space after the comma, a key name in lower case where
    // "Escape" is the accepted form, three numbers for a drag, and a tool that does not exist.
    for (auto args : {std::vector<std::string>{"--click", "10, 20"}, {"--key", "escape"}, {"--drag", "1,2,3"},
                      {"--then-tool", "no_such_tool"}}) {
        Shot s = snapshot(args);
        EXPECT_EQ(s.run.exit_code, 2) << args[0];
        // The message repeats the switch with its dashes, for example "bad --click", and nothing
        // else. Code 2 marks a refused argument, apart from code 1 for a run that failed at its
        // work.
        EXPECT_EQ(s.run.err, "bad " + args[0] + "\n");
        EXPECT_TRUE(s.run.out.empty());
    }
}

// Every key of the snapshot with an open document, in the order written.
const std::vector<std::string> kAllKeys = {
    "about", "actions", "actions_recording", "active", "active_bounds", "active_path", "alerts", "aligned", "arch",
    "arrange", "background", "background_io", "bit_depth", "brush", "brush_picker", "brush_sections", "brush_tip",
    "build", "channels", "character_styles", "color_tab", "comps", "comps_picked", "count", "crop", "cursor", "custom_shapes",
    "custom_swatches", "dialog", "dialog_values", "dirty", "doc_note", "document", "document_tab_rects", "documents",
    "exiting",
    "export_visible_only", "file_info", "fill", "filter_mask_target", "filter_pane", "floating", "floating_window_rects", "flyout",
    "font_preview", "foreground", "frame_ms", "gallery", "gradient", "gradient_editor", "gradient_mode",
    "gradients", "groups_shown", "guide_lines", "guides", "height", "hidden_by_tab", "hidden_tool_groups", "home",
    "isolated", "language", "layer_blend", "layer_filter", "layer_opacity", "layer_style", "layers", "layers_tab",
    "lens_correction", "liquify", "liquify_freeze", "locks", "match_fonts", "measure", "measurements",
    "menu_title_x", "menu_titles", "move_preview", "note_dialog", "notes", "overlay_channel", "own_shortcuts",
    "paint", "pane_held_middle", "pane_held_renders", "panels_collapsed", "panes", "paragraph_styles",
    "path_anchors", "paths", "patterns", "pcrop", "pen", "picked_channel", "plugins_menu", "pointer", "pointer_rgb",
    "printed", "properties_height", "props_tab", "quick_export", "quick_mask", "quick_select_mode", "raw_available",
    "recent_filters", "recent_swatches", "region", "renaming", "samplers", "screen_mode", "selected_layers", "selection",
    "session_end", "smart_filters", "spelling", "status", "style_dialog", "style_effects", "style_list",
    "style_off", "styles", "styles_docked", "swatch_libraries", "system_clipboard", "task_bar", "task_bar_rect",
    "text", "tool", "tool_flyout", "tool_presets", "tools_two_columns", "transform", "transform_guides",
    "type_controls", "type_edit", "type_font", "type_ot", "undo", "update", "variables", "view", "view_angle", "view_channel",
    "width", "workspace", "zoom"};

TEST(SnapshotRun, WithADocumentEveryKeyInByteOrderWithItsNumberKind) {
    // Checks the list itself before any program runs. A new snapshot key goes into its sorted
    // place, and this number rises with it. Byte order puts '_' before the small letters, so
    // "tool_presets" comes before "tools_two_columns".
    ASSERT_EQ(kAllKeys.size(), 145u);
    ASSERT_TRUE(std::is_sorted(kAllKeys.begin(), kAllKeys.end()));
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    auto png = fixture_png("photo.png");
    ASSERT_FALSE(png.empty()) << "ImageMagick did not make the fixture";
    Shot s = snapshot({png.string()});
    ASSERT_EQ(s.run.exit_code, 0) << s.run.err;
    ASSERT_EQ(s.state.kind(), JsonValue::Kind::Object) << s.run.out;
    std::vector<std::string> keys;
    for (const auto& [k, v] : s.state.as_object()) keys.push_back(k);
    EXPECT_EQ(keys, kAllKeys);
    EXPECT_TRUE(s.run.out.ends_with("}\n"));
    // One newline in all, at the end, means that the state is a single line which a script can
    // read as one record.
    EXPECT_EQ(std::count(s.run.out.begin(), s.run.out.end(), '\n'), 1);

    // Counts are integers, 32-bit floats keep their fraction form.
    const std::string& out = s.run.out;
    // The punctuation is part of the check: "64," rules out both 64.0 and 640, and the brace after
    // the zoom shows that it is the last key. The language is the one reported when no --lang is
    // given, and the build text has to follow the program's build number.
    for (const char* piece : {"\"documents\":1,", "\"width\":64,", "\"height\":48,", "\"bit_depth\":8,",
                              "\"layers\":1,", "\"fill\":100.0,", "\"zoom\":1.0}", "\"layer_opacity\":1.0,",
                              "\"active_bounds\":[0,0,64,48]", "\"brush\":[30.0,1.0]", "\"document\":\"photo\"",
                              "\"active\":\"Background\"", "\"language\":\"vi\"", "\"selection\":null",
                              "\"layer_blend\":\"normal\"", "\"build\":\"890\""})
        EXPECT_NE(out.find(piece), std::string::npos) << piece;
    const JsonValue* titles = key(s.state, "menu_titles");
    ASSERT_TRUE(titles && titles->kind() == JsonValue::Kind::Array);
    // Fatal, because the two titles below are read by index.
    ASSERT_GE(titles->as_array().size(), 12u);
    EXPECT_EQ(titles->as_array()[0].as_string(), "Orvane");
    EXPECT_EQ(titles->as_array()[1].as_string(), "T\u1EC7p");  // File, in Vietnamese
    const JsonValue* xs = key(s.state, "menu_title_x");
    ASSERT_TRUE(xs && xs->kind() == JsonValue::Kind::Array);
    // The two lists run side by side, one centre for each title, and the centres have to rise
    // strictly from left to right.
    ASSERT_EQ(xs->as_array().size(), titles->as_array().size());
    for (size_t i = 1; i < xs->as_array().size(); ++i)
        EXPECT_GT(xs->as_array()[i].as_number().as_f64(), xs->as_array()[i - 1].as_number().as_f64());
}

TEST(SnapshotRun, OpenedPngExportsTheSamePixels) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    auto png = fixture_png("in.png");
    ASSERT_FALSE(png.empty()) << "ImageMagick did not make the fixture";
    auto out = png.parent_path() / "out.png";
    Shot s = snapshot({png.string(), "--export", out.string()});
    ASSERT_EQ(s.run.exit_code, 0) << s.run.err;
    ASSERT_TRUE(std::filesystem::exists(out)) << s.run.err;
    test::ToolOptions merged;
    merged.merge_err = true;  // the metric is written to standard error
    // ImageMagick's compare exits with 1 when the pictures merely differ, so the test asks only
    // whether it started and judges by the count. The null: target throws away the difference
    // image.
    const test::ToolRun compared = test::run_tool({"compare", "-metric", "AE", png.string(), out.string(), "null:"}, merged);
    ASSERT_TRUE(compared.started);
    // The count has to be the whole output: an error message, or a count such as 10, is not equal
    // to "0".
    EXPECT_EQ(compared.out.substr(0, 63), "0");
}

TEST(SnapshotRun, ExportFailureIsReportedAndTheSnapshotStillPrinted) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    auto png = fixture_png("in.png");
    ASSERT_FALSE(png.empty()) << "ImageMagick did not make the fixture";
    Shot s = snapshot({png.string(), "--export", "/nonexistent/folder/out.png"});
    EXPECT_EQ(s.run.exit_code, 1);  // the exit status tells of the failed export too
    EXPECT_TRUE(s.run.err.starts_with("export: ")) << s.run.err;
    // A count read from the state proves that the JSON was printed although the export failed.
    EXPECT_EQ(count_of(s.state, "documents"), 1u);
}

// The export is made while the picture is saved, but its file is written only once the
// picture is: a run whose picture cannot be saved leaves no export behind.
TEST(SnapshotRun, AnExportIsWrittenOnlyAfterThePictureIsSaved) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    auto png = fixture_png("in.png");
    ASSERT_FALSE(png.empty()) << "ImageMagick did not make the fixture";
    auto dir = scratch_folder("export-after-picture");
    const auto out = dir / "out.jpg";
    // Calls run_program directly, because snapshot() would add a picture path that can be written.
    const test::ProgramRun failed =
        run_program({"-u ORVANE_TEST_INPUT", "-u ORVANE_SETTINGS_DIR"},
                    {png.string(), "--export", out.string(), "--snapshot", "/nonexistent/folder/s.png"});
    EXPECT_EQ(failed.exit_code, 1);
    EXPECT_TRUE(failed.err.starts_with("snapshot: ")) << failed.err;
    EXPECT_FALSE(std::filesystem::exists(out));
    // Stricter than the check on the export alone: a temporary or half-written file under another
    // name would fail here too.
    EXPECT_TRUE(std::filesystem::is_empty(dir));
    // The same export with a good picture path, so the missing file above is down to the failed
    // picture and not to the export itself.
    Shot s = snapshot({png.string(), "--export", out.string()});
    ASSERT_EQ(s.run.exit_code, 0) << s.run.err;
    EXPECT_TRUE(std::filesystem::exists(out));
    EXPECT_TRUE(std::filesystem::exists(s.image));
}

TEST(SnapshotRun, ExportWithoutADocumentIsNotAttempted) {
    auto dir = scratch_folder("noexport");
    Shot s = snapshot({"--export", (dir / "out.png").string()});
    EXPECT_EQ(s.run.out, "{\"alerts\":[],\"documents\":0,\"status\":\"\"}\n");
    // No file was named here, so the missing document is no error and the switch is passed over in
    // silence. A named file that does not open is reported, as the next test shows.
    EXPECT_TRUE(s.run.err.empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "out.png"));
}

// A file named on the command line that does not open leaves nothing to export: the run
// says so with the reason and ends with code 1, never with success and no file.
TEST(SnapshotRun, ExportOfAFileThatDidNotOpenFailsWithTheReason) {
    auto dir = scratch_folder("export-unopened");
    test::write_text(dir / "broken.orv", "not a package");
    // One file that is not there and one that exists but has the wrong content, so both ways of
    // failing to open are covered.
    for (const auto& input : {dir / "missing.png", dir / "broken.orv"}) {
        SCOPED_TRACE(input.string());
        Shot s = snapshot({input.string(), "--lang", "en", "--export", (dir / "out.png").string()});
        EXPECT_EQ(s.run.exit_code, 1);
        // The text names the file and stops before the reason, which differs between the two
        // inputs.
        EXPECT_TRUE(s.run.err.starts_with("export: Nothing to export: no document is open; " + input.string() + ": "))
            << s.run.err;
        // Exactly one newline: the failure is told once, not once for the opening and again for
        // the export.
        EXPECT_EQ(std::count(s.run.err.begin(), s.run.err.end(), '\n'), 1) << s.run.err;
        EXPECT_EQ(count_of(s.state, "documents"), 0u);  // the snapshot is printed all the same
        EXPECT_FALSE(std::filesystem::exists(dir / "out.png"));
        // Standard error keeps one language: a Vietnamese interface says the same.
        Shot vi = snapshot({input.string(), "--lang", "vi", "--export", (dir / "out.png").string()});
        EXPECT_EQ(vi.run.err, s.run.err);
    }
    std::filesystem::remove_all(dir);
}

// A snapshot path whose extension names no picture format (a device, a text file) cannot
// be written: the run says so, in English on standard error whatever the interface language.
TEST(SnapshotRun, ASnapshotPathThatIsNoPngIsRefusedAsUnwritable) {
    auto dir = scratch_folder("shot-not-png");
    const std::vector<std::string> env = {"-u ORVANE_TEST_INPUT", "-u ORVANE_SETTINGS_DIR"};
    // The device can be written to but its name has no extension; the text file has one that names
    // no picture format. Both have to be refused because of the name alone.
    for (const std::string& path : {std::string("/dev/null"), (dir / "shot.txt").string()}) {
        SCOPED_TRACE(path);
        const auto en = run_program(env, {"--lang", "en", "--snapshot", path});
        EXPECT_EQ(en.exit_code, 1);
        EXPECT_EQ(en.err, "snapshot: Cannot write \"" + path +
                              "\": a picture is saved as .png, .jpg, .tif, .webp, .bmp, .gif or .tga\n");
        EXPECT_TRUE(en.out.empty());
        const auto vi = run_program(env, {"--lang", "vi", "--snapshot", path});
        EXPECT_EQ(vi.exit_code, 1);
        // Comparing with the English run and not with a second copy of the text keeps the expected
        // wording in one place.
        EXPECT_EQ(vi.err, en.err);
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "shot.txt"));
    std::filesystem::remove_all(dir);
}

// The snapshot's extension picks its format: the lossless ones hold the PNG's pixels, the
// JPEG stays near them, and every one is the screen's size.
TEST(SnapshotRun, TheSnapshotIsWrittenInTheFormatItsExtensionNames) {
    ORVANE_REQUIRE_PEER(test::tool_present("identify", "imagemagick"));
    auto dir = scratch_folder("shot-formats");
    const std::vector<std::string> env = {"-u ORVANE_TEST_INPUT", "-u ORVANE_SETTINGS_DIR"};
    // Each call is a run of its own, so the pictures compared below come from separate processes
    // that drew the same 320 × 200 frame. The exit code is a non-fatal check because the lambda
    // returns a path.
    const auto shot = [&](const std::string& name) {
        const auto run = run_program(env, {"--lang", "en", "--size", "320x200", "--then-action", "file.new",
                                           "--snapshot", (dir / name).string()});
        EXPECT_EQ(run.exit_code, 0) << run.err;
        return dir / name;
    };
    const auto png = shot("s.png");
    // JPEG loses detail and GIF is limited to a palette, so these are not held to the exact
    // pixels. The upper-case .JPG shows that the extension is matched without regard to case.
    const struct {
        const char* name;
        const char* format;
        bool exact;  // the PNG's pixels, one for one
    } cases[] = {{"s.JPG", "JPEG", false}, {"s.jpeg", "JPEG", false}, {"s.tif", "TIFF", true},
                 {"s.webp", "WEBP", true}, {"s.bmp", "BMP", true},   {"s.tga", "TGA", true},
                 {"s.gif", "GIF", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = shot(c.name);
        const std::string described = test::run_tool({"identify", "-format", "%m %wx%h", file.string()}).out;
        EXPECT_TRUE(described.starts_with(c.format)) << described;  // BMP is told as BMP3
        EXPECT_TRUE(described.ends_with(" 320x200")) << described;
        // ImageMagick keeps a TGA's bottom-up rows as they lie unless asked to turn them.
        const auto upright = dir / "upright.png";
        ASSERT_EQ(
            test::run_tool({"convert", file.string(), "-auto-orient", "-alpha", "off", upright.string()}).exit_code, 0);
        // The metric comes on standard error, so that stream is read here. With alpha off on both
        // sides, a format that stores no alpha is judged by its colours alone.
        const std::string differing =
            test::run_tool({"compare", "-metric", "AE", "-alpha", "off", png.string(), upright.string(), "null:"}).err;
        if (c.exact) {
            EXPECT_EQ(differing, "0");
        }
    }
    // The JPEG is the same picture, not another one.
    const std::string psnr =
        test::run_tool({"compare", "-metric", "PSNR", png.string(), (dir / "s.JPG").string(), "null:"}).err;
    // Decibels, where more means closer. For 8-bit levels 30 dB is a root mean square error of
    // about 255 / 10^1.5, or 8 levels, which a JPEG of the same frame stays under and another
    // picture would not. Text that is no number makes std::stod throw.
    EXPECT_GT(std::stod(psnr), 30.0) << psnr;
    std::filesystem::remove_all(dir);
}

// A windowless run leaves the person's settings and folders as they are: no settings file
// (not even through a command that saves one), no Plug-ins folder, no log folder.
TEST(SnapshotRun, LeavesSettingsAndFoldersAlone) {
    auto home = scratch_folder("shot-home");
    auto own = scratch_folder("shot-settings");
    const std::vector<std::string> steps = {"--then-action", "type.preview.large", "--then-action", "plugins.browse"};
    // HOME leads to an empty folder, and the two other variables are removed so that they cannot
    // lead the program elsewhere. Anything written to a default place would then show up in that
    // folder.
    Shot in_home = snapshot(steps, {"HOME=" + home.string(), "-u XDG_STATE_HOME", "-u APPDATA"});
    EXPECT_EQ(in_home.run.exit_code, 0) << in_home.run.err;
    // GoogleTest evaluates the streamed text only when the check fails, so the iterator is read
    // only when the folder holds at least one entry.
    EXPECT_TRUE(std::filesystem::is_empty(home)) << "the run made " << std::filesystem::directory_iterator(home)->path();
    std::vector<std::string> args = steps;
    args.insert(args.end(), {"--snapshot", (own / "s.png").string()});
    // The same steps with the settings folder named outright. The picture is saved into that
    // folder, so it cannot be empty afterwards and the two names are checked one by one.
    const auto in_own = run_program({"-u ORVANE_TEST_INPUT", "ORVANE_SETTINGS_DIR=" + own.string()}, args);
    EXPECT_EQ(in_own.exit_code, 0) << in_own.err;
    EXPECT_FALSE(std::filesystem::exists(own / "settings.json"));
    EXPECT_FALSE(std::filesystem::exists(own / "Plug-ins"));
    std::filesystem::remove_all(home);
    std::filesystem::remove_all(own);
}

// What the frame shows open, the snapshot names: New Document's dialog too.
TEST(SnapshotRun, NamesNewDocumentsDialogWhenOpen) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    auto png = fixture_png("named.png");
    ASSERT_FALSE(png.empty());
    Shot s = snapshot({png.string(), "--lang", "en", "--action", "file.new"});
    ASSERT_EQ(s.run.exit_code, 0) << s.run.err;
    // The dialog is reported by a fixed identifier and not by its title, so the expected text does
    // not depend on the language.
    EXPECT_EQ(text_of(s.state, "dialog"), "new_document");
}

using test::differing_pixels;

TEST(SnapshotRun, SaveAsToAPackagePathWritesThePackageAndASecondRunOpensIt) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    auto png = fixture_png("painting.png");
    ASSERT_FALSE(png.empty()) << "ImageMagick did not make the fixture";
    const auto package = png.parent_path() / "kept.orvane";
    // The variable gives the path that a person would pick in the save dialog, which a windowless
    // run cannot show.
    Shot saved = snapshot({png.string(), "--lang", "en", "--then-action", "file.save_as"},
                          {"ORVANE_SAVE_PATH=" + package.string()});
    ASSERT_EQ(saved.run.exit_code, 0) << saved.run.err;
    const JsonValue* alerts = key(saved.state, "alerts");
    // The list has to be present before its emptiness counts; a missing key must not pass for a
    // run without alerts.
    ASSERT_TRUE(alerts && alerts->kind() == JsonValue::Kind::Array) << saved.run.out;
    EXPECT_TRUE(alerts->as_array().empty()) << saved.run.out;
    EXPECT_EQ(text_of(saved.state, "status"), "Saved " + package.string());
    EXPECT_EQ(text_of(saved.state, "document"), "kept");  // the view takes the package's name
    ASSERT_TRUE(std::filesystem::exists(package));

    const auto exported = png.parent_path() / "kept.png";
    // A second process has only the saved file to go by, so the sizes, the layer count and the
    // pixels prove what the package holds.
    Shot reopened = snapshot({package.string(), "--export", exported.string()});
    ASSERT_EQ(reopened.run.exit_code, 0) << reopened.run.err;
    EXPECT_EQ(count_of(reopened.state, "documents"), 1u) << reopened.run.out;
    EXPECT_EQ(text_of(reopened.state, "document"), "kept");
    EXPECT_EQ(count_of(reopened.state, "width"), 64u);
    EXPECT_EQ(count_of(reopened.state, "height"), 48u);
    EXPECT_EQ(count_of(reopened.state, "layers"), 1u);
    // Closes the circle from PNG to package to PNG: no pixel may differ from the fixture.
    EXPECT_EQ(differing_pixels(png, exported), "0");
}

// One row of the table below: the steps that follow the opened picture, then the single snapshot
// key to read and its value, written as text whatever its kind.
struct StepCase {
    const char* what;
    std::vector<std::string> args;
    const char* key;
    const char* expected;  // text value, or the count as text for numbers
};

class StepsReachTheFrames : public ::testing::TestWithParam<StepCase> {};

TEST_P(StepsReachTheFrames, VisibleInTheSnapshot) {
    const StepCase& c = GetParam();
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    auto png = fixture_png("doc.png");
    ASSERT_FALSE(png.empty()) << "ImageMagick did not make the fixture";
    std::vector<std::string> args = {png.string()};
    // The picture is named first and the steps follow, so each case starts from one open document.
    args.insert(args.end(), c.args.begin(), c.args.end());
    Shot s = snapshot(args);
    ASSERT_EQ(s.run.exit_code, 0) << c.what << ": " << s.run.err;
    const JsonValue* v = key(s.state, c.key);
    ASSERT_TRUE(v) << c.what << ": " << s.run.out;
    // Numbers are compared as whole numbers in text form and strings as they are. Any other kind
    // reaches the last branch, where the row has to expect "null", so rows should name keys that
    // hold a number, a text or null.
    if (v->kind() == JsonValue::Kind::Number) EXPECT_EQ(std::to_string(v->as_number().u), c.expected) << c.what;
    else if (v->kind() == JsonValue::Kind::String) EXPECT_EQ(v->as_string(), c.expected) << c.what;
    else EXPECT_EQ(std::string(c.expected), "null") << c.what << ": " << s.run.out;
}

// Keys are written as a name with modifier letters after a comma: "K,c" is Ctrl+K and "B,s" is
// Shift+B. The bytes \xC3\xA2 are the UTF-8 form of the letter â. GoogleTest needs distinct test
// names, so each description has to be different. Rows that press a key after closing a dialog
// check that the dialog no longer takes the keyboard.
INSTANTIATE_TEST_SUITE_P(
    Snapshot, StepsReachTheFrames,
    ::testing::Values(
        StepCase{"a single key picks its tool", {"--key", "B"}, "tool", "brush"},
        StepCase{"shift cycles the group", {"--key", "B", "--key", "B,s"}, "tool", "pencil"},
        StepCase{"a letter returns to the tool last used in its group",
                 {"--then-tool", "pencil", "--key", "V", "--key", "B"}, "tool", "pencil"},
        StepCase{"Ctrl+K opens the preferences", {"--lang", "en", "--key", "K,c"}, "dialog", "preferences"},
        StepCase{"the preferences open their dialog", {"--then-action", "edit.preferences"}, "dialog", "preferences"},
        StepCase{"Escape closes the preferences", {"--then-action", "edit.preferences", "--key", "Escape"}, "dialog",
                 "null"},
        StepCase{"keys still work after the preferences and Escape",
                 {"--then-action", "edit.preferences", "--key", "Escape", "--key", "B"}, "tool", "brush"},
        StepCase{"Escape closes About", {"--then-action", "app.about", "--key", "Escape"}, "dialog", "null"},
        StepCase{"keys work again once About is closed by Escape",
                 {"--then-action", "app.about", "--key", "Escape", "--key", "B"}, "tool", "brush"},
        StepCase{"Ctrl+W closes the document", {"--key", "W,c"}, "documents", "0"},
        StepCase{"then-tool", {"--then-tool", "crop"}, "tool", "crop"},
        StepCase{"then-action", {"--then-action", "app.about"}, "dialog", "about"},
        StepCase{"end-session without unsaved work", {"--end-session"}, "session_end", "allowed"},
        StepCase{"typed non-ASCII text shows the input-method hint",
                 {"--lang", "en", "--type", "\xC3\xA2"}, "status",
                 "Turn off Vietnamese typing (Unikey, EVKey) to use single-key shortcuts"},
        StepCase{"typed ASCII text changes nothing", {"--lang", "en", "--type", "b,v"}, "tool", "move"}),
    test::NameFromWhat());

// Two files named on the command line, then steps: which document is active and how
// many are open. The document tabs start at the canvas's top left: the first tab's
// label ("first @ 100%") lies at 60,62 and its close button, shown while the pointer is
// over the tab, at 152,62; the second tab's close button at 290,62.
struct TabCase {
    const char* what;
    std::vector<std::string> args;
    const char* document;
    uint64_t documents;
};

// Its own suite next to StepsReachTheFrames, because each case opens two files and checks two
// values at once.
class DocumentTabs : public ::testing::TestWithParam<TabCase> {};

TEST_P(DocumentTabs, ActiveDocumentInTheSnapshot) {
    const TabCase& c = GetParam();
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    // The file stems become the tab labels, and the label widths decide where the close buttons
    // lie. Renaming these fixtures moves the click positions used in the table.
    const auto first = fixture_png("first.png", "xc:red"), second = fixture_png("second.png", "xc:blue");
    ASSERT_FALSE(first.empty() || second.empty()) << "ImageMagick did not make the fixtures";
    std::vector<std::string> args = {first.string(), second.string(), "--lang", "en"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::vector<std::string> env;
    // Only a case that opens a file needs the third picture; its path goes in through the
    // environment in place of an open dialog.
    if (std::find(c.args.begin(), c.args.end(), "file.open") != c.args.end()) {
        const auto third = fixture_png("third.png", "xc:green");
        ASSERT_FALSE(third.empty());
        env.push_back("ORVANE_OPEN_PATH=" + third.string());
    }
    Shot s = snapshot(args, env);
    ASSERT_EQ(s.run.exit_code, 0) << s.run.err;
    EXPECT_EQ(text_of(s.state, "document"), c.document) << s.run.out;
    EXPECT_EQ(count_of(s.state, "documents"), c.documents) << s.run.out;
}

// Every case starts with "second" active and two documents open. A click moves the pointer one
// frame before it presses, so the close button that shows only under the pointer is there in time.
// For a new document Enter accepts the dialog, which makes the count 3. The last two cases differ
// in which tab is active, so a button that closed the active document instead would fail.
INSTANTIATE_TEST_SUITE_P(
    Snapshot, DocumentTabs,
    ::testing::Values(
        TabCase{"the second file named is active", {}, "second", 2},
        TabCase{"a file opened later becomes active", {"--then-action", "file.open"}, "third", 3},
        TabCase{"a new document becomes active", {"--then-action", "file.new", "--key", "Enter"}, "Untitled-1", 3},
        TabCase{"a duplicate becomes active", {"--then-action", "image.duplicate"}, "second copy", 3},
        TabCase{"Ctrl+Tab goes to the next tab round", {"--key", "Tab,c"}, "first", 2},
        TabCase{"Ctrl+Tab twice comes back", {"--key", "Tab,c", "--key", "Tab,c"}, "second", 2},
        TabCase{"a press on a tab activates it", {"--click", "60,62"}, "first", 2},
        TabCase{"a press on the active tab changes nothing", {"--click", "60,62", "--click", "60,62"}, "first", 2},
        TabCase{"Ctrl+Tab after a press on a tab", {"--click", "60,62", "--key", "Tab,c"}, "second", 2},
        TabCase{"an inactive tab's close button closes that tab", {"--click", "152,62"}, "second", 1},
        TabCase{"the close button of the second tab while the first is active closes the second",
                {"--click", "60,62", "--click", "290,62"}, "first", 1}),
    test::NameFromWhat());

// The key has three values: null when nothing is hidden, false after Tab and true after Shift+Tab.
// The raw output is searched because text_of and count_of read neither booleans nor null.
TEST(SnapshotRun, TabPressesToggleWhatIsHidden) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    auto png = fixture_png("doc.png");
    ASSERT_FALSE(png.empty()) << "ImageMagick did not make the fixture";
    Shot once = snapshot({png.string(), "--key", "Tab"});
    EXPECT_NE(once.run.out.find("\"hidden_by_tab\":false"), std::string::npos);
    Shot shift = snapshot({png.string(), "--key", "Tab,s"});
    EXPECT_NE(shift.run.out.find("\"hidden_by_tab\":true"), std::string::npos);
    Shot twice = snapshot({png.string(), "--key", "Tab", "--key", "Tab"});
    EXPECT_NE(twice.run.out.find("\"hidden_by_tab\":null"), std::string::npos);
}

TEST(SnapshotRun, BracketKeysStepTheBrushSize) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    auto png = fixture_png("doc.png");
    ASSERT_FALSE(png.empty()) << "ImageMagick did not make the fixture";
    Shot s = snapshot({png.string(), "--key", "]", "--key", "]", "--key", "[,s"});
    // The brush starts at [30.0,1.0], as the key test above shows. Two presses of ] take the size
    // from 30 to 40, and Shift+[ lowers the second number from 1.0 to 0.75 without touching the
    // size.
    EXPECT_NE(s.run.out.find("\"brush\":[40.0,0.75]"), std::string::npos) << s.run.out;
}

TEST(SnapshotRun, ClickOnTheOpenButtonOpensTheScriptedFile) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    auto png = fixture_png("clicked.png");
    ASSERT_FALSE(png.empty()) << "ImageMagick did not make the fixture";
    // The home screen's Open button, in the header column under New file.
    Shot s = snapshot({"--size", "800x600", "--click", "80,118"}, {"ORVANE_OPEN_PATH=" + png.string()});
    ASSERT_EQ(s.run.exit_code, 0) << s.run.err;
    EXPECT_EQ(count_of(s.state, "documents"), 1u) << s.run.out;
    EXPECT_EQ(text_of(s.state, "document"), "clicked");
}

TEST(SnapshotRun, MenuOpenedByAClickRunsThePickedEntry) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    auto png = fixture_png("doc.png");
    ASSERT_FALSE(png.empty()) << "ImageMagick did not make the fixture";
    // The second title (File) opens its menu; its last entry is Exit.
    Shot open = snapshot({png.string(), "--size", "900x600", "--click", "77,10"});
    ASSERT_EQ(open.run.exit_code, 0) << open.run.err;
    // No language is given, so the titles are the default Vietnamese ones and 77 is where the
    // second lies. The height of 451 depends on the entries above Exit: adding or removing one in
    // that menu means measuring it again.
    Shot picked = snapshot({png.string(), "--size", "900x600", "--click", "77,10", "--click", "86,451"});
    ASSERT_EQ(picked.run.exit_code, 0) << picked.run.err;
    EXPECT_NE(picked.run.out.find("\"exiting\":true"), std::string::npos) << picked.run.out;
}

// The centres of the menu titles, rounded, as the snapshot lists them.
std::vector<double> title_centres(const JsonValue& state) {
    std::vector<double> xs;
    // A missing key or one of another kind gives an empty list, which the size check in the test
    // turns into a failure.
    if (const JsonValue* v = key(state, "menu_title_x"); v && v->kind() == JsonValue::Kind::Array)
        for (const JsonValue& x : v->as_array()) xs.push_back(x.as_number().as_f64());
    return xs;
}

TEST(SnapshotRun, MenuTitlesKeepTheirPlacesWhileAMenuIsOpen) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    auto png = fixture_png("doc.png");
    ASSERT_FALSE(png.empty()) << "ImageMagick did not make the fixture";
    Shot closed = snapshot({png.string(), "--lang", "en"});
    // A click on the fourth title (Image, centred at 146) opens its menu.
    Shot open = snapshot({png.string(), "--lang", "en", "--click", "146,10"});
    ASSERT_EQ(open.run.exit_code, 0) << open.run.err;
    const std::vector<double> shut = title_centres(closed.state), shown = title_centres(open.state);
    // Fatal, because the fourth centre is read by index just below.
    ASSERT_GE(shown.size(), 12u) << open.run.out;
    EXPECT_EQ(shown[3], 146.0);
    // The whole list is compared, so a title that shifts anywhere in the row is caught, not only
    // the one that was clicked.
    EXPECT_EQ(shown, shut);
    // The last title's menu too: the titles' row ends at the same place.
    Shot last = snapshot({png.string(), "--lang", "en", "--click", std::to_string(int(shut.back())) + ",10"});
    EXPECT_EQ(title_centres(last.state), shut);
}

TEST(SnapshotRun, DroppedFileOpens) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    auto png = fixture_png("dropped.png");
    ASSERT_FALSE(png.empty()) << "ImageMagick did not make the fixture";
    // The value holds the drop position and then the path, all parted by commas.
    Shot s = snapshot({"--drop", "400,300," + png.string()});
    ASSERT_EQ(s.run.exit_code, 0) << s.run.err;
    EXPECT_EQ(text_of(s.state, "document"), "dropped");
}

TEST(WindowlessSchedule, ClickOccupiesFramesFiveToEightAndTheRunEndsOnFrameEleven) {
    auto click = parse_test_step("click", "10,20");
    ASSERT_TRUE(click);
    WindowlessSchedule s = build_windowless_schedule({*click});
    // Five frames lead in, the click takes four and three follow: 5 + 4 + 3 = 12, numbered 0 to
    // 11.
    ASSERT_EQ(s.frames.size(), 12u);
    for (size_t i : {0u, 1u, 2u, 3u, 4u, 9u, 10u, 11u}) EXPECT_TRUE(s.frames[i].events.empty()) << i;
    // The move comes a frame before the press, and the release a frame after it, so the interface
    // sees each state in a frame of its own. Frame 8 is left empty for the result to be drawn.
    EXPECT_EQ(s.frames[5].events.at(0).kind, InputEvent::Kind::PointerMoved);
    EXPECT_TRUE(s.frames[6].events.at(0).pressed);
    EXPECT_FALSE(s.frames[7].events.at(0).pressed);
    EXPECT_TRUE(s.frames[8].events.empty());
    // Without steps only the lead-in and the closing frames remain: 5 + 3 = 8.
    EXPECT_TRUE(build_windowless_schedule({}).frames.size() == 8u);
}

TEST(WindowlessSchedule, CommandStepsActInTheirFirstFrameAndDropsInTheirSecond) {
    auto action = parse_test_step("then-action", "app.about");
    auto drop = parse_test_step("drop", "1,2,/a,b.png");
    auto key = parse_test_step("key", "A,cs");
    ASSERT_TRUE(action && drop && key);
    WindowlessSchedule s = build_windowless_schedule({*key, *action, *drop});
    ASSERT_EQ(s.commands.size(), 1u);
    // The key step fills frames 5 to 7, so the command's first frame is 8.
    EXPECT_EQ(s.commands[0].first, 5u + 3u);
    ASSERT_EQ(s.drops.size(), 1u);
    // The command takes four frames, 8 to 11, so the drop begins at 12 and acts one frame later,
    // at 13.
    EXPECT_EQ(s.drops[0].first, 5u + 3u + 4u + 1u);
    // Only the first two commas part the fields, so a path may contain commas itself.
    EXPECT_EQ(s.drops[0].second, "/a,b.png");
    // The key step's frames hold its modifiers; the command step's hold none.
    for (size_t i = 5; i < 8; ++i) EXPECT_TRUE(s.frames[i].modifiers.ctrl && s.frames[i].modifiers.shift);
    EXPECT_FALSE(s.frames[8].modifiers.any());
}

TEST(WindowlessSchedule, LeadingOutsideCopiesActBeforeTheStartUpActionsAndLaterOnesKeepTheirPlace) {
    auto first = parse_test_step("copy-outside", "/a.png");
    auto second = parse_test_step("copy-outside", "/b.png");
    auto action = parse_test_step("then-action", "edit.paste");
    ASSERT_TRUE(first && second && action);
    // The first step is used again at the end, so it is the place in the list and not the content
    // that decides when a copy acts.
    WindowlessSchedule s = build_windowless_schedule({*first, *second, *action, *first});
    ASSERT_EQ(s.commands.size(), 4u);
    EXPECT_EQ(s.commands[0].first, 0u);
    EXPECT_EQ(s.commands[1].first, 0u);
    // The two leading copies act in frame 0 but still take up four frames each, 5 to 8 and 9 to
    // 12. The action therefore starts at 13, and the later copy at 17.
    EXPECT_EQ(s.commands[2].first, 5u + 4u + 4u);
    EXPECT_EQ(s.commands[3].first, 5u + 4u + 4u + 4u);
    EXPECT_EQ(s.commands[3].second.text, "/a.png");
}

TEST(WindowlessSchedule, SystemThemeReadsExactlyLight) {
    {
        // The inner block ends the life of this override before the loop sets the same variable.
        // Unset means that the system theme is unknown, which is not the same answer as dark.
        test::ScopedEnv e("ORVANE_SYSTEM_THEME", std::nullopt);
        EXPECT_EQ(windowless_system_theme_light(), std::nullopt);
    }
    // Once the variable is set there is always an answer, and only the exact lower-case word gives
    // true. A capital letter or an empty value counts as not light, never as unknown.
    for (auto [value, light] : {std::pair{"light", true}, {"Light", false}, {"", false}, {"dark", false}}) {
        test::ScopedEnv e("ORVANE_SYSTEM_THEME", std::string(value));
        EXPECT_EQ(windowless_system_theme_light(), std::optional<bool>(light)) << value;
    }
}

}  // namespace
}  // namespace orvane
