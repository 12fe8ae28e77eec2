/*
 * Checks how inverting the active layer changes its pixels, the undo list and the record kept for
 * a later fade. The cases build a session through a shared fixture, call invert_active_layer, then
 * read pixels, step names and the fade record back from that same session. The successful cases
 * cover the arithmetic and the weighting by a selection; the others expect a failed status and an
 * empty undo list.
 */
#include "image/invert_layer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/fade_record.h"
#include "support/filter_session.h"
#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

using testing::active_tiles;
using testing::session_with_layer;

std::vector<std::string> undo_names(const EditSession& s) {
    std::vector<std::string> out;
    for (const auto& entry : s.history.undo_list()) out.push_back(entry.step->name());
    return out;
}

TEST(InvertLayer, TwiceGivesThePixelsBackAsTwoStepsAndFadeSeesTheEarlierOnes) {
    EditSession session = session_with_layer(300, 3, Rgba{0.2f, 0.7f, 1.f, 0.6f});
    session.document.layers.back().tiles()->write_pixel(5, 1, Rgba{0.3f, 0.1f, 0.9f, 0.f});
    const TileMap before = active_tiles(session);
    ASSERT_TRUE(invert_active_layer(session).ok());
    const Rgba once = active_tiles(session).read_pixel(0, 0);
    // Each colour channel becomes 1 minus itself: 0.2 gives 0.8, 0.7 gives 0.3 and 1 gives exactly
    // 0, while alpha is left as it was.
    EXPECT_FLOAT_EQ(once.r, 0.8f);
    EXPECT_FLOAT_EQ(once.g, 0.3f);
    EXPECT_EQ(once.b, 0.f);
    EXPECT_EQ(once.a, 0.6f);
    // A transparent pixel stays transparent, its colour inverted.
    const Rgba clear = active_tiles(session).read_pixel(5, 1);
    EXPECT_EQ(clear.a, 0.f);
    EXPECT_FLOAT_EQ(clear.r, 0.7f);
    const TileMap inverted = active_tiles(session);
    ASSERT_NE(current_fade_record(session), nullptr);
    EXPECT_EQ(current_fade_record(session)->label, "Invert");
    EXPECT_TRUE(testing::same_pixels(current_fade_record(session)->pixels, before));

    ASSERT_TRUE(invert_active_layer(session).ok());
    EXPECT_EQ(undo_names(session), (std::vector<std::string>{"Invert", "Invert"}));
    for (int32_t x : {0, 5, 299}) {
        const Rgba a = active_tiles(session).read_pixel(x, 1), b = before.read_pixel(x, 1);
        // Colour goes through 1 - (1 - c), which can lose the last bits in float, so it gets a
        // tolerance; alpha is not computed and has to match exactly.
        EXPECT_NEAR(a.r, b.r, 1e-6f);
        EXPECT_NEAR(a.g, b.g, 1e-6f);
        EXPECT_NEAR(a.b, b.b, 1e-6f);
        EXPECT_EQ(a.a, b.a);
    }
    // The second run replaced the record, which now holds the pixels as the first invert left
    // them, not the untouched ones.
    EXPECT_TRUE(testing::same_pixels(current_fade_record(session)->pixels, inverted));
}

TEST(InvertLayer, OnlySelectedPixelsMixedByTheirWeight) {
    EditSession session = session_with_layer(4, 1, Rgba{0.2f, 0.2f, 0.2f, 1.f});
    session.document.selection = MaskTiles{};
    session.document.selection->write_value(0, 0, 0.5f);
    session.document.selection->write_value(1, 0, 1.f);
    ASSERT_TRUE(invert_active_layer(session).ok());
    // The mask value mixes old and new: 0.2 inverts to 0.8, and weight 0.5 gives 0.2 * 0.5 + 0.8 *
    // 0.5 = 0.5. The pixel at x 2 was not written in the mask, counts as unselected and keeps its
    // exact value.
    EXPECT_FLOAT_EQ(active_tiles(session).read_pixel(0, 0).r, 0.5f);
    EXPECT_FLOAT_EQ(active_tiles(session).read_pixel(1, 0).r, 0.8f);
    EXPECT_EQ(active_tiles(session).read_pixel(2, 0).r, 0.2f);
}

TEST(InvertLayer, AGroupOrNoLayerFailsAndRecordsNothing) {
    EditSession session = session_with_layer(2, 2, Rgba{0.5f, 0.5f, 0.5f, 1.f});
    Layer group = session.document.new_group_layer("Group 1");
    const LayerId group_id = group.id;
    session.document.layers.push_back(std::move(group));
    session.active_layer = group_id;
    const Status on_group = invert_active_layer(session);
    ASSERT_FALSE(on_group.ok());
    EXPECT_EQ(on_group.error().user_message(), "The target layer is a group");
    session.active_layer.reset();
    ASSERT_FALSE(invert_active_layer(session).ok());
    EXPECT_EQ(invert_active_layer(session).error().text(), "no active layer");
    // An id that belongs to no layer is answered like having no active layer at all.
    session.active_layer = LayerId{9999};
    EXPECT_EQ(invert_active_layer(session).error().text(), "no active layer");
    EXPECT_TRUE(session.history.undo_list().empty());
    EXPECT_EQ(current_fade_record(session), nullptr);
}

TEST(InvertLayer, ALockedLayerIsRefusedLikeEveryColourChange) {
    // Each lock is set alone on a fresh session, so a check that looked at just one of the two
    // flags would fail here.
    for (bool LayerProps::*lock : {&LayerProps::locked, &LayerProps::lock_pixels}) {
        EditSession session = session_with_layer(2, 2, Rgba{0.5f, 0.25f, 0.f, 1.f});
        session.document.layers.back().props.*lock = true;
        const TileMap before = active_tiles(session);
        const Status refused = invert_active_layer(session);
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error().text(), "layer is locked");
        EXPECT_TRUE(session.history.undo_list().empty());
        EXPECT_TRUE(testing::same_pixels(active_tiles(session), before));
    }
}

}  // namespace
}  // namespace orvane
