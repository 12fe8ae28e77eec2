// Import Video To Layers in windowless runs: the dialog over the chosen video, its keys,
// the document of frames, and a video that does not read.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/json/json_tree.h"
#include "io/avi/test_video_avi.h"
#include "io/flat/image_decode.h"
#include "peer_required.h"
#include "python_peer.h"
#include "support/dialog_frame_probe.h"
#include "support/dialog_run.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

using test::key_text;

// Runs the program as a child process and checks the JSON state it prints and the files it writes.
// The fixture makes a ten-frame AVI and a small grey PNG; state_of answers the file question
// through the environment, starts the import, plays the given keys and returns the parsed state.
// The TestFileSwitches tests do without the fixture and check the switches that write a sample AVI
// and DNG, then open that DNG again. Outside tools such as ImageMagick, ffmpeg and tiffinfo judge
// the results independently of the program's own code.
class ImportVideoSnapshot : public ::testing::Test {
protected:
    void SetUp() override {
        // This check comes before the rest because the PNG below is made with convert.
        ORVANE_REQUIRE_PEER(test::tool_present("/usr/bin/convert", "imagemagick"));
        dir = test::scratch_folder("import-video");
        ASSERT_TRUE(write_test_video_avi(dir / "clip.avi", 10).ok());
        // A document open beside, so that the snapshot shows the dialog's keys.
        ASSERT_EQ(test::run_tool({"/usr/bin/convert", "-size", "40x30", "xc:#808080", "PNG24:" + (dir / "in.png").string()})
                      .exit_code,
                  0);
    }
    // The steps go between the import action and the snapshot, so the returned state is the one
    // after the keys. An empty `exported` adds no export.
    JsonValue state_of(const fs::path& video, std::vector<std::string> steps, const fs::path& exported = {}) {
        std::vector<std::string> args{(dir / "in.png").string(), "--lang", "en", "--size", "1280x800", "--then-action", "file.import.video_frames"};
        args.insert(args.end(), steps.begin(), steps.end());
        if (!exported.empty()) args.insert(args.end(), {"--export", exported.string()});
        args.insert(args.end(), {"--snapshot", (dir / "s.png").string()});
        // The two -u entries take the caller's own test input and settings out of the environment,
        // so they cannot change the outcome. ORVANE_OPEN_PATH supplies the video that the import
        // would otherwise ask for.
        const test::ProgramRun r = test::run_program(
            {"-u ORVANE_TEST_INPUT", "-u ORVANE_SETTINGS_DIR", "ORVANE_OPEN_PATH=" + video.string()}, args);
        // A fatal assertion cannot be used in a function that returns a value, so a failed run is
        // recorded here and the parse still goes ahead.
        EXPECT_EQ(r.exit_code, 0) << r.err;
        auto tree = parse_json<JsonValue>(r.out);
        // Output that does not parse becomes a default value, so the caller's comparisons still
        // run.
        return tree ? *tree : JsonValue();
    }
    fs::path dir;
};

TEST_F(ImportVideoSnapshot, OpensOverTheChosenVideoAndEscapeImportsNothing) {
    const JsonValue asked = state_of(dir / "clip.avi", {});
    // key_text gives the value as JSON text: a string keeps its quotes, and a missing dialog reads
    // as null without them.
    EXPECT_EQ(key_text(asked, "dialog"), "\"video_frames\"");
    // These are the values Enter accepts in the next test: every 5th of ten frames picks 0 and 5,
    // far below the limit of 30.
    EXPECT_EQ(key_text(asked, "dialog_values"), "{\"every\":5,\"max_frames\":30}");
    const JsonValue escaped = state_of(dir / "clip.avi", {"--key", "Escape"});
    EXPECT_EQ(key_text(escaped, "dialog"), "null");
    // The one document is the PNG opened at the start.
    EXPECT_EQ(key_text(escaped, "documents"), "1");
}

TEST_F(ImportVideoSnapshot, EnterMakesADocumentOfEveryFifthFrame) {
    const fs::path out = dir / "out.png";
    const JsonValue imported = state_of(dir / "clip.avi", {"--key", "Enter"}, out);
    EXPECT_EQ(key_text(imported, "documents"), "2");
    EXPECT_EQ(key_text(imported, "document"), "\"clip\"");
    EXPECT_EQ(key_text(imported, "width"), "64");
    EXPECT_EQ(key_text(imported, "height"), "48");
    // Frames 0 and 5 over the transparent "Layer 1"; nothing to save yet.
    EXPECT_EQ(key_text(imported, "layers"), "3");
    // Layer names count the imported frames from 1, so "Frame 2" holds video frame 5.
    EXPECT_EQ(key_text(imported, "active"), "\"Frame 2\"");
    EXPECT_EQ(key_text(imported, "dirty"), "false");
    // Frame 5 on top: grey 100, the bar at columns 30 … 37.
    const auto pixel = [&](int x, int y) {
        // The first six hex digits are red, green and blue; the cut drops an alpha pair if one
        // follows.
        return test::run_tool({"/usr/bin/convert", out.string(), "-format",
                               "%[hex:p{" + std::to_string(x) + "," + std::to_string(y) + "}]", "info:"})
            .out.substr(0, 6);
    };
    // The first two points are opposite corners within the red bar, the next lies one column past
    // its right edge and the last below it. Grey 100 is 64 in hex, hence 646464.
    EXPECT_EQ(pixel(30, 16), "FF0000");
    EXPECT_EQ(pixel(37, 31), "FF0000");
    EXPECT_EQ(pixel(38, 20), "646464");
    EXPECT_EQ(pixel(30, 40), "646464");
}

TEST_F(ImportVideoSnapshot, AVideoThatDoesNotReadIsAMessage) {
    ORVANE_REQUIRE_PEER(test::tool_present("ffmpeg", "ffmpeg"));
    const fs::path wav = dir / "sound.wav";
    // A sound file that ffmpeg itself has just written is readable, so the import fails for want
    // of a video stream and not because the file is damaged.
    ASSERT_EQ(test::run_tool({"ffmpeg", "-v", "error", "-f", "lavfi", "-i", "sine=duration=0.2", wav.string()}).exit_code, 0);
    const JsonValue failed = state_of(wav, {"--key", "Enter"});
    const std::string alerts = key_text(failed, "alerts");
    // rfind from position 0 tests for a prefix, which leaves the text after the bracket open.
    EXPECT_EQ(alerts.rfind("[\"The video could not be read: no video stream (", 0), 0u) << alerts;
    EXPECT_EQ(key_text(failed, "documents"), "1");
}

TEST(TestFileSwitches, WriteTheTestVideoAndTheTestDng) {
    const fs::path dir = test::scratch_folder("test-file-switches");
    const test::ProgramRun video = test::run_program({}, {"--write-test-video", (dir / "t.avi").string()});
    EXPECT_EQ(video.exit_code, 0) << video.err;
    // An exact byte count fails on any change to the writer that alters the file's length.
    EXPECT_EQ(fs::file_size(dir / "t.avi"), 92632u);
    const test::ProgramRun dng = test::run_program({}, {"--write-test-dng", (dir / "t.dng").string()});
    EXPECT_EQ(dng.exit_code, 0) << dng.err;
    EXPECT_EQ(fs::file_size(dir / "t.dng"), 4496u);
    // A switch without its path is a usage error and exits with 2. The unwritable path below, in a
    // folder that was not made, exits with 1 and must explain itself on stderr.
    EXPECT_EQ(test::run_program({}, {"--write-test-video"}).exit_code, 2);
    const test::ProgramRun refused = test::run_program({}, {"--write-test-dng", (dir / "missing" / "t.dng").string()});
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_FALSE(refused.err.empty());
    // This tool and tiffinfo below only add checks; where one is absent the test goes on without
    // it.
    if (test::tool_present("ffprobe", "ffmpeg")) {
        const test::ToolRun probe = test::run_tool({"ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0",
                                                    "-show_entries", "stream=nb_read_frames,width,height", "-of",
                                                    "csv=p=0", (dir / "t.avi").string()});
        // ffprobe prints fields in its own order and not the order asked for: width, height, then
        // the counted frames.
        EXPECT_EQ(probe.out, "64,48,10\n");
    }
    if (test::tool_present("tiffinfo", "libtiff-tools")) {
        const test::ToolRun info = test::run_tool({"tiffinfo", (dir / "t.dng").string()});
        EXPECT_NE(info.out.find("Image Width: 64 Image Length: 32"), std::string::npos) << info.out;
    }
}

TEST(TestFileSwitches, TheTestDngOpensThroughCameraRawRedLeftAndBlueRight) {
    const fs::path dir = test::scratch_folder("test-dng-open");
    ASSERT_EQ(test::run_program({}, {"--write-test-dng", (dir / "t.dng").string()}).exit_code, 0);
    const test::ProgramRun opened =
        test::run_program({"-u ORVANE_TEST_INPUT", "-u ORVANE_SETTINGS_DIR"},
                          {(dir / "t.dng").string(), "--lang", "en", "--export", (dir / "out.png").string(),
                           "--snapshot", (dir / "s.png").string()});
    ASSERT_EQ(opened.exit_code, 0) << opened.err;
    const Result<DecodedImage> out = decode_image_file(dir / "out.png");
    ASSERT_TRUE(out.ok()) << out.error().fmt();
    EXPECT_EQ(out->width, 64u);
    EXPECT_EQ(out->height, 32u);
    // The reader below indexes the 8-bit samples, so another layout has to stop the test here.
    ASSERT_TRUE(layout_is_8bit(out->layout));
    const uint32_t ch = layout_channels(out->layout);
    // Samples are interleaved by row, and row 16 is the middle of 32. With 4 channels, blue at x =
    // 10 is sample (16 * 64 + 10) * 4 + 2 = 4138.
    const auto at = [&](uint32_t x, uint32_t c) { return int(out->u8[(16 * 64 + x) * ch + c]); };
    // Columns 31 and 32 meet at the colour boundary, so a picture shifted by one column fails. The
    // margin of 100 leaves room for what raw development does to the exact values.
    for (uint32_t x : {0u, 10u, 31u}) EXPECT_GT(at(x, 0), at(x, 2) + 100) << "red at " << x;
    for (uint32_t x : {32u, 50u, 63u}) EXPECT_GT(at(x, 2), at(x, 0) + 100) << "blue at " << x;
}

// The two rows are a grid 8 px by 8 px: the fields, one under the other, 8 px apart.
TEST_F(ImportVideoSnapshot, ItsRowsAreAGridEightPixelsApart) {
    ORVANE_REQUIRE_PEER(test::numpy_pil_and_scipy());
    (void)state_of(dir / "clip.avi", {});
    const auto fields = test::whole_fields(test::probe_frame(dir / "s.png").fields);
    ASSERT_EQ(fields.size(), 2u) << "Limit To Every and Maximum Frames";
    // The bottom edge is the field's last row, so the 1 leaves just the rows between: a bottom at
    // 99 and the next top at 108 give 8.
    EXPECT_EQ(fields[1][2] - fields[0][3] - 1.0, 8.0);
    EXPECT_EQ(fields[1][0], fields[0][0]) << "the fields in one column";
}

}  // namespace
}  // namespace orvane
