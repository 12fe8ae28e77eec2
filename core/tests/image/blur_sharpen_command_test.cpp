/*
 * Runs each listed filter twice, once through run_blur_sharpen_command by its string id and once
 * directly on the tiles, and requires the same pixels. The command takes the active layer and the
 * selection from the session and leaves three things there: an undo step, a fade record with the
 * pixels from before, and the last quick filter. The failure tests pin down the order: an unknown
 * id is refused before the last filter is recorded, a missing layer after it.
 */
#include "image/blur_sharpen_command.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "model/fade_record.h"
#include "pixels/blur/blur_filters.h"
#include "pixels/blur/sharpen_filters.h"
#include "support/filter_session.h"
#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

using testing::active_tiles;

// One patterned tile, so every filter changes it, with a selection over part of it.
EditSession patterned_session() {
    EditSession session = testing::session_with_layer(1, 1, Rgba{});
    Layer& layer = session.document.layers.back();
    testing::fill_tile_pattern(*layer.tiles(), 0, 0);
    session.document.width = 256;
    session.document.height = 256;
    session.document.selection = MaskTiles{};
    // Three bands of selection strength: columns 0 to 63 full, 64 to 127 half, the rest
    // unselected, so a filter that ignored the selection or treated it as on or off would show.
    for (int32_t y = 0; y < 256; ++y)
        for (int32_t x = 0; x < 128; ++x) session.document.selection->write_value(x, y, x < 64 ? 1.f : 0.5f);
    return session;
}

TEST(BlurSharpenCommand, EachIdRunsItsFilterThroughTheSelectionAsOneFadeableStep) {
    struct Case {
        const char* id;
        const char* label;
        float value1, value2;
        std::function<Result<TileMap>(const TileMap&, const MaskTiles*)> expected;
    };
    // The lambdas repeat value1 and value2 as literals, so changing a case means editing both.
    // Unsharp Mask takes its amount as a factor, 1.5 for 150 %.
    const Case cases[] = {
        {"filter.blur.box", "Box Blur", 3.f, 0.f,
         [](const TileMap& t, const MaskTiles* s) { return box_blur_tiles(t, 3.f, s); }},
        {"filter.blur.gaussian", "Gaussian Blur", 2.5f, 0.f,
         [](const TileMap& t, const MaskTiles* s) { return gaussian_blur_tiles(t, 2.5f, s, std::nullopt); }},
        {"filter.other.high_pass", "High Pass", 4.f, 0.f,
         [](const TileMap& t, const MaskTiles* s) { return high_pass_tiles(t, 4.f, s, std::nullopt); }},
        // Radius 2, amount 150 %, threshold 0.
        {"filter.sharpen.unsharp_mask", "Unsharp Mask", 2.f, 1.5f,
         [](const TileMap& t, const MaskTiles* s) { return unsharp_mask_tiles(t, 2.f, 1.5f, 0.f, s, std::nullopt); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EditSession session = patterned_session();
        const TileMap before = active_tiles(session);
        // Computed before the command runs, because the command replaces the layer's content.
        const Result<TileMap> expected = c.expected(before, &*session.document.selection);
        ASSERT_TRUE(expected.ok());
        ASSERT_TRUE(run_blur_sharpen_command(session, c.id, c.value1, c.value2).ok());
        EXPECT_TRUE(testing::same_pixels(active_tiles(session), *expected));
        EXPECT_FALSE(testing::same_pixels(active_tiles(session), before));
        EXPECT_EQ(session.history.undo_list().back().step->name(), c.label);
        ASSERT_NE(current_fade_record(session), nullptr);
        EXPECT_EQ(current_fade_record(session)->label, c.label);
        EXPECT_TRUE(testing::same_pixels(current_fade_record(session)->pixels, before));
        ASSERT_TRUE(session.last_quick_filter.has_value());
        EXPECT_EQ(session.last_quick_filter->command_id, c.id);
        EXPECT_EQ(session.last_quick_filter->first, c.value1);
        EXPECT_EQ(session.last_quick_filter->second, c.value2);
    }
}

// An earlier filter is planted first: if the record were written before the id is checked, it
// would end up holding an id that cannot run.
TEST(BlurSharpenCommand, AnUnknownIdChangesNothingNotEvenTheLastFilter) {
    EditSession session = patterned_session();
    session.last_quick_filter = QuickFilterRecord{"filter.blur.box", 1.f, 0.f};
    const Status s = run_blur_sharpen_command(session, "filter.blur.motion", 5.f, 0.f);
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().user_message(), "Unknown filter filter.blur.motion");
    EXPECT_EQ(session.last_quick_filter->command_id, "filter.blur.box");
    EXPECT_EQ(session.history.undo_count(), 0u);
}

// Here the id is known, so the filter and its values are recorded before the missing layer stops
// the run. No pixels changed, so there is neither an undo step nor a fade record.
TEST(BlurSharpenCommand, ARunWithoutALayerFailsButIsTheLastFilterAlready) {
    EditSession session = patterned_session();
    session.active_layer.reset();
    const Status s = run_blur_sharpen_command(session, "filter.sharpen.unsharp_mask", 1.5f, 1.5f);
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().user_message(), "No active layer");
    ASSERT_TRUE(session.last_quick_filter.has_value());
    EXPECT_EQ(session.last_quick_filter->first, 1.5f);
    EXPECT_EQ(session.last_quick_filter->second, 1.5f);
    EXPECT_EQ(session.history.undo_count(), 0u);
    EXPECT_EQ(current_fade_record(session), nullptr);
}

}  // namespace
}  // namespace orvane
