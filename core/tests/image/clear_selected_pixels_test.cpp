/*
 * Checks clearing the active layer of an edit session, with and without a selection. Each test
 * builds a session holding one filled layer, adjusts its selection, background colour or layers,
 * calls clear_selected_pixels and reads back the tiles, the undo history and the fade record. With
 * no selection the tiles go away; on the bottom layer named "Background" the pixels move toward
 * the background colour, while on a layer above it they become transparent.
 */
#include "image/clear_selected_pixels.h"

#include <gtest/gtest.h>

#include "model/fade_record.h"
#include "support/filter_session.h"
#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

using testing::active_tiles;
using testing::session_with_layer;

const Rgba kRed{0.9f, 0.1f, 0.2f, 1.f};

// Needs at least one recorded step, because back() is taken without checking for an empty list.
std::string newest_step(const EditSession& session) { return session.history.undo_list().back().step->name(); }

TEST(ClearSelectedPixels, WithoutASelectionEveryTileGoesAndFadeKeepsThePixels) {
    EditSession session = session_with_layer(300, 20, kRed);
    // A copy from before the clear, compared first with the fade record and then with the layer
    // after undo.
    const TileMap before = active_tiles(session);
    ASSERT_TRUE(clear_selected_pixels(session).ok());
    EXPECT_TRUE(active_tiles(session).empty());
    EXPECT_EQ(newest_step(session), "Clear");
    ASSERT_NE(current_fade_record(session), nullptr);
    EXPECT_EQ(current_fade_record(session)->label, "Clear");
    EXPECT_TRUE(testing::same_pixels(current_fade_record(session)->pixels, before));
    ASSERT_TRUE(session.undo().ok());
    EXPECT_TRUE(testing::same_pixels(active_tiles(session), before));
}

TEST(ClearSelectedPixels, TheBackgroundTakesTheBackgroundColourByTheSelectionWeight) {
    EditSession session = session_with_layer(4, 1, kRed, "Background");
    session.background = Rgb{0.f, 0.5f, 1.f};
    session.document.selection = MaskTiles{};
    session.document.selection->write_value(0, 0, 0.25f);
    session.document.selection->write_value(1, 0, 1.f);
    ASSERT_TRUE(clear_selected_pixels(session).ok());
    const TileMap& t = active_tiles(session);
    // Exact comparison, so the expected value repeats the mix in float arithmetic: weight 0.25
    // takes red from 0.9 to about 0.675, green from 0.1 to 0.2 and blue from 0.2 to 0.4. Alpha
    // stays 1.
    EXPECT_EQ(t.read_pixel(0, 0), (Rgba{0.9f + 0.25f * (0.f - 0.9f), 0.1f + 0.25f * (0.5f - 0.1f),
                                        0.2f + 0.25f * (1.f - 0.2f), 1.f}));
    EXPECT_EQ(t.read_pixel(1, 0), (Rgba{0.f, 0.5f, 1.f, 1.f}));
    EXPECT_EQ(t.read_pixel(2, 0), kRed);
}

TEST(ClearSelectedPixels, ABackgroundNameAboveTheBottomLayerClearsToTransparency) {
    EditSession session = session_with_layer(2, 1, kRed, "Layer 0");
    Layer top = session.document.new_raster_layer("Background");
    top.tiles()->write_pixel(0, 0, kRed);
    top.tiles()->write_pixel(1, 0, kRed);
    // The id is read before the push, which leaves top moved-from.
    session.active_layer = top.id;
    session.document.layers.push_back(std::move(top));
    session.document.selection = MaskTiles{};
    session.document.selection->write_value(0, 0, 1.f);
    ASSERT_TRUE(clear_selected_pixels(session).ok());
    EXPECT_EQ(active_tiles(session).read_pixel(0, 0), (Rgba{0.f, 0.f, 0.f, 0.f}));
    EXPECT_EQ(active_tiles(session).read_pixel(1, 0), kRed);
}

TEST(ClearSelectedPixels, ASelectionAwayFromTheLayerRecordsAStepThatChangesNothing) {
    EditSession session = session_with_layer(10, 10, kRed);
    const TileMap before = active_tiles(session);
    session.document.selection = MaskTiles{};
    // Far outside the 10 by 10 layer: the selection exists but covers none of its pixels.
    session.document.selection->write_value(5000, 5000, 1.f);
    ASSERT_TRUE(clear_selected_pixels(session).ok());
    EXPECT_EQ(session.history.undo_count(), 1u);
    EXPECT_EQ(newest_step(session), "Clear");
    EXPECT_TRUE(testing::same_pixels(active_tiles(session), before));
}

TEST(ClearSelectedPixels, NoUsableActiveLayerFailsAndRecordsNothing) {
    EditSession session = session_with_layer(2, 2, kRed);
    session.active_layer.reset();
    EXPECT_EQ(clear_selected_pixels(session).error().user_message(), "No active layer");
    Layer group = session.document.new_group_layer("Group 1");
    session.active_layer = group.id;
    session.document.layers.push_back(std::move(group));
    EXPECT_EQ(clear_selected_pixels(session).error().kind(), CoreError::Kind::IsGroup);
    // Checked after both failures, so neither left a step behind.
    EXPECT_EQ(session.history.undo_count(), 0u);
    EXPECT_EQ(current_fade_record(session), nullptr);
}

}  // namespace
}  // namespace orvane
