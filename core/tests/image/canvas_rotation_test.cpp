/*
 * Turns and flips either the whole canvas or the active layer alone and checks that what is
 * attached to the pixels moves with them. rotate_canvas works about the canvas and may swap its
 * sides; flip_rotate_layers works about the centre of the layer's content and leaves the canvas
 * size alone. Both take a kind, where 0 flips horizontally, 1 vertically and 3 is a quarter turn
 * clockwise, plus the label of the undo step. The later tests follow the picture from
 * history_state_for through turns, undo and redo, which depends on the process-wide
 * flip_rotate_tiles service.
 */
#include "image/canvas_rotation.h"
#include "image/layer_transform.h"

#include <gtest/gtest.h>

#include <vector>

#include "canvas_document_fixture.h"
#include "image/flip_rotate_raster.h"
#include "image/image_size.h"
#include "model/core_services.h"
#include "model/smart_object.h"

namespace orvane {
namespace {

using testing::canvas_document;
using testing::map_of;
using testing::same_pixels;
using testing::tiles_of;
using testing::undo_names;

const Rgba kRed{1.f, 0.f, 0.f, 1.f};
const Rgba kGreen{0.f, 1.f, 0.f, 1.f};

// Clockwise, a pixel (x, y) goes to (199 − y, x) on the 200 high canvas: (0, 0) to (199, 0) and
// (299, 199) to (0, 299). A turn the other way would swap the two colours' places. The turn drops
// the selection, but undo must bring it back.
TEST(RotateCanvas, AQuarterTurnMovesPixelsSwapsTheSizeDropsTheSelectionAndUndoes) {
    const TileMap pixels = map_of({{0, 0, kRed}, {299, 199, kGreen}});
    EditSession session(canvas_document(300, 200, {pixels}));
    MaskTiles selection;
    selection.write_value(5, 5, 1.f);
    session.document.selection = selection;

    ASSERT_TRUE(rotate_canvas(session, 3, "Rotate Canvas 90° CW").ok());
    EXPECT_EQ(session.document.width, 200u);
    EXPECT_EQ(session.document.height, 300u);
    EXPECT_EQ(tiles_of(session, 0).read_pixel(199, 0), kRed);
    EXPECT_EQ(tiles_of(session, 0).read_pixel(0, 299), kGreen);
    EXPECT_FALSE(session.document.selection.has_value());
    EXPECT_EQ(undo_names(session), (std::vector<std::string>{"Rotate Canvas 90° CW"}));

    ASSERT_TRUE(session.undo().ok());
    EXPECT_EQ(session.document.width, 300u);
    EXPECT_EQ(session.document.height, 200u);
    EXPECT_TRUE(same_pixels(tiles_of(session, 0), pixels));
    ASSERT_TRUE(session.document.selection.has_value());
    EXPECT_EQ(session.document.selection->read_value(5, 5), 1.f);
}

// The pattern's two tiles reach to x = 511, well past the 300 wide canvas. A horizontal flip sends
// x to 299 − x, so 511 goes to −212 and back; pixels outside the canvas have to survive for the
// comparison to hold.
TEST(RotateCanvas, FlippingTwiceGivesBackThePixelsAsTwoSteps) {
    const TileMap pixels = testing::pattern_of_tiles({{0, 0}, {1, 0}});
    EditSession session(canvas_document(300, 200, {pixels}));
    ASSERT_TRUE(rotate_canvas(session, 0, "Flip Canvas Horizontal").ok());
    ASSERT_TRUE(rotate_canvas(session, 0, "Flip Canvas Horizontal").ok());
    EXPECT_TRUE(same_pixels(tiles_of(session, 0), pixels));
    EXPECT_EQ(undo_names(session), (std::vector<std::string>{"Flip Canvas Horizontal", "Flip Canvas Horizontal"}));
}

// What the canvas carries along besides the layers' pixels: mask layers, smart-object
// placement, the quick-mask layer, alpha channels and vector masks.
TEST(RotateCanvas, MasksPlacementChannelsQuickMaskAndVectorMasksTurnWithThePixels) {
    Document doc = canvas_document(300, 200, {map_of({{0, 0, kRed}}), map_of({{1, 0, kRed}})});
    Layer mask_layer = doc.new_raster_layer("mask");
    mask_layer.content = map_of({{0, 0, kGreen}});
    doc.layers[0].mask = LayerMask(std::move(mask_layer), 0.f);
    SmartObject smart;
    smart.quad = {Point2f{0.f, 0.f}, Point2f{300.f, 0.f}, Point2f{300.f, 200.f}, Point2f{0.f, 200.f}};
    doc.layers[1].smart = std::make_unique<SmartObject>(smart);
    MaskTiles channel;
    channel.write_value(299, 199, 0.5f);
    doc.channels.push_back(AlphaChannel{"Alpha 1", channel});
    Layer quick = doc.new_raster_layer("Quick Mask");
    quick.content = map_of({{299, 0, kRed}});
    doc.quick_mask = std::move(quick);
    VectorMask vector_mask;
    vector_mask.path.subpaths.push_back(SubPath{{Anchor{{10.f, 20.f}, {10.f, 20.f}, {10.f, 20.f}}}, true});
    vector_mask.coverage.write_value(10, 20, 1.f);
    vector_mask.bounds = Rect{10, 20, 1, 1};
    doc.layers[1].vector_mask = vector_mask;
    EditSession session(std::move(doc));

    ASSERT_TRUE(rotate_canvas(session, 3, "Rotate Canvas 90° CW").ok());
    // d refers to the session's document itself, so after the undo it shows the restored state.
    // quad and turned point deeper into it and are read only before the undo, which may replace
    // what they refer to.
    const Document& d = session.document;
    EXPECT_EQ(d.layers[0].mask->layer->tiles()->read_pixel(199, 0), kGreen);
    const Quad& quad = d.layers[1].smart->quad;
    // Positions turn by (200 − y, x) but pixels by (199 − y, x), because a pixel covers the unit
    // square starting at its coordinate. So the anchor at (10, 20) goes to (180, 10) while its
    // coverage pixel goes to (179, 10).
    EXPECT_EQ(quad[0], (Point2f{200.f, 0.f}));
    EXPECT_EQ(quad[2], (Point2f{0.f, 300.f}));
    EXPECT_EQ(d.layers[1].tiles()->read_pixel(199, 1), kRed);
    EXPECT_EQ(d.channels[0].mask.read_value(0, 299), 0.5f);
    EXPECT_EQ(d.quick_mask->tiles()->read_pixel(199, 299), kRed);
    const VectorMask& turned = *d.layers[1].vector_mask;
    EXPECT_EQ(turned.path.subpaths[0].anchors[0].p, (Point2f{180.f, 10.f}));
    EXPECT_EQ(turned.coverage.read_value(179, 10), 1.f);
    EXPECT_EQ(turned.bounds, (Rect{179, 10, 1, 1}));

    ASSERT_TRUE(session.undo().ok());
    EXPECT_EQ(d.layers[1].smart->quad[0], (Point2f{0.f, 0.f}));
    EXPECT_EQ(d.channels[0].mask.read_value(299, 199), 0.5f);
    EXPECT_EQ(d.quick_mask->tiles()->read_pixel(299, 0), kRed);
    EXPECT_EQ(d.layers[1].vector_mask->bounds, (Rect{10, 20, 1, 1}));
}

// A layer of content x = 10 … 19 on a 100-pixel-wide canvas.
TileMap block(int32_t x, int32_t y, int32_t w, int32_t h) {
    TileMap tiles;
    // Red stores the original column as px / 100, so a test can tell where a pixel came from: 0.19
    // is column 19.
    for (int32_t py = y; py < y + h; ++py)
        for (int32_t px = x; px < x + w; ++px) tiles.write_pixel(px, py, Rgba{float(px) / 100.f, 0.f, 0.f, 1.f});
    return tiles;
}

// Content in columns 10 to 19 is mirrored by x ↦ 29 − x, so column 10 shows what was in 19 and the
// bounds stay the same.
TEST(FlipRotateLayers, AFlipKeepsTheContentWhereItWasMirrored) {
    EditSession session(canvas_document(100, 50, {block(10, 5, 10, 3)}));
    ASSERT_TRUE(flip_rotate_layers(session, 0, "Flip Horizontal").ok());
    const TileMap& tiles = tiles_of(session, 0);
    EXPECT_EQ(tiles.alpha_bounds(), (Rect{10, 5, 10, 3}));
    EXPECT_EQ(tiles.read_pixel(10, 5).r, 0.19f);
    EXPECT_EQ(tiles.read_pixel(19, 5).r, 0.10f);
    EXPECT_EQ(session.document.width, 100u);
    EXPECT_EQ(undo_names(session), (std::vector<std::string>{"Flip Horizontal"}));
}

TEST(FlipRotateLayers, AQuarterTurnKeepsTheContentCentred) {
    // Bounds (10, 20, 30, 10) on 100 × 100: centre (25, 25), offset (−50, 0).
    EditSession session(canvas_document(100, 100, {block(10, 20, 30, 10)}));
    // About the canvas the turn maps (x, y) to (99 − y, x), which puts the bounds at (70, 10, 10,
    // 30) with centre (75, 25). Shifting by (−50, 0) brings the centre back to (25, 25) and gives
    // (20, 10, 10, 30).
    ASSERT_TRUE(flip_rotate_layers(session, 3, "Rotate 90° CW").ok());
    EXPECT_EQ(tiles_of(session, 0).alpha_bounds(), (Rect{20, 10, 10, 30}));
    EXPECT_EQ(session.document.width, 100u);
}

// Placement and vector mask must use the same mirror line as the pixels, the middle of the content
// at x = 15; mirroring about the canvas would send position 10 to 90 instead of 20.
TEST(FlipRotateLayers, ATargetsPlacementAndVectorMaskFollowItsPixels) {
    Document doc = canvas_document(100, 50, {block(10, 5, 10, 3)});
    SmartObject smart;
    smart.quad = {Point2f{10.f, 5.f}, Point2f{20.f, 5.f}, Point2f{20.f, 8.f}, Point2f{10.f, 8.f}};
    doc.layers[0].smart = std::make_unique<SmartObject>(smart);
    VectorMask vector_mask;
    vector_mask.path.subpaths.push_back(SubPath{{Anchor{{12.f, 6.f}, {12.f, 6.f}, {12.f, 6.f}}}, true});
    vector_mask.coverage.write_value(12, 6, 1.f);
    vector_mask.bounds = Rect{12, 6, 1, 1};
    doc.layers[0].vector_mask = vector_mask;
    EditSession session(std::move(doc));

    ASSERT_TRUE(flip_rotate_layers(session, 0, "Flip Horizontal").ok());
    const Layer& layer = session.document.layers[0];
    // Mirrored in place: x ↦ 30 − x for positions, 29 − x for pixels.
    EXPECT_EQ(layer.smart->quad[0], (Point2f{20.f, 5.f}));
    EXPECT_EQ(layer.smart->quad[1], (Point2f{10.f, 5.f}));
    EXPECT_EQ(layer.vector_mask->path.subpaths[0].anchors[0].p, (Point2f{18.f, 6.f}));
    EXPECT_EQ(layer.vector_mask->coverage.read_value(17, 6), 1.f);
    EXPECT_EQ(layer.vector_mask->bounds, (Rect{17, 6, 1, 1}));
    EXPECT_EQ(undo_names(session), (std::vector<std::string>{"Flip Horizontal"}));
    ASSERT_TRUE(session.undo().ok());
    EXPECT_EQ(session.document.layers[0].smart->quad[0], (Point2f{10.f, 5.f}));
    EXPECT_EQ(session.document.layers[0].vector_mask->bounds, (Rect{12, 6, 1, 1}));
}

// The mirror line comes from the content's bounds, which an empty layer lacks, so the flip is
// refused. Having no active layer is a separate error.
TEST(FlipRotateLayers, AnEmptyLayerFailsAndRecordsNothing) {
    EditSession session(canvas_document(100, 100, {TileMap{}}));
    const Status status = flip_rotate_layers(session, 0, "Flip Horizontal");
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error(), CoreError::message("layer is empty"));
    EXPECT_EQ(session.history.undo_count(), 0u);
    session.active_layer.reset();
    EXPECT_EQ(flip_rotate_layers(session, 0, "Flip Horizontal").error(), CoreError::message("no active layer"));
}

// Fails until there is a transform to repeat. The repeat adds its own undo step under the same
// label, and two vertical flips cancel out, which the last comparison relies on.
TEST(TransformAgain, RepeatsTheLastFlipWithItsLabelAndNeedsOne) {
    EditSession session(canvas_document(100, 50, {block(10, 5, 10, 3)}));
    EXPECT_EQ(transform_again(session).error(), CoreError::message("no previous transform"));
    ASSERT_TRUE(flip_rotate_layers(session, 1, "Flip Vertical").ok());
    ASSERT_TRUE(transform_again(session).ok());
    EXPECT_EQ(undo_names(session), (std::vector<std::string>{"Flip Vertical", "Flip Vertical"}));
    EXPECT_TRUE(same_pixels(tiles_of(session, 0), block(10, 5, 10, 3)));
}

// Puts the process's services back however the test ends.
struct ServicesKept {
    ServicesKept() = default;
    ServicesKept(const ServicesKept&) = delete;
    ServicesKept& operator=(const ServicesKept&) = delete;
    ~ServicesKept() { set_core_services(saved); }
    const CoreServices saved = core_services();
};

// The history state turns with the canvas, as start-up installs it.
class HistoryStateAfterTurns : public ::testing::Test {
protected:
    // Starts from the saved services and changes one entry, leaving the others as they were.
    // GoogleTest builds a new fixture for each test, so kept_ holds the state from before SetUp,
    // and its destructor restores it even when an assertion ends the test early.
    void SetUp() override {
        CoreServices turning = kept_.saved;
        turning.flip_rotate_tiles = flip_rotate_raster;
        set_core_services(std::move(turning));
    }

    ServicesKept kept_;
};

// Turns and flips in sequence on a canvas nobody painted: after each, the history state
// must be the layer's pixels exactly, and undoing them all serves the kept picture again.
TEST_F(HistoryStateAfterTurns, FollowsEachFlipAndQuarterTurnAndUndoesBack) {
    // Each kind alone, then mixes with one or more quarter turns, so the canvas sides swap back
    // and forth within a sequence.
    const std::vector<std::vector<uint8_t>> sequences = {{0}, {1}, {2}, {3}, {4}, {3, 0}, {4, 1, 3}, {2, 3, 3, 0, 4}};
    for (const std::vector<uint8_t>& kinds : sequences) {
        SCOPED_TRACE(::testing::PrintToString(std::vector<int>(kinds.begin(), kinds.end())));
        EditSession session(canvas_document(300, 200, {map_of({{0, 0, kRed}, {299, 10, kGreen}, {40, 199, kRed}})}));
        const LayerId layer = session.document.layers[0].id;
        const auto kept = session.history_state_for(layer);
        ASSERT_TRUE(kept);
        for (const uint8_t kind : kinds) {
            ASSERT_TRUE(rotate_canvas(session, kind, "Turn").ok());
            const auto served = session.history_state_for(layer);
            ASSERT_TRUE(served);
            EXPECT_TRUE(same_pixels(*served, tiles_of(session, 0)));
        }
        for (size_t i = 0; i < kinds.size(); ++i) ASSERT_TRUE(session.undo().ok());
        EXPECT_EQ(session.history_state_for(layer), kept);
        for (size_t i = 0; i < kinds.size(); ++i) ASSERT_TRUE(session.redo().ok());
        const auto redone = session.history_state_for(layer);
        ASSERT_TRUE(redone);
        EXPECT_TRUE(same_pixels(*redone, tiles_of(session, 0)));
    }
}

// A canvas size change cannot be followed, and a quarter turn after it that gives the
// canvas its kept size back must not serve the picture at positions it no longer has.
TEST_F(HistoryStateAfterTurns, ServesNothingAfterAReshapeUntilItIsUndone) {
    EditSession session(canvas_document(300, 200, {map_of({{0, 0, kRed}})}));
    const LayerId layer = session.document.layers[0].id;
    const auto kept = session.history_state_for(layer);
    // The size goes from 300 × 200 to 200 × 300 without a turn. The quarter turn below makes it
    // 300 × 200 again, so a check that compared sizes alone would accept the kept picture although
    // the content has moved.
    ASSERT_TRUE(set_canvas_bounds(session, 0, 0, 200, 300, "Canvas Size").ok());
    EXPECT_FALSE(session.history_state_for(layer));
    ASSERT_TRUE(rotate_canvas(session, 3, "Turn").ok());
    EXPECT_EQ(session.document.width, 300u);
    EXPECT_FALSE(session.history_state_for(layer));
    // One undo for the turn and one for the canvas size; only then does the kept picture fit
    // again.
    ASSERT_TRUE(session.undo().ok());
    ASSERT_TRUE(session.undo().ok());
    EXPECT_EQ(session.history_state_for(layer), kept);
}

// Without the service a turned canvas gets no source rather than the unturned picture.
TEST(HistoryStateWithoutTurning, ServesNothingOnATurnedCanvas) {
    ServicesKept kept;
    CoreServices plain = kept.saved;
    // rotate_canvas still succeeds without this service; just the history picture depends on it.
    plain.flip_rotate_tiles = nullptr;
    set_core_services(std::move(plain));
    EditSession session(canvas_document(300, 200, {map_of({{0, 0, kRed}})}));
    const LayerId layer = session.document.layers[0].id;
    ASSERT_TRUE(rotate_canvas(session, 2, "Turn").ok());
    EXPECT_FALSE(session.history_state_for(layer));
}

}  // namespace
}  // namespace orvane
