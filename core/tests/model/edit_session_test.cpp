/*
 * Exercises the editing session that owns a document and its undo history: running, undoing,
 * redoing and merging steps, and the session state that has to follow each of them. A step goes in
 * through execute, which applies it to the document and records it only on success; undo and redo
 * then move it between two lists. Fake steps stand in where only the bookkeeping matters, while
 * real layer steps are used where the document itself must come back. The last groups cover
 * settings that bypass the history, selection, the follow-up hooks for smart objects and the
 * per-type tool records.
 */
#include "model/edit_session.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "model/core_services.h"
#include "model/undo_steps.h"
#include "model/undo_steps_layers.h"
#include "model/undo_steps_pixels.h"

namespace orvane {
namespace {

constexpr uint64_t kMiB = 1048576;

// A step that changes nothing, fails on request and reports a memory figure.
class FakeStep final : public UndoCommand {
public:
    // The defaults give a step that succeeds and costs no memory. The two failure flags are
    // separate, so a step can apply cleanly and then fail only when it is undone.
    FakeStep(std::string name, uint64_t memory = 0, bool fail_apply = false, bool fail_revert = false)
        : name_(std::move(name)), memory_(memory), fail_apply_(fail_apply), fail_revert_(fail_revert) {}
    std::string name() const override { return name_; }
    Status apply(Document&) override {
        if (fail_apply_) return CoreError::message("cannot apply");
        return {};
    }
    Status revert(Document&) override {
        if (fail_revert_) return CoreError::message("cannot revert");
        return {};
    }
    // This figure is invented, not measured: the history trims by what a step reports, so tests
    // can reach a memory budget without allocating any pixels.
    uint64_t memory() const override { return memory_; }

private:
    std::string name_;
    uint64_t memory_;
    bool fail_apply_;
    bool fail_revert_;
};

UndoCommandPtr fake(std::string name, uint64_t memory = 0) { return std::make_unique<FakeStep>(std::move(name), memory); }

// The one written pixel makes tile (0, 0) exist, which gives tests a tile to fetch and compare
// later. The layer is not part of the document until the caller inserts it.
Layer painted(Document& doc, std::string name) {
    Layer l = doc.new_raster_layer(std::move(name));
    l.tiles()->write_pixel(1, 1, Rgba{1, 1, 1, 1});
    return l;
}

// Root: A (bottom), B, then group G holding C and D (D on top).
struct SessionDoc {
    Document doc;
    // These ids stay usable after a test has moved doc into a session, which is why tests keep
    // reading f.a or f.b but reach the document through the session from then on.
    LayerId a, b, g, c, d;
    SessionDoc() {
        doc.width = 64;
        doc.height = 64;
        Layer la = painted(doc, "A");
        // The id has to be copied out before the layer is moved into the tree on the next line.
        a = la.id;
        // EXPECT is used because the fatal ASSERT macros contain a return statement and cannot be
        // used in a constructor.
        EXPECT_TRUE(doc.insert_layer(LayerPlace{std::nullopt, 0}, std::move(la)).ok());
        Layer lb = painted(doc, "B");
        b = lb.id;
        EXPECT_TRUE(doc.insert_layer(LayerPlace{std::nullopt, 1}, std::move(lb)).ok());
        Layer lg = doc.new_group_layer("G");
        g = lg.id;
        EXPECT_TRUE(doc.insert_layer(LayerPlace{std::nullopt, 2}, std::move(lg)).ok());
        Layer lc = painted(doc, "C");
        c = lc.id;
        // The place names g as parent, so the group must already be in the tree. Index 0 is the
        // bottom of the group, and D goes above it at index 1.
        EXPECT_TRUE(doc.insert_layer(LayerPlace{g, 0}, std::move(lc)).ok());
        Layer ld = painted(doc, "D");
        d = ld.id;
        EXPECT_TRUE(doc.insert_layer(LayerPlace{g, 1}, std::move(ld)).ok());
    }
};

// Names come out oldest first, so the newest step is the last element.
std::vector<std::string> undo_names(const EditSession& s) {
    std::vector<std::string> names;
    for (const UndoEntry& e : s.history.undo_list()) names.push_back(e.step->name());
    return names;
}

TEST(EditSessionNew, TopRootLayerIsActiveAndHistoryStateHoldsEveryRasterLayer) {
    SessionDoc f;
    // Fetched before the document is moved away. Comparing this reference with the one in the
    // session's history state shows that the tile is shared, not copied.
    const ColorTileRef c_tile = f.doc.layer_tiles(f.c).value()->shared_tile(0, 0);
    EditSession s(std::move(f.doc));
    EXPECT_EQ(s.active_layer, f.g);
    EXPECT_FALSE(s.changed);
    EXPECT_EQ(s.history.undo_count(), 0u);
    EXPECT_EQ(s.history.limit(), kDefaultUndoLimit);
    ASSERT_EQ(s.history_state_tiles.size(), 4u);  // A, B, C, D; not the group
    EXPECT_EQ(s.history_state_tiles.count(f.g), 0u);
    EXPECT_EQ(s.history_state_tiles.at(f.c)->shared_tile(0, 0), c_tile);
    EXPECT_EQ(s.foreground, (Rgb{0, 0, 0}));
    EXPECT_EQ(s.background, (Rgb{1, 1, 1}));

    Document two;
    Layer a = two.new_raster_layer("A");
    ASSERT_TRUE(two.insert_layer(LayerPlace{}, std::move(a)).ok());
    Layer b = two.new_raster_layer("B");
    const LayerId b_id = b.id;
    ASSERT_TRUE(two.insert_layer(LayerPlace{std::nullopt, 1}, std::move(b)).ok());
    // B was inserted at root index 1, above A, so it is the top root layer. The next line covers a
    // document without layers, where no layer can be active.
    EXPECT_EQ(EditSession(std::move(two)).active_layer, b_id);
    EXPECT_FALSE(EditSession(Document{}).active_layer);
}

TEST(EditSessionExecute, RecordsMarksChangedAndClearsTheGestureState) {
    SessionDoc f;
    EditSession s(std::move(f.doc));
    s.quick_select_start = std::optional<MaskTiles>{};
    ASSERT_TRUE(s.execute(fake("One")).ok());
    EXPECT_TRUE(s.changed);
    EXPECT_FALSE(s.quick_select_start);
    EXPECT_EQ(undo_names(s), std::vector<std::string>{"One"});
}

// Undoing "One" first puts an entry in the redo list. A successful step would clear that list, so
// a redo count still at 1 shows that the failed step left the history alone. The push serial also
// stays at 1, counting "One" alone.
TEST(EditSessionExecute, FailedStepRecordsNothing) {
    SessionDoc f;
    EditSession s(std::move(f.doc));
    ASSERT_TRUE(s.execute(fake("One")).ok());
    ASSERT_TRUE(s.undo().ok());
    s.changed = false;
    Status failed = s.execute(std::make_unique<FakeStep>("Bad", 0, true));
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error(), CoreError::message("cannot apply"));
    EXPECT_EQ(s.history.undo_count(), 0u);
    EXPECT_EQ(s.history.redo_count(), 1u);
    EXPECT_FALSE(s.changed);
    EXPECT_EQ(s.history.push_serial(), 1u);
}

TEST(EditSessionExecute, ClearsMaskCoverageCaches) {
    SessionDoc f;
    Layer mask = f.doc.new_raster_layer("Mask");
    f.doc.find_layer_mut(f.a)->mask = LayerMask(std::move(mask), 1.f);
    EditSession s(std::move(f.doc));
    // Run before each operation, because each one is expected to empty the cache again. The ASSERT
    // inside proves the cache was really filled, so the later check for an empty cache cannot pass
    // by accident; on failure it returns from the lambda only, not from the test.
    auto fill_cache = [&] {
        s.document.find_layer_mut(f.a)->mask->cache->store(3.f, 1.f, TileMap{}, std::make_shared<const TileMap>());
        ASSERT_FALSE(s.document.find_layer(f.a)->mask->cache->empty());
    };
    fill_cache();
    ASSERT_TRUE(s.execute(fake("One")).ok());
    EXPECT_TRUE(s.document.find_layer(f.a)->mask->cache->empty());
    fill_cache();
    ASSERT_TRUE(s.undo().ok());
    EXPECT_TRUE(s.document.find_layer(f.a)->mask->cache->empty());
    fill_cache();
    ASSERT_TRUE(s.redo().ok());
    EXPECT_TRUE(s.document.find_layer(f.a)->mask->cache->empty());
}

// Having nothing to undo is not an error: the result is ok and holds false. Callers therefore need
// to check both the status and the value to know whether the document changed.
TEST(EditSessionUndo, EmptyHistoryChangesNothing) {
    EditSession s{Document{}};
    Result<bool> undone = s.undo();
    ASSERT_TRUE(undone.ok());
    EXPECT_FALSE(*undone);
    Result<bool> redone = s.redo();
    ASSERT_TRUE(redone.ok());
    EXPECT_FALSE(*redone);
    EXPECT_FALSE(s.changed);
}

TEST(EditSessionUndo, UndoAndRedoRestoreTilesByIdentity) {
    SessionDoc f;
    EditSession s(std::move(f.doc));
    const ColorTileRef before = s.document.layer_tiles(f.b).value()->shared_tile(0, 0);
    // The replacement tile is remembered before its map is moved into the step. Comparing tile
    // references instead of pixel values shows that undo and redo put the very same tiles back
    // rather than equal copies.
    TileMap replacement;
    replacement.write_pixel(2, 2, Rgba{0, 0, 1, 1});
    const ColorTileRef after = replacement.shared_tile(0, 0);
    ASSERT_TRUE(s.execute(std::make_unique<ReplaceLayerTiles>(f.b, std::move(replacement), "Fill")).ok());
    EXPECT_EQ(s.document.layer_tiles(f.b).value()->shared_tile(0, 0), after);
    s.changed = false;
    Result<bool> undone = s.undo();
    ASSERT_TRUE(undone.ok());
    EXPECT_TRUE(*undone);
    EXPECT_TRUE(s.changed);
    EXPECT_EQ(s.document.layer_tiles(f.b).value()->shared_tile(0, 0), before);
    EXPECT_EQ(s.history.redo_count(), 1u);
    ASSERT_TRUE(*s.redo());
    EXPECT_EQ(s.document.layer_tiles(f.b).value()->shared_tile(0, 0), after);
    EXPECT_EQ(s.history.redo_count(), 0u);
    EXPECT_EQ(undo_names(s), std::vector<std::string>{"Fill"});
}

// A step that cannot be reverted ends up in neither list, since its effect on the document is no
// longer known. "Keep" below it stays available, and the error reaches the caller.
TEST(EditSessionUndo, FailedRevertDropsTheStep) {
    SessionDoc f;
    EditSession s(std::move(f.doc));
    ASSERT_TRUE(s.execute(fake("Keep")).ok());
    ASSERT_TRUE(s.execute(std::make_unique<FakeStep>("Broken", 0, false, true)).ok());
    s.changed = false;
    Result<bool> undone = s.undo();
    ASSERT_FALSE(undone.ok());
    EXPECT_EQ(undone.error(), CoreError::message("cannot revert"));
    EXPECT_EQ(undo_names(s), std::vector<std::string>{"Keep"});
    EXPECT_EQ(s.history.redo_count(), 0u);
    // A compound step may have taken back part of its members before failing.
    EXPECT_TRUE(s.changed);
}

TEST(EditSessionUndo, RepairsTheActiveLayerFromSelectedThenPreOrder) {
    SessionDoc f;
    EditSession s(std::move(f.doc));
    Layer added = painted(s.document, "New");
    const LayerId new_id = added.id;
    ASSERT_TRUE(s.execute(std::make_unique<AddLayer>("New Layer", LayerPlace{std::nullopt, 3}, std::move(added))).ok());
    s.active_layer = new_id;
    // The new layer sits between two survivors. Undo removes it from the tree, so the selection
    // shrinks to A and B, and B, being the last of them, becomes active.
    s.selected_layers = {f.a, new_id, f.b};
    ASSERT_TRUE(*s.undo());
    EXPECT_EQ(s.active_layer, f.b);  // the last selected layer that still exists
    EXPECT_EQ(s.selected_layers, (std::vector<LayerId>{f.a, f.b}));

    ASSERT_TRUE(*s.redo());
    s.active_layer = new_id;
    // With only the removed layer selected, no selected layer survives, so the choice falls back
    // to the tree. Pre-order gives A, B, G, C, D, and its last entry is D.
    s.selected_layers = {new_id};
    ASSERT_TRUE(*s.undo());
    EXPECT_EQ(s.active_layer, f.d);  // last in pre-order: the top child of the top group
    EXPECT_TRUE(s.selected_layers.empty());
}

// Id 5 names no layer in the empty document, so the repair must clear the stale id instead of
// keeping it.
TEST(EditSessionRepair, NoLayersLeavesNoneActive) {
    EditSession s{Document{}};
    s.active_layer = LayerId{5};
    s.repair_active_layer();
    EXPECT_FALSE(s.active_layer);
}

TEST(EditSessionMerge, JoinsTheNewestStepsOldestFirst) {
    SessionDoc f;
    EditSession s(std::move(f.doc));
    for (const char* n : {"a", "b", "c"}) ASSERT_TRUE(s.execute(fake(n)).ok());
    s.changed = false;
    // A count of 0 leaves the three steps as they are, and a count of 5 is cut down to the three
    // that exist. Merging only regroups steps already applied, so the changed flag stays false.
    s.merge_last_steps(0, "Nothing");
    EXPECT_EQ(s.history.undo_count(), 3u);
    s.merge_last_steps(5, "All");
    ASSERT_EQ(s.history.undo_count(), 1u);
    EXPECT_FALSE(s.changed);
    // Members are kept in the order they were executed, a before c. The compound's memory is the
    // sum of its members' figures, 0 here as each fake reports 0.
    const auto* compound = dynamic_cast<const CompoundStep*>(s.history.undo_list().back().step.get());
    ASSERT_NE(compound, nullptr);
    EXPECT_EQ(compound->name(), "All");
    ASSERT_EQ(compound->steps().size(), 3u);
    EXPECT_EQ(compound->steps()[0]->name(), "a");
    EXPECT_EQ(compound->steps()[2]->name(), "c");
    EXPECT_EQ(compound->memory(), 0u);

    EditSession empty{Document{}};
    empty.merge_last_steps(3, "None");
    EXPECT_EQ(empty.history.undo_count(), 0u);
}

// Undo moves "c" to the redo list, leaving a and b to be merged. Afterwards "c" can no longer be
// redone on top of the joined step.
TEST(EditSessionMerge, MergingEmptiesTheRedoList) {
    SessionDoc f;
    EditSession s(std::move(f.doc));
    for (const char* n : {"a", "b", "c"}) ASSERT_TRUE(s.execute(fake(n)).ok());
    ASSERT_TRUE(*s.undo());
    s.merge_last_steps(2, "ab");
    EXPECT_EQ(s.history.redo_count(), 0u);
    EXPECT_EQ(undo_names(s), std::vector<std::string>{"ab"});
}

TEST(EditSessionStepGroup, TrimmingNeverSplitsTheGroup) {
    SessionDoc f;
    EditSession s(std::move(f.doc));
    // The budget is 2 MiB and each step reports 1 MiB, so the four steps below reach 4 MiB.
    // Without the hold, the oldest ones would be dropped while the group is still being built and
    // the merge would join too few.
    s.history = UndoHistory(kDefaultUndoLimit, 2 * kMiB);
    ASSERT_TRUE(s.execute(fake("older", kMiB)).ok());
    {
        EditSession::StepGroup group(s);
        for (const char* n : {"one", "two", "three"}) ASSERT_TRUE(s.execute(fake(n, kMiB)).ok());
        EXPECT_EQ(s.history.undo_count(), 4u);  // nothing trimmed while the group is open
        EXPECT_EQ(group.steps_added(), 3u);
        group.merge("Action");
    }
    // The merged step alone is 3 MiB, above the 2 MiB budget, yet it is kept whole as the newest
    // entry. "older" is dropped to make room.
    ASSERT_EQ(undo_names(s), std::vector<std::string>{"Action"});
    const auto* compound = dynamic_cast<const CompoundStep*>(s.history.undo_list().back().step.get());
    ASSERT_NE(compound, nullptr);
    EXPECT_EQ(compound->steps().size(), 3u);
    EXPECT_EQ(compound->memory(), 3 * kMiB);
    EXPECT_FALSE(s.history.trimming_held());
}

// With a limit of 3, the held list grows to x, y, z, p, q. Counting the group's steps by list
// length would go wrong if trimming ran meanwhile. The merge turns p and q into one entry, leaving
// four, and x is then dropped. The group object is still alive at the check, so merge itself lets
// trimming resume.
TEST(EditSessionStepGroup, CountsItsStepsAtTheStepLimit) {
    SessionDoc f;
    EditSession s(std::move(f.doc));
    s.history = UndoHistory(3, std::numeric_limits<uint64_t>::max());
    for (const char* n : {"x", "y", "z"}) ASSERT_TRUE(s.execute(fake(n)).ok());
    EditSession::StepGroup group(s);
    ASSERT_TRUE(s.execute(fake("p")).ok());
    ASSERT_TRUE(s.execute(fake("q")).ok());
    group.merge("Two");
    EXPECT_EQ(undo_names(s), (std::vector<std::string>{"y", "z", "Two"}));
}

// Here the end of the scope releases the hold. The three steps exceed the limit of 2, so "a", the
// oldest, is dropped at that point and not before.
TEST(EditSessionStepGroup, WithoutMergeStepsStaySeparateAndTrimmingResumes) {
    SessionDoc f;
    EditSession s(std::move(f.doc));
    s.history = UndoHistory(2, std::numeric_limits<uint64_t>::max());
    {
        EditSession::StepGroup group(s);
        for (const char* n : {"a", "b", "c"}) ASSERT_TRUE(s.execute(fake(n)).ok());
        EXPECT_EQ(s.history.undo_count(), 3u);
    }
    EXPECT_EQ(undo_names(s), (std::vector<std::string>{"b", "c"}));
}

// One undo call has to revert both members: the layer removal, then the cleared tiles. A must get
// its original tile back and B must be in the tree again.
TEST(EditSessionStepGroup, UndoOfTheMergedGroupRestoresEveryMember) {
    SessionDoc f;
    EditSession s(std::move(f.doc));
    const ColorTileRef a_tile = s.document.layer_tiles(f.a).value()->shared_tile(0, 0);
    EditSession::StepGroup group(s);
    ASSERT_TRUE(s.execute(std::make_unique<ReplaceLayerTiles>(f.a, TileMap{}, "Clear")).ok());
    ASSERT_TRUE(s.execute(std::make_unique<RemoveLayer>(f.b)).ok());
    group.merge("Clear and Delete");
    ASSERT_TRUE(*s.undo());
    EXPECT_EQ(s.document.layer_tiles(f.a).value()->shared_tile(0, 0), a_tile);
    EXPECT_NE(s.document.find_layer(f.b), nullptr);
}

TEST(EditSessionFade, NewestSerialTellsWhetherTheFadedStepIsStillOnTop) {
    SessionDoc f;
    EditSession s(std::move(f.doc));
    ASSERT_TRUE(s.execute(fake("Blur")).ok());
    // A later fade can keep this serial and compare it with the newest one. Redo brings the same
    // serial back, because it is the same step, while a new step gets a fresh one even when the
    // list is equally long. The list length alone could not tell these apart.
    const uint64_t faded = s.history.newest_serial();
    ASSERT_TRUE(*s.undo());
    EXPECT_NE(s.history.newest_serial(), faded);
    ASSERT_TRUE(*s.redo());
    EXPECT_EQ(s.history.newest_serial(), faded);
    ASSERT_TRUE(*s.undo());
    ASSERT_TRUE(s.execute(fake("Other")).ok());  // same list length, another step
    EXPECT_NE(s.history.newest_serial(), faded);
}

// A refused depth leaves the old value in place. 12 is rejected with the document still at 8, and
// the loop ends on 8 so that going back down is covered too. Changing the depth is neither
// undoable nor marked as a change.
TEST(EditSessionSettings, BitDepth) {
    EditSession s{Document{}};
    Status bad = s.set_bit_depth(12);
    ASSERT_FALSE(bad.ok());
    EXPECT_EQ(bad.error(), CoreError::message("bit depth must be 8, 16 or 32"));
    EXPECT_EQ(s.document.bit_depth, 8);
    for (uint32_t depth : {16u, 32u, 8u}) {
        ASSERT_TRUE(s.set_bit_depth(depth).ok());
        EXPECT_EQ(s.document.bit_depth, depth);
    }
    EXPECT_FALSE(s.changed);
    EXPECT_EQ(s.history.undo_count(), 0u);
}

TEST(EditSessionSettings, MergeDocumentInfoSkipsReservedKeys) {
    EditSession s{Document{}};
    s.document.info = {{"mode", "RGB"}, {"scale", "1"}};
    // All four keys are skipped, whether the document already has them or not: mode keeps "RGB",
    // and the other three are not added. Since nothing was written, the changed flag must stay
    // false.
    s.merge_document_info({{"profile", "sRGB"}, {"mode", "CMYK"}, {"resolution", "300"}, {"global_light", "1,2"}});
    EXPECT_EQ(s.document.info, (std::map<std::string, std::string>{{"mode", "RGB"}, {"scale", "1"}}));
    EXPECT_FALSE(s.changed);
    s.merge_document_info({{"scale", "1"}});
    EXPECT_FALSE(s.changed);  // same value, same map
    s.merge_document_info({{"scale", "2"}, {"author", "me"}});
    EXPECT_EQ(s.document.info.at("scale"), "2");
    EXPECT_EQ(s.document.info.at("author"), "me");
    EXPECT_TRUE(s.changed);
    EXPECT_EQ(s.history.undo_count(), 0u);
}

TEST(EditSessionSettings, MergeDocumentInfoRemovesKeysButNeverReservedOnes) {
    EditSession s{Document{}};
    s.document.info = {{"mode", "RGB"}, {"author", "me"}};
    // The second argument lists keys to remove. "mode" is present but reserved, and "title" is not
    // in the map, so the call has no effect and does not mark the document changed.
    s.merge_document_info({}, {"mode", "profile", "title"});
    EXPECT_FALSE(s.changed);  // nothing removable was there
    s.merge_document_info({{"title", "T"}}, {"author"});
    EXPECT_EQ(s.document.info, (std::map<std::string, std::string>{{"mode", "RGB"}, {"title", "T"}}));
    EXPECT_TRUE(s.changed);
    EXPECT_EQ(s.history.undo_count(), 0u);
}

// B owns a fill, a mask and a filter mask kept among the side layers. Activating either mask layer
// must still find B's fill, but only the side layer reports a filter mask owner; an ordinary mask
// does not.
TEST(EditSessionQueries, ActiveFillSourceFollowsMaskAndFilterMaskOwners) {
    SessionDoc f;
    FillSource fill;
    fill.kind = "solid";
    f.doc.find_layer_mut(f.b)->fill = fill;
    Layer mask = f.doc.new_raster_layer("Mask");
    const LayerId mask_id = mask.id;
    f.doc.find_layer_mut(f.b)->mask = LayerMask(std::move(mask), 1.f);
    Layer side = f.doc.new_raster_layer("Filter Mask");
    const LayerId side_id = side.id;
    f.doc.side_layers.push_back(SideLayer{f.b, std::move(side)});
    EditSession s(std::move(f.doc));

    s.active_layer.reset();
    EXPECT_FALSE(s.active_fill_source());
    EXPECT_FALSE(s.active_filter_mask_owner());
    s.active_layer = f.b;
    EXPECT_EQ(s.active_fill_source()->kind, "solid");
    s.active_layer = mask_id;
    EXPECT_EQ(s.active_fill_source()->kind, "solid");
    EXPECT_FALSE(s.active_filter_mask_owner());
    s.active_layer = side_id;
    EXPECT_EQ(s.active_fill_source()->kind, "solid");
    EXPECT_EQ(s.active_filter_mask_owner(), f.b);
    s.active_layer = f.a;
    EXPECT_FALSE(s.active_fill_source());
}

// The selection is given as D, A with B active outside it. The result is A, B, D: the active layer
// is added and the order follows the tree, not the order of selecting.
TEST(EditSessionQueries, TargetLayersIncludeTheActiveLayerInTreeOrder) {
    SessionDoc f;
    EditSession s(std::move(f.doc));
    s.selected_layers = {f.d, f.a};
    s.active_layer = f.b;
    EXPECT_EQ(s.target_layer_ids(), (std::vector<LayerId>{f.a, f.b, f.d}));
}

TEST(EditSessionSelection, SetSelectionKeepsThePreviousForReselect) {
    EditSession s{Document{}};
    MaskTiles first;
    first.write_value(0, 0, 1.f);
    ASSERT_TRUE(s.set_selection(first).ok());
    EXPECT_EQ(undo_names(s), std::vector<std::string>{"Select"});
    // Nothing was selected before the first call, so there is nothing to reselect yet. Only the
    // following deselect stores the first selection here.
    EXPECT_FALSE(s.previous_selection);
    ASSERT_TRUE(s.set_selection(std::nullopt).ok());
    EXPECT_EQ(undo_names(s), (std::vector<std::string>{"Select", "Deselect"}));
    ASSERT_TRUE(s.previous_selection);
    EXPECT_EQ(s.previous_selection->read_value(0, 0), 1.f);
    EXPECT_FALSE(s.document.selection);
    ASSERT_TRUE(s.set_selection(first, "Color Range").ok());
    EXPECT_EQ(undo_names(s).back(), "Color Range");
}

// After two selections the remembered one is the first, set at (0, 0). Had the failing step stored
// the current selection, the remembered mask would read 1 at (1, 0) and 0 at (0, 0) instead.
TEST(EditSessionSelection, AFailedSelectionStepLeavesReselectAsItWas) {
    EditSession s{Document{}};
    MaskTiles first, second;
    first.write_value(0, 0, 1.f);
    second.write_value(1, 0, 1.f);
    ASSERT_TRUE(s.set_selection(first).ok());
    ASSERT_TRUE(s.set_selection(second).ok());
    ASSERT_TRUE(s.previous_selection);
    EXPECT_EQ(s.previous_selection->read_value(0, 0), 1.f);
    const Status failed = s.execute_selection_step(std::make_unique<FakeStep>("Select", 0, true));
    EXPECT_EQ(failed.error(), CoreError::message("cannot apply"));
    ASSERT_TRUE(s.previous_selection);
    EXPECT_EQ(s.previous_selection->read_value(0, 0), 1.f);
    EXPECT_EQ(s.previous_selection->read_value(1, 0), 0.f);
    EXPECT_EQ(undo_names(s), (std::vector<std::string>{"Select", "Select"}));
}

// The smart-object follow-up, faked: it applies one extra step and then fails or not.
struct FollowUpFixture : ::testing::Test {
    // The services are shared by the whole process, and the callbacks set by these tests capture
    // local variables by reference. Resetting them here keeps a later test from calling into a
    // test body that has ended.
    void TearDown() override { set_core_services({}); }
};

TEST_F(FollowUpFixture, FailingFollowUpTakesBackEveryAppliedStep) {
    SessionDoc f;
    Layer side = f.doc.new_raster_layer("Filter Mask");
    f.doc.side_layers.push_back(SideLayer{f.a, std::move(side)});
    EditSession s(std::move(f.doc));
    const ColorTileRef a_tile = s.document.layer_tiles(f.a).value()->shared_tile(0, 0);
    const ColorTileRef b_tile = s.document.layer_tiles(f.b).value()->shared_tile(0, 0);
    int refreshed = 0;
    CoreServices core;
    core.smart_object_follow_up = SmartObjectFollowUp{
        [&](EditSession& session, const std::string& name, std::vector<UndoCommandPtr>& applied) -> Status {
            EXPECT_EQ(name, "Paint Mask");
            auto extra = std::make_unique<ReplaceLayerTiles>(f.a, TileMap{}, name);
            ORVANE_TRY(extra->apply(session.document));
            // Once applied, the step must be handed over in this list, since that is how the
            // session knows what to take back when the error on the next line is returned.
            applied.push_back(std::move(extra));
            return CoreError::message("render failed");
        },
        [&](EditSession&) { ++refreshed; }};
    set_core_services(std::move(core));

    // The executed step clears B and the follow-up clears A before failing. Both layers must have
    // their original tiles again, with nothing recorded, and the refresh callback must not run.
    Status failed = s.execute(std::make_unique<ReplaceLayerTiles>(f.b, TileMap{}, "Paint Mask"));
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error(), CoreError::message("render failed"));
    EXPECT_EQ(s.document.layer_tiles(f.a).value()->shared_tile(0, 0), a_tile);
    EXPECT_EQ(s.document.layer_tiles(f.b).value()->shared_tile(0, 0), b_tile);
    EXPECT_EQ(s.history.undo_count(), 0u);
    EXPECT_FALSE(s.changed);
    EXPECT_EQ(refreshed, 0);
}

TEST_F(FollowUpFixture, ExtraStepsJoinTheExecutedStepAsOne) {
    SessionDoc f;
    Layer side = f.doc.new_raster_layer("Filter Mask");
    f.doc.side_layers.push_back(SideLayer{f.a, std::move(side)});
    EditSession s(std::move(f.doc));
    s.smart_render_cache = SmartRenderCache{};
    const ColorTileRef a_tile = s.document.layer_tiles(f.a).value()->shared_tile(0, 0);
    int refreshed = 0;
    CoreServices core;
    core.smart_object_follow_up = SmartObjectFollowUp{
        [&](EditSession& session, const std::string& name, std::vector<UndoCommandPtr>& applied) -> Status {
            auto extra = std::make_unique<ReplaceLayerTiles>(f.a, TileMap{}, name);
            ORVANE_TRY(extra->apply(session.document));
            applied.push_back(std::move(extra));
            return {};
        },
        [&](EditSession&) { ++refreshed; }};
    set_core_services(std::move(core));

    // The executed fake and the extra step end up as one entry with two members, named after the
    // executed step, so a single undo takes back both.
    ASSERT_TRUE(s.execute(fake("Paint Mask")).ok());
    EXPECT_EQ(refreshed, 1);
    EXPECT_TRUE(s.smart_render_cache);  // kept: the follow-up rendered through it
    ASSERT_EQ(undo_names(s), std::vector<std::string>{"Paint Mask"});
    const auto* compound = dynamic_cast<const CompoundStep*>(s.history.undo_list().back().step.get());
    ASSERT_NE(compound, nullptr);
    EXPECT_EQ(compound->steps().size(), 2u);
    EXPECT_EQ(s.document.layer_tiles(f.a).value()->tile_count(), 0u);

    ASSERT_TRUE(*s.undo());
    EXPECT_EQ(s.document.layer_tiles(f.a).value()->shared_tile(0, 0), a_tile);
    EXPECT_FALSE(s.smart_render_cache);  // undo drops the render
    // The refresh callback runs once after the execute and once more after the undo.
    EXPECT_EQ(refreshed, 2);
}

// No follow-up is installed here, so nothing renders through the cache and execute discards it
// together with the pending owner tiles. A step without extras is recorded as it is, not wrapped
// in a compound.
TEST_F(FollowUpFixture, WithoutExtraStepsTheRenderCacheIsDropped) {
    SessionDoc f;
    Layer side = f.doc.new_raster_layer("Filter Mask");
    f.doc.side_layers.push_back(SideLayer{f.a, std::move(side)});
    EditSession s(std::move(f.doc));
    s.smart_render_cache = SmartRenderCache{};
    s.pending_owner_tiles = PendingOwnerTiles{f.a, TileMap{}};
    ASSERT_TRUE(s.execute(fake("Step")).ok());
    EXPECT_FALSE(s.smart_render_cache);
    EXPECT_FALSE(s.pending_owner_tiles.tiles);
    const auto* recorded = s.history.undo_list().back().step.get();
    EXPECT_EQ(dynamic_cast<const CompoundStep*>(recorded), nullptr);
}

// Serves only as a distinct type, because tool records are looked up by type.
struct DemoRecord {
    int value = 0;
};

TEST(EditSessionToolState, RecordsAreAbsentUntilStoredAndOnePerType) {
    EditSession s{Document{}};
    EXPECT_EQ(s.find_tool_state<DemoRecord>(), nullptr);
    // tool_state returns a slot that can be assigned and reset, while find_tool_state returns a
    // pointer to the stored value. An empty slot reads as absent, so after the reset below the
    // pointer is null again.
    EXPECT_FALSE(s.tool_state<DemoRecord>());
    s.tool_state<DemoRecord>() = DemoRecord{7};
    ASSERT_NE(s.find_tool_state<DemoRecord>(), nullptr);
    EXPECT_EQ(s.find_tool_state<DemoRecord>()->value, 7);
    // The stored DemoRecord does not show up under another type.
    EXPECT_FALSE(s.tool_state<int>());
    s.tool_state<DemoRecord>().reset();
    EXPECT_EQ(s.find_tool_state<DemoRecord>(), nullptr);
}

}  // namespace
}  // namespace orvane
