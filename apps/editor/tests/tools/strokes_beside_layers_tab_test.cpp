// Brush strokes painted the way the canvas paints them while the Layers tab draws its
// pictures between them: the pictures keep no share of the layer's tiles, so the next
// stroke over the same tile writes it in place, and undo and redo still give the exact
// bytes of before and after.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "support/layers_tab.h"
#include "tools/paint_strokes.h"

namespace orvane {
namespace {

std::vector<float> tile_floats(const TileMap& map) {
    const float* t = map.tile(0, 0);
    return t ? std::vector<float>(t, t + kColorTileFloats) : std::vector<float>{};
}

TEST(StrokesBesideLayersTab, TheSecondStrokeOverATileWritesItInPlaceAndUndoRedoGiveItsBytes) {
    test::LayersTab t = test::layers_tab_with_three_layers();
    App& app = t.app();
    EditSession& s = t.session();
    const LayerId top = *s.active_layer;
    const auto tiles = [&]() -> const TileMap& { return *s.document.find_layer(top)->tiles(); };
    const auto paint = [&](ViewPoint from, ViewPoint to) {
        app.set_active_tool("brush");
        ASSERT_FALSE(begin_paint_stroke(app, "brush", from));
        paint_stroke_step(app, to);
    };

    paint({4.f, 10.f}, {60.f, 10.f});
    ASSERT_TRUE(finish_paint_stroke(app).ok());
    test::play_frames(app, {});
    ASSERT_TRUE(app.active_view()->layer_thumbnails.contains(top));  // the picture of the painted layer
    const std::vector<float> before = tile_floats(tiles());
    ASSERT_FALSE(before.empty());
    const ColorTile* address = tiles().shared_tile(0, 0).get();

    paint({4.f, 30.f}, {60.f, 30.f});
    ASSERT_TRUE(app.active_view()->stroke);
    ASSERT_TRUE(app.active_view()->stroke->writes_in_place);
    const StartTile& start = app.active_view()->stroke->snapshots.at(TileCoord{0, 0});
    EXPECT_TRUE(start.bands);  // kept by its rows: the tile was the layer's alone
    EXPECT_FALSE(start.tile);
    EXPECT_EQ(tiles().shared_tile(0, 0).get(), address);
    ASSERT_TRUE(finish_paint_stroke(app).ok());
    EXPECT_EQ(tiles().shared_tile(0, 0).get(), address);
    const std::vector<float> after = tile_floats(tiles());
    ASSERT_NE(after, before);
    test::play_frames(app, {});

    test::play_frames(app, {{"then-action", "edit.undo"}});
    EXPECT_EQ(tile_floats(tiles()), before);
    test::play_frames(app, {{"then-action", "edit.redo"}});
    EXPECT_EQ(tile_floats(tiles()), after);
    test::play_frames(app, {{"then-action", "edit.undo"}});
    EXPECT_EQ(tile_floats(tiles()), before);
}

}  // namespace
}  // namespace orvane
