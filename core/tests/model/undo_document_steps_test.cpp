/*
 * Exercises the steps that change document-wide state: selection, info map, canvas size, guides,
 * paths, comps, channels and quick mask. Two styles of undo appear. Some steps keep the previous
 * value on apply and give it back on revert, which most of them refuse when nothing is kept;
 * others exchange their value with the document's, so a second apply undoes the first. Memory
 * figures are checked around apply because they follow whichever tiles the step holds at that
 * moment.
 */
#include "model/undo_steps_document.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace orvane {
namespace {

// Writes one value at the left edge of each tile, i * kTileSize, so n tiles appear at (0, 0) to (n
// - 1, 0). With n = 0 the mask has no tiles.
MaskTiles mask_with_tiles(int n) {
    MaskTiles m;
    for (int i = 0; i < n; ++i) m.write_value(i * kTileSize, 0, 1.f);
    return m;
}

TEST(SetSelection, SetsACopyKeepsThePreviousAndRefusesASecondRevert) {
    Document doc;
    doc.selection = mask_with_tiles(1);
    // Tile references are kept for comparing identity later: equal references prove that the tiles
    // were shared, not copied.
    const MaskTileRef old_tile = doc.selection->shared_tile(0, 0);
    MaskTiles replacement = mask_with_tiles(2);
    const MaskTileRef new_tile = replacement.shared_tile(1, 0);
    SetSelection step("Select", std::move(replacement));
    EXPECT_EQ(step.name(), "Select");
    // Before apply only the two replacement tiles are held; apply adds the one tile of the old
    // selection, giving three.
    EXPECT_EQ(step.memory(), 2 * kMaskTileBytes);

    ASSERT_TRUE(step.apply(doc).ok());
    EXPECT_EQ(doc.selection->shared_tile(1, 0), new_tile);  // a copy sharing the tiles
    EXPECT_EQ(step.memory(), 3 * kMaskTileBytes);           // kept for redo and for undo
    ASSERT_TRUE(step.revert(doc).ok());
    EXPECT_EQ(doc.selection->tile_count(), 1u);
    EXPECT_EQ(doc.selection->shared_tile(0, 0), old_tile);
    // The first revert handed the kept selection back, so a second one has nothing to restore and
    // must fail instead of clearing the selection.
    Status twice = step.revert(doc);
    ASSERT_FALSE(twice.ok());
    EXPECT_EQ(twice.error(), CoreError::message("SetSelection reverted twice"));
    ASSERT_TRUE(step.apply(doc).ok());  // redo
    EXPECT_EQ(doc.selection->shared_tile(1, 0), new_tile);

    // Here nullopt means no selection at all, which is different from a mask without tiles. The
    // step must still keep the old selection for its revert.
    SetSelection deselect("Deselect", std::nullopt);
    ASSERT_TRUE(deselect.apply(doc).ok());
    EXPECT_FALSE(doc.selection);
    ASSERT_TRUE(deselect.revert(doc).ok());
    EXPECT_EQ(doc.selection->shared_tile(1, 0), new_tile);
}

TEST(DocInfoStep, SetsTheMapAndRevertWithoutAKeptMapDoesNothing) {
    Document doc;
    doc.info = {{"mode", "RGB"}};
    DocInfoStep step("Image Info", {{"scale", "2"}});
    // Reverting before any apply succeeds and leaves the map alone, unlike SetSelection, which
    // reports an error.
    ASSERT_TRUE(step.revert(doc).ok());
    EXPECT_EQ(doc.info, (DocumentInfo{{"mode", "RGB"}}));
    ASSERT_TRUE(step.apply(doc).ok());
    // The map is replaced, not merged: "mode" is gone after apply.
    EXPECT_EQ(doc.info, (DocumentInfo{{"scale", "2"}}));
    ASSERT_TRUE(step.revert(doc).ok());
    EXPECT_EQ(doc.info, (DocumentInfo{{"mode", "RGB"}}));
    ASSERT_TRUE(step.apply(doc).ok());  // redo
    EXPECT_EQ(doc.info, (DocumentInfo{{"scale", "2"}}));
}

TEST(CanvasSizeStep, SetsAndRestoresTheSize) {
    Document doc;
    doc.width = 100;
    doc.height = 50;
    CanvasSizeStep step(300, 200);
    EXPECT_EQ(step.name(), "Canvas Size");
    // Nothing is kept before the first apply, so this early revert fails with the same message as
    // a repeated one.
    Status early = step.revert(doc);
    ASSERT_FALSE(early.ok());
    EXPECT_EQ(early.error(), CoreError::message("reverted twice"));
    ASSERT_TRUE(step.apply(doc).ok());
    EXPECT_EQ(doc.width, 300u);
    EXPECT_EQ(doc.height, 200u);
    ASSERT_TRUE(step.revert(doc).ok());
    EXPECT_EQ(doc.width, 100u);
    EXPECT_EQ(doc.height, 50u);
    // The successful revert used up the kept size, so another is refused until the step is applied
    // again.
    EXPECT_FALSE(step.revert(doc).ok());
}

TEST(GuidesStep, ScaledMovesEachGuideByItsOwnAxis) {
    // An empty guide list yields no step but a null pointer, so a caller has to check the result
    // before using it.
    EXPECT_EQ(GuidesStep::scaled({}, 2.f, 2.f, 0.f, 0.f, "Image Size"), nullptr);

    Document doc;
    doc.guides = {{true, 10.f}, {false, 20.f}};
    std::unique_ptr<GuidesStep> step = GuidesStep::scaled(doc.guides, 2.f, 3.f, 5.f, -7.f, "Canvas Size");
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->name(), "Canvas Size");
    ASSERT_TRUE(step->apply(doc).ok());
    // A guide flagged true uses the first factor and offset, 10 * 2 + 5 = 25; one flagged false
    // uses the second pair, 20 * 3 - 7 = 53.
    EXPECT_EQ(doc.guides, (std::vector<Guide>{{true, 25.f}, {false, 53.f}}));
    ASSERT_TRUE(step->revert(doc).ok());
    EXPECT_EQ(doc.guides, (std::vector<Guide>{{true, 10.f}, {false, 20.f}}));
}

TEST(DocumentExchangeSteps, ApplyTwiceEndsWhereItStarted) {
    Document doc;
    // The layer is created by the document but not inserted; it is handed to the quick mask step
    // below.
    Layer quick = doc.new_raster_layer("Quick Mask");
    quick.tiles()->write_pixel(0, 0, Rgba{1, 1, 1, 1});
    VecPath path;
    path.name = "Work Path";
    AlphaChannel channel{"Alpha 1", mask_with_tiles(2)};

    std::vector<UndoCommandPtr> steps;
    steps.push_back(std::make_unique<PathsStep>("Paths", std::vector<VecPath>{path}));
    steps.push_back(std::make_unique<LayerCompsStep>("Comps", std::vector<LayerComp>{LayerComp{"Comp 1", {}, {}}}));
    steps.push_back(std::make_unique<ChannelsStep>("Channels", std::vector<AlphaChannel>{channel}));
    steps.push_back(std::make_unique<QuickMaskStep>("Quick Mask", std::move(quick), mask_with_tiles(1)));
    // Read before apply, while the steps still own the tiles: two mask tiles for the channel, and
    // one colour tile plus one mask tile for the quick mask.
    EXPECT_EQ(steps[2]->memory(), 2 * kMaskTileBytes);
    EXPECT_EQ(steps[3]->memory(), kColorTileBytes + kMaskTileBytes);

    for (UndoCommandPtr& s : steps) ASSERT_TRUE(s->apply(doc).ok()) << s->name();
    EXPECT_EQ(doc.paths.size(), 1u);
    EXPECT_EQ(doc.comps.size(), 1u);
    EXPECT_EQ(doc.channels.size(), 1u);
    EXPECT_TRUE(doc.quick_mask);
    EXPECT_TRUE(doc.selection);
    // The layer and the mask have moved into the document, and the exchange brought back empty
    // values, so the step holds no tiles.
    EXPECT_EQ(steps[3]->memory(), 0u);
    // The second round runs in the same order as the first. That works because these steps
    // exchange separate parts of the document.
    for (UndoCommandPtr& s : steps) ASSERT_TRUE(s->apply(doc).ok()) << s->name();
    EXPECT_TRUE(doc.paths.empty());
    EXPECT_TRUE(doc.comps.empty());
    EXPECT_TRUE(doc.channels.empty());
    EXPECT_FALSE(doc.quick_mask);
    EXPECT_FALSE(doc.selection);

    // This step sets the paths and the selection together, and its revert must put back both; the
    // document has neither at this point.
    WorkPathStep work({path}, mask_with_tiles(3));
    EXPECT_EQ(work.name(), "Make Work Path");
    EXPECT_EQ(work.memory(), 3 * kMaskTileBytes);
    ASSERT_TRUE(work.apply(doc).ok());
    EXPECT_EQ(doc.paths.size(), 1u);
    EXPECT_EQ(doc.selection->tile_count(), 3u);
    ASSERT_TRUE(work.revert(doc).ok());
    EXPECT_TRUE(doc.paths.empty());
    EXPECT_FALSE(doc.selection);
}

}  // namespace
}  // namespace orvane
