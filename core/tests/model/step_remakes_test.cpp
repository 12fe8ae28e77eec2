// The per-pixel work of an undo or redo made apart from it (model/step_remakes.h): a Move's
// shift made from a copy and handed to the step, whose undo or redo then takes the made
// tiles as they are, with the bytes of the step's own shift; a remake made from pixels the
// layer no longer holds is dropped.
#include "model/step_remakes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "model/document.h"
#include "model/edit_session.h"
#include "model/undo_steps.h"
#include "model/undo_steps_pixels.h"

namespace orvane {
namespace {

// A layer of varied pixels over parts of six tiles, moved by `dx`, `dy` as one "Move".
struct MovedLayer {
    EditSession session{Document{}};
    LayerId id;

    MovedLayer(int32_t dx, int32_t dy) {
        Document& doc = session.document;
        doc.width = 700;
        doc.height = 500;
        Layer layer = doc.new_raster_layer("Paint");
        const Rect r{20, 30, 650, 420};
        std::vector<Rgba> pixels;
        for (int32_t y = 0; y < r.height; ++y)
            for (int32_t x = 0; x < r.width; ++x)
                pixels.push_back(Rgba{float(x % 7) / 7.f, float(y % 5) / 5.f, float((x + y) % 3) / 3.f, 1.f});
        layer.content = TileMap::from_pixel_rows(r, pixels);
        id = layer.id;
        EXPECT_TRUE(doc.insert_layer(LayerPlace{}, std::move(layer)).ok());
        std::vector<UndoCommandPtr> members;
        members.push_back(std::make_unique<ShiftLayerStep>("Move", id, dx, dy));
        EXPECT_TRUE(session.execute(std::make_unique<CompoundStep>("Move", std::move(members))).ok());
    }
    const TileMap& tiles() const { return **session.document.layer_tiles(id); }
};

bool same_bytes(const TileMap& a, const TileMap& b) {
    if (a.sorted_coords() != b.sorted_coords()) return false;
    for (const TileCoord c : a.sorted_coords())
        if (std::memcmp(a.tile(c.tx, c.ty), b.tile(c.tx, c.ty), kColorTileFloats * sizeof(float)) != 0) return false;
    return true;
}

Status step(EditSession& s, bool undoing) {
    Result<bool> moved = undoing ? s.undo() : s.redo();
    if (!moved.ok()) return std::move(moved).error();
    return *moved ? Status{} : Status(CoreError::message("nothing to move"));
}

TEST(StepRemakes, AMoveUndoneAndRedoneTakesTheMadeTilesWithTheBytesOfItsOwnShift) {
    for (const bool undoing : {true, false}) {
        SCOPED_TRACE(undoing ? "undo" : "redo");
        MovedLayer made(37, -5), direct(37, -5);
        if (!undoing) {
            ASSERT_TRUE(made.session.undo().ok());
            ASSERT_TRUE(direct.session.undo().ok());
        }
        StepRemakes work = plan_step_remakes(made.session, undoing);
        ASSERT_EQ(work.layers.size(), 1u);
        EXPECT_EQ(work.pixels(), int64_t(made.tiles().tile_count()) * kTileSize * kTileSize);
        make_step_remakes(work);
        const TileMap made_tiles = work.layers[0].made;
        ASSERT_TRUE(hand_step_remakes(made.session, work));
        ASSERT_TRUE(step(made.session, undoing).ok());
        ASSERT_TRUE(step(direct.session, undoing).ok());
        EXPECT_TRUE(made.tiles().shares_all_tiles_with(made_tiles)) << "the step shifted again";
        EXPECT_TRUE(same_bytes(made.tiles(), direct.tiles()));
    }
}

TEST(StepRemakes, ARemakeOfPixelsTheLayerNoLongerHoldsIsDropped) {
    MovedLayer made(37, -5), direct(37, -5);
    StepRemakes work = plan_step_remakes(made.session, true);
    make_step_remakes(work);
    // Painted after the work was planned, outside any step.
    for (MovedLayer* m : {&made, &direct}) (*m->session.document.layer_tiles_mut(m->id))->write_pixel(100, 100, Rgba{0, 0, 1, 1});
    ASSERT_TRUE(hand_step_remakes(made.session, work));
    ASSERT_TRUE(made.session.undo().ok());
    ASSERT_TRUE(direct.session.undo().ok());
    EXPECT_EQ(made.tiles().read_pixel(63, 105), (Rgba{0, 0, 1, 1}));
    EXPECT_TRUE(same_bytes(made.tiles(), direct.tiles()));
}

TEST(StepRemakes, NothingIsHandedToAStepNoLongerNextAndAWholeTileMoveHasNoWork) {
    MovedLayer moved(37, -5);
    StepRemakes work = plan_step_remakes(moved.session, true);
    make_step_remakes(work);
    ASSERT_TRUE(moved.session.undo().ok());
    EXPECT_FALSE(hand_step_remakes(moved.session, work)) << "the Move is in the redo list now";
    EXPECT_TRUE(plan_step_remakes(moved.session, true).empty()) << "nothing to undo";

    MovedLayer whole(256, -512);
    EXPECT_TRUE(plan_step_remakes(whole.session, true).empty());
}

}  // namespace
}  // namespace orvane
