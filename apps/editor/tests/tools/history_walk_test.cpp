// An undo, redo or History jump over a Move of a layer beyond a frame's share, in a window:
// the frame that asks for it leaves the layer as it is (its shift is made beside the
// frames), and the frame that finds the shift made, or whatever comes first and must see
// the new state (a command, a press on the canvas), moves the history with it, to the same
// bytes as the undo or redo in the frame.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/history_walk.h"
#include "commands/core_startup.h"
#include "commands/document_commands.h"
#include "image/layer_transform.h"
#include "tools/canvas_harness.h"

namespace orvane {
namespace {

bool same_bytes(const TileMap& a, const TileMap& b) {
    if (a.sorted_coords() != b.sorted_coords()) return false;
    for (const TileCoord c : a.sorted_coords())
        if (std::memcmp(a.tile(c.tx, c.ty), b.tile(c.tx, c.ty), kColorTileFloats * sizeof(float)) != 0) return false;
    return true;
}

class HistoryWalk : public test::CanvasHarness {
protected:
    void SetUp() override {
        start_core(CoreServices{});  // the undo and redo commands
        test::CanvasHarness::SetUp();
    }
    // A 3000 × 2000 document whose layer of varied pixels over most of it was moved by
    // (37, −5): one "Move" in the history.
    LayerId open_with_moved_layer() {
        open_document(3000, 2000);
        Document& doc = session().document;
        Layer layer = doc.new_raster_layer("Layer 1");
        const Rect r{100, 100, 2600, 1700};
        std::vector<Rgba> pixels;
        pixels.reserve(size_t(r.width) * size_t(r.height));
        for (int32_t y = 0; y < r.height; ++y)
            for (int32_t x = 0; x < r.width; ++x)
                pixels.push_back(Rgba{float(x % 11) / 11.f, float(y % 7) / 7.f, 0.5f, 1.f});
        layer.content = TileMap::from_pixel_rows(r, pixels);
        const LayerId id = layer.id;
        EXPECT_TRUE(doc.insert_layer(LayerPlace{std::nullopt, doc.layers.size()}, std::move(layer)).ok());
        session().active_layer = id;
        app.set_active_tool("hand");  // a press that changes no pixels
        // The same document moved and undone or redone in a session of its own, in its frame.
        direct = std::make_unique<EditSession>(doc.clone());
        direct->active_layer = id;
        EXPECT_TRUE(nudge_active_layers(session(), 37, -5).ok());
        EXPECT_TRUE(nudge_active_layers(*direct, 37, -5).ok());
        return id;
    }
    const TileMap& tiles(LayerId id) { return **session().document.layer_tiles(id); }

    std::unique_ptr<EditSession> direct;
};

TEST_F(HistoryWalk, AnUndoOrRedoOverALargeMoveIsMadeBesideTheFramesToTheBytesOfTheDirectOne) {
    const struct {
        const char* undo;  // how the user takes the Move back, then forward again
        const char* redo;
    } ways[] = {{"history.state.0", "history.state.1"}, {"edit.undo", "edit.redo"}};
    for (const auto& way : ways) {
        for (const Next next : {Next::Frames, Next::Command, Next::Press}) {
            SCOPED_TRACE(std::string(way.undo) + " " + std::to_string(int(next)));
            const LayerId id = open_with_moved_layer();
            for (const bool undoing : {true, false}) {
                const TileMap before = tiles(id);
                app.run_command(nullptr, undoing ? way.undo : way.redo);
                EXPECT_TRUE(history_walk_running(app));
                EXPECT_TRUE(tiles(id).shares_all_tiles_with(before)) << "the asking frame shifted the layer";
                EXPECT_EQ(session().history.undo_count(), undoing ? 1u : 0u);
                next_after_pending(
                    next, [&] { return history_walk_running(app); }, [&] { finish_history_walk(app, false); }, [] {});
                EXPECT_FALSE(history_walk_running(app));
                EXPECT_EQ(session().history.undo_count(), undoing ? 0u : 1u);
                ASSERT_TRUE((undoing ? direct->undo() : direct->redo()).ok());
                EXPECT_TRUE(same_bytes(tiles(id), **direct->document.layer_tiles(id)));
            }
        }
    }
}

// A jump over the Move and a step after it: the step after it is taken at once, the Move
// beside the frames; a small layer's Move moves in the frame as before.
TEST_F(HistoryWalk, AJumpTakesTheStepsAroundTheMoveAndASmallMoveStaysInTheFrame) {
    const LayerId id = open_with_moved_layer();
    ASSERT_EQ(run_document_command(session(), "layer.hide", {}).kind, CommandOutcome::Kind::Done);
    ASSERT_EQ(run_document_command(*direct, "layer.hide", {}).kind, CommandOutcome::Kind::Done);
    app.run_command(nullptr, "history.state.0");
    EXPECT_TRUE(history_walk_running(app));
    EXPECT_EQ(session().history.undo_count(), 1u) << "the hide is taken back, the Move waits";
    finish_history_walk(app, true);
    EXPECT_EQ(session().history.undo_count(), 0u);
    ASSERT_TRUE(direct->undo().ok());
    ASSERT_TRUE(direct->undo().ok());
    EXPECT_TRUE(same_bytes(tiles(id), **direct->document.layer_tiles(id)));
    EXPECT_TRUE(session().document.find_layer(id)->props.visible);

    open_document(600, 400);
    Layer small = session().document.new_raster_layer("Small");
    small.tiles()->write_pixel(10, 10, Rgba{1, 0, 0, 1});
    const LayerId small_id = small.id;
    ASSERT_TRUE(session().document.insert_layer(LayerPlace{std::nullopt, 1}, std::move(small)).ok());
    session().active_layer = small_id;
    ASSERT_TRUE(nudge_active_layers(session(), 3, 0).ok());
    app.run_command(nullptr, "edit.undo");
    EXPECT_FALSE(history_walk_running(app));
    EXPECT_EQ(session().history.undo_count(), 0u);
    EXPECT_EQ(tiles(small_id).read_pixel(10, 10), (Rgba{1, 0, 0, 1}));
}

}  // namespace
}  // namespace orvane
