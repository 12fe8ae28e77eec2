/*
 * Checks how long the pixels saved before a step stay on offer for fading. Each test runs a step
 * through the session, then hands the earlier pixels to remember_fade_source and asks
 * current_fade_record what is left. The record has to be made after the step, because it counts
 * only while that step is the newest one done in the session.
 */
#include "model/fade_record.h"

#include <gtest/gtest.h>

#include <memory>

#include "model/edit_session.h"
#include "model/undo_steps_pixels.h"

namespace orvane {
namespace {

// The one red pixel gives the layer a tile, so the later tile-sharing check compares maps that are
// not empty.
EditSession one_layer_session() {
    Document doc;
    doc.width = doc.height = 8;
    Layer layer = doc.new_raster_layer("Layer");
    layer.tiles()->write_pixel(1, 1, Rgba{1.f, 0.f, 0.f, 1.f});
    doc.layers.push_back(std::move(layer));
    return EditSession(std::move(doc));
}

TEST(FadeRecord, StaysCurrentOnlyWhileItsStepIsTheNewest) {
    EditSession s = one_layer_session();
    const LayerId id = s.document.layers[0].id;
    EXPECT_EQ(current_fade_record(s), nullptr);
    // Taken before the step runs, since the step swaps in an empty map and the old pixels could no
    // longer be read from the layer.
    const TileMap before = *s.document.layers[0].tiles();
    ASSERT_TRUE(s.execute(std::make_unique<ReplaceLayerTiles>(id, TileMap{}, "Clear")).ok());
    remember_fade_source(s, id, before, "Clear");

    const FadeRecord* record = current_fade_record(s);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->label, "Clear");
    EXPECT_EQ(record->layer, id);
    EXPECT_TRUE(record->pixels.shares_all_tiles_with(before));

    ASSERT_TRUE(*s.undo());
    EXPECT_EQ(current_fade_record(s), nullptr);
    // Undo only hides the record: redo makes the same step the newest again, and the record comes
    // back without another remember call.
    ASSERT_TRUE(*s.redo());
    EXPECT_NE(current_fade_record(s), nullptr);
    // Another step in its place leaves the list as long as before but ends the record.
    ASSERT_TRUE(*s.undo());
    ASSERT_TRUE(s.execute(std::make_unique<ReplaceLayerTiles>(id, TileMap{}, "Other")).ok());
    EXPECT_EQ(current_fade_record(s), nullptr);
}

TEST(FadeRecord, ANewRecordReplacesTheOldOne) {
    EditSession s = one_layer_session();
    const LayerId id = s.document.layers[0].id;
    ASSERT_TRUE(s.execute(std::make_unique<ReplaceLayerTiles>(id, TileMap{}, "Clear")).ok());
    remember_fade_source(s, id, TileMap{}, "Clear");
    ASSERT_TRUE(s.execute(std::make_unique<ReplaceLayerTiles>(id, TileMap{}, "Gaussian Blur")).ok());
    remember_fade_source(s, id, TileMap{}, "Gaussian Blur");
    ASSERT_NE(current_fade_record(s), nullptr);
    EXPECT_EQ(current_fade_record(s)->label, "Gaussian Blur");
}

}  // namespace
}  // namespace orvane
