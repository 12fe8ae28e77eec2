/*
 * Checks which layers a move affects for a given active layer. The list starts with what the
 * active layer itself stands for: a layer with its linked mask, an unlinked mask alone, or the
 * pixel layers inside a group. Layers that share its link number follow, together with their
 * linked masks. One fixture tree holds all these cases, and the order of the resulting ids is
 * checked too.
 */
#include "layers/move_targets.h"

#include <gtest/gtest.h>

#include "support/layer_commands_fixture.h"

namespace orvane {
namespace {

using test::canvas;
using test::group_of;
using test::id_of;
using test::solid_layer;

const Rgba kRed{1.f, 0.f, 0.f, 1.f};

// Root: plain, masked (linked mask), Group (inner, Sub (deep)), unlinked (an unlinked mask).
struct MoveFixture {
    EditSession session{Document{}};
    LayerId plain, masked, mask, group, inner, sub, deep, unlinked, unlinked_mask;

    MoveFixture() {
        Document doc = canvas(16, 16);
        Layer p = solid_layer(doc, "plain", kRed, {0, 0, 2, 2});
        Layer m = solid_layer(doc, "masked", kRed, {0, 0, 2, 2});
        m.mask = LayerMask(doc.new_raster_layer("mask"), 1.f);
        Layer i = solid_layer(doc, "inner", kRed, {0, 0, 2, 2});
        Layer d = solid_layer(doc, "deep", kRed, {0, 0, 2, 2});
        Layer sg = group_of(doc, "Sub", {std::move(d)});
        Layer g = group_of(doc, "Group", {std::move(i), std::move(sg)});
        Layer u = solid_layer(doc, "unlinked", kRed, {0, 0, 2, 2});
        u.mask = LayerMask(doc.new_raster_layer("unlinked mask"), 1.f);
        u.mask->linked = false;
        // The mask ids are read from the local layers before these are moved into the document;
        // the other ids are then looked up there by name.
        unlinked_mask = u.mask->layer->id;
        mask = m.mask->layer->id;
        doc.layers = {std::move(p), std::move(m), std::move(g), std::move(u)};
        plain = id_of(doc, "plain");
        masked = id_of(doc, "masked");
        group = id_of(doc, "Group");
        inner = id_of(doc, "inner");
        sub = id_of(doc, "Sub");
        deep = id_of(doc, "deep");
        unlinked = id_of(doc, "unlinked");
        session = EditSession(std::move(doc));
    }
    // Leaves the given layer active in the session, so later calls on the same fixture start from
    // it.
    Result<std::vector<LayerId>> targets_of(LayerId active) {
        session.active_layer = active;
        return resolve_move_targets(session);
    }
};

TEST(MoveTargets, EachKindOfActiveLayerGivesItsTargets) {
    MoveFixture f;
    using Ids = std::vector<LayerId>;
    EXPECT_EQ(*f.targets_of(f.plain), Ids{f.plain});
    EXPECT_EQ(*f.targets_of(f.masked), (Ids{f.masked, f.mask}));
    // Owner and linked mask give the same list in the same order, whichever of them is active.
    EXPECT_EQ(*f.targets_of(f.mask), (Ids{f.masked, f.mask}));
    EXPECT_EQ(*f.targets_of(f.unlinked), Ids{f.unlinked});
    // An unlinked mask moves on its own, just as its owner moves without it.
    EXPECT_EQ(*f.targets_of(f.unlinked_mask), Ids{f.unlinked_mask});
    // A group stands for the layers in it at any depth, and neither Group nor Sub appears in the
    // list.
    EXPECT_EQ(*f.targets_of(f.group), (Ids{f.inner, f.deep}));
    EXPECT_EQ(*f.targets_of(f.sub), Ids{f.deep});
}

TEST(MoveTargets, LinkedLayersFollowWithTheirMasksOnce) {
    MoveFixture f;
    Document& doc = f.session.document;
    doc.find_layer_mut(f.plain)->props.link = 4;
    doc.find_layer_mut(f.masked)->props.link = 4;
    doc.find_layer_mut(f.deep)->props.link = 4;
    doc.find_layer_mut(f.group)->props.link = 4;  // a group never follows
    using Ids = std::vector<LayerId>;
    EXPECT_EQ(*f.targets_of(f.plain), (Ids{f.plain, f.masked, f.mask, f.deep}));
    // The active pair comes first and the other linked layers follow in tree order. The owner
    // shares the link number too but must not be added again.
    EXPECT_EQ(*f.targets_of(f.mask), (Ids{f.masked, f.mask, f.plain, f.deep}));
    EXPECT_EQ(*f.targets_of(f.group), (Ids{f.inner, f.deep}));  // no linked layers for a group
}

TEST(MoveTargets, AnEmptyGroupAndAMissingLayerFail) {
    MoveFixture f;
    // Empties the group but keeps it in the tree, so the failure comes from its having no layers
    // and not from an unknown id.
    f.session.document.find_layer_mut(f.sub)->children()->clear();
    EXPECT_EQ(f.targets_of(f.sub).error(), CoreError::message("the group is empty"));
    // An id that is not in the document gives the same error as having no active layer.
    EXPECT_EQ(f.targets_of(LayerId{999}).error(), CoreError::message("no active layer"));
    f.session.active_layer.reset();
    EXPECT_EQ(resolve_move_targets(f.session).error(), CoreError::message("no active layer"));
}

}  // namespace
}  // namespace orvane
