/*
 * Runs the steps that add, delete, move and edit layers against a small tree, checking the tree
 * after apply, revert and redo. Layers travel between step and document: whichever holds a layer
 * owns its tiles, so the reported memory rises and falls with apply and revert. A refused
 * operation must leave the layer where it was, in the step or in the tree. Payload steps have no
 * separate kept value but exchange theirs with the layer, and a final test adds up the memory of a
 * deeply nested deletion.
 */
#include "model/undo_steps_layers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/document.h"
#include "model/smart_object.h"

namespace orvane {
namespace {

constexpr uint64_t kMiB = 1048576;

// The layer is returned without being inserted. One pixel at the left edge of each tile is enough
// to create it, so the layer holds exactly `tiles` colour tiles, 1 MiB each.
Layer painted_layer(Document& doc, std::string name, int tiles = 1) {
    Layer layer = doc.new_raster_layer(std::move(name));
    for (int i = 0; i < tiles; ++i) layer.tiles()->write_pixel(i * kTileSize, 0, Rgba{1, 1, 1, 1});
    return layer;
}

// Root list A B C D E (index 0 … 4), then a group G holding child K.
struct TreeFixture {
    Document doc;
    std::vector<LayerId> root;
    LayerId group;
    LayerId child;

    TreeFixture() {
        for (const char* n : {"A", "B", "C", "D", "E"}) {
            Layer l = painted_layer(doc, n);
            root.push_back(l.id);
            // The id is stored first, so root.size() is one past the end of the list: index 1 for
            // A, when the list is empty. The insertion treats an index beyond the end as the end,
            // which gives A to E in order.
            EXPECT_TRUE(doc.insert_layer(LayerPlace{std::nullopt, root.size()}, std::move(l)).ok());
        }
        Layer g = doc.new_group_layer("G");
        group = g.id;
        EXPECT_TRUE(doc.insert_layer(LayerPlace{std::nullopt, 5}, std::move(g)).ok());
        Layer k = painted_layer(doc, "K");
        child = k.id;
        EXPECT_TRUE(doc.insert_layer(LayerPlace{group, 0}, std::move(k)).ok());
    }

    // Only the top level is listed, so K never appears and a layer moved into G vanishes from the
    // string.
    std::string root_names() const {
        std::string s;
        for (const Layer& l : doc.layers) s += l.props.name;
        return s;
    }
};

TEST(AddLayer, InsertsCopyAndRevertKeepsTheLayer) {
    TreeFixture f;
    Layer n = painted_layer(f.doc, "N", 2);
    // Taken before the layer is moved into the step, to compare with the tile in the document
    // later.
    const ColorTileRef tile = n.tiles()->shared_tile(0, 0);
    const LayerId id = n.id;
    AddLayer step("New Layer", LayerPlace{std::nullopt, 2}, std::move(n));
    EXPECT_EQ(step.memory(), 2 * kMiB);
    ASSERT_TRUE(step.apply(f.doc).ok());
    EXPECT_EQ(f.root_names(), "ABNCDEG");
    EXPECT_EQ(f.doc.layer_tiles(id).value()->shared_tile(0, 0), tile);  // no pixel copy
    // The layer now belongs to the document, so the step has nothing to count.
    EXPECT_EQ(step.memory(), 0u);
    // With its layer handed over, the step cannot insert again until a revert has taken the layer
    // back.
    Status twice = step.apply(f.doc);
    ASSERT_FALSE(twice.ok());
    EXPECT_EQ(twice.error(), CoreError::message("AddLayer applied twice"));

    ASSERT_TRUE(step.revert(f.doc).ok());
    EXPECT_EQ(f.root_names(), "ABCDEG");
    EXPECT_EQ(step.memory(), 2 * kMiB);
    ASSERT_TRUE(step.apply(f.doc).ok());
    EXPECT_EQ(f.root_names(), "ABNCDEG");
}

TEST(AddLayer, RefusedInsertionKeepsTheLayerInTheStep) {
    TreeFixture f;
    Layer n = painted_layer(f.doc, "N");
    // The parent id does not exist, so the document refuses the insertion.
    AddLayer step("New Layer", LayerPlace{LayerId{999}, 0}, std::move(n));
    Status refused = step.apply(f.doc);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), CoreError::layer_not_found(LayerId{999}));
    // The layer's single tile is still counted, so the refusal did not lose the layer and the step
    // could be tried again.
    EXPECT_EQ(step.memory(), kMiB);
    EXPECT_EQ(f.root_names(), "ABCDEG");
}

TEST(RemoveLayer, RemovesAndRestoresAtItsPlaceWithTheSameTiles) {
    TreeFixture f;
    const ColorTileRef tile = f.doc.layer_tiles(f.child).value()->shared_tile(0, 0);
    RemoveLayer step(f.child);
    EXPECT_EQ(step.name(), "Delete Layer");
    ASSERT_TRUE(step.apply(f.doc).ok());
    // The layer is gone from the tree, and its one tile is now counted by the step.
    EXPECT_EQ(f.doc.find_layer(f.child), nullptr);
    EXPECT_EQ(step.memory(), kMiB);
    ASSERT_TRUE(step.revert(f.doc).ok());
    // The step remembered both the parent and the index at the time of removal, so the child
    // returns to its group, not to the root.
    EXPECT_EQ(f.doc.locate_layer(f.child), (LayerPlace{f.group, 0}));
    EXPECT_EQ(f.doc.layer_tiles(f.child).value()->shared_tile(0, 0), tile);
    Status twice = step.revert(f.doc);
    ASSERT_FALSE(twice.ok());
    EXPECT_EQ(twice.error(), CoreError::message("RemoveLayer reverted twice"));

    Status missing = RemoveLayer(LayerId{999}).apply(f.doc);
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error(), CoreError::layer_not_found(LayerId{999}));
}

TEST(RemoveLayer, RefusedRestoreKeepsTheDeletedLayer) {
    TreeFixture f;
    RemoveLayer step(f.child);
    ASSERT_TRUE(step.apply(f.doc).ok());
    // The group it lived in is gone too, so it cannot go back yet.
    RemoveLayer remove_group(f.group);
    ASSERT_TRUE(remove_group.apply(f.doc).ok());
    Status refused = step.revert(f.doc);
    ASSERT_FALSE(refused.ok());
    // The error names the missing parent group, not the layer being restored.
    EXPECT_EQ(refused.error(), CoreError::layer_not_found(f.group));
    EXPECT_EQ(step.memory(), kMiB);  // still held
    // Undoing in the opposite order works: once the group is back, the child's remembered place is
    // valid again.
    ASSERT_TRUE(remove_group.revert(f.doc).ok());
    ASSERT_TRUE(step.revert(f.doc).ok());
    EXPECT_EQ(f.doc.locate_layer(f.child), (LayerPlace{f.group, 0}));
}

TEST(MakeDeleteLayerCommands, OneStepPerIdLastFirst) {
    TreeFixture f;
    std::vector<UndoCommandPtr> steps = make_delete_layer_commands({f.root[0], f.root[2], f.root[4]});
    ASSERT_EQ(steps.size(), 3u);
    for (const UndoCommandPtr& s : steps) EXPECT_EQ(s->name(), "Delete Layer");
    // The steps are meant to run in list order, which here deletes E, then C, then A.
    ASSERT_TRUE(steps[0]->apply(f.doc).ok());
    EXPECT_EQ(f.root_names(), "ABCDG");  // E, the last id, goes first
    ASSERT_TRUE(steps[1]->apply(f.doc).ok());
    ASSERT_TRUE(steps[2]->apply(f.doc).ok());
    EXPECT_EQ(f.root_names(), "BDG");
}

struct MoveCase {
    size_t from;
    size_t to;
    std::string after;
};

// The target index refers to the list as it is before the move. Moving B from 1 to 4 means in
// front of E; taking B out shifts E to 3, so B is inserted there. Moving D from 3 to 1 needs no
// correction, as the removal happens behind the target. Index 99 is cut to the end, after G.
TEST(MoveLayer, RootMovesAccountForTheRemoval) {
    const std::vector<MoveCase> cases = {
        {1, 4, "ACDBEG"},  // index 4 becomes 3 after the removal
        {1, 0, "BACDEG"},
        {3, 1, "ADBCEG"},
        {0, 99, "BCDEGA"},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        // A new tree for each case, because the last line of the loop leaves the move applied.
        TreeFixture f;
        MoveLayer step(f.root[c.from], LayerPlace{std::nullopt, c.to});
        EXPECT_EQ(step.name(), "Move Layer");
        ASSERT_TRUE(step.apply(f.doc).ok());
        EXPECT_EQ(f.root_names(), c.after);
        ASSERT_TRUE(step.revert(f.doc).ok());
        EXPECT_EQ(f.root_names(), "ABCDEG");
        // The old place was used up by the first revert; the apply after this records it anew.
        Status twice = step.revert(f.doc);
        ASSERT_FALSE(twice.ok());
        EXPECT_EQ(twice.error(), CoreError::message("MoveLayer reverted twice"));
        ASSERT_TRUE(step.apply(f.doc).ok());
        EXPECT_EQ(f.root_names(), c.after);
    }
}

TEST(MoveLayer, IntoAndOutOfGroups) {
    TreeFixture f;
    // Index 1 in the group is the place after K, its only child.
    MoveLayer in(f.root[0], LayerPlace{f.group, 1});
    ASSERT_TRUE(in.apply(f.doc).ok());
    EXPECT_EQ(f.doc.locate_layer(f.root[0]), (LayerPlace{f.group, 1}));
    ASSERT_TRUE(in.revert(f.doc).ok());
    // The revert crosses from the group back to the root list and restores index 0 as well as the
    // parent.
    EXPECT_EQ(f.doc.locate_layer(f.root[0]), (LayerPlace{std::nullopt, 0}));
}

TEST(MoveLayer, RefusesCyclesAndLeavesTheTreeAlone) {
    TreeFixture f;
    Layer inner = f.doc.new_group_layer("Inner");
    const LayerId inner_id = inner.id;
    ASSERT_TRUE(f.doc.insert_layer(LayerPlace{f.group, 1}, std::move(inner)).ok());

    // A group placed in itself or below itself would be cut off from the root, so both cases must
    // be refused, each with its own message.
    Status self = MoveLayer(f.group, LayerPlace{f.group, 0}).apply(f.doc);
    ASSERT_FALSE(self.ok());
    EXPECT_EQ(self.error(), CoreError::message("cannot move a layer into itself"));
    Status descendant = MoveLayer(f.group, LayerPlace{inner_id, 0}).apply(f.doc);
    ASSERT_FALSE(descendant.ok());
    EXPECT_EQ(descendant.error(), CoreError::message("cannot move a group into its descendant"));

    // A refused insertion (a raster layer as parent) puts the layer back where it was.
    Status not_group = MoveLayer(f.root[1], LayerPlace{f.root[3], 0}).apply(f.doc);
    ASSERT_FALSE(not_group.ok());
    EXPECT_EQ(not_group.error().kind(), CoreError::Kind::Message);
    EXPECT_EQ(f.root_names(), "ABCDEG");
    // The nested group has not moved either, so the refused moves did not disturb the group's
    // contents.
    EXPECT_EQ(f.doc.locate_layer(inner_id), (LayerPlace{f.group, 1}));
}

TEST(SetLayerProps, ExchangeAppliedTwiceEndsWhereItStarted) {
    TreeFixture f;
    // The step sets the whole set of properties, so the test starts from a copy of the layer's own
    // and changes only two of them.
    LayerProps props = f.doc.find_layer(f.root[2])->props;
    props.name = "Renamed";
    props.opacity = 0.5f;
    SetLayerProps step(f.root[2], props);
    EXPECT_EQ(step.name(), "Layer Properties");
    ASSERT_TRUE(step.apply(f.doc).ok());
    EXPECT_EQ(f.doc.find_layer(f.root[2])->props.name, "Renamed");
    // The first apply left the old properties in the step, so applying again restores the name
    // "C".
    ASSERT_TRUE(step.apply(f.doc).ok());
    EXPECT_EQ(f.doc.find_layer(f.root[2])->props.name, "C");
    EXPECT_EQ(SetLayerProps(f.root[2], props, "Opacity").name(), "Opacity");
    Status missing = SetLayerProps(LayerId{999}, props).apply(f.doc);
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error(), CoreError::layer_not_found(LayerId{999}));
}

TEST(SetMask, SetsACopyAndRevertPutsTheOldMaskBack) {
    TreeFixture f;
    Layer mask_layer = painted_layer(f.doc, "Mask", 3);
    const LayerId mask_id = mask_layer.id;
    SetMask step("Add Layer Mask", f.root[0], LayerMask(std::move(mask_layer), 1.f));
    EXPECT_EQ(step.memory(), 3 * kMiB);
    // No mask has been kept before the first apply, so the revert fails rather than removing
    // whatever mask the layer has.
    Status early = step.revert(f.doc);
    ASSERT_FALSE(early.ok());
    EXPECT_EQ(early.error(), CoreError::message("SetMask reverted twice"));

    ASSERT_TRUE(step.apply(f.doc).ok());
    const Layer* layer = f.doc.find_layer(f.root[0]);
    ASSERT_TRUE(layer->mask);
    EXPECT_EQ(layer->mask->layer->id, mask_id);
    // The mask is itself a layer with its own id, and the document can find the layer it belongs
    // to.
    EXPECT_EQ(f.doc.find_mask_owner(mask_id), f.root[0]);
    ASSERT_TRUE(step.revert(f.doc).ok());
    EXPECT_FALSE(f.doc.find_layer(f.root[0])->mask);
    ASSERT_TRUE(step.apply(f.doc).ok());  // redo
    EXPECT_TRUE(f.doc.find_layer(f.root[0])->mask);

    // A mask of nullopt removes the existing one. The step holds no tiles at first; after apply it
    // holds the three of the removed mask.
    SetMask remove("Delete Layer Mask", f.root[0], std::nullopt);
    ASSERT_TRUE(remove.apply(f.doc).ok());
    EXPECT_FALSE(f.doc.find_layer(f.root[0])->mask);
    EXPECT_EQ(remove.memory(), 3 * kMiB);  // the kept mask
    ASSERT_TRUE(remove.revert(f.doc).ok());
    EXPECT_EQ(f.doc.find_layer(f.root[0])->mask->layer->id, mask_id);
}

TEST(SetText, SetsAndRestoresTheTextRecord) {
    TreeFixture f;
    TextMeta text;
    text.text = "Hello";
    SetText step(f.root[1], text);
    EXPECT_EQ(step.name(), "Edit Type");
    ASSERT_TRUE(step.apply(f.doc).ok());
    EXPECT_EQ(f.doc.find_layer(f.root[1])->text->text, "Hello");
    ASSERT_TRUE(step.revert(f.doc).ok());
    // The layer had no text record before, so the revert must clear it again rather than leave an
    // empty record.
    EXPECT_FALSE(f.doc.find_layer(f.root[1])->text);
    Status twice = step.revert(f.doc);
    ASSERT_FALSE(twice.ok());
    EXPECT_EQ(twice.error(), CoreError::message("SetText reverted twice"));
}

TEST(PayloadSteps, ExchangeTwiceRestoresAndMissingLayerFails) {
    TreeFixture f;
    const LayerId id = f.root[4];
    FillSource fill;
    fill.kind = "solid";
    Adjustment adjustment;
    adjustment.op = "image.adjust.invert";
    VectorMask vmask;
    // Writing one value creates one mask tile, which makes the step's memory figure visible below.
    vmask.coverage.write_value(0, 0, 1.f);
    LayerStyle style;

    std::vector<UndoCommandPtr> steps;
    steps.push_back(std::make_unique<FillSourceStep>("Fill", id, fill));
    steps.push_back(std::make_unique<AdjustmentStep>("Adjust", id, adjustment));
    steps.push_back(std::make_unique<VectorMaskStep>("Vector Mask", id, vmask));
    steps.push_back(std::make_unique<LayerStyleStep>("Style", id, style));
    // Each apply exchanges the step's value with the layer's, which is empty at first, so the
    // steps are left holding empty values.
    for (UndoCommandPtr& s : steps) ASSERT_TRUE(s->apply(f.doc).ok()) << s->name();
    const Layer* layer = f.doc.find_layer(id);
    EXPECT_EQ(layer->fill->kind, "solid");
    EXPECT_EQ(layer->adjustment->op, "image.adjust.invert");
    EXPECT_EQ(layer->vector_mask->coverage.read_value(0, 0), 1.f);
    EXPECT_TRUE(layer->style);
    EXPECT_EQ(steps[2]->memory(), 0u);  // the coverage now lives in the layer
    // The second exchange returns the empty values to the layer and the payloads to the steps.
    for (UndoCommandPtr& s : steps) ASSERT_TRUE(s->apply(f.doc).ok()) << s->name();
    layer = f.doc.find_layer(id);
    EXPECT_FALSE(layer->fill);
    EXPECT_FALSE(layer->adjustment);
    EXPECT_FALSE(layer->vector_mask);
    EXPECT_FALSE(layer->style);
    EXPECT_EQ(steps[2]->memory(), 262144u);  // one mask tile held again

    Status missing = FillSourceStep("Fill", LayerId{999}, fill).apply(f.doc);
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error(), CoreError::layer_not_found(LayerId{999}));
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

// Only the group is deleted, so the figure has to come from walking down through its child, the
// masks and the smart object's inner document. Colour tiles: 2 + 1 + 3 = 6. Mask tiles: the vector
// mask, the inner selection and the filter mask, 3 in all.
TEST(StepMemory, DeletedLayerCountsEverythingItHolds) {
    Document doc;
    Layer group = doc.new_group_layer("G");
    const LayerId group_id = group.id;
    ASSERT_TRUE(doc.insert_layer(LayerPlace{}, std::move(group)).ok());

    Layer child = painted_layer(doc, "Child", 2);                    // 2 colour tiles
    child.mask = LayerMask(painted_layer(doc, "Mask", 1), 0.f);     // 1 colour tile
    VectorMask vmask;
    vmask.coverage.write_value(0, 0, 1.f);                          // 1 mask tile
    child.vector_mask = std::move(vmask);
    Document inner;
    Layer inner_layer = painted_layer(inner, "Inner", 3);           // 3 colour tiles
    ASSERT_TRUE(inner.insert_layer(LayerPlace{}, std::move(inner_layer)).ok());
    inner.selection = MaskTiles{};
    inner.selection->write_value(0, 0, 1.f);                        // 1 mask tile
    // The inner document is moved in, so its layer and selection have to be complete before this
    // point.
    auto smart = std::make_unique<SmartObject>(SmartObject::from_document(std::move(inner)));
    smart->filter_mask = MaskTiles{};
    smart->filter_mask->write_value(0, 0, 1.f);                     // 1 mask tile
    child.smart = std::move(smart);
    // The child is inserted last, after its masks and smart object are attached, because the move
    // gives it away.
    ASSERT_TRUE(doc.insert_layer(LayerPlace{group_id, 0}, std::move(child)).ok());

    RemoveLayer step(group_id);
    // Before apply the step knows only the id and holds no layer, so it reports zero.
    EXPECT_EQ(step.memory(), 0u);
    ASSERT_TRUE(step.apply(doc).ok());
    EXPECT_EQ(step.memory(), 6 * kColorTileBytes + 3 * kMaskTileBytes);
    ASSERT_TRUE(step.revert(doc).ok());
    // The revert gives the whole subtree back to the document, and the figure returns to zero.
    EXPECT_EQ(step.memory(), 0u);
}

}  // namespace
}  // namespace orvane
