/*
 * Pins down how a compound step runs its members: forwards on apply, backwards on revert, with a
 * rollback when a member fails. Members append to a log owned by the fixture, so a test compares
 * the exact sequence of calls, while raw pointers let it choose which member fails after ownership
 * has passed to the compound step. The last test repeats the rollback with real layer steps and
 * compares tile identity.
 */
#include "model/undo_steps.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/document.h"
#include "model/undo_steps_pixels.h"

namespace orvane {
namespace {

// A member that writes what it does into a shared log and can be told to fail.
class LoggedStep final : public UndoCommand {
public:
    LoggedStep(std::string tag, std::vector<std::string>& log, uint64_t memory = 0)
        : tag_(std::move(tag)), log_(log), memory_(memory) {}
    std::string name() const override { return tag_; }
    Status apply(Document&) override {
        // The entry is logged before the failure check, so a failing member still appears in the
        // log as tried.
        log_.push_back("apply " + tag_);
        if (fail_apply) return CoreError::message("apply " + tag_ + " failed");
        return {};
    }
    Status revert(Document&) override {
        log_.push_back("revert " + tag_);
        if (fail_revert) return CoreError::message("revert " + tag_ + " failed");
        return {};
    }
    uint64_t memory() const override { return memory_; }

    // Public, so that a test can switch a failure on after construction, even between apply and
    // revert.
    bool fail_apply = false;
    bool fail_revert = false;

private:
    std::string tag_;
    // A reference to the fixture's log: the fixture has to outlive the step, which holds in these
    // tests because the step is declared after it.
    std::vector<std::string>& log_;
    uint64_t memory_;
};

struct CompoundFixture {
    Document doc;
    std::vector<std::string> log;
    // Not owning: the compound step returned by make() owns the members, so these pointers are
    // valid only as long as it lives.
    std::vector<LoggedStep*> members;

    // Members are named from 1 but stored from index 0, so member k is members[k - 1]. Another
    // call on the same fixture would append after the first set and break that mapping, hence the
    // new fixture for each case below.
    std::unique_ptr<CompoundStep> make(int n) {
        std::vector<UndoCommandPtr> steps;
        for (int i = 1; i <= n; ++i) {
            // Memory is ten times the member's number, so three members report 10 + 20 + 30 = 60
            // and a missing one would change the sum.
            auto s = std::make_unique<LoggedStep>(std::to_string(i), log, uint64_t(i) * 10);
            // The pointer has to be taken before the move, which leaves `s` null.
            members.push_back(s.get());
            steps.push_back(std::move(s));
        }
        return std::make_unique<CompoundStep>("Group", std::move(steps));
    }
};

TEST(CompoundStep, AppliesInOrderRevertsInReverseAndSumsMemory) {
    CompoundFixture f;
    auto step = f.make(3);
    EXPECT_EQ(step->name(), "Group");
    EXPECT_EQ(step->memory(), 60u);
    ASSERT_TRUE(step->apply(f.doc).ok());
    ASSERT_TRUE(step->revert(f.doc).ok());
    EXPECT_EQ(f.log, (std::vector<std::string>{"apply 1", "apply 2", "apply 3", "revert 3", "revert 2", "revert 1"}));
}

TEST(CompoundStep, FailureAtMemberKRevertsTheEarlierOnesNewestFirst) {
    struct Case {
        int failing;
        std::vector<std::string> log;
    };
    // The failing member is not reverted itself, only those applied before it. With member 3
    // failing, 2 and then 1 are undone; with member 1 failing there is nothing to undo.
    const std::vector<Case> cases = {
        {1, {"apply 1"}},
        {2, {"apply 1", "apply 2", "revert 1"}},
        {3, {"apply 1", "apply 2", "apply 3", "revert 2", "revert 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        CompoundFixture f;
        auto step = f.make(3);
        f.members[c.failing - 1]->fail_apply = true;
        Status s = step->apply(f.doc);
        ASSERT_FALSE(s.ok());
        // After a clean rollback the caller gets the error of the apply that failed.
        EXPECT_EQ(s.error(), CoreError::message("apply " + std::to_string(c.failing) + " failed"));
        EXPECT_EQ(f.log, c.log);
    }
}

TEST(CompoundStep, FailedRollbackReportsTheRevertError) {
    CompoundFixture f;
    auto step = f.make(3);
    // Member 3 fails to apply, and then member 2 fails to revert during the rollback.
    f.members[2]->fail_apply = true;
    f.members[1]->fail_revert = true;
    Status s = step->apply(f.doc);
    ASSERT_FALSE(s.ok());
    // The rollback's error replaces "apply 3 failed", and the rollback ends there: member 1 is
    // never reverted and stays applied.
    EXPECT_EQ(s.error(), CoreError::message("revert 2 failed"));
    EXPECT_EQ(f.log, (std::vector<std::string>{"apply 1", "apply 2", "apply 3", "revert 2"}));
}

TEST(CompoundStep, RevertStopsAtTheFirstFailure) {
    CompoundFixture f;
    auto step = f.make(3);
    ASSERT_TRUE(step->apply(f.doc).ok());
    // Drops the apply entries so that the expected log holds only the reverts.
    f.log.clear();
    f.members[1]->fail_revert = true;
    Status s = step->revert(f.doc);
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error(), CoreError::message("revert 2 failed"));
    EXPECT_EQ(f.log, (std::vector<std::string>{"revert 3", "revert 2"}));
}

TEST(CompoundStep, RollbackLeavesRealTilesAsTheyWere) {
    Document doc;
    Layer layer = doc.new_raster_layer("Paint");
    layer.tiles()->write_pixel(0, 0, Rgba{1, 0, 0, 1});
    const LayerId id = layer.id;
    ASSERT_TRUE(doc.insert_layer(LayerPlace{}, std::move(layer)).ok());
    // Holding the tile itself lets the end of the test check that the very same tile is back, not
    // just one with equal pixels.
    const ColorTileRef before = doc.layer_tiles(id).value()->shared_tile(0, 0);

    TileMap replacement;
    replacement.write_pixel(0, 0, Rgba{0, 1, 0, 1});
    std::vector<UndoCommandPtr> members;
    members.push_back(std::make_unique<ReplaceLayerTiles>(id, std::move(replacement), "Fill"));
    // A shift of 256 is one whole tile, so the green tile goes from (0, 0) to (1, 0) before the
    // third member fails.
    members.push_back(std::make_unique<ShiftLayerStep>("Nudge", id, 256, 0));
    // No layer has id 999, so this member fails after two real changes have been made to the
    // document.
    members.push_back(std::make_unique<ReplaceLayerTiles>(LayerId{999}, TileMap{}, "Missing"));
    CompoundStep step("Fill and Nudge", std::move(members));
    Status s = step.apply(doc);
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error(), CoreError::layer_not_found(LayerId{999}));
    const TileMap& tiles = *doc.layer_tiles(id).value();
    // One tile means that nothing is left behind at (1, 0) by the undone shift.
    EXPECT_EQ(tiles.tile_count(), 1u);
    EXPECT_EQ(tiles.shared_tile(0, 0), before);
}

}  // namespace
}  // namespace orvane
