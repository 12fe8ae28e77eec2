// The history brush end to end in windowless runs: on a picture whose left half is black
// and right half white, it paints back the opened picture where it lay, and after a crop
// to the white half it no longer copies the old canvas's black pixels into the new one;
// after a flip or turn of the canvas it paints the opened picture flipped or turned alike.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "io/flat/image_decode.h"
#include "peer_required.h"
#include "support/calibrated_page_runs.h"
#include "support/snapshot_shot.h"

namespace orvane {
namespace {

using Names = std::vector<std::string>;

class HistoryBrushSnapshot : public test::CalibratedPageRuns {
protected:
    void SetUp() override {
        ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
        dir = test::scratch_folder("history-brush-runs");
        in = dir / "halves.png";
        ASSERT_EQ(test::run_tool({"convert", "-size", "200x150", "xc:white", "-fill", "black", "-draw",
                                  "rectangle 0,0 99,149", "PNG24:" + in.string()})
                      .exit_code,
                  0);
    }

    // Window points of document points, for the origin `o` of a run.
    static std::string segment(std::array<int, 2> o, int x0, int y0, int x1, int y1) {
        return point(o[0] + x0, o[1] + y0) + "," + point(o[0] + x1, o[1] + y1);
    }
    int red_at(const std::filesystem::path& png, int x, int y) const {
        auto decoded = decode_image_file(png);
        if (!decoded || !layout_is_8bit(decoded->layout)) return -1;
        const uint32_t ch = layout_channels(decoded->layout);
        return decoded->u8[(size_t(y) * decoded->width + size_t(x)) * ch];
    }
};

TEST_F(HistoryBrushSnapshot, PaintsTheOpenedPictureBackWhereItLay) {
    const auto o = origin_after({});
    const auto out = dir / "restored.png";
    // A black stroke across the white half, then the history brush down through it.
    const auto r = run({"--then-tool", "brush", "--drag", segment(o, 110, 75, 190, 75), "--then-tool", "history_brush",
                        "--drag", segment(o, 150, 40, 150, 110), "--export", out.string()});
    ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
    EXPECT_EQ(test::strings_at(r.state, "undo"), (Names{"Brush", "History Brush"}));
    EXPECT_EQ(red_at(out, 150, 75), 255);  // white again where both crossed
    EXPECT_EQ(red_at(out, 120, 75), 0);    // the stroke elsewhere stays
    EXPECT_EQ(red_at(out, 50, 75), 0);     // the black half untouched
}

TEST_F(HistoryBrushSnapshot, AfterACropItCopiesNothingFromTheOldCanvasPosition) {
    // Select the white half and crop to it: the canvas is 100 × 150 and all white.
    const auto o = origin_after({});
    const std::vector<std::string> crop{"--then-tool", "marquee_rect", "--drag", segment(o, 100, 0, 200, 150),
                                        "--then-action", "image.crop"};
    const auto cropped = origin_after(crop);
    std::vector<std::string> steps = crop;
    const auto out = dir / "after-crop.png";
    steps.insert(steps.end(), {"--then-tool", "history_brush", "--drag", segment(cropped, 20, 40, 20, 110), "--export",
                               out.string()});
    const auto r = run(steps);
    ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
    EXPECT_EQ(test::strings_at(r.state, "alerts"), Names{});
    EXPECT_EQ(test::strings_at(r.state, "undo"), (Names{"Select", "Crop", "History Brush"}));
    // The opened picture's black half lay at these canvas pixels before the crop; the
    // history brush must not bring it here.
    EXPECT_EQ(red_at(out, 20, 75), 255);
    EXPECT_EQ(red_at(out, 20, 45), 255);
}

// Rotate 180° and Flip Horizontal both bring the white half to the left: a black stroke
// there, then the history brush through it, must give white back (the opened picture
// turned as the canvas was), not the opened picture's black left half.
TEST_F(HistoryBrushSnapshot, AfterAFlipOrHalfTurnItPaintsThePictureTurnedAlike) {
    for (const std::string turn : {"image.rotate.180", "image.rotate.flip_h"}) {
        SCOPED_TRACE(turn);
        const std::vector<std::string> turned{"--then-action", turn};
        const auto o = origin_after(turned);
        std::vector<std::string> steps = turned;
        const auto out = dir / "after-turn.png";
        steps.insert(steps.end(), {"--then-tool", "brush", "--drag", segment(o, 10, 75, 90, 75), "--then-tool",
                                   "history_brush", "--drag", segment(o, 50, 40, 50, 110), "--export", out.string()});
        const auto r = run(steps);
        ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
        EXPECT_EQ(test::strings_at(r.state, "alerts"), Names{});
        ASSERT_EQ(test::strings_at(r.state, "undo").size(), 3u);
        EXPECT_EQ(red_at(out, 50, 75), 255);   // the stroke painted back to white
        EXPECT_EQ(red_at(out, 50, 45), 255);   // white stays white
        EXPECT_EQ(red_at(out, 20, 75), 0);     // the stroke elsewhere stays
        EXPECT_EQ(red_at(out, 150, 75), 0);    // the turned black half untouched
    }
}

}  // namespace
}  // namespace orvane
