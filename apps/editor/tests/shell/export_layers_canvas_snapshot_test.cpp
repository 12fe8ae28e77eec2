// Layers to Files and Quick Export of a layer in windowless runs, as a person reaches
// them: the menu id opens the dialog, Enter writes into the scripted folder (or the save
// answer names the file), and each file has the canvas's size with the layer's pixels
// where they lie (ImageMagick reads them back).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/json/json_record.h"
#include "base/json/json_value.h"
#include "peer_required.h"
#include "support/test_support.h"

namespace orvane {
namespace {

// Opaque red over x 3 … 6, y 2 … 4 of a transparent 12 × 10 picture.
std::filesystem::path partly_red(const std::filesystem::path& dir) {
    const auto in = dir / "part.png";
    EXPECT_EQ(test::run_tool({"convert", "-size", "12x10", "xc:none", "-fill", "red", "-draw", "rectangle 3,2 6,4",
                              "PNG32:" + in.string()})
                  .exit_code,
              0);
    return in;
}

// The opaque pixels' box in the picture: "4x3+3+2" for the red part in place.
std::string content_box(const std::string& file) {
    return test::run_tool({"convert", file, "-alpha", "extract", "-trim", "-format", "%wx%h%X%Y", "info:"}).out;
}

TEST(ExportLayersCanvasSnapshot, EachFileIsTheCanvasWithTheLayerInPlace) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const auto dir = test::scratch_folder("export-layers-canvas");
    const auto in = partly_red(dir);
    const auto folder = dir / "exported";
    const test::ProgramRun run = test::run_program(
        {"-u ORVANE_TEST_INPUT", "-u ORVANE_SETTINGS_DIR", "ORVANE_EXPORT_DIR=" + folder.string()},
        {in.string(), "--lang", "en", "--then-action", "file.export.layers_to_files", "--key", "Enter", "--snapshot",
         (dir / "s.png").string()});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    Result<JsonValue> state = parse_json<JsonValue>(run.out);
    ASSERT_TRUE(state && state->kind() == JsonValue::Kind::Object) << run.out;
    const JsonValue* status = state->find("status");
    ASSERT_TRUE(status && status->kind() == JsonValue::Kind::String);
    EXPECT_EQ(status->as_string(), "Exported 1");

    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(files[0].filename().string().starts_with("part_0000_")) << files[0];
    const std::string file = files[0].string();
    EXPECT_EQ(test::run_tool({"identify", "-format", "%wx%h", file}).out, "12x10");
    EXPECT_EQ(content_box(file), "4x3+3+2");
}

TEST(ExportLayersCanvasSnapshot, QuickExportOfTheLayerKeepsTheCanvas) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const auto dir = test::scratch_folder("quick-export-canvas");
    const auto in = partly_red(dir);
    const auto out = dir / "layer.png";
    const test::ProgramRun run = test::run_program(
        {"-u ORVANE_TEST_INPUT", "-u ORVANE_SETTINGS_DIR", "ORVANE_SAVE_PATH=" + out.string()},
        {in.string(), "--lang", "en", "--then-action", "layer.quick_export_png", "--snapshot", (dir / "s.png").string()});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(test::run_tool({"identify", "-format", "%wx%h", out.string()}).out, "12x10");
    EXPECT_EQ(content_box(out.string()), "4x3+3+2");
}

}  // namespace
}  // namespace orvane
