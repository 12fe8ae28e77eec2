// Open as Smart Object, Place Embedded and Place Linked, New Layer Based Slice and Layer
// Content Options reached as a person reaches them, in windowless runs: the scripted
// answer stands for the file dialog; the snapshot, the exported picture and the alerts
// show what each left. The input is a 12 × 10 grey picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/json/json_record.h"
#include "base/json/json_tree.h"
#include "base/json/json_value.h"
#include "case_name.h"
#include "io/flat/image_decode.h"
#include "peer_required.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"

namespace orvane {
namespace {

struct Fixture {
    std::filesystem::path dir;
};

// The pictures a case may answer the file dialog with, made with ImageMagick.
Fixture make_fixture() {
    Fixture f{test::scratch_folder("place-files")};
    const auto convert = [&](std::vector<std::string> args) {
        args.insert(args.begin(), "convert");
        EXPECT_EQ(test::run_tool(args).exit_code, 0);
    };
    convert({"-size", "12x10", "xc:gray", "PNG24:" + (f.dir / "in.png").string()});
    convert({"-size", "4x2", "xc:red", "PNG24:" + (f.dir / "red.png").string()});
    convert({"-size", "24x20", "xc:blue", "PNG24:" + (f.dir / "big.png").string()});
    test::write_text(f.dir / "broken.png", "not a picture at all");
    test::write_text(f.dir / "notes.txt", "a note");
    return f;
}

// "x,y,name": the drop's point and the fixture file's full path.
std::string substitute_fixture(const Fixture& f, const std::string& drop) {
    const size_t comma = drop.rfind(',');
    return drop.substr(0, comma + 1) + (f.dir / drop.substr(comma + 1)).string();
}

struct PlaceRun {
    JsonValue state;
    std::filesystem::path exported;
};

// `--then-action` for ids, "key:…" for keys; the open answer names a fixture file (or
// none); the composite is exported as out.png.
PlaceRun run_place(const Fixture& f, const std::vector<std::string>& steps, const std::string& answer, bool with_input = true) {
    std::vector<std::string> args;
    if (with_input) args.push_back((f.dir / "in.png").string());
    args.insert(args.end(), {"--lang", "en", "--size", "1000x800"});
    for (const std::string& step : steps) {
        if (step.starts_with("key:")) args.insert(args.end(), {"--key", step.substr(4)});
        else if (step.starts_with("drop:")) args.insert(args.end(), {"--drop", substitute_fixture(f, step.substr(5))});
        else args.insert(args.end(), {"--then-action", step});
    }
    const auto out = f.dir / ("out-" + std::to_string(steps.size()) + answer + ".png");
    args.insert(args.end(), {"--export", out.string(), "--snapshot", (f.dir / "s.png").string()});
    std::vector<std::string> env = {"-u ORVANE_TEST_INPUT", "-u ORVANE_SETTINGS_DIR", "-u ORVANE_SAVE_PATH"};
    env.push_back(answer.empty() ? std::string("-u ORVANE_OPEN_PATH") : "ORVANE_OPEN_PATH=" + (f.dir / answer).string());
    const test::ProgramRun program = test::run_program(env, args);
    EXPECT_EQ(program.exit_code, 0) << program.err;
    Result<JsonValue> state = parse_json<JsonValue>(program.out);
    EXPECT_TRUE(state && state->kind() == JsonValue::Kind::Object) << program.out;
    return {state ? std::move(*state) : JsonValue(), out};
}

using test::key_text;

// The exported picture's pixel as "r,g,b".
std::string pixel_at(const std::filesystem::path& png, uint32_t x, uint32_t y) {
    const Result<DecodedImage> picture = decode_image_file(png);
    if (!picture || x >= picture->width || y >= picture->height || !layout_is_8bit(picture->layout)) return "<none>";
    const uint32_t channels = layout_channels(picture->layout);
    const size_t at = (size_t(y) * picture->width + x) * channels;
    if (channels < 3) return "<grey>";
    return std::to_string(picture->u8[at]) + "," + std::to_string(picture->u8[at + 1]) + "," +
           std::to_string(picture->u8[at + 2]);
}

// The free transform that placing starts: the 4 × 2 picture's box, centred in the canvas.
const char* const kPlacedBox = "{\"mode\":\"free transform\",\"quad\":[[4.0,4.0],[8.0,4.0],[8.0,6.0],[4.0,6.0]]}";

struct PlaceCase {
    const char* what;
    std::vector<std::string> steps;
    std::string answer;                       // the file the open dialog answers with
    std::map<std::string, std::string> keys;  // snapshot key → compact JSON
};

class PlaceFiles : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceFiles, LeaveTheSnapshotKeys) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const PlaceCase& c = GetParam();
    const Fixture f = make_fixture();
    const PlaceRun r = run_place(f, c.steps, c.answer);
    for (const auto& [key, expected] : c.keys) EXPECT_EQ(key_text(r.state, key), expected) << key;
}

INSTANTIATE_TEST_SUITE_P(
    Snapshot, PlaceFiles,
    ::testing::Values(
        PlaceCase{"place embedded adds one smart object above and picks the move tool",
                  {"file.place_embedded"}, "red.png",
                  {{"undo", "[\"Add red\"]"}, {"layers", "2"}, {"active", "\"red\""}, {"smart_filters", "[]"},
                   {"tool", "\"move\""}, {"dirty", "true"}, {"alerts", "[]"}, {"transform", kPlacedBox}}},
        PlaceCase{"place linked adds one smart object too", {"file.place_linked"}, "red.png",
                  {{"undo", "[\"Add red\"]"}, {"layers", "2"}, {"smart_filters", "[]"}, {"tool", "\"move\""},
                   {"transform", kPlacedBox}}},
        PlaceCase{"Enter commits the placed layer's transform as it stands", {"file.place_embedded", "key:Enter"},
                  "red.png", {{"undo", "[\"Add red\"]"}, {"transform", "null"}, {"layers", "2"}}},
        PlaceCase{"an unreadable file starts no transform", {"file.place_embedded"}, "broken.png",
                  {{"transform", "null"}}},
        PlaceCase{"an unreadable file is one alert and no layer", {"file.place_embedded"}, "broken.png",
                  {{"undo", "[]"}, {"layers", "1"}, {"smart_filters", "null"}}},
        PlaceCase{"no answer places nothing", {"file.place_linked"}, "",
                  {{"undo", "[]"}, {"layers", "1"}, {"alerts", "[]"}, {"status", "\"\""}}},
        PlaceCase{"placing twice is two steps", {"file.place_embedded", "file.place_embedded"}, "red.png",
                  {{"undo", "[\"Add red\",\"Add red\"]"}, {"layers", "3"}}},
        PlaceCase{"open as smart object is a new document of the file's size", {"file.open_smart"}, "red.png",
                  {{"documents", "2"}, {"document", "\"red\""}, {"width", "4"}, {"height", "2"}, {"layers", "1"},
                   {"active", "\"red\""}, {"smart_filters", "[]"}, {"undo", "[]"}}},
        PlaceCase{"open as smart object of an unreadable file opens nothing", {"file.open_smart"}, "broken.png",
                  {{"documents", "1"}, {"document", "\"in\""}}},
        PlaceCase{"a layer-based slice of the background guides the canvas", {"layer.new_layer_based_slice"}, "",
                  {{"guide_lines", "[[true,0.0],[true,12.0],[false,0.0],[false,10.0]]"},
                   {"undo", "[\"New Layer Based Slice\"]"}, {"alerts", "[]"}}},
        PlaceCase{"a second slice of the same layer adds nothing",
                  {"layer.new_layer_based_slice", "layer.new_layer_based_slice"}, "",
                  {{"guides", "4"}, {"undo", "[\"New Layer Based Slice\"]"}}},
        PlaceCase{"a slice of a placed picture guides its edges", {"file.place_embedded", "layer.new_layer_based_slice"},
                  "red.png",
                  {{"guide_lines", "[[true,4.0],[true,8.0],[false,4.0],[false,6.0]]"},
                   {"undo", "[\"Add red\",\"New Layer Based Slice\"]"}}},
        PlaceCase{"a slice of an empty layer", {"layer.new.layer", "layer.new_layer_based_slice"}, "",
                  {{"status", "\"The layer is empty\""}, {"alerts", "[]"}, {"guides", "0"}, {"layers", "2"}}},
        // The canvas of the 1000 × 800 window holds (300, 300); (850, 300) is the panels'.
        PlaceCase{"a picture dropped on the canvas is placed", {"drop:300,300,red.png"}, "",
                  {{"documents", "1"}, {"undo", "[\"Add red\"]"}, {"active", "\"red\""}, {"smart_filters", "[]"}}},
        PlaceCase{"a picture dropped beside the canvas opens", {"drop:850,300,red.png"}, "",
                  {{"documents", "2"}, {"document", "\"red\""}, {"undo", "[]"}}},
        PlaceCase{"a file of no picture dropped on the canvas is opened, not placed", {"drop:300,300,notes.txt"}, "",
                  {{"documents", "1"}, {"undo", "[]"}, {"layers", "1"}}},
        PlaceCase{"content options open the solid fill's own dialog", {"layer.fill.solid", "layer.content_options"},
                  "", {{"dialog", "\"layer.content_options.solid\""}}},
        PlaceCase{"content options without a fill layer do nothing", {"layer.content_options"}, "",
                  {{"dialog", "null"}, {"status", "\"\""}, {"alerts", "[]"}}}),
    [](const ::testing::TestParamInfo<PlaceCase>& info) { return test::case_name(info.param.what); });

// Where a placed file lands: centred at its own size when it fits, fitted into the
// canvas (aspect kept) when it does not.
TEST(PlaceFilesPicture, ASmallFileLandsCentredAndALargeOneIsFittedIn) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const Fixture f = make_fixture();
    const PlaceRun small = run_place(f, {"file.place_embedded"}, "red.png");
    // (12 − 4) / 2 = 4, (10 − 2) / 2 = 4: red over x 4 … 7, y 4 … 5.
    const std::string grey = pixel_at(small.exported, 0, 0);
    EXPECT_NE(grey, "255,0,0");
    EXPECT_EQ(pixel_at(small.exported, 4, 4), "255,0,0");
    EXPECT_EQ(pixel_at(small.exported, 7, 5), "255,0,0");
    EXPECT_EQ(pixel_at(small.exported, 3, 4), grey);
    EXPECT_EQ(pixel_at(small.exported, 8, 5), grey);
    EXPECT_EQ(pixel_at(small.exported, 4, 6), grey);

    // 24 × 20 into 12 × 10: half size over the whole canvas (only its edge pixels are
    // filtered against what lies outside the picture).
    const PlaceRun large = run_place(f, {"file.place_linked"}, "big.png");
    for (const auto& [x, y] : {std::pair{2u, 2u}, std::pair{9u, 7u}, std::pair{6u, 5u}})
        EXPECT_EQ(pixel_at(large.exported, x, y), "0,0,255") << x << "," << y;
    EXPECT_NE(pixel_at(large.exported, 0, 0), grey);  // blue reaches the corner too
}

// Open as Smart Object works without any document open, and its Enter-less dialog
// commits through Layer Content Options' OK as one step.
TEST(PlaceFilesPicture, OpenAsSmartObjectNeedsNoDocumentAndContentOptionsCommit) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const Fixture f = make_fixture();
    const PlaceRun opened = run_place(f, {"file.open_smart"}, "red.png", false);
    EXPECT_EQ(key_text(opened.state, "documents"), "1");
    EXPECT_EQ(key_text(opened.state, "document"), "\"red\"");
    EXPECT_EQ(pixel_at(opened.exported, 3, 1), "255,0,0");

    const PlaceRun committed = run_place(f, {"layer.fill.solid", "layer.content_options", "key:Enter"}, "");
    EXPECT_EQ(key_text(committed.state, "dialog"), "null");
    const JsonValue* undo = committed.state.find("undo");
    ASSERT_TRUE(undo && undo->kind() == JsonValue::Kind::Array);
    EXPECT_EQ(undo->as_array().size(), 2u) << key_text(committed.state, "undo");
}

}  // namespace
}  // namespace orvane
