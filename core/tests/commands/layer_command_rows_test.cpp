/*
 * Runs the layer commands by their string ids, as the command table offers them, and checks the
 * outcome, the undo step names and the root layer names. three_layers registers the commands and
 * builds the session; run passes an id on with no parameters. An outcome of Done doesn't show that
 * anything changed, so the tests compare the undo list as well. Which command an id reaches can
 * depend on the selection: with several layers selected, some ids act on all of them.
 */
#include "commands/layer_command_rows.h"

#include <gtest/gtest.h>

#include "commands/document_commands.h"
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

// Root: Background, Group (inner), top; top active.
EditSession three_layers() {
    // Registering here means a test that starts from this session needs no set-up of its own. The
    // table tests call this once per case, so repeated registration must do no harm.
    register_layer_commands();
    Document doc = canvas(16, 16);
    Layer background = solid_layer(doc, "Background", kRed, {0, 0, 16, 16});
    Layer inner = solid_layer(doc, "inner", kRed, {0, 0, 2, 2});
    Layer group = group_of(doc, "Group", {std::move(inner)});
    Layer top = solid_layer(doc, "top", Rgba{0.f, 0.f, 1.f, 0.5f}, {0, 0, 4, 4});
    // The group lies between the two raster layers. Merging top down therefore meets a group, and
    // the cases below build on that arrangement.
    doc.layers = {std::move(background), std::move(group), std::move(top)};
    return EditSession(std::move(doc));
}

CommandOutcome run(EditSession& s, const char* id) { return run_document_command(s, id, {}); }

// root_after lists only the root names, bottom first, so a child shows up there only once it has
// left its group, as inner does after an ungroup.
TEST(LayerCommandRows, EachIdRunsItsCommandAsOneStepUnderItsLabel) {
    struct Case {
        const char* id;
        const char* active;
        std::vector<std::string> undo;
        std::vector<std::string> root_after;
    };
    // Two ids may share a command, as both ways of grouping do, and two commands may leave the
    // same layers: merging visible layers and flattening both end with Background alone and differ
    // only in the step name. Rasterizing a layer that is already plain pixels is Done with no
    // step.
    for (const Case& c : {
             Case{"layer.new.group", "top", {"Add Group 1"}, {"Background", "Group", "top", "Group 1"}},
             Case{"layer.new.from_background", "Background", {"Rename Layer"}, {"Layer 3", "Group", "top"}},
             Case{"layer.duplicate", "top", {"Add top copy"}, {"Background", "Group", "top", "top copy"}},
             Case{"layer.group", "top", {"Group Layers"}, {"Background", "Group", "Group 1"}},
             Case{"layer.new.group_from_layers", "top", {"Group Layers"}, {"Background", "Group", "Group 1"}},
             Case{"layer.ungroup", "Group", {"Ungroup Layers"}, {"Background", "inner", "top"}},
             Case{"layer.merge_visible", "top", {"Merge Visible"}, {"Background"}},
             Case{"layer.stamp_visible", "top", {"Stamp Visible"}, {"Background", "Group", "top", "Layer 5"}},
             Case{"layer.flatten", "top", {"Flatten Image"}, {"Background"}},
             Case{"layer.delete.layer", "top", {"Delete Layer"}, {"Background", "Group"}},
             Case{"layer.arrange.back", "top", {"Move Layer"}, {"top", "Background", "Group"}},
             Case{"layer.arrange.backward", "top", {"Move Layer"}, {"Background", "top", "Group"}},
             Case{"layer.arrange.front", "Background", {"Move Layer"}, {"Group", "top", "Background"}},
             Case{"layer.arrange.forward", "Background", {"Move Layer"}, {"Group", "Background", "top"}},
             Case{"layer.arrange.reverse", "top", {"Reverse"}, {"top", "Group", "Background"}},
             Case{"layer.rasterize.fill", "top", {}, {"Background", "Group", "top"}},
         }) {
        SCOPED_TRACE(c.id);
        EditSession s = three_layers();
        // The session starts with top active, so cases about Background or Group have to switch
        // first.
        s.active_layer = id_of(s.document, c.active);
        const CommandOutcome out = run(s, c.id);
        EXPECT_EQ(out.kind, CommandOutcome::Kind::Done) << out.error_message;
        EXPECT_EQ(undo_names(s), c.undo);
        EXPECT_EQ(names_of(s.document.layers), c.root_after);
    }
}

TEST(LayerCommandRows, FrontAndBackOfALoneLayerRecordNothing) {
    // This test builds its own document instead of calling three_layers, so it has to register the
    // commands itself.
    register_layer_commands();
    Document doc = canvas(8, 8);
    doc.layers.push_back(solid_layer(doc, "Background", kRed, {0, 0, 8, 8}));
    EditSession lone(std::move(doc));
    lone.active_layer = lone.document.layers.front().id;
    for (const char* id : {"layer.arrange.front", "layer.arrange.back"}) {
        // A lone layer is at both ends of its list already. The command reports Done, and only the
        // empty undo list shows that nothing was moved.
        EXPECT_EQ(run(lone, id).kind, CommandOutcome::Kind::Done) << id;
        EXPECT_TRUE(undo_names(lone).empty()) << id;
    }
}

TEST(LayerCommandRows, MergeDownAndDeleteHiddenRunThroughTheTable) {
    EditSession s = three_layers();
    // Hiding the group lets the first command remove it, which puts Background directly below top.
    // The order matters: with the group still in between, the merge would be refused.
    s.document.layers[1].props.visible = false;
    EXPECT_EQ(run(s, "layer.delete.hidden").kind, CommandOutcome::Kind::Done);
    EXPECT_EQ(names_of(s.document.layers), (std::vector<std::string>{"Background", "top"}));
    EXPECT_EQ(run(s, "layer.merge_down").kind, CommandOutcome::Kind::Done);
    EXPECT_EQ(names_of(s.document.layers), std::vector<std::string>{"Background"});
    // The undo list runs from the oldest step to the newest.
    EXPECT_EQ(undo_names(s), (std::vector<std::string>{"Delete Hidden Layers", "Merge Down"}));
}

TEST(LayerCommandRows, FailuresBecomeTheirMessagesAndRecordNothing) {
    EditSession s = three_layers();
    s.active_layer = id_of(s.document, "Group");
    // The same id that succeeds without a step on a plain layer is an error on a group.
    CommandOutcome out = run(s, "layer.rasterize.fill");
    EXPECT_EQ(out.kind, CommandOutcome::Kind::Error);
    EXPECT_EQ(out.error_message, CoreError::is_group(id_of(s.document, "Group")).user_message());
    s.active_layer = id_of(s.document, "top");
    // The layer below top is the group, so there's no pixel layer to merge into.
    out = run(s, "layer.merge_down");
    EXPECT_EQ(out.kind, CommandOutcome::Kind::Error);
    EXPECT_EQ(out.error_message, CoreError::message("cannot merge into a group yet").user_message());
    s.active_layer.reset();
    for (const char* id : {"layer.duplicate", "layer.group", "layer.delete.layer", "layer.arrange.front"})
        EXPECT_EQ(run(s, id).error_message, CoreError::message("no active layer").user_message()) << id;
    // Checked once at the end, this covers all the failures above, since they ran in the same
    // session.
    EXPECT_TRUE(s.history.undo_list().empty());
}

// With several targets the ids run the commands on all of them (they were unavailable
// before those commands existed).
TEST(LayerCommandRows, SeveralSelectedLayersRunTheMultiLayerCommands) {
    struct Case {
        const char* id;
        std::vector<std::string> undo;
        std::vector<std::string> root_after;
    };
    // The two selected layers aren't neighbours. Merge Down, refused for top alone because of the
    // group below it, now joins Background and top and records "Merge Layers" instead.
    for (const Case& c : {Case{"layer.merge_down", {"Merge Layers"}, {"Background", "Group"}},
                          Case{"layer.group", {"Group Layers"}, {"Group", "Group 2"}},
                          Case{"layer.new.group_from_layers", {"Group Layers"}, {"Group", "Group 2"}},
                          Case{"layer.delete.layer", {"Delete Layers"}, {"Group"}}}) {
        EditSession s = three_layers();
        s.active_layer = id_of(s.document, "top");
        s.selected_layers = {id_of(s.document, "Background"), id_of(s.document, "top")};
        EXPECT_EQ(run(s, c.id).kind, CommandOutcome::Kind::Done) << c.id;
        EXPECT_EQ(undo_names(s), c.undo) << c.id;
        EXPECT_EQ(names_of(s.document.layers), c.root_after) << c.id;
    }
}

TEST(LayerCommandRows, NewGroupRaisesTheCounterEvenWhenItsNameRepeats) {
    EditSession s = three_layers();
    // The counter is read before the two commands. Each new group must use up exactly one id, so
    // two groups called "Group 1" still have different ids.
    const uint64_t next = s.document.next_id;
    ASSERT_EQ(run(s, "layer.new.group").kind, CommandOutcome::Kind::Done);
    ASSERT_EQ(run(s, "layer.new.group").kind, CommandOutcome::Kind::Done);
    EXPECT_EQ(s.document.next_id, next + 2);
    EXPECT_EQ(names_of(s.document.layers), (std::vector<std::string>{"Background", "Group", "top", "Group 1", "Group 1"}));
}

}  // namespace
}  // namespace orvane
