/*
 * Runs the commands that group, ungroup, arrange, move, reverse and delete layers on small
 * documents built in memory. A test builds a flat or a grouped session, picks the active layer by
 * name, runs a command and compares the names in the lists, the active layer and the undo steps.
 * Lists run bottom first, so the front of the stack is the end of a list. Edits made straight on
 * the document between commands bypass the history, so they don't appear among the undo steps.
 */
#include "commands/layer_arrangement.h"

#include <gtest/gtest.h>

#include "support/layer_commands_fixture.h"

namespace orvane {
namespace {

using test::canvas;
using test::group_of;
using test::id_of;
using test::names_of;
using test::solid_layer;
using test::undo_names;

const Rgba kRed{1.f, 0.f, 0.f, 1.f};

// Root layers of the given names, bottom first; the top one active.
EditSession flat_session(std::vector<std::string> names) {
    Document doc = canvas(16, 16);
    // The strings can be moved out because the vector was passed by value. No active layer is set
    // here: the session picks its own when it is built, and tests that need another one set it
    // themselves.
    for (std::string& name : names) doc.layers.push_back(solid_layer(doc, std::move(name), kRed, {0, 0, 2, 2}));
    return EditSession(std::move(doc));
}

// Root: bottom, Group (a, b, c), top.
EditSession grouped_session() {
    Document doc = canvas(16, 16);
    Layer bottom = solid_layer(doc, "bottom", kRed, {0, 0, 2, 2});
    Layer a = solid_layer(doc, "a", kRed, {0, 0, 2, 2});
    Layer b = solid_layer(doc, "b", kRed, {0, 0, 2, 2});
    Layer c = solid_layer(doc, "c", kRed, {0, 0, 2, 2});
    Layer group = group_of(doc, "Group", {std::move(a), std::move(b), std::move(c)});
    Layer top = solid_layer(doc, "top", kRed, {0, 0, 2, 2});
    // The group sits at root index 1, and the tests reach its children through layers[1].
    doc.layers = {std::move(bottom), std::move(group), std::move(top)};
    return EditSession(std::move(doc));
}

TEST(GroupLayers, PutsTheActiveLayerIntoANewGroupAtItsPlaceAndUndoTakesItOut) {
    EditSession s = flat_session({"l0", "l1", "l2", "l3", "l4"});
    s.active_layer = id_of(s.document, "l3");
    Result<LayerId> group = group_active_layers(s);
    ASSERT_TRUE(group) << group.error().fmt();
    // The new group takes index 3, where l3 was, so the layers above and below keep their places.
    EXPECT_EQ(names_of(s.document.layers), (std::vector<std::string>{"l0", "l1", "l2", "Group 1", "l4"}));
    EXPECT_EQ(names_of(*s.document.layers[3].children()), std::vector<std::string>{"l3"});
    EXPECT_EQ(s.active_layer, *group);
    EXPECT_EQ(undo_names(s), std::vector<std::string>{"Group Layers"});
    // The dereference checks the value inside the result, not just that undo returned no error.
    ASSERT_TRUE(*s.undo());
    EXPECT_EQ(names_of(s.document.layers), (std::vector<std::string>{"l0", "l1", "l2", "l3", "l4"}));

    s.active_layer = id_of(s.document, "l0");
    ASSERT_TRUE(group_active_layers(s));
    ASSERT_TRUE(group_active_layers(s));  // the new group is active: it is grouped in turn
    // The outer group gets the same name as the one it now holds. Names may repeat, so code that
    // must find one particular group has to go by id.
    EXPECT_EQ(s.document.layers[0].props.name, "Group 1");
    EXPECT_EQ(s.document.layers[0].children()->at(0).props.name, "Group 1");
}

TEST(UngroupLayers, ChildrenTakeTheGroupsPlaceAndTheTopOneIsActive) {
    EditSession s = grouped_session();
    s.active_layer = id_of(s.document, "Group");
    ASSERT_TRUE(ungroup_active_group(s).ok());
    EXPECT_EQ(names_of(s.document.layers), (std::vector<std::string>{"bottom", "a", "b", "c", "top"}));
    // Of the children a, b and c, the last in the list is the topmost, and that one becomes
    // active.
    EXPECT_EQ(s.active_layer, id_of(s.document, "c"));
    EXPECT_EQ(undo_names(s), std::vector<std::string>{"Ungroup Layers"});
    ASSERT_TRUE(*s.undo());
    EXPECT_EQ(names_of(*s.document.layers[1].children()), (std::vector<std::string>{"a", "b", "c"}));

    // The undo has brought the group back at index 1. It is emptied directly, which records no
    // step, to reach the case of a group without children.
    s.document.layers[1].children()->clear();
    s.active_layer = s.document.layers[1].id;
    ASSERT_TRUE(ungroup_active_group(s).ok());
    EXPECT_EQ(names_of(s.document.layers), (std::vector<std::string>{"bottom", "top"}));
    // With no child to take over, no layer is active afterwards; the neighbours bottom and top
    // aren't chosen instead.
    EXPECT_FALSE(s.active_layer);

    // The previous ungroup left nothing active, so a layer has to be chosen again before the next
    // refusal can be tested.
    s.active_layer = id_of(s.document, "top");
    EXPECT_EQ(ungroup_active_group(s).error(), CoreError::message("active layer is not a group"));
}

// "front" and "back" go to the ends of the list, "forward" and "backward" move by one place. A
// layer already at that end succeeds without a step: "front" turns a, b, c into b, c, a for layer
// a, but leaves the list and the history alone for layer c.
TEST(ArrangeLayer, EachWordMovesWithinTheListOrRecordsNothing) {
    struct Case {
        const char* active;
        const char* word;
        std::vector<std::string> order;  // of the active layer's list afterwards
        size_t steps;
    };
    for (const Case& c : {Case{"a", "front", {"b", "c", "a"}, 1}, Case{"c", "front", {"a", "b", "c"}, 0},
                          Case{"a", "forward", {"b", "a", "c"}, 1}, Case{"c", "forward", {"a", "b", "c"}, 0},
                          Case{"c", "backward", {"a", "c", "b"}, 1}, Case{"a", "backward", {"a", "b", "c"}, 0},
                          Case{"c", "back", {"c", "a", "b"}, 1}, Case{"a", "back", {"a", "b", "c"}, 0}}) {
        SCOPED_TRACE(std::string(c.active) + " " + c.word);
        // A fresh session for each case keeps the orders independent and lets undo_count show the
        // steps of this case alone.
        EditSession s = grouped_session();
        s.active_layer = id_of(s.document, c.active);
        ASSERT_TRUE(arrange_active_layer(s, c.word).ok());
        EXPECT_EQ(names_of(*s.document.layers[1].children()), c.order);
        EXPECT_EQ(s.history.undo_count(), c.steps);
        if (c.steps) {
            EXPECT_EQ(undo_names(s), std::vector<std::string>{"Move Layer"});
        }
        EXPECT_EQ(s.document.layers.size(), 3u);  // never out of the group
    }
    EditSession s = grouped_session();
    s.active_layer = id_of(s.document, "a");
    // The same unknown word gives two different errors: the missing active layer is reported
    // before the word is looked at.
    EXPECT_EQ(arrange_active_layer(s, "up").error(), CoreError::message("bad arrange up"));
    s.active_layer.reset();
    EXPECT_EQ(arrange_active_layer(s, "up").error(), CoreError::message("no active layer"));
    EXPECT_EQ(s.history.undo_count(), 0u);
}

TEST(ArrangeLayer, AMaskLayerIsNotInTheTree) {
    EditSession s = grouped_session();
    Layer& top = s.document.layers[2];
    // The mask's layer takes its id from the same document, so the id is valid and can be made
    // active. It hangs on its owner, though, and is in no layer list, so commands that look for a
    // place in the tree must report it as not found.
    top.mask = LayerMask(s.document.new_raster_layer("mask"), 0.f);
    const LayerId mask = top.mask->layer->id;
    s.active_layer = mask;
    EXPECT_EQ(arrange_active_layer(s, "back").error(), CoreError::layer_not_found(mask));
    EXPECT_EQ(delete_active_layer(s).error(), CoreError::layer_not_found(mask));
}

TEST(MoveLayerTo, MovesIntoAnotherListAndPassesTheTreesRefusals) {
    EditSession s = grouped_session();
    s.active_layer = id_of(s.document, "top");
    // A place names the parent group and an index in its list: index 1 puts top between a and b.
    ASSERT_TRUE(move_active_layer_to(s, LayerPlace{id_of(s.document, "Group"), 1}).ok());
    EXPECT_EQ(names_of(*s.document.layers[1].children()), (std::vector<std::string>{"a", "top", "b", "c"}));
    s.active_layer = id_of(s.document, "Group");
    EXPECT_EQ(move_active_layer_to(s, LayerPlace{id_of(s.document, "Group"), 0}).error(),
              CoreError::message("cannot move a layer into itself"));
    // The one step is the earlier move; the refused move into itself added nothing.
    EXPECT_EQ(s.history.undo_count(), 1u);
}

TEST(ReverseLayers, TurnsTheActiveLayersListUpsideDownAsOneStep) {
    EditSession s = flat_session({"A", "B", "C", "D"});
    s.active_layer = id_of(s.document, "B");
    ASSERT_TRUE(reverse_layer_order(s).ok());
    EXPECT_EQ(names_of(s.document.layers), (std::vector<std::string>{"D", "C", "B", "A"}));
    EXPECT_EQ(undo_names(s), std::vector<std::string>{"Reverse"});
    // The active layer is followed by id: B moves from index 1 to index 2 and stays active.
    EXPECT_EQ(s.active_layer, id_of(s.document, "B"));
    ASSERT_TRUE(*s.undo());
    EXPECT_EQ(names_of(s.document.layers), (std::vector<std::string>{"A", "B", "C", "D"}));

    // Unlike the arrange words, reversing records its step even when a list of one layer can't
    // change.
    EditSession one = flat_session({"only"});
    ASSERT_TRUE(reverse_layer_order(one).ok());
    EXPECT_EQ(undo_names(one), std::vector<std::string>{"Reverse"});
}

TEST(DeleteLayer, TheLayerBelowBecomesActiveAndTheOnlyRootLayerStays) {
    EditSession two = flat_session({"x", "y"});
    two.active_layer = id_of(two.document, "x");
    ASSERT_TRUE(delete_active_layer(two).ok());
    EXPECT_EQ(names_of(two.document.layers), std::vector<std::string>{"y"});
    // x was the bottom layer, so nothing lies below it and the remaining layer y becomes active.
    // That makes y the only root layer, and the next delete is refused.
    EXPECT_EQ(two.active_layer, id_of(two.document, "y"));
    EXPECT_EQ(undo_names(two), std::vector<std::string>{"Delete Layer"});
    EXPECT_EQ(delete_active_layer(two).error(), CoreError::message("the document's only layer cannot be deleted"));

    EditSession s = grouped_session();
    s.active_layer = id_of(s.document, "c");
    ASSERT_TRUE(delete_active_layer(s).ok());
    EXPECT_EQ(s.active_layer, id_of(s.document, "b"));
    // This leaves only a in the group, without recording a step.
    s.document.layers[1].children()->resize(1);
    s.active_layer = id_of(s.document, "a");
    ASSERT_TRUE(delete_active_layer(s).ok());
    // Removing the last child is allowed because the root list still has layers. With no sibling
    // left, the group itself becomes active.
    EXPECT_EQ(s.active_layer, id_of(s.document, "Group"));

    Document doc = canvas(4, 4);
    Layer inner = solid_layer(doc, "inner", kRed, {0, 0, 1, 1});
    // The rule counts root layers only: this group holds another layer, but it's the single entry
    // in the root list and so can't be deleted.
    doc.layers = {group_of(doc, "Group", {std::move(inner)})};
    EditSession lone(std::move(doc));
    EXPECT_EQ(delete_active_layer(lone).error(), CoreError::message("the document's only layer cannot be deleted"));
}

TEST(DeleteHiddenLayers, AHiddenGroupGoesWithAllItHoldsAsOneStep) {
    EditSession s = grouped_session();
    Layer& group = s.document.layers[1];
    group.props.visible = false;
    // The child a is hidden inside a group that is hidden too, so the command must not try to
    // remove it a second time once its group has gone.
    group.children()->at(0).props.visible = false;
    s.document.layers[0].props.visible = false;
    // b is visible itself but goes with its hidden group. The active layer would then be lost, so
    // the command has to choose another, and top is the only layer left.
    s.active_layer = id_of(s.document, "b");
    ASSERT_TRUE(delete_hidden_layers(s).ok());
    EXPECT_EQ(names_of(s.document.layers), std::vector<std::string>{"top"});
    EXPECT_EQ(s.active_layer, id_of(s.document, "top"));
    EXPECT_EQ(undo_names(s), std::vector<std::string>{"Delete Hidden Layers"});
    ASSERT_TRUE(*s.undo());
    EXPECT_EQ(names_of(s.document.layers), (std::vector<std::string>{"bottom", "Group", "top"}));

    EditSession none = grouped_session();
    ASSERT_TRUE(delete_hidden_layers(none).ok());
    // Finding nothing hidden is a success, not an error, and leaves no step behind.
    EXPECT_EQ(none.history.undo_count(), 0u);

    EditSession all = flat_session({"p", "q"});
    for (Layer& layer : all.document.layers) layer.props.visible = false;
    ASSERT_TRUE(delete_hidden_layers(all).ok());
    // The rule that protects the only root layer doesn't apply here: if every layer is hidden, the
    // document ends up empty with no active layer.
    EXPECT_TRUE(all.document.layers.empty());
    EXPECT_FALSE(all.active_layer);
}

}  // namespace
}  // namespace orvane
