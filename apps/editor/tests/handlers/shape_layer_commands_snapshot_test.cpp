// "window.shapes.add.<n>" in windowless runs: a built-in shape added as a layer centred at
// a third of the smaller side in the foreground colour, and the ids that do nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/flat/image_decode.h"
#include "peer_required.h"
#include "support/snapshot_shot.h"
#include "ui/shape_polygons.h"

namespace orvane {
namespace {

using Names = std::vector<std::string>;

// A state that is no object, a missing key or a value that is no array gives an empty list, so a
// caller comparing bounds sees a plain mismatch.
std::vector<double> numbers_of(const JsonValue& state, std::string_view key) {
    std::vector<double> out;
    const JsonValue* v = state.kind() == JsonValue::Kind::Object ? state.find(key) : nullptr;
    if (!v || v->kind() != JsonValue::Kind::Array) return out;
    for (const JsonValue& e : v->as_array()) out.push_back(e.as_number().as_f64());
    return out;
}

// The tests run the editor as its own process on a transparent picture, then check the state it
// reports and the picture it writes.
class ShapeLayerShots : public ::testing::Test {
protected:
    void SetUp() override {
        ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
        dir = test::scratch_folder("shape-layer-shots");
    }
    // The size makes the file name, so asking twice for one size in a test writes the same file
    // again.
    std::filesystem::path clear_picture(int w, int h) {
        const auto p = dir / ("clear-" + std::to_string(w) + "x" + std::to_string(h) + ".png");
        // PNG32 keeps an alpha channel in the file. EXPECT rather than ASSERT, because ASSERT
        // returns without a value and this function must return a path.
        EXPECT_EQ(test::run_tool({"convert", "-size", std::to_string(w) + "x" + std::to_string(h), "xc:none",
                                  "PNG32:" + p.string()})
                      .exit_code,
                  0);
        return p;
    }
    std::filesystem::path dir;
};

TEST_F(ShapeLayerShots, ASpeechBubbleIsAddedCentredAtAThirdOfTheSmallerSide) {
    const auto in = clear_picture(1000, 600);
    const auto out = dir / "bubble.png";
    const auto shot = test::snapshot_after_actions(in, {"window.shapes.add.9"}, out);
    EXPECT_EQ(test::strings_at(shot.state, "undo"), Names{"Add Speech Bubble"});
    // The 200 × 200 picture at (400, 200) keeps a clear 1-pixel margin: its content spans
    // 401 … 598 by 201 … 398.
    EXPECT_EQ(numbers_of(shot.state, "active_bounds"), (std::vector<double>{401, 201, 198, 198}));
    auto picture = decode_image_file(out);
    ASSERT_TRUE(picture);
    // The lambda below reads u8 with four samples to a pixel, so both facts must hold before it
    // runs.
    ASSERT_TRUE(layout_is_8bit(picture->layout));
    ASSERT_EQ(layout_channels(picture->layout), 4u);
    const auto pixel = [&](int x, int y) {
        const uint8_t* p = &picture->u8[(size_t(y) * picture->width + size_t(x)) * 4];
        return std::array<int, 4>{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(pixel(500, 300), (std::array<int, 4>{0, 0, 0, 255}));  // black foreground
    // The square's last column is 400 + 200 - 1 = 599 and its last row 200 + 200 - 1 = 399, so
    // these four pixels lie in the clear margin.
    for (const auto& corner : {pixel(400, 200), pixel(599, 200), pixel(400, 399), pixel(599, 399)})
        EXPECT_EQ(corner, (std::array<int, 4>{0, 0, 0, 0}));
}

TEST_F(ShapeLayerShots, APlusSignIsReadAndOtherRestsOrSmallDocumentsDoNothing) {
    const auto in = clear_picture(90, 90);
    EXPECT_EQ(test::strings_at(test::snapshot_after_actions(in, {"window.shapes.add.+3"}).state, "undo"),
              Names{"Add Triangle"});
    // One run for each id, so an id that wrongly adds a layer is named by its own failure. The
    // last number is too large for 32 bits.
    for (const char* id : {"window.shapes.add.10", "window.shapes.add.-1", "window.shapes.add.+",
                           "window.shapes.add.", "window.shapes.add.3x", "window.shapes.add.99999999999"})
        EXPECT_EQ(test::strings_at(test::snapshot_after_actions(in, {id}).state, "undo"), Names{}) << id;
    // A third of 8 is under 3 pixels, and the margin takes one from each side, which leaves next
    // to nothing to draw.
    const auto thin = clear_picture(8, 500);
    EXPECT_EQ(test::strings_at(test::snapshot_after_actions(thin, {"window.shapes.add.0"}).state, "undo"), Names{});
}

TEST_F(ShapeLayerShots, TheShapesFlyoutsCellsAddTheirShapes) {
    // The flyout hangs left of the panel strip; its first built-in cell and its first
    // custom cell (the built-in custom "Heart") where the frame puts them.
    const auto in = clear_picture(300, 240);
    // The clicks are fixed window pixels, so they hold only for this window size and flyout
    // layout. The second click finds the flyout still open after the first.
    const auto shot = test::snapshot_run({in.string(), "--lang", "en", "--size", "1600x1000", "--then-action",
                                          "window.shapes", "--click", "1070,140", "--click", "1070,257"});
    ASSERT_EQ(shot.run.exit_code, 0) << shot.run.err;
    EXPECT_EQ(test::strings_at(shot.state, "undo"), (Names{"Add Rectangle", "Add Heart"}));
    // The heart, the active layer, lies inside its 80 × 80 square at (110, 80).
    const auto heart = numbers_of(shot.state, "active_bounds");
    ASSERT_EQ(heart.size(), 4u);
    // The square covers 110 to 189 across and 80 to 159 down. Inside its margin the content starts
    // at 111 and 81 or later, and start plus size, one past the last pixel, is at most 189 and
    // 159.
    EXPECT_GE(heart[0], 111);
    EXPECT_GE(heart[1], 81);
    EXPECT_LE(heart[0] + heart[2], 189);
    EXPECT_LE(heart[1] + heart[3], 159);
    // The rectangle cell's thumbnail, grey 0.85 (217) on the cell's #0B0B0B.
    auto picture = decode_image_file(shot.picture);
    ASSERT_TRUE(picture);
    const uint32_t ch = layout_channels(picture->layout);
    // The first sample is read where the first click landed, the second 20 pixels up and left of
    // it, off the thumbnail's shape. Only the first channel is compared.
    EXPECT_EQ(picture->u8[(size_t(140) * picture->width + 1070) * ch], 217);
    EXPECT_EQ(picture->u8[(size_t(120) * picture->width + 1050) * ch], 0x0B);
}

TEST_F(ShapeLayerShots, TheStarCoversWhatImageMagickDrawsForItsPoints) {
    ORVANE_REQUIRE_PEER(test::tool_present("/usr/bin/python3", "python3"));
    const auto in = clear_picture(900, 900);
    const auto ours = dir / "star-ours.png", peer = dir / "star-peer.png";
    test::snapshot_after_actions(in, {"window.shapes.add.5"}, ours);
    // The 300 × 300 picture at (300, 300): each unit point p at 300 + p × 298 + 1, less
    // half a pixel because ImageMagick's coordinates name pixel centres.
    std::string points;
    const ui::ShapePolygons star = ui::builtin_shape_polygon(5);
    // For example p.x = 0 gives 300.5, 0.5 gives 449.5 and 1 gives 598.5.
    for (const Point2f& p : star[0])
        points += std::to_string(300.f + p.x * 298.f + 0.5f) + "," + std::to_string(300.f + p.y * 298.f + 0.5f) + " ";
    ASSERT_EQ(test::run_tool({"convert", "-size", "900x900", "xc:none", "-fill", "black", "-draw", "polygon " + points,
                              "PNG32:" + peer.string()})
                  .exit_code,
              0);
    // The score is the pixels both stars cover divided by those either covers, counting alpha of
    // 128 and up, so soft edges become a yes or no. Two empty pictures would divide by zero and
    // end the script with an error.
    const test::ToolRun iou = test::run_tool(
        {"/usr/bin/python3", "-c",
         "import sys\nimport numpy as np\nfrom PIL import Image\n"
         "a = np.asarray(Image.open(sys.argv[1]).convert('RGBA'))[..., 3] >= 128\n"
         "b = np.asarray(Image.open(sys.argv[2]).convert('RGBA'))[..., 3] >= 128\n"
         "print(round(float((a & b).sum()) / float((a | b).sum()), 4))\n",
         ours.string(), peer.string()});
    // Checked first because std::stod throws when the script printed no number.
    ASSERT_EQ(iou.exit_code, 0) << iou.err;
    EXPECT_GE(std::stod(iou.out), 0.99) << iou.out;
}

// Presets are numbered apart from the built-in shapes: 9 adds a Speech Bubble under "add" but is
// past the end here, where 8 is the last.
TEST_F(ShapeLayerShots, APresetIdPastTheListDoesNothing) {
    const auto in = clear_picture(90, 90);
    EXPECT_EQ(test::strings_at(test::snapshot_after_actions(in, {"window.shapes.preset.8"}).state, "undo"),
              Names{"Add Cross"});
    for (const char* id : {"window.shapes.preset.9", "window.shapes.preset.x", "window.shapes.preset."})
        EXPECT_EQ(test::strings_at(test::snapshot_after_actions(in, {id}).state, "undo"), Names{}) << id;
}

}  // namespace
}  // namespace orvane
