// The one-click tone corrections from the menu in windowless runs: the exported picture
// against the same operation run here through apply_op on the same file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/json/json_record.h"
#include "base/json/json_value.h"
#include "commands/core_startup.h"
#include "io/flat/raster_open.h"
#include "io/raster_export.h"
#include "ops/apply_op.h"
#include "peer_required.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"

namespace orvane {
namespace {

// Has ImageMagick print one pixel as text instead of writing a picture: x 79 and y 23 give the
// format "%[pixel:p{79,23}]", and the answer reads like "srgb(255,255,255)".
std::string pixel_at(const std::filesystem::path& file, int x, int y) {
    const std::string format = "%[pixel:p{" + std::to_string(x) + "," + std::to_string(y) + "}]";
    return test::run_tool({"convert", file.string(), "-format", format, "info:"}).out;
}

// The file opened as the program opens it, the operations applied in turn to its layer
// with apply_op, and the result exported as the program exports it.
bool expected_by_apply_op(const std::filesystem::path& in, const std::vector<std::string>& ids,
                          const std::filesystem::path& out) {
    Result<Document> opened = open_raster_image(in);
    if (!opened.ok()) return false;
    Document doc = std::move(opened).value();
    // The empty check must come first, since back() on an empty list is undefined; a layer without
    // tiles has nothing to work on.
    if (doc.layers.empty() || !doc.layers.back().tiles()) return false;
    // A reference into the document, not a copy, so that the export below sees the changed tiles.
    TileMap& tiles = *doc.layers.back().tiles();
    const OpContext context{Rect{0, 0, int32_t(doc.width), int32_t(doc.height)}, Rgb{}, Rgb{1.f, 1.f, 1.f}};
    for (const std::string& id : ids) {
        ApplyOpResult result = apply_op(id, tiles, nullptr, {}, context);
        if (!result.ok()) return false;
        // Each result is the input of the next operation, so the order of ids matters. A failing
        // operation returns before anything is exported.
        tiles = std::move(result).value();
    }
    return export_document_default(doc, out).ok();
}

// Runs before each test. The core is started in the test process because apply_op is called here
// directly and not only in the launched program, and start_core has to bear repeated calls when
// several tests share a process. ImageMagick's convert makes the input pictures, so the tests
// depend on it.
class ToneCorrectionShots : public ::testing::Test {
protected:
    void SetUp() override {
        start_core(CoreServices{});
        ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
        dir = test::scratch_folder("tone-shots");
    }
    std::filesystem::path dir;
};

// "+append" sets the two 40x24 blocks side by side, giving 80x24. Pixel 0,0 lies in the grey of 10
// and 79,23, the last one, in the grey of 200; the stretch must take them to 0 and 255. The undo
// list must hold this one entry and nothing else.
TEST_F(ToneCorrectionShots, AutoToneStretchesTwoGreysToBlackAndWhiteAsOneStep) {
    const auto in = dir / "in.png", out = dir / "out.png";
    ASSERT_EQ(test::run_tool({"convert", "-size", "40x24", "xc:rgb(10,10,10)", "(", "-size", "40x24",
                              "xc:rgb(200,200,200)", ")", "+append", "-depth", "8", "PNG32:" + in.string()})
                  .exit_code,
              0);
    const test::SnapshotShot r = test::snapshot_run({in.string(), "--lang", "en", "--action", "image.auto_tone", "--export", out.string()});
    ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
    EXPECT_EQ(test::strings_at(r.state, "undo"), std::vector<std::string>{"Auto Tone"});
    EXPECT_EQ(pixel_at(out, 0, 0), "srgb(0,0,0)");
    EXPECT_EQ(pixel_at(out, 79, 23), "srgb(255,255,255)");
}

// "-append" puts the flat 96x16 strip under the 96x64 ramp, so the input is 96x80. Each correction
// starts again from this same file and writes to files named after its id, so no result feeds into
// another.
TEST_F(ToneCorrectionShots, EachCorrectionExportsWhatApplyOpMakesOfTheSameFile) {
    const auto in = dir / "in.png";
    // A colour cast over a ramp with some flat areas: every correction has work to do.
    ASSERT_EQ(test::run_tool({"convert", "-size", "96x64", "gradient:rgb(40,30,20)-rgb(210,190,150)", "(", "-size",
                              "96x16", "xc:rgb(120,80,60)", ")", "-append", "-depth", "8", "PNG32:" + in.string()})
                  .exit_code,
              0);
    for (const char* id : {"image.auto_contrast", "image.auto_color", "image.adjust.equalize", "filter.blur.average",
                           "filter.stylize.solarize"}) {
        SCOPED_TRACE(id);
        const auto out = dir / (std::string(id) + ".png"), expected = dir / (std::string(id) + ".expected.png");
        ASSERT_TRUE(expected_by_apply_op(in, {id}, expected));
        const test::SnapshotShot r = test::snapshot_run({in.string(), "--lang", "en", "--action", id, "--export", out.string()});
        ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
        EXPECT_EQ(test::strings_at(r.state, "undo").size(), 1u);
        // Only the first character is compared: a whole count begins with 0 only when it is 0.
        EXPECT_EQ(test::differing_pixels(expected, out).substr(0, 1), "0");
        // Guards the check above, which would also pass if the correction did nothing in both
        // runs.
        EXPECT_NE(test::differing_pixels(in, out).substr(0, 1), "0");
    }
}

// One run carries all five actions, and the expected picture applies the same ids in the same
// order. Running them singly would not show whether each one starts from the result of the one
// before.
TEST_F(ToneCorrectionShots, RunTogetherTheFiltersAreTheRecentFiltersNewestFirst) {
    const auto in = dir / "in.png", out = dir / "out.png", expected = dir / "expected.png";
    ASSERT_EQ(test::run_tool({"convert", "-size", "48x48", "gradient:rgb(250,20,20)-rgb(20,20,250)", "-depth", "8",
                              "PNG32:" + in.string()})
                  .exit_code,
              0);
    const std::vector<std::string> ids{"image.auto_contrast", "image.auto_color", "image.adjust.equalize",
                                       "filter.blur.average", "filter.stylize.solarize"};
    ASSERT_TRUE(expected_by_apply_op(in, ids, expected));
    std::vector<std::string> args{in.string(), "--lang", "en"};
    for (const std::string& id : ids) args.insert(args.end(), {"--action", id});
    args.insert(args.end(), {"--export", out.string()});
    const test::SnapshotShot r = test::snapshot_run(args);
    ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
    // The undo list runs from oldest to newest, one entry for each action.
    EXPECT_EQ(test::strings_at(r.state, "undo"),
              (std::vector<std::string>{"Auto Contrast", "Auto Color", "Equalize", "Average", "Solarize"}));
    // Newest first, so the reverse of the undo order: Solarize ran fifth and Average fourth. The
    // three corrections whose ids start with "image." leave undo entries but do not count as
    // recent filters.
    EXPECT_EQ(test::strings_at(r.state, "recent_filters"),
              (std::vector<std::string>{"filter.stylize.solarize", "filter.blur.average"}));
    EXPECT_EQ(test::differing_pixels(expected, out).substr(0, 1), "0");
}

}  // namespace
}  // namespace orvane
