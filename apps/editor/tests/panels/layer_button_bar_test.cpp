// The Layers tab's button bar: what each button queues for the session's targets and
// selection, its two command menus, and clicks on the bar in whole frames; the lock
// row's toggles in whole frames.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/app.h"
#include "commands/catalogue.h"
#include "panels/command_menu.h"
#include "panels/layer_button_bar.h"
#include "support/core_document_app.h"
#include "support/frames.h"
#include "support/layers_tab.h"

namespace orvane {
namespace {

// layer_bar_command needs no App: icon, target count and selection decide the command id. No value
// means that the click queues nothing, which covers both a button that cannot act, such as link
// with one target, and one that opens a menu, such as fx.
TEST(LayerButtonBar, EachButtonQueuesItsCommandForTheTargetsAndSelection) {
    struct Case {
        const char* icon;
        size_t targets;
        bool selection;
        std::optional<std::string> queued;
    };
    const std::vector<Case> cases = {
        {"delete", 1, false, "layer.delete.layer"},
        {"new", 1, true, "layer.new.layer"},
        {"group", 1, false, "layer.new.group"},
        {"group", 3, false, "layer.new.group_from_layers"},
        {"mask", 1, false, "layer.mask.reveal_all"},
        {"mask", 1, true, "layer.mask.reveal_selection"},
        {"link", 1, false, std::nullopt},
        {"link", 2, false, "layer.link"},
        {"adjust", 2, false, std::nullopt},  // opens its menu instead
        {"fx", 2, false, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(layer_bar_command(c.icon, c.targets, c.selection), c.queued)
            << c.icon << " " << c.targets << " " << c.selection;
}

TEST(LayerButtonBar, MenusListCatalogueCommandsBetweenSeparators) {
    const auto adjust = fill_adjustment_menu_entries();
    const auto style = layer_style_menu_entries();
    // Separators are entries of their own and are included in both sizes.
    EXPECT_EQ(adjust.size(), 22u);
    EXPECT_EQ(style.size(), 12u);
    EXPECT_EQ(adjust.front().label, "Solid Color…");
    EXPECT_EQ(adjust.back().command, "layer.adjust.selective_color");
    EXPECT_EQ(style[1].label, "-");
    EXPECT_EQ(style.back().command, "layer.style.drop_shadow");
    for (const auto menu : {adjust, style})
        for (const CommandMenuEntry& e : menu) {
            // A separator has the label "-" and must carry no command, so it skips the catalogue
            // check meant for real commands.
            if (e.label == "-") {
                EXPECT_TRUE(e.command.empty());
                continue;
            }
            EXPECT_TRUE(command_is_listed(e.command)) << e.command;
        }
}

TEST(LayerButtonBar, AnEntryIsEnabledOnlyWhileItsCommandCanRun) {
    test::CoreDocumentApp made = test::core_document_app(32, 24);
    ASSERT_NE(made.session, nullptr);
    EXPECT_TRUE(command_menu_entry_enabled(*made.app, "layer.adjust.invert"));
    // The empty id is what separators carry, so it must come out disabled, as must an id that
    // names no command.
    EXPECT_FALSE(command_menu_entry_enabled(*made.app, ""));
    EXPECT_FALSE(command_menu_entry_enabled(*made.app, "layer.no_such_command"));
}

using Tab = test::LayersTab;

Tab three_layers() { return test::layers_tab_with_three_layers(); }

// The centre of the bar's button `from_right` (0 = delete … 6 = link).
std::string bar_button(App& app, int from_right) {
    const RowRect& bar = app.layers_panel.button_bar;
    // Counting runs from the right edge: past the margin, 10 pixels reach the middle of button 0,
    // and each further button lies 24 to the left, so button 2 is 48 left of button 0.
    const float x = bar.x1 - kButtonBarMargin - 10.f - float(from_right) * 24.f;
    const float y = (bar.y0 + bar.y1) / 2.f;
    return std::to_string(int(x)) + "," + std::to_string(int(y));
}

std::vector<std::string> undo_names(const EditSession& s) { return test::undo_step_names(s); }

TEST(LayerButtonBarFrames, TheBarLiesUnderTheListAcrossTheTab) {
    Tab t = three_layers();
    const RowRect& bar = t.app().layers_panel.button_bar;
    ASSERT_FALSE(t.app().layers_panel.row_rects.empty());
    const RowRect& row = t.app().layers_panel.row_rects.front();
    EXPECT_FLOAT_EQ(bar.y1 - bar.y0, kButtonBarHeight);
    EXPECT_GT(bar.y0, t.app().layers_panel.row_rects.back().y1);
    EXPECT_FLOAT_EQ(bar.x0, row.x0);
    EXPECT_FLOAT_EQ(bar.x1, row.x1);
}

TEST(LayerButtonBarFrames, NewAndDeleteRunThroughTheQueue) {
    Tab t = three_layers();
    // Playing whole frames covers the hit on the bar, the queued command and its run, not just the
    // mapping from icon to id.
    test::play_frames(t.app(), {{"click", bar_button(t.app(), 1)}});
    EXPECT_EQ(t.session().document.layers.size(), 4u);
    test::play_frames(t.app(), {{"click", bar_button(t.app(), 0)}});
    EXPECT_EQ(t.session().document.layers.size(), 3u);
    // Deleting the new layer does not cancel the step that made it: going from 3 to 4 and back to
    // 3 layers leaves two steps.
    EXPECT_EQ(undo_names(t.session()).size(), 2u);
}

TEST(LayerButtonBarFrames, LinkNeedsTwoTargetsAndGroupTakesThem) {
    Tab t = three_layers();
    test::play_frames(t.app(), {{"click", bar_button(t.app(), 6)}});
    EXPECT_TRUE(undo_names(t.session()).empty());  // one target: the grey link does nothing

    // Layers are stored bottom first, so indexes 1 and 2 are the upper two of the three.
    t.session().selected_layers = {t.session().document.layers[1].id, t.session().document.layers[2].id};
    ASSERT_EQ(t.session().target_layer_ids().size(), 2u);
    test::play_frames(t.app(), {{"click", bar_button(t.app(), 6)}});
    EXPECT_EQ(undo_names(t.session()).size(), 1u);

    // Both layers are still selected after linking, so the group button has two targets and wraps
    // them instead of making an empty group.
    test::play_frames(t.app(), {{"click", bar_button(t.app(), 2)}});
    ASSERT_EQ(t.session().document.layers.size(), 2u);  // both inside the new group
    // The new group lies above the untouched bottom layer, hence back(). A null children() would
    // mean that the top layer is no group.
    const LayerChildren* group = t.session().document.layers.back().children();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->size(), 2u);
}

TEST(LayerButtonBarFrames, MaskRevealsTheSelectionWhenThereIsOne) {
    Tab t = three_layers();
    const LayerId top = *t.session().active_layer;
    // The selection must exist before the click, since it switches the mask button from
    // layer.mask.reveal_all to layer.mask.reveal_selection.
    test::play_frames(t.app(), {{"then-action", "select.all"}});
    ASSERT_TRUE(t.session().document.selection.has_value());
    test::play_frames(t.app(), {{"click", bar_button(t.app(), 4)}});
    const Layer* layer = t.session().document.find_layer(top);
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->mask.has_value());
}

// The centre of lock toggle `i` (0 transparency … 3 all).
std::string lock_button(App& app, int i) {
    const RowRect& row = app.layers_panel.lock_row;
    // Toggles count from the left, unlike the bar's buttons: the first centre is 10 pixels in and
    // the next ones 24 apart, which puts toggle 3 at x0 + 82.
    const float x = row.x0 + 10.f + float(i) * 24.f;
    return std::to_string(int(x)) + "," + std::to_string(int((row.y0 + row.y1) / 2.f));
}

TEST(LayerLockRowFrames, LockAllOnThreeSelectedLayersIsOneStep) {
    Tab t = three_layers();
    EditSession& s = t.session();
    // With all three ids selected the click has three targets, and the single history entry
    // checked below shows that they are edited together.
    for (const Layer& l : s.document.layers) s.selected_layers.push_back(l.id);
    test::play_frames(t.app(), {{"click", lock_button(t.app(), 3)}});
    for (const Layer& l : s.document.layers) EXPECT_TRUE(l.props.locked) << l.props.name;
    EXPECT_EQ(undo_names(s), std::vector<std::string>{"Layer Properties"});
    // The toggle now shows "on"; a second click unlocks them all again.
    test::play_frames(t.app(), {{"click", lock_button(t.app(), 3)}});
    for (const Layer& l : s.document.layers) EXPECT_FALSE(l.props.locked) << l.props.name;
    EXPECT_EQ(undo_names(s).size(), 2u);
}

TEST(LayerLockRowFrames, PositionLockActsOnTheActiveLayerOnly) {
    Tab t = three_layers();
    const LayerId top = *t.session().active_layer;
    test::play_frames(t.app(), {{"click", lock_button(t.app(), 2)}});
    // Comparing the flag with l.id == top checks both sides: the active layer must be locked and
    // the others must not be.
    for (const Layer& l : t.session().document.layers) EXPECT_EQ(l.props.lock_position, l.id == top) << l.props.name;
}

}  // namespace
}  // namespace orvane
