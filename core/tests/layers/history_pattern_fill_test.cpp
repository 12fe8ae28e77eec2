// Filling the selection from the history state or a tiled pattern, with Behind and Clear.
#include "layers/history_pattern_fill.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "base/parallel.h"
#include "model/undo_steps_pixels.h"
#include "support/filter_session.h"

namespace orvane {
namespace {

using testing::active_tiles;
using testing::session_with_layer;

constexpr Rgba kOpaque{0.3f, 0.6f, 0.9f, 1.f};

// 32 × 32, every pixel a different opaque colour.
Pattern ramp_pattern() {
    Pattern p;
    p.name = "ramp";
    p.width = p.height = 32;
    // Red holds the column and green the row, so a filled pixel tells which pattern pixel it came
    // from. Pixels are stored row by row.
    for (uint32_t y = 0; y < 32; ++y)
        for (uint32_t x = 0; x < 32; ++x) p.pixels.insert(p.pixels.end(), {float(x) / 31.f, float(y) / 31.f, 0.5f, 1.f});
    return p;
}

// The right and bottom edges are exclusive: {37, 21, 50, 40} selects x 37 to 86 and y 21 to 60.
MaskTiles rect_mask(const Rect& r) {
    MaskTiles m;
    for (int32_t y = r.y; y < r.bottom(); ++y)
        for (int32_t x = r.x; x < r.right(); ++x) m.write_value(x, y, 1.f);
    return m;
}

TEST(PatternFill, RepeatsEvery32PixelsFromTheOriginWhateverTheSelection) {
    EditSession s = session_with_layer(100, 80, kOpaque);
    // The corner is deliberately no multiple of 32, so a pattern anchored to the selection would
    // give other colours than one anchored to the canvas origin.
    s.document.selection = rect_mask({37, 21, 50, 40});
    ASSERT_TRUE(fill_with_pattern(s, ramp_pattern(), 1.f, 0, "Fill").ok());
    const Pattern p = ramp_pattern();
    // 40 wraps to 40 - 32 = 8 and 30 stays, so pattern pixel (8, 30) is expected. Counted from the
    // selection corner it would have been (3, 9).
    EXPECT_EQ(active_tiles(s).read_pixel(40, 30), pattern_pixel_wrapped(p, 32, 32, 8, 30));
    EXPECT_EQ(active_tiles(s).read_pixel(72, 30), active_tiles(s).read_pixel(40, 30));
    EXPECT_EQ(active_tiles(s).read_pixel(10, 10), kOpaque);  // outside the selection
    EXPECT_EQ(s.history.undo_list().back().step->name(), "Fill");
}

TEST(PatternFill, BehindOnOpaqueChangesNothingAndClearPrunesTiles) {
    EditSession s = session_with_layer(300, 20, kOpaque);
    const TileMap before = active_tiles(s);
    // Behind paints only beneath what is there, and a fully opaque layer leaves no room for it.
    ASSERT_TRUE(fill_with_pattern(s, ramp_pattern(), 1.f, kFillBehind, "Fill").ok());
    for (int32_t x = 0; x < 300; x += 13) EXPECT_EQ(active_tiles(s).read_pixel(x, 7), kOpaque) << x;

    s.document.selection = rect_mask({256, 0, 44, 20});  // all of the second tile's canvas
    ASSERT_TRUE(fill_with_pattern(s, ramp_pattern(), 1.f, kFillClear, "Fill").ok());
    // The tile must be gone, not merely filled with zeros, so tile() returns null for it.
    EXPECT_EQ(active_tiles(s).tile(1, 0), nullptr);
    EXPECT_EQ(active_tiles(s).read_pixel(10, 10), kOpaque);
    // Opacity 0 changes no pixel.
    const TileMap kept = active_tiles(s);
    ASSERT_TRUE(fill_with_pattern(s, ramp_pattern(), 0.f, 0, "Fill").ok());
    EXPECT_EQ(active_tiles(s).read_pixel(10, 10), kept.read_pixel(10, 10));
}

TEST(HistoryFill, BringsBackTheStoredStateOrSaysThereIsNone) {
    EditSession s = session_with_layer(40, 30, kOpaque);
    const LayerId id = *s.active_layer;
    // Emptied so that no layer has a stored state and the first call must report it.
    s.history_state_tiles.clear();
    EXPECT_EQ(fill_selection_from_history(s, 1.f, 0).error(), CoreError::message("no history state to fill from"));
    // The stored state is a separate copy made before the Clear step, so emptying the layer does
    // not touch it.
    s.history_state_tiles[id] = std::make_shared<const TileMap>(active_tiles(s));
    ASSERT_TRUE(s.execute(std::make_unique<ReplaceLayerTiles>(id, TileMap{}, "Clear")).ok());
    s.document.selection = rect_mask({0, 0, 10, 10});
    ASSERT_TRUE(fill_selection_from_history(s, 1.f, 0).ok());
    EXPECT_EQ(active_tiles(s).read_pixel(5, 5), kOpaque);
    // Outside the 10 × 10 selection the layer stays cleared.
    EXPECT_EQ(active_tiles(s).read_pixel(15, 5).a, 0.f);
    // The stored state is still in the map, so the only thing lacking is the active layer.
    s.active_layer.reset();
    EXPECT_EQ(fill_selection_from_history(s, 1.f, 0).error(), CoreError::message("no active layer"));
}

TEST(PatternFill, SamePixelsAtOneThreadAndAll) {
    auto filled = [] {
        EditSession s = session_with_layer(600, 300, Rgba{0.2f, 0.2f, 0.2f, 0.5f});
        // The mode argument takes either a BlendMode number or one of the special values
        // kFillBehind and kFillClear. The base has alpha 0.5, so layer alpha, opacity and blend
        // mode all take part in the result.
        EXPECT_TRUE(fill_with_pattern(s, ramp_pattern(), 0.6f, uint8_t(BlendMode::Multiply), "Fill").ok());
        return active_tiles(s);
    };
    TileMap one;
    {
        const ScopedPoolSize single(1);
        one = filled();
    }
    const TileMap all = filled();
    ASSERT_EQ(one.sorted_coords(), all.sorted_coords());
    // Both maps hold the same coordinates by now, so no tile pointer is null, and the bytes must
    // match exactly.
    for (const TileCoord& c : one.sorted_coords())
        EXPECT_EQ(0, std::memcmp(one.tile(c.tx, c.ty), all.tile(c.tx, c.ty), kColorTileFloats * sizeof(float)));
}

}  // namespace
}  // namespace orvane
