/*
 * Resizes small in-memory documents and checks the pixels, the things placed on the canvas and the
 * undo history together. Most tests build a Document, move it into an EditSession, call the resize
 * directly or through its dialog command, and then read the session back. A resize has to be a
 * single undo step however many parts of the document it touches, and a refused one must leave no
 * step. Nearest-neighbour output is also compared byte for byte with numpy, through raw files in a
 * temporary folder. Tests that go through dialog commands need the commands registered first,
 * which their fixture does.
 */
#include "image/image_size.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "base/parallel.h"
#include "canvas_document_fixture.h"
#include "image/neural_filters.h"
#include "model/smart_object.h"
#include "ops/blur_sharpen/blur_sharpen_ops.h"
#include "ops/dialog_command_runner.h"
#include "ops/registry/register_operations.h"
#include "pixels/resample_raster.h"
#include "support/peer_required.h"
#include "support/run_tool.h"
#include "support/temp_folder.h"

namespace orvane {
namespace {

using testing::canvas_document;
using testing::map_of;
using testing::same_pixels;
using testing::tiles_of;
using testing::undo_names;

constexpr const char* kPython = "/usr/bin/python3";
const Rgba kRed{1.f, 0.f, 0.f, 1.f};
const Rgba kWhite{1.f, 1.f, 1.f, 1.f};

// Writes each pixel from the origin, so the alpha bounds of an opaque fill are exactly (0, 0, w,
// h); tests below rely on that.
TileMap filled(int32_t w, int32_t h, const Rgba& colour) {
    TileMap tiles;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) tiles.write_pixel(x, y, colour);
    return tiles;
}

// An opaque 8-bit picture whose every pixel differs from its neighbours.
TileMap numbered(int32_t w, int32_t h) {
    // The values wrap at 256, so in a picture 300 wide column 256 repeats column 0: both give red
    // 0 and blue y % 256. Neighbours still differ, which is what exposes a sample taken one pixel
    // off. Each value is a whole number over 255, so rgb_bytes gets the same number back.
    TileMap tiles;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            tiles.write_pixel(x, y, Rgba{float(x % 256) / 255.f, float(y % 256) / 255.f, float((x * 3 + y) % 256) / 255.f, 1.f});
    return tiles;
}

// Packs rows from top to bottom with three bytes a pixel and no padding, the layout that numpy's
// reshape(height, width, 3) expects. Alpha is dropped.
std::vector<uint8_t> rgb_bytes(const TileMap& tiles, int32_t w, int32_t h) {
    std::vector<uint8_t> bytes;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const Rgba p = tiles.read_pixel(x, y);
            // Rounds instead of truncating, because k / 255.f * 255.f can fall just below k. There
            // is no clamp, so values have to lie in 0..1.
            for (const float v : {p.r, p.g, p.b}) bytes.push_back(uint8_t(std::lround(v * 255.f)));
        }
    return bytes;
}

TEST(ImageSizePeer, NearestNeighbourIsTheFlooredCentreMapOfNumpy) {
    ORVANE_REQUIRE_PEER(test::tool_answers({kPython, "-c", "import numpy"}, "python3-numpy"));
    const TileMap source = numbered(300, 200);
    Document doc = canvas_document(300, 200, {source});
    doc.guides = {Guide{true, 100.f}, Guide{false, 100.f}};
    // A single selected pixel is enough: the resize has to drop the selection, and undo has to
    // bring it back.
    MaskTiles selection;
    selection.write_value(10, 10, 1.f);
    doc.selection = selection;
    EditSession session(std::move(doc));

    ASSERT_TRUE(resize_image(session, 450, 300, uint32_t(ResampleMethod::NearestNeighbor)).ok());
    EXPECT_EQ(session.document.width, 450u);
    EXPECT_EQ(session.document.height, 300u);
    EXPECT_EQ(undo_names(session), (std::vector<std::string>{"Image Size"}));
    EXPECT_EQ(session.document.guides, (std::vector<Guide>{Guide{true, 150.f}, Guide{false, 150.f}}));
    EXPECT_FALSE(session.document.selection.has_value());

    test::TempDir dir("orvane-image-size-peer");
    const std::vector<uint8_t> in = rgb_bytes(source, 300, 200);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // Python opens the file.
    std::ofstream(dir.file("in.raw"), std::ios::binary).write(reinterpret_cast<const char*>(in.data()), std::streamsize(in.size()));
    // Under python -c, argv[0] is "-c", so the input path is argv[1] and the output path argv[2].
    // Rows are picked first and columns second, which leaves the result as 300 rows of 450 pixels.
    const std::string script =
        "import sys, numpy as np\n"
        "a = np.fromfile(sys.argv[1], dtype=np.uint8).reshape(200, 300, 3)\n"
        "ys = np.floor((np.arange(300) + 0.5) / 1.5).astype(int)\n"
        "xs = np.floor((np.arange(450) + 0.5) / 1.5).astype(int)\n"
        "a[ys][:, xs].tofile(sys.argv[2])\n";
    const test::ToolRun run = test::run_tool({kPython, "-c", script, dir.file("in.raw").string(), dir.file("out.raw").string()});
    ASSERT_TRUE(run.started && run.exit_code == 0) << run.err;
    std::ifstream peer_file(dir.file("out.raw"), std::ios::binary);
    const std::vector<uint8_t> peer((std::istreambuf_iterator<char>(peer_file)), {});
    const std::vector<uint8_t> ours = rgb_bytes(tiles_of(session, 0), 450, 300);
    // Must stop the test on a mismatch, since the loop below indexes peer with the size of ours.
    ASSERT_EQ(ours.size(), peer.size());
    size_t differing = 0;
    for (size_t i = 0; i < ours.size(); ++i) differing += ours[i] != peer[i];
    EXPECT_EQ(differing, 0u);  // AE 0

    // One undo has to restore the size, guides, selection and pixels together.
    ASSERT_TRUE(session.undo().ok());
    EXPECT_EQ(session.document.width, 300u);
    EXPECT_EQ(session.document.guides[0].pos, 100.f);
    ASSERT_TRUE(session.document.selection.has_value());
    EXPECT_TRUE(same_pixels(tiles_of(session, 0), source));
}

// 30001 is the first size above the range and 0 the first below it, tried on both axes for the
// upper limit.
TEST(ImageSize, SizesOutsideTheRangeAndTooLargeAreasRecordNothing) {
    EditSession session(canvas_document(100, 100, {map_of({{1, 1, kRed}})}));
    for (const auto& [w, h] : {std::pair{30001u, 10u}, std::pair{10u, 30001u}, std::pair{0u, 10u}}) {
        const Status status = resize_image(session, w, h, 0);
        ASSERT_FALSE(status.ok());
        EXPECT_EQ(status.error(), CoreError::message("size must be 1..30000 px"));
    }
    // Content far outside a small canvas grows past the dense-buffer limit.
    EditSession wide(canvas_document(10, 10, {map_of({{0, 0, kRed}, {20, 0, kRed}, {0, 20, kRed}})}));
    // 30000 x 30000 passes the range check, so this reaches the later area check. The content
    // spans 21 pixels a side and the scale is 3000, which would need 63000 x 63000 pixels. The
    // width and the undo list are read afterwards to show that the failure left the document as it
    // was.
    const Status status = resize_image(wide, 30000, 30000, 4);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error(), CoreError::message("the area is too large to process"));
    EXPECT_EQ(wide.document.width, 10u);
    EXPECT_TRUE(wide.history.undo_list().empty());
    EXPECT_TRUE(session.history.undo_list().empty());
}

// Both axes double, so every expected coordinate and length is twice its source value. The text
// size doubles too, from 12 to 24.
TEST(ImageSize, MasksChannelsQuickMaskPlacementAndTextFollowInTheSameStep) {
    Document doc = canvas_document(100, 50, {filled(100, 50, kRed), TileMap{}});
    SmartObject smart;
    smart.quad = {Point2f{10.f, 10.f}, Point2f{60.f, 10.f}, Point2f{60.f, 40.f}, Point2f{10.f, 40.f}};
    doc.layers[0].smart = std::make_unique<SmartObject>(smart);
    TextMeta text;
    text.x = 20.f;
    text.y = 30.f;
    text.size = 12.f;
    doc.layers[1].text = text;
    MaskTiles channel;
    // A line one pixel high at row 4, columns 0 to 39. After doubling, the centre of (40, 9) falls
    // in source pixel (20, 4), on the line, while (40, 20) falls in row 10, well off it.
    for (int32_t x = 0; x < 40; ++x) channel.write_value(x, 4, 1.f);
    doc.channels.push_back(AlphaChannel{"Alpha 1", channel});
    Layer quick = doc.new_raster_layer("Quick Mask");
    quick.content = filled(10, 10, kWhite);
    doc.quick_mask = std::move(quick);
    EditSession session(std::move(doc));

    ASSERT_TRUE(resize_image(session, 200, 100, 4).ok());
    // A reference to the live document and not a snapshot, so the checks after undo read the
    // restored state through the same name.
    const Document& d = session.document;
    EXPECT_EQ(undo_names(session), (std::vector<std::string>{"Image Size"}));
    EXPECT_EQ(d.layers[0].smart->quad[2], (Point2f{120.f, 80.f}));
    EXPECT_EQ(d.layers[1].text->x, 40.f);
    EXPECT_EQ(d.layers[1].text->y, 60.f);
    EXPECT_EQ(d.layers[1].text->size, 24.f);
    EXPECT_TRUE(d.layers[1].tiles()->empty());  // an empty layer stays empty
    EXPECT_NEAR(d.channels[0].mask.read_value(40, 9), 1.f, 1e-5f);
    EXPECT_EQ(d.channels[0].mask.read_value(40, 20), 0.f);
    // The exact bounds also show that resampling adds no faint fringe around the 10 x 10 square.
    EXPECT_EQ(d.quick_mask->tiles()->alpha_bounds(), (Rect{0, 0, 20, 20}));
    EXPECT_EQ(tiles_of(session, 0).alpha_bounds(), (Rect{0, 0, 200, 100}));

    ASSERT_TRUE(session.undo().ok());
    EXPECT_EQ(d.layers[0].smart->quad[2], (Point2f{60.f, 40.f}));
    EXPECT_EQ(d.layers[1].text->size, 12.f);
    EXPECT_EQ(d.channels[0].mask.read_value(39, 4), 1.f);
    EXPECT_EQ(d.quick_mask->tiles()->alpha_bounds(), (Rect{0, 0, 10, 10}));
}

// The canvas grows by 101 columns, and half of that is 50.5. The guide at 10 must move by the same
// rounded 51 as the pixels, to 61; rounding the two differently would part them by a pixel.
TEST(CanvasSize, TheCentreAnchorRoundsHalfAwayFromZero) {
    Document doc = canvas_document(100, 100, {map_of({{0, 0, kRed}})});
    doc.guides = {Guide{true, 10.f}};
    EditSession session(std::move(doc));
    ASSERT_TRUE(resize_canvas(session, 201, 100, 4, std::nullopt).ok());
    EXPECT_EQ(session.document.width, 201u);
    EXPECT_EQ(tiles_of(session, 0).read_pixel(51, 0), kRed);  // dx = round(50.5) = 51
    EXPECT_EQ(session.document.guides[0].pos, 61.f);
    EXPECT_EQ(undo_names(session), (std::vector<std::string>{"Canvas Size"}));
    // The same size records nothing; outside the range fails.
    ASSERT_TRUE(resize_canvas(session, 201, 100, 4, std::nullopt).ok());
    EXPECT_EQ(resize_canvas(session, 30001, 100, 4, std::nullopt).error(), CoreError::message("size must be 1..30000 px"));
    // Still the one step from the first call: neither the unchanged size nor the refused one added
    // to it.
    EXPECT_EQ(session.history.undo_count(), 1u);
}

// Anchor 0 keeps the old picture at the origin, so the new area lies to the right and below.
TEST(CanvasSize, ExtensionPaintsTheNewAreaOfAnOpaqueBottomOnly) {
    EditSession session(canvas_document(100, 100, {filled(100, 100, kRed)}));
    ASSERT_TRUE(resize_canvas(session, 200, 200, 0, Rgb{1.f, 1.f, 1.f}).ok());
    const TileMap& tiles = tiles_of(session, 0);
    // The first new column, the first new row, the far corner and a point inside the right-hand
    // strip. With the check of (99, 99) below, this pins the border between old and new to the
    // pixel.
    for (const auto& [x, y] : {std::pair{100, 0}, std::pair{0, 100}, std::pair{199, 199}, std::pair{150, 50}})
        EXPECT_EQ(tiles.read_pixel(x, y), kWhite) << x << "," << y;
    EXPECT_EQ(tiles.read_pixel(99, 99), kRed);
    EXPECT_EQ(undo_names(session), (std::vector<std::string>{"Canvas Size"}));
    ASSERT_TRUE(session.undo().ok());
    EXPECT_EQ(session.document.width, 100u);
    EXPECT_TRUE(same_pixels(tiles_of(session, 0), filled(100, 100, kRed)));

    // A transparent centre pixel (50, 50): nothing is painted; the canvas still grows.
    TileMap holed = filled(100, 100, kRed);
    holed.write_pixel(50, 50, Rgba{});
    EditSession transparent(canvas_document(100, 100, {holed}));
    ASSERT_TRUE(resize_canvas(transparent, 200, 200, 0, Rgb{1.f, 1.f, 1.f}).ok());
    EXPECT_EQ(tiles_of(transparent, 0).read_pixel(150, 150), Rgba{});
    EXPECT_EQ(undo_names(transparent), (std::vector<std::string>{"Canvas Size"}));
}

// Anchor 8 holds the bottom right corner, so the content moves by 50 - 100 = -50 on both axes: (0,
// 0) goes to (-50, -50) and (99, 99) to (49, 49). Tiles accept negative coordinates, and the
// bounds stay 100 x 100 although the canvas is only 50 x 50.
TEST(CanvasSize, ShrinkingKeepsThePixelsOutsideTheCanvas) {
    EditSession session(canvas_document(100, 100, {map_of({{0, 0, kRed}, {99, 99, kRed}})}));
    ASSERT_TRUE(resize_canvas(session, 50, 50, 8, Rgb{1.f, 1.f, 1.f}).ok());
    const TileMap& tiles = tiles_of(session, 0);
    EXPECT_EQ(tiles.read_pixel(-50, -50), kRed);
    EXPECT_EQ(tiles.read_pixel(49, 49), kRed);
    EXPECT_EQ(tiles.alpha_bounds(), (Rect{-50, -50, 100, 100}));
}

TEST(RasterContentBounds, OnlyPixelsAboveZeroAlphaCount) {
    // The bounds are tight to the pixel, not to the tile that holds it.
    EXPECT_EQ(raster_content_bounds(map_of({{300, 5, kRed}})), (Rect{300, 5, 1, 1}));
    TileMap clear;
    // White with zero alpha: the pixel has been written but shows nothing, so the result is no
    // rectangle at all instead of an empty one.
    clear.write_pixel(3, 3, Rgba{1.f, 1.f, 1.f, 0.f});
    EXPECT_FALSE(raster_content_bounds(clear).has_value());
}

// SetUp runs before each test of the fixture, so registering the commands has to tolerate being
// repeated in one process.
class ImageSizeRows : public ::testing::Test {
protected:
    void SetUp() override { register_image_size_commands(); }
};

TEST_F(ImageSizeRows, ImageSizeKeepsTheAspectAndRecordsOneStep) {
    EditSession session(canvas_document(300, 200, {numbered(300, 200)}));
    // With constrain on, the height of 200 that is sent gives way to the one that follows from the
    // width: 200 * 450 / 300 = 300.
    ASSERT_TRUE(run_dialog_command(session, "image.size",
                                   {{"width", 450.f}, {"height", 200.f}, {"constrain", 1.f}, {"resample", 5.f},
                                    {"resolution", 144.f}})
                    .ok());
    EXPECT_EQ(session.document.width, 450u);
    EXPECT_EQ(session.document.height, 300u);
    // The info map holds text, so the float 144 is stored without a decimal point.
    EXPECT_EQ(session.document.info.at("resolution"), "144");
    EXPECT_EQ(undo_names(session), (std::vector<std::string>{"Image Size"}));
    // The current size resamples nothing.
    ASSERT_TRUE(run_dialog_command(session, "image.size", {{"width", 450.f}, {"height", 300.f}, {"resolution", 144.f}}).ok());
    EXPECT_EQ(session.history.undo_count(), 1u);
}

// The resolution is kept as the shortest decimal that reads back as the same float, as
// the file readers write it: no digits are lost to a fixed two-decimal form.
TEST_F(ImageSizeRows, TheResolutionIsKeptInItsShortestExactForm) {
    // With two fixed decimals 299.999 would turn into 300.00 and 0.004 into 0.00; the other values
    // cover whole numbers and exact binary fractions.
    const std::vector<std::pair<float, std::string>> cases = {
        {300.f, "300"}, {72.5f, "72.5"}, {72.125f, "72.125"}, {299.999f, "299.999"}, {0.004f, "0.004"}};
    for (const auto& [ppi, text] : cases) {
        SCOPED_TRACE(text);
        EditSession session(canvas_document(30, 20, {numbered(30, 20)}));
        // The size equals the canvas and resampling is off, so the resolution is the sole change,
        // and it still has to record a step.
        ASSERT_TRUE(run_dialog_command(session, "image.size",
                                       {{"width", 30.f}, {"height", 20.f}, {"do_resample", 0.f}, {"resolution", ppi}})
                        .ok());
        EXPECT_EQ(session.document.info.at("resolution"), text);
        EXPECT_EQ(undo_names(session), (std::vector<std::string>{"Image Size"}));
    }
}

// The interpolation is an option picked by its rounded index, as the Image Size row says.
TEST_F(ImageSizeRows, TheInterpolationIndexIsRounded) {
    // Runs the command on a fresh session each time and returns a copy of the tiles, because the
    // session ends with the lambda. Constrain is off so that both sizes are taken as given.
    const auto resized = [](float method) {
        EditSession session(canvas_document(300, 200, {numbered(300, 200)}));
        EXPECT_TRUE(run_dialog_command(session, "image.size",
                                       {{"width", 170.f}, {"height", 90.f}, {"constrain", 0.f}, {"resample", method}})
                        .ok());
        return tiles_of(session, 0);
    };
    const TileMap nearest = resized(5.f), bicubic = resized(4.f);
    // A precondition for the next two checks: if the two methods gave the same pixels, they could
    // not tell which one was picked. 4.6 must give 5 and 4.4 must give 4; truncating would give 4
    // for both.
    ASSERT_FALSE(same_pixels(nearest, bicubic));
    EXPECT_TRUE(same_pixels(resized(4.6f), nearest));
    EXPECT_TRUE(same_pixels(resized(4.4f), bicubic));
}

TEST_F(ImageSizeRows, CanvasSizeAddsRelativeSizesAndPaintsTheChosenColour) {
    EditSession session(canvas_document(100, 100, {filled(100, 100, kRed)}));
    // Relative sizes are added to the current ones: 100 + 20 = 120 and 100 + 0 = 100. A height of
    // 0 is valid here, although it would be out of range as an absolute size. Anchor 3 keeps the
    // picture at the left, so columns 100 to 119 are new and extension 3 paints them black.
    ASSERT_TRUE(run_dialog_command(session, "image.canvas_size",
                                   {{"width", 20.f}, {"height", 0.f}, {"relative", 1.f}, {"extension", 3.f}, {"anchor", 3.f}})
                    .ok());
    EXPECT_EQ(session.document.width, 120u);
    EXPECT_EQ(session.document.height, 100u);
    EXPECT_EQ(tiles_of(session, 0).read_pixel(119, 50), (Rgba{0.f, 0.f, 0.f, 1.f}));
    EXPECT_EQ(tiles_of(session, 0).read_pixel(0, 50), kRed);
    EXPECT_EQ(undo_names(session), (std::vector<std::string>{"Canvas Size"}));
}

// The filter enlarges the document through a resize, yet the history must show one Neural Filters
// entry and no Image Size entry beside it. One undo then returns to 1000 pixels.
TEST(SuperZoom, DoublesTheDocumentAsOneNeuralFiltersStep) {
    register_operation_descriptions();
    attach_blur_sharpen_kernels();
    EditSession session(canvas_document(1000, 800, {filled(1000, 800, Rgba{0.4f, 0.5f, 0.6f, 1.f})}));
    // Makes the layer active before the filter runs on the session.
    session.active_layer = session.document.layers[0].id;
    ASSERT_TRUE(apply_neural_filter(session, 2, 50.f).ok());
    EXPECT_EQ(session.document.width, 2000u);
    EXPECT_EQ(session.document.height, 1600u);
    EXPECT_EQ(tiles_of(session, 0).alpha_bounds(), (Rect{0, 0, 2000, 1600}));
    EXPECT_EQ(undo_names(session), (std::vector<std::string>{"Neural Filters"}));
    ASSERT_TRUE(session.undo().ok());
    EXPECT_EQ(session.document.width, 1000u);
}

// The target shrinks the width (300 to 170) and enlarges the height (200 to 333), so both
// directions of scaling are covered in one run.
TEST(ImageSize, PoolSizeDoesNotChangeTheResult) {
    auto run = [](size_t threads) {
        // Has to be a named object: the pool size holds for its lifetime, which must span the
        // resize.
        const ScopedPoolSize pool(threads);
        EditSession session(canvas_document(300, 200, {numbered(300, 200)}));
        EXPECT_TRUE(resize_image(session, 170, 333, 0).ok());
        return *session.document.layers[0].tiles();
    };
    // Compares the pixels of one thread against eight; work split into bands must not show in the
    // result.
    EXPECT_TRUE(same_pixels(run(1), run(8)));
}

}  // namespace
}  // namespace orvane
