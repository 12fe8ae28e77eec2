/*
 * Runs the insert, duplicate, rename and active-layer lookup commands on small in-memory sessions,
 * then reads back the layer tree, the ids and the undo list. The cases get a new session from
 * grouped_session, so ids and history never carry over from one to the next. Layer lists run from
 * bottom to top, so "above" means a higher index. Commands hand back a Result, whose success is
 * asserted before its value is used.
 */
#include "commands/layer_insertion.h"

#include <gtest/gtest.h>

#include <set>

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

const Rgba kRed{1.f, 0.f, 0.f, 1.f};

// Root: Background, Group (a, b, c), Top.
EditSession grouped_session() {
    Document doc = canvas(64, 64);
    Layer background = solid_layer(doc, "Background", kRed, {0, 0, 64, 64});
    Layer a = solid_layer(doc, "a", kRed, {0, 0, 4, 4});
    Layer b = solid_layer(doc, "b", kRed, {0, 0, 4, 4});
    Layer c = solid_layer(doc, "c", kRed, {0, 0, 4, 4});
    Layer group = group_of(doc, "Group", {std::move(a), std::move(b), std::move(c)});
    Layer top = solid_layer(doc, "Top", kRed, {0, 0, 4, 4});
    doc.layers = {std::move(background), std::move(group), std::move(top)};
    return EditSession(std::move(doc));
}

TEST(LayerInsertion, NewLayerGoesAboveTheActiveOneOrAtTheTopOfTheRoot) {
    struct Case {
        const char* active;  // null: no active layer
        bool quick_mask;
        std::optional<std::string> parent;
        size_t index;
    };
    // Indexes count from the bottom of the parent's list. The root holds three layers, so no
    // active layer gives index 3. In Group, "c" sits at 2 and gives 3, while "a" sits at 0 and
    // gives 1.
    for (const Case& c : {Case{nullptr, false, std::nullopt, 3}, Case{"c", false, "Group", 3},
                          Case{"a", false, "Group", 1}, Case{"Background", false, std::nullopt, 1},
                          Case{nullptr, true, std::nullopt, 3}}) {
        SCOPED_TRACE(c.active ? c.active : (c.quick_mask ? "quick mask" : "none"));
        EditSession s = grouped_session();
        s.active_layer.reset();
        if (c.active) s.active_layer = id_of(s.document, c.active);
        // The quick mask layer is held beside document.layers, not in it. Its id is active but has
        // no place in the tree, so the new layer must go to the top of the root, as with no active
        // layer.
        if (c.quick_mask) {
            s.document.quick_mask = s.document.new_raster_layer("Quick Mask");
            s.active_layer = s.document.quick_mask->id;
        }
        Result<LayerId> id = add_new_layer(s, "New");
        ASSERT_TRUE(id) << id.error().fmt();
        EXPECT_EQ(s.active_layer, *id);
        const std::optional<LayerPlace> place = s.document.locate_layer(*id);
        ASSERT_TRUE(place);
        // The case stores the parent's name because its id is known only once the session exists.
        // A root layer has no parent, which compares equal to nullopt.
        EXPECT_EQ(place->parent, c.parent ? std::optional(id_of(s.document, *c.parent)) : std::nullopt);
        EXPECT_EQ(place->index, c.index);
        EXPECT_EQ(undo_names(s), std::vector<std::string>{"Add New"});
    }
}

TEST(LayerInsertion, DuplicatingAGroupGivesFreshIdsInPreOrderAndRenamesOnlyTheGroup) {
    for (bool rename : {true, false}) {
        EditSession s = grouped_session();
        // A reference into the layer list, so nothing may be inserted into or removed from that
        // list while it is in use.
        Layer& group = s.document.layers[1];
        group.children()->resize(2);  // a, b
        Layer mask_layer = s.document.new_raster_layer("mask");
        group.children()->at(0).mask = LayerMask(std::move(mask_layer), 1.f);
        const uint64_t next = s.document.next_id;
        const Layer copy = copy_layer_with_fresh_ids(s.document, group, rename);
        EXPECT_EQ(copy.props.name, rename ? "Group copy" : "Group");
        ASSERT_EQ(copy.children()->size(), 2u);
        EXPECT_EQ(names_of(*copy.children()), (std::vector<std::string>{"a", "b"}));
        // Ids are handed out parent first, and a layer's mask comes before its next sibling.
        // Starting from next, the group takes next, a next + 1, a's mask layer next + 2 and b next
        // + 3, which leaves next_id at next + 4.
        EXPECT_EQ(copy.id.value, next);
        EXPECT_EQ(copy.children()->at(0).id.value, next + 1);
        EXPECT_EQ(copy.children()->at(1).id.value, next + 3);  // after a's mask layer
        ASSERT_TRUE(copy.children()->at(0).mask);
        EXPECT_EQ(copy.children()->at(0).mask->layer->id.value, next + 2);
        // A mask owns a layer with an id of its own, so copying only the visible tree would leave
        // two layers with one id.
        EXPECT_NE(copy.children()->at(0).mask->layer->id, group.children()->at(0).mask->layer->id);
        EXPECT_EQ(s.document.next_id, next + 4);
    }
}

TEST(LayerInsertion, DuplicateLayerCommandRenamesABackgroundAndClearsItsLocks) {
    EditSession s = grouped_session();
    s.document.layers[1].children()->resize(1);  // 4 layers: Background, Group, a, Top
    Layer& background = s.document.layers[0];
    background.props.locked = background.props.lock_transparency = true;
    background.props.lock_pixels = background.props.lock_position = true;
    background.props.link = 3;
    s.active_layer = id_of(s.document, "Top");

    // The source is passed in and need not be active. It decides the content, while the active
    // layer, Top, decides the position.
    Result<LayerId> id = duplicate_layer_command(s, s.document.layers[0]);
    ASSERT_TRUE(id) << id.error().fmt();
    const Layer& copy = *s.document.find_layer(*id);
    // The number is the layer count of the whole tree plus one. Counting a inside Group there are
    // 4, hence 5; the root list alone would give "Layer 4".
    EXPECT_EQ(copy.props.name, "Layer 5");
    EXPECT_FALSE(copy.props.locked || copy.props.lock_transparency || copy.props.lock_pixels ||
                 copy.props.lock_position);
    EXPECT_EQ(copy.props.link, 0u);
    EXPECT_EQ(s.document.layers.back().id, *id);  // above the active layer, the top one
    EXPECT_EQ(s.active_layer, *id);
    EXPECT_EQ(undo_names(s), std::vector<std::string>{"Duplicate Layer"});
    // Both layers refer to the same tiles, so duplicating does not copy the pixels. The source is
    // looked up again because the insertion may have moved the list's elements.
    EXPECT_TRUE(copy.tiles()->shares_all_tiles_with(*s.document.layers[0].tiles()));
}

TEST(LayerInsertion, DuplicateActiveLayerKeepsTheNameWithCopyAndTheLocks) {
    EditSession s = grouped_session();
    s.document.layers[0].props.locked = true;
    s.active_layer = s.document.layers[0].id;
    // Unlike duplicate_layer_command, this path adds " copy" to the name, leaves the lock on and
    // builds the undo name from the new layer's name.
    Result<LayerId> id = duplicate_active_layer(s);
    ASSERT_TRUE(id) << id.error().fmt();
    EXPECT_EQ(s.document.layers[1].id, *id);
    EXPECT_EQ(s.document.layers[1].props.name, "Background copy");
    EXPECT_TRUE(s.document.layers[1].props.locked);
    EXPECT_EQ(undo_names(s), std::vector<std::string>{"Add Background copy"});
    ASSERT_TRUE(*s.undo());
    EXPECT_EQ(names_of(s.document.layers), (std::vector<std::string>{"Background", "Group", "Top"}));
}

TEST(LayerInsertion, DuplicateLayerCommandTakesDescendantsOutOfTheirLinkGroups) {
    EditSession s = grouped_session();
    for (Layer& child : *s.document.layers[1].children()) child.props.link = 7;
    Result<LayerId> id = duplicate_layer_command(s, s.document.layers[1]);
    ASSERT_TRUE(id);
    const Layer& copy = *s.document.find_layer(*id);
    // The group keeps its name here, where the Background in the earlier case got a numbered one.
    EXPECT_EQ(copy.props.name, "Group");
    // If the copies stayed in link group 7, they would be linked to the originals. The originals
    // must keep their 7.
    for (const Layer& child : *copy.children()) EXPECT_EQ(child.props.link, 0u);
    for (const Layer& child : *s.document.layers[1].children()) EXPECT_EQ(child.props.link, 7u);
}

TEST(LayerInsertion, RenamingRecordsAStepEvenForTheSameName) {
    EditSession s = grouped_session();
    s.active_layer = id_of(s.document, "b");
    ASSERT_TRUE(rename_active_layer(s, "b").ok());
    // An empty name is accepted and stored as it is. One undo takes back only this step, so the
    // layer is called "b" again.
    ASSERT_TRUE(rename_active_layer(s, "").ok());
    EXPECT_EQ(undo_names(s), (std::vector<std::string>{"Rename Layer", "Rename Layer"}));
    EXPECT_NE(named(s.document, ""), nullptr);
    ASSERT_TRUE(*s.undo());
    EXPECT_NE(named(s.document, "b"), nullptr);
}

TEST(LayerInsertion, CommandsWithoutAnActiveLayerFailAndRecordNothing) {
    // Two ways to have no active layer: no id at all, and an id that no layer carries. Both must
    // give the same error.
    for (std::optional<LayerId> active : {std::optional<LayerId>{}, std::optional(LayerId{999})}) {
        EditSession s = grouped_session();
        s.active_layer = active;
        const CoreError none = CoreError::message("no active layer");
        EXPECT_EQ(duplicate_active_layer(s).error(), none);
        EXPECT_EQ(rename_active_layer(s, "x").error(), none);
        EXPECT_EQ(active_raster_layer_id(s).error(), none);
        EXPECT_EQ(s.active_layer_id().error(), none);
        EXPECT_TRUE(s.history.undo_list().empty());
        // A failing command also leaves the active id as it found it, even one that matches no
        // layer.
        EXPECT_EQ(s.active_layer, active);
    }
}

TEST(LayerInsertion, ActiveRasterLayerIdRefusesAGroupAndTakesAMaskLayer) {
    EditSession s = grouped_session();
    const LayerId group = id_of(s.document, "Group");
    s.active_layer = group;
    EXPECT_EQ(active_raster_layer_id(s).error(), CoreError::is_group(group));
    Layer& top = s.document.layers[2];
    top.mask = LayerMask(s.document.new_raster_layer("mask"), 0.f);
    // The mask's layer is not an entry in document.layers, yet its id is a valid active layer, so
    // pixel commands can work on a mask.
    s.active_layer = top.mask->layer->id;
    EXPECT_EQ(*active_raster_layer_id(s), top.mask->layer->id);
}

}  // namespace
}  // namespace orvane
