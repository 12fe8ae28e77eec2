/*
 * Exercises the three crop entry points on small sessions: the general crop_document, and the two
 * variants that take a selection or a rectangle and keep to the canvas. A crop moves the canvas
 * origin, so an expected position is the old one minus the crop's corner, and several tests read
 * it again after undo. Other cases cover the optional fill of newly gained area, which has to
 * share the crop's single undo step and its rollback. Where one session is cropped twice, the
 * second call works on the canvas the first one left.
 */
#include "image/crop.h"

#include <gtest/gtest.h>

#include <cmath>

#include "canvas_document_fixture.h"
#include "model/smart_object.h"

namespace orvane {
namespace {

using testing::canvas_document;
using testing::map_of;
using testing::same_pixels;
using testing::tiles_of;
using testing::undo_names;

const Rgba kRed{1.f, 0.f, 0.f, 1.f};

TileMap filled(int32_t w, int32_t h, const Rgba& colour) {
    TileMap tiles;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) tiles.write_pixel(x, y, colour);
    return tiles;
}

TEST(Crop, KeepsOrDeletesThePixelsOutsideAndUndoes) {
    // One pixel on each side of the crop's edge: (60, 30) is inside and lands on (60 − 50, 30 −
    // 20) = (10, 10), while (10, 10) is outside and lands on (−40, −10).
    const TileMap pixels = map_of({{10, 10, kRed}, {60, 30, kRed}});
    for (const bool delete_cropped : {false, true}) {
        SCOPED_TRACE(delete_cropped);
        EditSession session(canvas_document(200, 100, {pixels}));
        ASSERT_TRUE(crop_document(session, CropRect{50, 20, 100, 50}, delete_cropped, CropFill{}).ok());
        EXPECT_EQ(session.document.width, 100u);
        EXPECT_EQ(session.document.height, 50u);
        const TileMap& tiles = tiles_of(session, 0);
        EXPECT_EQ(tiles.read_pixel(10, 10), kRed);
        // A crop that keeps the outside leaves those pixels in the layer at negative coordinates;
        // one that deletes them makes the same position read as transparent.
        EXPECT_EQ(tiles.read_pixel(-40, -10), delete_cropped ? Rgba{} : kRed);
        EXPECT_EQ(undo_names(session), (std::vector<std::string>{"Crop"}));

        ASSERT_TRUE(session.undo().ok());
        EXPECT_EQ(session.document.width, 200u);
        EXPECT_TRUE(same_pixels(tiles_of(session, 0), pixels));
    }
}

// The opened picture's pixels no longer lie where they were once the canvas is cropped:
// the history brushes and Fill with History get no source until the crop is undone.
TEST(Crop, TheHistoryStateServesOnlyTheCanvasItWasKeptAt) {
    EditSession session(canvas_document(200, 100, {map_of({{10, 10, kRed}})}));
    const LayerId layer = session.document.layers[0].id;
    const auto kept = session.history_state_for(layer);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->read_pixel(10, 10), kRed);
    ASSERT_TRUE(crop_document(session, CropRect{5, 5, 100, 50}, false, CropFill{}).ok());
    EXPECT_FALSE(session.history_state_for(layer));
    ASSERT_TRUE(session.undo().ok());
    // Undo brings back the canvas the state was kept at, so the same state is offered again
    // instead of a new one.
    EXPECT_EQ(session.history_state_for(layer), kept);
}

TEST(Crop, GuidesPlacementChannelsAndTheSelectionFollow) {
    Document doc = canvas_document(200, 100, {map_of({{60, 40, kRed}})});
    // The guide flagged true follows x (60 − 50 = 10) and the one flagged false follows y (30 − 20
    // = 10), so equal results come from different axes.
    doc.guides = {Guide{true, 60.f}, Guide{false, 30.f}};
    SmartObject smart;
    smart.quad = {Point2f{60.f, 40.f}, Point2f{160.f, 40.f}, Point2f{160.f, 90.f}, Point2f{60.f, 90.f}};
    doc.layers[0].smart = std::make_unique<SmartObject>(smart);
    MaskTiles channel;
    channel.write_value(60, 40, 0.75f);
    doc.channels.push_back(AlphaChannel{"Alpha 1", channel});
    doc.selection = channel;
    EditSession session(std::move(doc));

    ASSERT_TRUE(crop_document(session, CropRect{50, 20, 100, 50}, false, CropFill{}).ok());
    // A reference and not a copy, so the checks after undo read the restored document through the
    // same name.
    const Document& d = session.document;
    EXPECT_EQ(d.guides, (std::vector<Guide>{Guide{true, 10.f}, Guide{false, 10.f}}));
    EXPECT_EQ(d.layers[0].smart->quad[0], (Point2f{10.f, 20.f}));
    EXPECT_EQ(d.channels[0].mask.read_value(10, 20), 0.75f);
    // The selection is dropped, although the channel holding the same mask is moved along; undo
    // has to bring it back.
    EXPECT_FALSE(d.selection.has_value());
    EXPECT_EQ(undo_names(session), (std::vector<std::string>{"Crop"}));

    ASSERT_TRUE(session.undo().ok());
    EXPECT_EQ(d.guides[0].pos, 60.f);
    EXPECT_EQ(d.layers[0].smart->quad[0], (Point2f{60.f, 40.f}));
    EXPECT_EQ(d.channels[0].mask.read_value(60, 40), 0.75f);
    EXPECT_TRUE(d.selection.has_value());
}

TEST(Crop, RefusesEmptyAndOversizedAreas) {
    EditSession session(canvas_document(200, 100, {map_of({{1, 1, kRed}})}));
    struct Case {
        CropRect rect;
        const char* error;  // null: accepted
    };
    // Both limits are inclusive. The accepted case stands last because it is the one that changes
    // the session, and it reaches far past the 200 × 100 canvas, so crop_document does not clamp
    // the rectangle.
    const Case cases[] = {{{0, 0, 0, 10}, "crop area is empty"},
                          {{0, 0, 10, 0}, "crop area is empty"},
                          {{0, 0, 30001, 10}, "size must be 1..30000 px"},
                          {{0, 0, 10, 30001}, "size must be 1..30000 px"},
                          {{10, 10, 30000, 30000}, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rect.width);
        const Status status = crop_document(session, c.rect, false, CropFill{});
        if (c.error) {
            ASSERT_FALSE(status.ok());
            EXPECT_EQ(status.error(), CoreError::message(c.error));
        } else {
            EXPECT_TRUE(status.ok());
        }
    }
    // One step after five calls: the four refusals recorded nothing.
    EXPECT_EQ(undo_names(session), (std::vector<std::string>{"Crop"}));
}

TEST(Crop, AColourFillPaintsTheNewColumnsOfAnOpaqueBottomLayer) {
    const Rgba white{1.f, 1.f, 1.f, 1.f};
    const CropFill teal{CropFill::Kind::Color, 0.f, 0.5f, 0.5f};
    EditSession session(canvas_document(200, 100, {filled(200, 100, white)}));
    ASSERT_TRUE(crop_document(session, CropRect{-20, 0, 240, 100}, false, teal).ok());
    const TileMap& tiles = tiles_of(session, 0);
    // The old columns shift right by 20 and fill 20 to 219, so the new strips are 0 to 19 and 220
    // to 239; the probes are the two ends of each strip.
    for (const int32_t x : {0, 19, 220, 239}) EXPECT_EQ(tiles.read_pixel(x, 50), (Rgba{0.f, 0.5f, 0.5f, 1.f})) << x;
    EXPECT_EQ(tiles.read_pixel(20, 50), white);
    EXPECT_EQ(undo_names(session), (std::vector<std::string>{"Crop"}));
    ASSERT_TRUE(session.undo().ok());
    // The crop and its fill form one step, so a single undo empties the list.
    EXPECT_EQ(session.history.undo_count(), 0u);
    EXPECT_TRUE(same_pixels(tiles_of(session, 0), filled(200, 100, white)));

    // Transparent at the old centre (100, 50): nothing is painted.
    TileMap holed = filled(200, 100, white);
    // The rest of the layer stays opaque, so this one pixel decides whether the fill is painted.
    holed.write_pixel(100, 50, Rgba{});
    EditSession transparent(canvas_document(200, 100, {holed}));
    ASSERT_TRUE(crop_document(transparent, CropRect{-20, 0, 240, 100}, false, teal).ok());
    EXPECT_EQ(tiles_of(transparent, 0).read_pixel(0, 50), Rgba{});
}

TEST(Crop, AFillThatFailsTakesTheWholeCropBack) {
    // Without an active layer, covering new area by content-aware fill fails.
    Document doc = canvas_document(200, 100, {map_of({{10, 10, kRed}})});
    doc.guides = {Guide{true, 60.f}};
    MaskTiles selection;
    selection.write_value(3, 3, 1.f);
    doc.selection = selection;
    EditSession session(std::move(doc));
    ASSERT_TRUE(session.set_selection(selection).ok());
    session.active_layer.reset();
    // Counted after set_selection, so that anything that call records is not charged to the crop.
    const size_t before = session.history.undo_count();

    const Status status = crop_document(session, CropRect{-20, 0, 240, 100}, false,
                                        CropFill{CropFill::Kind::ContentAware, 0.f, 0.f, 0.f});
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(session.history.undo_count(), before);
    // A crop that was rolled back must not be offered as a redo either.
    EXPECT_EQ(session.history.redo_count(), 0u);
    EXPECT_EQ(session.document.width, 200u);
    EXPECT_EQ(session.document.guides[0].pos, 60.f);
    EXPECT_EQ(tiles_of(session, 0).read_pixel(10, 10), kRed);
    // A crop drops the selection, so finding it here shows that the rollback restored it along
    // with the size, guides and pixels.
    ASSERT_TRUE(session.document.selection.has_value());
    EXPECT_EQ(session.document.selection->read_value(3, 3), 1.f);

    // Inside the old canvas there is nothing to cover, so the same fill never runs.
    EXPECT_TRUE(crop_document(session, CropRect{5, 5, 50, 50}, false,
                              CropFill{CropFill::Kind::ContentAware, 0.f, 0.f, 0.f})
                    .ok());
}

TEST(Crop, ContentAwareFillCoversTheNewAreaFromTheTexture) {
    // Vertical stripes, eight pixels a period; the canvas grows by 24 px on the right.
    TileMap stripes;
    // The old width of 120 is 15 whole periods, so stripe(x) carries the pattern on past the old
    // edge and gives the expected colour for columns 120 to 143. It is meant for x of 0 and up,
    // since x % 8 is not positive for a negative x and would always pick the first colour.
    const auto stripe = [](int32_t x) { return x % 8 < 4 ? Rgba{0.9f, 0.8f, 0.3f, 1.f} : Rgba{0.1f, 0.2f, 0.6f, 1.f}; };
    for (int32_t y = 0; y < 80; ++y)
        for (int32_t x = 0; x < 120; ++x) stripes.write_pixel(x, y, stripe(x));
    EditSession session(canvas_document(120, 80, {stripes}));
    ASSERT_TRUE(crop_document(session, CropRect{0, 0, 144, 80}, false,
                              CropFill{CropFill::Kind::ContentAware, 0.f, 0.f, 0.f})
                    .ok());
    EXPECT_EQ(session.document.width, 144u);
    EXPECT_EQ(undo_names(session), (std::vector<std::string>{"Crop"}));
    // The fill must not leave the area it worked on selected.
    EXPECT_FALSE(session.document.selection.has_value());
    double error = 0;
    for (int32_t y = 0; y < 80; ++y)
        for (int32_t x = 120; x < 144; ++x) {
            const Rgba p = tiles_of(session, 0).read_pixel(x, y), q = stripe(x);
            error += std::fabs(p.r - q.r) + std::fabs(p.g - q.g) + std::fabs(p.b - q.b) + std::fabs(p.a - q.a);
        }
    // The mean over 4 channels, 80 rows and 24 columns, 7680 values in all: single pixels may
    // differ from the stripes, but not many or by much.
    EXPECT_LT(error / (4.0 * 80 * 24), 0.01);
    ASSERT_TRUE(session.undo().ok());
    EXPECT_EQ(session.document.width, 120u);
    // Column 130 lies past the restored width of 120; reading blank there shows that the filled
    // pixels are gone and not merely outside the canvas.
    EXPECT_EQ(tiles_of(session, 0).read_pixel(130, 10), Rgba{});
}

TEST(CropToSelection, CropsToTheSelectedBoundsInsideTheCanvas) {
    EditSession session(canvas_document(200, 100, {map_of({{10, 10, kRed}})}));
    EXPECT_EQ(crop_to_selection(session).error(), CoreError::message("nothing selected"));
    // A selection that exists but holds no pixels gets its own error, distinct from having no
    // selection.
    session.document.selection = MaskTiles{};
    EXPECT_EQ(crop_to_selection(session).error(), CoreError::message("selection is empty"));

    MaskTiles selection;
    // The two pixels inside the canvas span x 20 to 59 and y 30 to 39, both ends included, which
    // gives 40 × 10. A pixel selected by half counts towards the bounds like a full one.
    selection.write_value(20, 30, 1.f);
    selection.write_value(59, 39, 0.5f);
    selection.write_value(250, 50, 1.f);  // beyond the canvas: not counted
    session.document.selection = selection;
    ASSERT_TRUE(crop_to_selection(session).ok());
    EXPECT_EQ(session.document.width, 40u);
    EXPECT_EQ(session.document.height, 10u);
    EXPECT_EQ(tiles_of(session, 0).read_pixel(-10, -20), kRed);  // kept beyond the edge
}

TEST(CropToRect, ClampsToTheCanvas) {
    EditSession session(canvas_document(200, 100, {map_of({{10, 10, kRed}})}));
    // x runs from −10 to 90 and is cut to 0 to 90; y runs from 50 to 150 and is cut to 50 to 100,
    // which leaves 90 × 50.
    ASSERT_TRUE(crop_to_rect(session, Rect{-10, 50, 100, 100}, false).ok());
    EXPECT_EQ(session.document.width, 90u);
    EXPECT_EQ(session.document.height, 50u);
    // The canvas is 90 × 50 by now, so nothing remains of a rectangle starting at x = 500 and the
    // empty-area error applies.
    EXPECT_EQ(crop_to_rect(session, Rect{500, 0, 10, 10}, false).error(), CoreError::message("crop area is empty"));
}

}  // namespace
}  // namespace orvane
