// Print, Copy CSS and SVG, Find Layers, Isolate Layers, Find and Replace Text, Define Custom Shape, Color
// Settings, Purge › Clipboard and the Plug-ins menu in windowless snapshot runs: each case
// a list of steps and the snapshot keys it leaves (compact JSON). The temporary folder
// and the settings folder are the case's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "base/json/json_record.h"
#include "base/json/json_tree.h"
#include "base/json/json_value.h"
#include "case_name.h"
#include "peer_required.h"
#include "support/frame_pixels.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"

namespace orvane {
namespace {

// Starts the editor without a window, once for each run_steps call, and compares the JSON it
// prints with expected text. run_steps builds a folder holding a small picture, points the
// program's settings, temporary, export and save places into it, and returns the parsed state
// together with that folder. The table cases look at state keys alone, while the separate tests
// also inspect written files or the pixels of the snapshot picture. Each run is a new process, so
// steps that build on each other, such as a copy and its paste, must stand in one list.
struct CommandCase {
    const char* what;
    std::vector<std::string> steps;             // ids; "key:…", "type:…" input steps
    // The comparison is on exact text, so a JSON string carries its own quotes inside the C++ one,
    // while null and numbers stand bare.
    std::map<std::string, std::string> keys;    // snapshot key → compact JSON
    std::vector<std::string> plugin_files = {};  // made in the Plug-ins folder first
};

// The folder travels with the state so that a test can still open what the program wrote after it
// has ended.
struct SnapshotRun {
    JsonValue state;
    std::filesystem::path dir;
};

// The checks in here are EXPECT, not ASSERT, because a fatal gtest assertion can only be used in a
// function that returns void. A failed step is therefore reported and the function still goes on
// to its return.
SnapshotRun run_steps(const std::vector<std::string>& steps, const std::vector<std::string>& plugin_files = {},
                      const std::string& input_name = "in.png", const std::string& save_name = "") {
    const auto dir = test::scratch_folder("file-layer-commands");
    const auto png = dir / input_name;
    // The export and print tests measure their files against this 12x10 size, so the two must
    // change together. The PNG24 prefix sets the format whatever the file is called and keeps the
    // gray picture stored as RGB.
    EXPECT_EQ(test::run_tool({"convert", "-size", "12x10", "xc:gray", "PNG24:" + png.string()}).exit_code, 0);
    std::filesystem::create_directories(dir / "settings" / "Plug-ins");
    std::filesystem::create_directories(dir / "tmp");
    // An ofstream creates no directories, so the Plug-ins folder has to be there already. The
    // unnamed stream closes at the end of the statement, which puts the file on disk before the
    // program starts.
    for (const std::string& name : plugin_files) std::ofstream(dir / "settings" / "Plug-ins" / name) << "[]";
    std::vector<std::string> args = {png.string(), "--lang", "en", "--size", "1000x800"};
    test::append_steps(args, steps);
    args.insert(args.end(), {"--snapshot", (dir / "s.png").string()});
    // The "-u" entries drop variables that the calling shell may hold, so a developer's own
    // environment does not leak into the run.
    std::vector<std::string> env = {"-u ORVANE_TEST_INPUT", "ORVANE_SETTINGS_DIR=" + (dir / "settings").string(),
                                     "TMPDIR=" + (dir / "tmp").string(), "-u XDG_RUNTIME_DIR",
                                     "ORVANE_EXPORT_DIR=" + (dir / "exported").string()};
    // Without a save name the variable is removed rather than set to a folder path. The last
    // layer.export_as run relies on this to have no destination at all.
    env.push_back(save_name.empty() ? "-u ORVANE_SAVE_PATH" : "ORVANE_SAVE_PATH=" + (dir / save_name).string());
    const test::ProgramRun run = test::run_program(env, args);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    Result<JsonValue> state = parse_json<JsonValue>(run.out);
    EXPECT_TRUE(state && state->kind() == JsonValue::Kind::Object) << run.out;
    // The result is read only if parsing succeeded; otherwise the caller gets a default JsonValue
    // and its own checks still run.
    return {state ? std::move(*state) : JsonValue(), dir};
}

using test::key_text;

// The parameterized tests register under "Snapshot/FileAndLayerCommands", apart from the plain
// TESTs below that use the bare suite name. A test filter on the bare name alone misses the table.
class FileAndLayerCommands : public ::testing::TestWithParam<CommandCase> {};

TEST_P(FileAndLayerCommands, LeaveTheSnapshotKeys) {
    const CommandCase& c = GetParam();
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const SnapshotRun run = run_steps(c.steps, c.plugin_files);
    // Only the keys a case lists are compared, so a case that must raise no alert or leave no undo
    // step has to say so itself.
    for (const auto& [key, expected] : c.keys) EXPECT_EQ(key_text(run.state, key), expected) << key;
}

// Case texts become test names and must stay distinct. Typing "LAYER" finds "Layer 2" and "Layer
// 3", so the search ignores case, and a search of blanks counts as empty. The five plug-in files
// give three entries: "notes.txt" has another extension, ".json" has no name before its dot,
// "A.JSON" counts despite its capitals, and "x.y.json" loses only its last extension. Byte order
// puts "A" (0x41) before "b" (0x62).
INSTANTIATE_TEST_SUITE_P(
    Snapshot, FileAndLayerCommands,
    ::testing::Values(
        CommandCase{"nothing printed yet", {}, {{"printed", "null"}, {"isolated", "null"}, {"plugins_menu", "null"}}},
        CommandCase{"print one copy says so", {"file.print_one"}, {{"status", "\"Printing in\""}, {"alerts", "[]"}}},
        CommandCase{"find layers opens its prompt", {"select.find_layers"},
                    {{"dialog", "\"find_layers\""}, {"dialog_values", "{\"text\":\"\"}"}}},
        CommandCase{"find layers selects every match, the last active",
                    {"layer.new.layer", "layer.new.layer", "select.find_layers", "type:LAYER", "key:Enter"},
                    {{"status", "\"2 layers found\""}, {"active", "\"Layer 3\""},
                     {"selected_layers", "[\"Layer 2\",\"Layer 3\"]"}, {"dialog", "null"}}},
        CommandCase{"find layers without a match", {"select.find_layers", "type:sky", "key:Enter"},
                    {{"status", "\"No layer has that name\""}}},
        CommandCase{"an empty search does nothing", {"select.find_layers", "type:   ", "key:Enter"},
                    {{"status", "\"\""}, {"undo", "[]"}}},
        CommandCase{"isolate the active layer", {"layer.new.layer", "select.isolate_layers"},
                    {{"isolated", "1"}}},
        CommandCase{"isolate twice shows every layer", {"select.isolate_layers", "select.isolate_layers"},
                    {{"isolated", "null"}}},
        CommandCase{"find and replace opens two fields", {"edit.find_replace_text"},
                    {{"dialog", "\"find_replace_text\""}, {"dialog_values", "{\"replacement\":\"\",\"text\":\"\"}"}}},
        CommandCase{"find and replace without text layers", {"edit.find_replace_text", "type:old", "key:Enter"},
                    {{"status", "\"The text was not found\""}, {"undo", "[]"}}},
        CommandCase{"define custom shape without a path", {"edit.define_shape"},
                    {{"status", "\"Draw a path with the Pen tool first\""}, {"dialog", "null"}}},
        CommandCase{"color settings of an untagged document", {"edit.color_settings"},
                    {{"alerts",
                      "[\"Color Settings\\nWorking RGB: sRGB IEC61966-2.1\\nDocument profile: Untagged RGB\"]"}}},
        CommandCase{"purge clipboard leaves nothing to paste", {"edit.copy", "edit.purge.clipboard", "edit.paste"},
                    {{"alerts", "[\"Clipboard is empty\"]"}, {"undo", "[]"}}},
        CommandCase{"a copy pastes without the purge", {"edit.copy", "edit.paste"}, {{"undo", "[\"Paste\"]"}}},
        CommandCase{"plug-ins menu lists json files in byte order", {"plugins.panel"},
                    {{"plugins_menu", "[\"A\",\"b\",\"x.y\"]"}}, {"b.json", "A.JSON", "notes.txt", ".json", "x.y.json"}},
        CommandCase{"plug-ins menu closes with escape", {"plugins.panel", "key:Escape"}, {{"plugins_menu", "null"}}, {"a.json"}},
        CommandCase{"copy css", {"layer.copy_css"}, {{"status", "\"CSS copied\""}, {"undo", "[]"}, {"dirty", "false"}}},
        CommandCase{"copy svg", {"layer.copy_svg"}, {{"status", "\"SVG copied\""}, {"alerts", "[]"}}},
        CommandCase{"copy svg of an empty layer copies nothing", {"layer.new.layer", "layer.copy_svg"},
                    {{"status", "\"\""}, {"alerts", "[]"}}},
        CommandCase{"variables without a type layer", {"image.variables.define"},
                    {{"status", "\"Add a text layer first\""}, {"dialog", "null"}}},
        CommandCase{"apply data set without variables", {"image.apply_data_set"},
                    {{"status", "\"Define variables first (Image > Variables > Define)\""}, {"alerts", "[]"}}},
        CommandCase{"empty plug-ins menu", {"plugins.panel"}, {{"plugins_menu", "[]"}}}),
    [](const ::testing::TestParamInfo<CommandCase>& info) { return test::case_name(info.param.what); });

// The popup opens at the middle of the 1000 × 800 frame (no pointer yet): at least 200 px
// wide for a short name, and with no plug-in its one entry dimmed like a disabled one.
TEST(FileAndLayerCommands, ThePlugInsPopupIsAtLeast200WideAndItsEmptyEntryIsDisabled) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    // Walks right from inside the popup until the fill colour ends, which is at the right border.
    // A popup of 200 px with its left edge at 500 has that border at 699: the walk stops there and
    // 699 + 1 - 500 gives 200. Row 403 must stay clear of text, or the walk would end at the first
    // letter.
    const auto popup_width = [](const test::FramePixels& f) {
        const uint32_t fill = f.at(503, 403);  // inside the padding
        uint32_t x = 503;
        while (x < f.width && f.at(x, 403) == fill) ++x;
        return x + 1 - 500;  // with the 1-px border on either side
    };
    const SnapshotRun short_name = run_steps({"plugins.panel"}, {"a.json"});
    const test::FramePixels listed = test::read_frame_pixels(short_name.dir / "s.png");
    EXPECT_GE(popup_width(listed), 200u);
    // The upper bound shows that a short name gets the least width and not a much wider popup; it
    // also catches a walk that met no border.
    EXPECT_LT(popup_width(listed), 220u);
    // The first entry's text: #E8E8E8 for a plug-in, dimmed when there is none.
    const auto bright_text = [](const test::FramePixels& f) { return f.count_brighter(0xC8, 500, 402, 700, 422); };
    // The threshold 0xC8 lies below the 0xE8 of normal text, so smoothed letter edges may fall
    // short of it while the strokes still count.
    EXPECT_GT(bright_text(listed), 3u);
    const SnapshotRun none = run_steps({"plugins.panel"});
    const test::FramePixels empty = test::read_frame_pixels(none.dir / "s.png");
    EXPECT_GE(popup_width(empty), 200u);
    // No pixel above 0xC8 would also be true of a blank popup, so the lower threshold that follows
    // is needed to show that the entry is there but dimmed.
    EXPECT_EQ(bright_text(empty), 0u);
    EXPECT_GT(empty.count_brighter(0x60, 500, 402, 700, 422), 3u);  // but written
}

TEST(FileAndLayerCommands, PrintWritesThePictureIntoThePrintFolder) {
    ORVANE_REQUIRE_PEER(test::tool_present("identify", "imagemagick"));
    // The name's colon and question mark cannot be in a file name: each becomes "_".
    const SnapshotRun run = run_steps({"file.print"}, {}, "po:st?er.png");
    const std::filesystem::path expected = run.dir / "tmp" / "Orvane Print" / "po_st_er.png";
    // The expected JSON is the raw path between quotes, which holds only while the path has no
    // character that JSON escapes.
    EXPECT_EQ(key_text(run.state, "printed"), "\"" + expected.string() + "\"");
    // The status keeps the document's own name; only the file name has its characters replaced.
    EXPECT_EQ(key_text(run.state, "status"), "\"Printing po:st?er\"");
    const test::ToolRun size = test::run_tool({"identify", "-format", "%wx%h", expected.string()});
    EXPECT_EQ(size.out, "12x10");
}

TEST(FileAndLayerCommands, QuickExportWritesTheActiveLayerAlone) {
    ORVANE_REQUIRE_PEER(test::tool_present("identify", "imagemagick"));
    // The save name supplies the export's destination, and its extension matters in the export_as
    // runs of the next test.
    const SnapshotRun run = run_steps({"layer.quick_export_png"}, {}, "in.png", "layer.png");
    EXPECT_EQ(key_text(run.state, "status"), "\"Exported " + (run.dir / "layer.png").string() + "\"");
    // An export writes a file but does not count as a change to the document.
    EXPECT_EQ(key_text(run.state, "dirty"), "false");
    EXPECT_EQ(test::run_tool({"identify", "-format", "%wx%h", (run.dir / "layer.png").string()}).out, "12x10");
}

TEST(FileAndLayerCommands, LayerExportsOfAnEmptyLayerAndTheirOptions) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    // The new layer becomes the active one and has no pixels, so the export is refused although
    // the Background below it has content.
    const SnapshotRun empty = run_steps({"layer.new.layer", "layer.quick_export_png"}, {}, "in.png", "layer.png");
    EXPECT_EQ(key_text(empty.state, "alerts"), "[\"The layer is empty\"]");
    EXPECT_FALSE(std::filesystem::exists(empty.dir / "layer.png"));
    // As a JPEG, the empty layer is said at once: no options are asked for.
    const SnapshotRun jpeg = run_steps({"layer.new.layer", "layer.export_as"}, {}, "in.png", "layer.jpg");
    EXPECT_EQ(key_text(jpeg.state, "alerts"), "[\"The layer is empty\"]");
    EXPECT_EQ(key_text(jpeg.state, "dialog"), "null");
    EXPECT_FALSE(std::filesystem::exists(jpeg.dir / "layer.jpg"));
    // No layer is added here, so the filled Background is exported and the run gets as far as the
    // options for .tif.
    const SnapshotRun tiff = run_steps({"layer.export_as"}, {}, "in.png", "layer.tif");
    EXPECT_EQ(key_text(tiff.state, "dialog"), "\"tiff_options\"");
    // With no destination the command ends quietly, with neither a message nor a dialog.
    const SnapshotRun unset = run_steps({"layer.export_as"});
    EXPECT_EQ(key_text(unset.state, "status"), "\"\"");
    EXPECT_EQ(key_text(unset.state, "dialog"), "null");
}

TEST(FileAndLayerCommands, LayersToFilesWritesEachLayerAlone) {
    ORVANE_REQUIRE_PEER(test::tool_present("identify", "imagemagick"));
    const SnapshotRun open = run_steps({"file.export.layers_to_files"});
    EXPECT_EQ(key_text(open.state, "dialog"), "\"export_layers\"");
    // The prefix starts as the input file's name without its extension, "in" from "in.png".
    EXPECT_EQ(key_text(open.state, "dialog_values"), "{\"file_type\":0,\"prefix\":\"in\",\"visible_only\":false}");
    EXPECT_FALSE(std::filesystem::exists(open.dir / "exported"));

    // The key step before the typing makes "Poster" replace the prefilled "in" instead of joining
    // it, as the file name expected below shows.
    const SnapshotRun run = run_steps({"file.export.layers_to_files", "key:a,c", "type:Poster", "key:Enter"});
    EXPECT_EQ(key_text(run.state, "status"), "\"Exported 1\"");
    EXPECT_EQ(key_text(run.state, "dialog"), "null");
    // The name is built from the prefix, a four-digit number starting at 0000 and the layer's
    // name.
    const auto file = run.dir / "exported" / "Poster_0000_Background.png";
    EXPECT_EQ(test::run_tool({"identify", "-format", "%wx%h", file.string()}).out, "12x10");

    const SnapshotRun cancelled = run_steps({"file.export.layers_to_files", "key:Escape"});
    EXPECT_EQ(key_text(cancelled.state, "status"), "\"\"");
    // The export folder appears only once the dialog is confirmed, so neither opening nor
    // cancelling it leaves one behind.
    EXPECT_FALSE(std::filesystem::exists(cancelled.dir / "exported"));
}

TEST(FileAndLayerCommands, BrowsePluginsMakesTheFolderAndNamesIt) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const SnapshotRun run = run_steps({"plugins.browse"});
    const std::filesystem::path folder = run.dir / "settings" / "Plug-ins";
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(key_text(run.state, "status"), "\"" + folder.string() + "\"");
}

}  // namespace
}  // namespace orvane
