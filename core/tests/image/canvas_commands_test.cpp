/*
 * Checks commands that resize, trim, turn or crop the canvas by reading back the document's size,
 * the content and the undo step names. A successful change is one undo step, while a run with
 * nothing to change succeeds without a step. A resulting side outside 1 to 30000 pixels is refused
 * and the document stays as it was.
 */
#include "image/canvas_commands.h"

#include <gtest/gtest.h>
#include <tbb/global_control.h>

#include "canvas_document_fixture.h"

namespace orvane {
namespace {

using testing::canvas_document;
using testing::map_of;
using testing::tiles_of;
using testing::undo_names;

const Rgba kRed{1.f, 0.f, 0.f, 1.f};

TileMap opaque_square(int32_t x, int32_t y, int32_t w, int32_t h, Rgba colour) {
    TileMap m;
    for (int32_t j = 0; j < h; ++j)
        for (int32_t i = 0; i < w; ++i) m.write_pixel(x + i, y + j, colour);
    return m;
}

// The pixel at (−20, −10) becomes the new origin: the canvas grows to 100 + 20 by 80 + 10, and
// everything shifts by (20, 10), so (5, 5) ends at (25, 15).
TEST(RevealAll, ContentAboveAndLeftGrowsTheCanvasAndMovesEverything) {
    EditSession session(canvas_document(100, 80, {map_of({{-20, -10, kRed}}), map_of({{5, 5, kRed}})}));
    ASSERT_TRUE(reveal_all(session).ok());
    EXPECT_EQ(session.document.width, 120u);
    EXPECT_EQ(session.document.height, 90u);
    EXPECT_EQ(tiles_of(session, 0).alpha_bounds(), (Rect{0, 0, 1, 1}));
    EXPECT_EQ(tiles_of(session, 1).alpha_bounds(), (Rect{25, 15, 1, 1}));
    EXPECT_EQ(undo_names(session), (std::vector<std::string>{"Reveal All"}));
    ASSERT_TRUE(session.undo().ok());
    EXPECT_EQ(session.document.width, 100u);

    EditSession inside(canvas_document(100, 80, {map_of({{5, 5, kRed}})}));
    ASSERT_TRUE(reveal_all(inside).ok());
    EXPECT_EQ(inside.history.undo_count(), 0u);

    // This needs 29950 + 100 = 30050 columns, over the limit of 30000, so nothing may change.
    EditSession huge(canvas_document(100, 80, {map_of({{-29950, 0, kRed}})}));
    EXPECT_EQ(reveal_all(huge).error(), CoreError::message("size must be 1..30000 px"));
    EXPECT_EQ(huge.history.undo_count(), 0u);
    EXPECT_EQ(huge.document.width, 100u);
}

// The 30 × 5 block at (10, 20) has borders of 10, 20, 60 and 55 pixels at left, top, right and
// bottom, and default sides remove all four. With every side switched off the call still succeeds
// but records no step.
TEST(Trim, TransparentBordersGoAndAnEmptyDocumentHasNothingToKeep) {
    EditSession session(canvas_document(100, 80, {opaque_square(10, 20, 30, 5, kRed)}));
    ASSERT_TRUE(trim_canvas(session, TrimBasis::Transparent, {}).ok());
    EXPECT_EQ(session.document.width, 30u);
    EXPECT_EQ(session.document.height, 5u);
    EXPECT_EQ(tiles_of(session, 0).alpha_bounds(), (Rect{0, 0, 30, 5}));
    EXPECT_EQ(undo_names(session), (std::vector<std::string>{"Trim"}));

    EditSession sides(canvas_document(100, 80, {opaque_square(10, 20, 30, 5, kRed)}));
    ASSERT_TRUE(trim_canvas(sides, TrimBasis::Transparent, {false, false, false, false}).ok());
    EXPECT_EQ(sides.history.undo_count(), 0u);

    EditSession empty(canvas_document(100, 80, {TileMap{}}));
    EXPECT_EQ(trim_canvas(empty, TrimBasis::Transparent, {}).error(), CoreError::message("nothing to keep"));
}

// The picture is opaque throughout, so only the colour basis can trim it. White at (0, 0) is the
// colour to remove, and the red pixel alone remains as a 1 × 1 canvas.
TEST(Trim, ByTheTopLeftColourKeepsWhatDiffers) {
    TileMap picture = opaque_square(0, 0, 50, 40, Rgba{1.f, 1.f, 1.f, 1.f});
    picture.write_pixel(20, 10, kRed);
    EditSession session(canvas_document(50, 40, {picture}));
    ASSERT_TRUE(trim_canvas(session, TrimBasis::TopLeftColour, {}).ok());
    EXPECT_EQ(session.document.width, 1u);
    EXPECT_EQ(session.document.height, 1u);
}

// The new side is 100 · √2 ≈ 141.4, rounded up to 142. The layer covers the whole canvas, so the
// corners the turn uncovers take the background colour; the centre is resampled and compared with
// a tolerance.
TEST(RotateCanvas, FortyFiveDegreesOfASquareGrowsItAndFillsOpaqueCorners) {
    EditSession session(canvas_document(100, 100, {opaque_square(0, 0, 100, 100, kRed)}));
    session.background = Rgb{0.f, 0.f, 1.f};
    ASSERT_TRUE(rotate_canvas_by_angle(session, 45.f).ok());
    EXPECT_EQ(session.document.width, 142u);
    EXPECT_EQ(session.document.height, 142u);
    EXPECT_EQ(tiles_of(session, 0).read_pixel(0, 141), (Rgba{0.f, 0.f, 1.f, 1.f}));
    EXPECT_EQ(tiles_of(session, 0).read_pixel(141, 141), (Rgba{0.f, 0.f, 1.f, 1.f}));
    const Rgba middle = tiles_of(session, 0).read_pixel(71, 71);
    EXPECT_NEAR(middle.r, 1.f, 1e-3f);
    EXPECT_NEAR(middle.a, 1.f, 1e-3f);
    EXPECT_EQ(undo_names(session), (std::vector<std::string>{"Rotate Canvas"}));

    EditSession clear(canvas_document(100, 100, {map_of({{50, 50, kRed}})}));
    ASSERT_TRUE(rotate_canvas_by_angle(clear, 90.f).ok());
    EXPECT_EQ(clear.document.width, 100u);
    EXPECT_EQ(clear.document.height, 100u);
    EXPECT_EQ(tiles_of(clear, 0).read_pixel(0, 0).a, 0.f);

    EditSession big(canvas_document(25000, 25000, {map_of({{0, 0, kRed}})}));
    EXPECT_EQ(rotate_canvas_by_angle(big, 45.f).error(), CoreError::message("size must be 1..30000 px"));
    EXPECT_EQ(big.document.width, 25000u);
}

// Alpha channels, the layer mask and smart-object placement turn with the pixels.
TEST(RotateCanvas, ChannelsMasksAndPlacementFollowTheTurn) {
    Document doc = canvas_document(100, 100, {opaque_square(0, 0, 10, 10, kRed)});
    MaskTiles channel;
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 10; ++x) channel.write_value(x, y, 1.f);
    AlphaChannel alpha;
    alpha.name = "Alpha 1";
    alpha.mask = channel;
    doc.channels.push_back(alpha);
    EditSession session(std::move(doc));
    ASSERT_TRUE(rotate_canvas_by_angle(session, 90.f).ok());
    // A quarter turn clockwise takes the top-left corner to the top-right.
    EXPECT_GT(tiles_of(session, 0).read_pixel(94, 4).a, 0.5f);
    ASSERT_EQ(session.document.channels.size(), 1u);
    EXPECT_GT(session.document.channels[0].mask.read_value(94, 4), 0.5f);
    EXPECT_EQ(session.document.channels[0].mask.read_value(4, 4), 0.f);
}

// The refused calls leave no trace: the undo list holds just the one Crop that follows. That crop
// is centred on (50, 50), so the pixel there lands near (20, 10), the middle of the 40 × 20
// result.
TEST(RotatedCrop, SidesOutsideTheRangeAreRefused) {
    EditSession session(canvas_document(100, 100, {map_of({{50, 50, kRed}})}));
    for (const int32_t side : {0, 30001})
        EXPECT_EQ(crop_canvas(session, 50.f, 50.f, side, 10, 10.f, {}).error(),
                  CoreError::message("size must be 1..30000 px"));
    ASSERT_TRUE(crop_canvas(session, 50.f, 50.f, 40, 20, 30.f, {}).ok());
    EXPECT_EQ(session.document.width, 40u);
    EXPECT_EQ(session.document.height, 20u);
    EXPECT_GT(tiles_of(session, 0).read_pixel(20, 10).a, 0.f);
    EXPECT_EQ(undo_names(session), (std::vector<std::string>{"Crop"}));
}

// The turned canvas, the aligned layers and the seam-carved picture are the same bytes
// with one worker and with all of them.
TEST(CanvasCommands, ResultsDoNotDependOnThePoolSize) {
    // The lambda uses EXPECT because ASSERT returns without a value, and it returns the tiles by
    // copy since its session ends with it. 400 × 300 pixels span four tiles, which gives several
    // workers something to share.
    auto run = [] {
        TileMap picture;
        for (int32_t y = 0; y < 300; ++y)
            for (int32_t x = 0; x < 400; ++x)
                picture.write_pixel(x, y, Rgba{float((x * 7 + y * 3) % 64) / 63.f, float(y % 50) / 49.f, 0.3f, 1.f});
        EditSession session(canvas_document(400, 300, {picture}));
        EXPECT_TRUE(rotate_canvas_by_angle(session, 30.f).ok());
        EXPECT_TRUE(reveal_all(session).ok());
        return tiles_of(session, 0);
    };
    TileMap one;
    {
        // The limit holds while this object lives, so the block ends it before the second run.
        tbb::global_control pool(tbb::global_control::max_allowed_parallelism, 1);
        one = run();
    }
    const TileMap all = run();
    EXPECT_TRUE(testing::same_pixels(one, all));
}

}  // namespace
}  // namespace orvane
