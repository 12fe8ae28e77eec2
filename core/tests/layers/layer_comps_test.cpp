/*
 * Records layer comps, changes the document behind their back and applies them again. A comp holds
 * a visibility and a style for the group and the layers inside it, and applying one writes back
 * only what differs, as a single undo step or none. The tests edit layers directly, without a
 * step, so undoing an apply must lead back to those edits. Indexes past the end and layers deleted
 * since recording are covered too.
 */
#include "layers/layer_comps.h"

#include <gtest/gtest.h>

#include "support/layer_commands_fixture.h"

namespace orvane {
namespace {

using test::canvas;
using test::group_of;
using test::id_of;
using test::named;
using test::solid_layer;
using test::undo_names;
using Names = std::vector<std::string>;

LayerStyle shadowed() {
    LayerStyle style;
    style.drop_shadow = Shadow{};
    return style;
}

// Group G (one, two) and top.
EditSession comp_session() {
    Document doc = canvas(8, 8);
    Layer one = solid_layer(doc, "one", Rgba{1.f, 0.f, 0.f, 1.f}, {0, 0, 2, 2});
    Layer two = solid_layer(doc, "two", Rgba{1.f, 0.f, 0.f, 1.f}, {0, 0, 2, 2});
    Layer top = solid_layer(doc, "top", Rgba{1.f, 0.f, 0.f, 1.f}, {0, 0, 2, 2});
    doc.layers = {group_of(doc, "G", {std::move(one), std::move(two)}), std::move(top)};
    return EditSession(std::move(doc));
}

TEST(LayerComps, RecordingCoversTheWholeTreeGroupFirstAndNumbersBlankNames) {
    EditSession s = comp_session();
    ASSERT_TRUE(new_layer_comp(s, "first").ok());
    // A name of spaces counts as blank like an empty one. The number follows the position in the
    // list, so the second comp becomes "Layer Comp 2" although the first has a name of its own.
    ASSERT_TRUE(new_layer_comp(s, " ").ok());
    ASSERT_TRUE(new_layer_comp(s, "").ok());
    ASSERT_EQ(s.document.comps.size(), 3u);
    EXPECT_EQ(s.document.comps[1].name, "Layer Comp 2");
    EXPECT_EQ(s.document.comps[2].name, "Layer Comp 3");
    const LayerComp& comp = s.document.comps[0];
    ASSERT_EQ(comp.visible.size(), 4u);
    EXPECT_EQ(comp.visible[0].first, id_of(s.document, "G"));
    // Layers without a style are recorded as well, which is what lets a comp take a style away
    // later.
    EXPECT_EQ(comp.styles.size(), 4u);
    EXPECT_EQ(undo_names(s), (Names{"New Layer Comp", "New Layer Comp", "New Layer Comp"}));
}

TEST(LayerComps, ApplyingRightAfterRecordingRecordsNothing) {
    EditSession s = comp_session();
    ASSERT_TRUE(new_layer_comp(s, "c").ok());
    ASSERT_TRUE(apply_layer_comp(s, 0).ok());
    EXPECT_EQ(undo_names(s), Names{"New Layer Comp"});
    // With one comp the only valid index is 0, so 1 is refused by both apply and delete.
    EXPECT_EQ(apply_layer_comp(s, 1).error().text(), "no such layer comp");
    EXPECT_EQ(delete_layer_comp(s, 1).error().text(), "no such layer comp");
}

TEST(LayerComps, TwoVisibilitiesAndOneStyleAreOneEntryThatUndoesTogether) {
    EditSession s = comp_session();
    ASSERT_TRUE(new_layer_comp(s, "c").ok());
    s.document.find_layer_mut(id_of(s.document, "one"))->props.visible = false;
    s.document.find_layer_mut(id_of(s.document, "top"))->props.visible = false;
    s.document.find_layer_mut(id_of(s.document, "two"))->style = shadowed();
    ASSERT_TRUE(apply_layer_comp(s, 0).ok());
    // Three layers change, two in visibility and one in style, yet only one step is added.
    EXPECT_EQ(undo_names(s), (Names{"New Layer Comp", "Apply Layer Comp"}));
    EXPECT_TRUE(named(s.document, "one")->props.visible);
    EXPECT_TRUE(named(s.document, "top")->props.visible);
    // The comp was recorded while "two" had no style, so applying it removes the shadow.
    EXPECT_FALSE(named(s.document, "two")->style);
    ASSERT_TRUE(*s.undo());
    EXPECT_FALSE(named(s.document, "one")->props.visible);
    EXPECT_FALSE(named(s.document, "top")->props.visible);
    EXPECT_TRUE(named(s.document, "two")->style);
}

TEST(LayerComps, AStyleOnlyChangeStaysItsOwnEntryAndDeletedLayersAreIgnored) {
    EditSession s = comp_session();
    s.document.find_layer_mut(id_of(s.document, "top"))->style = shadowed();
    ASSERT_TRUE(new_layer_comp(s, "c").ok());
    s.document.find_layer_mut(id_of(s.document, "top"))->style.reset();
    ASSERT_TRUE(apply_layer_comp(s, 0).ok());
    // Taken away again so that the second apply has a difference to restore; otherwise it would
    // record nothing.
    s.document.find_layer_mut(id_of(s.document, "top"))->style.reset();
    ASSERT_TRUE(apply_layer_comp(s, 0).ok());
    EXPECT_EQ(undo_names(s), (Names{"New Layer Comp", "Apply Layer Comp", "Apply Layer Comp"}));

    // The comp still lists all four layers. None of them is found now, so applying succeeds,
    // changes nothing and leaves the count at 3.
    s.document.layers.clear();
    ASSERT_TRUE(apply_layer_comp(s, 0).ok());
    EXPECT_EQ(s.history.undo_count(), 3u);
}

TEST(LayerComps, DeletingTheOnlyCompAndUndoingBringsItBack) {
    EditSession s = comp_session();
    ASSERT_TRUE(new_layer_comp(s, "only").ok());
    ASSERT_TRUE(delete_layer_comp(s, 0).ok());
    EXPECT_TRUE(s.document.comps.empty());
    // Deleting is a step of its own, and its undo restores the comp along with its name.
    ASSERT_TRUE(*s.undo());
    ASSERT_EQ(s.document.comps.size(), 1u);
    EXPECT_EQ(s.document.comps[0].name, "only");
}

}  // namespace
}  // namespace orvane
