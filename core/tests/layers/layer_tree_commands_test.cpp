/*
 * Runs the commands that group, merge, delete, link, clip and select layers, and checks the
 * resulting tree, the active and selected layers and the undo names. Commands such as grouping and
 * deleting act on the selected layers together with the active one, so the tests set these two
 * session fields directly before a call. Most tests start from the same three layers, whose hidden
 * top layer, link number and blend settings each serve a particular check. Refused commands must
 * leave the tree and the history as they were. Merged pixels are compared bit for bit with a
 * flattened copy.
 */
#include "layers/layer_tree_commands.h"

#include <gtest/gtest.h>

#include <cstring>

#include "base/parallel.h"
#include "composite/flatten_documents.h"
#include "support/layer_commands_fixture.h"

namespace orvane {
namespace {

using test::canvas;
using test::group_of;
using test::id_of;
using test::named;
using test::names_of;
using test::solid_layer;
using test::undo_names;
using Ids = std::vector<LayerId>;

const Rgba kRed{1.f, 0.f, 0.f, 1.f};
const Rgba kHalfBlue{0.f, 0.f, 1.f, 0.5f};

// Background, A (Multiply at 50 %, link 4), B (hidden, active).
EditSession three_layers() {
    Document doc = canvas(300, 40);
    Layer bg = solid_layer(doc, "Background", kRed, {0, 0, 300, 40});
    Layer a = solid_layer(doc, "A", kHalfBlue, {10, 10, 280, 20});
    a.props.opacity = 0.5f;
    a.props.blend_mode = BlendMode::Multiply;
    // The highest link number in use, which makes 5 the next one when the layers are linked again.
    a.props.link = 4;
    Layer b = solid_layer(doc, "B", Rgba{0.f, 1.f, 0.f, 1.f}, {250, 0, 40, 40});
    // Hidden so that merging can be seen to show it. It covers x 250 to 289 over the full height,
    // so above y = 10 it lies directly over the red background.
    b.props.visible = false;
    doc.layers = {std::move(bg), std::move(a), std::move(b)};
    EditSession s(std::move(doc));
    s.active_layer = id_of(s.document, "B");
    return s;
}

TEST(LayerTree, TargetRuleTurnsAMaskIntoItsOwner) {
    EditSession s = three_layers();
    Layer* a = s.document.find_layer_mut(id_of(s.document, "A"));
    // A mask carries a layer of its own with its own id. new_raster_layer only returns the layer
    // and does not put it in the tree, so the pointer to A stays valid.
    a->mask = LayerMask(s.document.new_raster_layer("Layer Mask"), 1.f);
    s.active_layer = a->mask->layer->id;
    // The mask's id is active, yet the target has to be the owner, since a mask has no place of
    // its own in the tree.
    EXPECT_EQ(*active_target_layer_id(s), a->id);
    s.active_layer.reset();
    EXPECT_EQ(active_target_layer_id(s).error().text(), "no active layer");
}

TEST(LayerTree, GroupingAllLayersPutsThemInTreeOrderIntoOneGroupAndUndoes) {
    EditSession s = three_layers();
    select_all_layers(s, true);
    EXPECT_EQ(s.active_layer, id_of(s.document, "B"));  // kept
    Result<LayerId> group = group_layers(s);
    ASSERT_TRUE(group) << group.error().text();
    EXPECT_EQ(undo_names(s), (std::vector<std::string>{"Group Layers"}));
    ASSERT_EQ(s.document.layers.size(), 1u);
    // The number is the count of groups in the document plus one, and there were none before.
    EXPECT_EQ(s.document.layers[0].props.name, "Group 1");
    EXPECT_EQ(names_of(*s.document.layers[0].children()), (std::vector<std::string>{"Background", "A", "B"}));
    EXPECT_EQ(s.active_layer, *group);
    EXPECT_TRUE(s.selected_layers.empty());
    ASSERT_TRUE(*s.undo());
    EXPECT_EQ(names_of(s.document.layers), (std::vector<std::string>{"Background", "A", "B"}));
}

TEST(LayerTree, AGroupWithItsOwnChildLastCannotBeGroupedAndTwoGroupsNameTheThird) {
    Document doc = canvas(8, 8);
    Layer inner = solid_layer(doc, "inner", kRed, {0, 0, 2, 2});
    Layer g1 = group_of(doc, "G1", {std::move(inner)});
    Layer g2 = group_of(doc, "G2", {});
    Layer top = solid_layer(doc, "top", kRed, {0, 0, 2, 2});
    doc.layers = {std::move(g1), std::move(g2), std::move(top)};
    EditSession s(std::move(doc));
    // The targets are G1 and its own child, the child being the last of them. The new group would
    // take the child's place inside G1 and then have to hold G1 itself, so the command must refuse
    // before it changes anything.
    s.selected_layers = {id_of(s.document, "G1")};
    s.active_layer = id_of(s.document, "inner");
    Result<LayerId> refused = group_layers(s);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().text(), "cannot move a group into its descendant");
    EXPECT_TRUE(undo_names(s).empty());
    EXPECT_EQ(names_of(s.document.layers), (std::vector<std::string>{"G1", "G2", "top"}));

    s.selected_layers = {id_of(s.document, "G2")};
    s.active_layer = id_of(s.document, "top");
    ASSERT_TRUE(group_layers(s));
    // Two groups exist already, which makes the new one number 3. G2 and top now lie inside it, so
    // only two layers remain at the root.
    EXPECT_EQ(names_of(s.document.layers), (std::vector<std::string>{"G1", "Group 3"}));
}

TEST(LayerTree, MergingShowsHiddenTargetsAndResetsOpacityModeAndMask) {
    EditSession s = three_layers();
    Layer* bg = s.document.find_layer_mut(id_of(s.document, "Background"));
    // A mask that shows everything leaves the expected pixels unchanged, but gives the merged
    // layer a mask it must lose.
    bg->mask = LayerMask(s.document.new_raster_layer("Layer Mask"), 1.f);
    select_all_layers(s, true);
    // The expected pixels: the same three layers, B shown, flattened.
    Document shown = s.document.clone();
    // The copy is taken and changed before the merge, since the merge replaces the layers it would
    // be made from. Only the copy is touched, so B is still hidden in the session.
    shown.find_layer_mut(id_of(shown, "B"))->props.visible = true;
    Result<bool> merged = merge_layers(s);
    ASSERT_TRUE(merged && *merged);
    EXPECT_EQ(undo_names(s), (std::vector<std::string>{"Merge Layers"}));
    ASSERT_EQ(s.document.layers.size(), 1u);
    const Layer& result = s.document.layers[0];
    EXPECT_EQ(result.props.name, "Background");
    // A's 50 % Multiply is already worked into the merged pixels. Carried over to the result,
    // opacity, mode or mask would be applied a second time.
    EXPECT_EQ(result.props.opacity, 1.f);
    EXPECT_EQ(result.props.blend_mode, BlendMode::Normal);
    EXPECT_FALSE(result.mask);
    const TileMap expected = flatten_document_to_kept_tiles(shown);
    // The set of tiles must agree as well as their content, so a fully transparent tile kept on
    // one side only would fail here.
    ASSERT_EQ(result.tiles()->sorted_coords(), expected.sorted_coords());
    for (const TileCoord& c : expected.sorted_coords())
        EXPECT_EQ(0, std::memcmp(result.tiles()->tile(c.tx, c.ty), expected.tile(c.tx, c.ty),
                                 kColorTileFloats * sizeof(float)));
    // B is opaque green here; had it stayed hidden, the red background would give 0.
    EXPECT_EQ(result.tiles()->read_pixel(260, 5).g, 1.f);  // B's pixels, shown for the merge
    EXPECT_EQ(s.active_layer, result.id);
}

TEST(LayerTree, MergingFewerThanTwoRasterTargetsChangesNothing) {
    EditSession s = three_layers();
    // Nothing is selected, so the active layer B is the only target. That is a success with the
    // value false, not an error, and records no step.
    Result<bool> merged = merge_layers(s);
    ASSERT_TRUE(merged);
    EXPECT_FALSE(*merged);
    EXPECT_TRUE(undo_names(s).empty());
}

TEST(LayerTree, MergeIsTheSameOnOneThreadAndOnAll) {
    // Each call merges a new session and returns the tiles by value, because the session ends with
    // the lambda.
    const auto merged_tiles = [] {
        EditSession s = three_layers();
        select_all_layers(s, true);
        EXPECT_TRUE(*merge_layers(s));
        return *s.document.layers[0].tiles();
    };
    TileMap one;
    {
        // Lasts until the end of the block, so only the first merge runs on one thread.
        ScopedPoolSize single(1);
        one = merged_tiles();
    }
    const TileMap all = merged_tiles();
    ASSERT_EQ(one.sorted_coords(), all.sorted_coords());
    for (const TileCoord& c : one.sorted_coords())
        EXPECT_EQ(0, std::memcmp(one.tile(c.tx, c.ty), all.tile(c.tx, c.ty), kColorTileFloats * sizeof(float)));
}

TEST(LayerTree, DeletingEveryRootLayerIsRefusedAndAllButOneLeavesTheTopActive) {
    EditSession s = three_layers();
    select_all_layers(s, true);
    Status refused = delete_layers(s);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text(), "the document's only layers cannot all be deleted");
    EXPECT_EQ(s.document.layers.size(), 3u);
    // A is selected and B is still active, so both are deleted. Background is what remains and
    // must become active, as the former active layer no longer exists.
    s.selected_layers = {id_of(s.document, "A")};
    ASSERT_TRUE(delete_layers(s).ok());
    EXPECT_EQ(names_of(s.document.layers), (std::vector<std::string>{"Background"}));
    EXPECT_EQ(undo_names(s), (std::vector<std::string>{"Delete Layers"}));
    EXPECT_EQ(s.active_layer, id_of(s.document, "Background"));
}

TEST(LayerTree, LinkingTakesTheNextLinkGroupAndLinkingAgainUnlinks) {
    EditSession s = three_layers();
    select_all_layers(s, true);
    ASSERT_TRUE(link_layers(s).ok());
    // The highest number in use was 4, so all three get 5, including A, which leaves its former
    // link group.
    for (const Layer& layer : s.document.layers) EXPECT_EQ(layer.props.link, 5u);
    // All targets now share one link group, so the same command removes the link by setting the
    // number to 0.
    ASSERT_TRUE(link_layers(s).ok());
    for (const Layer& layer : s.document.layers) EXPECT_EQ(layer.props.link, 0u);
    EXPECT_EQ(undo_names(s), (std::vector<std::string>{"Link Layers", "Unlink Layers"}));

    // With the selection cleared the active layer is the only target, which is too few. Without an
    // active layer there is no target at all, and the message differs.
    s.selected_layers.clear();
    Status single = link_layers(s);
    ASSERT_FALSE(single.ok());
    EXPECT_EQ(single.error().text(), "select two or more layers to link");
    s.active_layer.reset();
    EXPECT_EQ(link_layers(s).error().text(), "no layer");
}

TEST(LayerTree, LinkedLayersAreSelectedTogether) {
    EditSession s = three_layers();
    const LayerId a = id_of(s.document, "A"), b = id_of(s.document, "B");
    s.document.find_layer_mut(b)->props.link = 4;
    // The layer asked about is left out of its own list, so A gives only B.
    EXPECT_EQ(linked_layer_ids(s, a), Ids{b});
    // Link 0 means not linked, so layers with 0 do not form a group. An unknown id also gives an
    // empty list and not a failure.
    EXPECT_TRUE(linked_layer_ids(s, id_of(s.document, "Background")).empty());
    EXPECT_TRUE(linked_layer_ids(s, LayerId{999}).empty());
    ASSERT_TRUE(select_linked_layers(s).ok());
    // Unlike the list above, the selection includes the active layer itself, and it follows tree
    // order: A comes before B although B is active.
    EXPECT_EQ(s.selected_layers, (Ids{a, b}));
    s.active_layer = id_of(s.document, "Background");
    EXPECT_EQ(select_linked_layers(s).error().text(), "the layer is not linked");
}

TEST(LayerTree, ClippingFromTheMaskClipsTheOwnerAndNamesTheEntryByItsFormerState) {
    EditSession s = three_layers();
    Layer* a = s.document.find_layer_mut(id_of(s.document, "A"));
    a->mask = LayerMask(s.document.new_raster_layer("Layer Mask"), 1.f);
    s.active_layer = a->mask->layer->id;
    ASSERT_TRUE(toggle_clipping_mask(s).ok());
    ASSERT_TRUE(toggle_clipping_mask(s).ok());
    EXPECT_EQ(undo_names(s), (std::vector<std::string>{"Create Clipping Mask", "Release Clipping Mask"}));
    EXPECT_FALSE(named(s.document, "A")->props.clipped);
    // Undoing the release returns to the state after the first toggle, in which A was clipped. The
    // layer is looked up by name again, so no pointer has to outlive the undo.
    ASSERT_TRUE(*s.undo());
    EXPECT_TRUE(named(s.document, "A")->props.clipped);
}

TEST(LayerTree, SelectAllWithoutActiveMakesTheLastActiveAndDeselectClearsBoth) {
    Document doc = canvas(8, 8);
    Layer inner = solid_layer(doc, "inner", kRed, {0, 0, 2, 2});
    Layer bottom = solid_layer(doc, "bottom", kRed, {0, 0, 2, 2});
    Layer g = group_of(doc, "G", {std::move(inner)});
    doc.layers = {std::move(bottom), std::move(g)};
    EditSession s(std::move(doc));
    // Cleared so that select_all_layers has to choose an active layer itself; with one set it
    // would keep it.
    s.active_layer.reset();
    select_all_layers(s, true);
    // The group itself is not selected but the layer inside it is, and as the last in tree order
    // that layer becomes active.
    EXPECT_EQ(s.selected_layers, (Ids{id_of(s.document, "bottom"), id_of(s.document, "inner")}));
    EXPECT_EQ(s.active_layer, id_of(s.document, "inner"));
    select_all_layers(s, false);
    EXPECT_TRUE(s.selected_layers.empty());
    EXPECT_FALSE(s.active_layer);
}

TEST(LayerTree, SelectedPixelLayersSkipGroupsAdjustmentsAndOthers) {
    Document doc = canvas(8, 8);
    Layer inner = solid_layer(doc, "inner", kRed, {0, 0, 2, 2});
    Layer adjusted = solid_layer(doc, "adjusted", kRed, {0, 0, 2, 2});
    // The layer keeps its painted tiles, so it has to be skipped because of the adjustment and not
    // for want of pixels.
    adjusted.adjustment = Adjustment{};
    Layer other = solid_layer(doc, "other", kRed, {0, 0, 2, 2});
    Layer g = group_of(doc, "G", {std::move(inner)});
    doc.layers = {std::move(g), std::move(adjusted), std::move(other)};
    // Three ids are asked for and one comes back: the group and the adjustment are filtered out,
    // while "other" is a pixel layer that is not in the set.
    const std::unordered_set<LayerId> ids{id_of(doc, "G"), id_of(doc, "inner"), id_of(doc, "adjusted")};
    EXPECT_EQ(collect_selected_pixel_layers(tree_walk(doc), ids), Ids{id_of(doc, "inner")});
}

}  // namespace
}  // namespace orvane
