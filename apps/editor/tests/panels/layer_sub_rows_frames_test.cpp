// The smart-filter and effect sub-rows through whole windowless frames: the row's smart
// button and its menu, the filter mask's picture and its clicks, filter rows dragged to a
// new place, an effect double-clicked into Layer Style and effects dragged onto a row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app.h"
#include "dialogs/layer_style_dialog.h"
#include "dialogs/layer_style_model.h"
#include "model/smart_object.h"
#include "ops/layer_style/style_effect_list.h"
#include "support/frames.h"
#include "support/layers_tab.h"

namespace orvane {
namespace {

using test::at;
using test::row_of;
using Tab = test::LayersTab;
using Names = std::vector<std::string>;

// The ops come in stored order, which is the order applied: the first entry is the bottom row in
// the panel and the last is the top one. The layer must exist and be a smart object, since both
// are dereferenced unchecked.
std::vector<std::string> filter_ops(const Tab& t, LayerId id) {
    std::vector<std::string> out;
    for (const SmartFilter& f : t.made.session->document.find_layer(id)->smart->filters) out.push_back(f.op);
    return out;
}

TEST(LayerSubRowsFrames, TheSmartButtonsMenuListsTheFiltersAndTogglesTheChosenOne) {
    Tab t = test::layers_tab_with_three_layers();
    test::make_middle_smart(t, {"filter.blur.gaussian", "filter.noise.add"});
    const RowRect smart = row_of(t.app(), "Middle", t.session());
    const float cy = (smart.y0 + smart.y1) / 2.f;
    // The button, centred 18 px from the right end without a style; its menu's first
    // check box (under the "Smart Filters" heading) is the filter applied last.
    test::play_frames(t.app(), {{"click", at(smart.x1 - 18.f, cy)}, {"click", at(smart.x1 - 100.f, cy + 29.f)}});
    // The noise filter was given second, so it is filters[1] and heads the menu. The click must
    // switch off that one and leave the blur at filters[0] alone.
    const SmartObject& so = *t.session().document.find_layer(smart.id)->smart;
    EXPECT_TRUE(so.filters[0].enabled);
    EXPECT_FALSE(so.filters[1].enabled);
    EXPECT_EQ(t.session().active_layer, smart.id);
    // Two clicks were played but one step is expected: opening the menu must not be recorded, only
    // the toggle.
    EXPECT_EQ(test::undo_step_names(t.session()).size(), 1u);
}

TEST(LayerSubRowsFrames, TheFilterMasksPictureTargetsTheMaskAndWithShiftSwitchesItOff) {
    Tab t = test::layers_tab_with_three_layers();
    test::make_middle_smart(t, {"filter.blur.gaussian"});
    const LayerId middle = t.session().document.layers[1].id;
    // The mask is written straight into the document, past the history, so the view has to be told
    // of the change by hand. The run without steps then draws the frame that makes the mask's
    // thumbnail, which must exist before it can be clicked.
    t.session().document.find_layer_mut(middle)->smart->filter_mask = MaskTiles();
    t.app().active_view()->mark_changed();
    test::play_frames(t.app(), {});
    ASSERT_TRUE(t.app().active_view()->filter_mask_thumbnails.contains(middle));
    const RowRect smart = row_of(t.app(), "Middle", t.session());
    // Sub-rows hang below the layer's own row and are 20 px tall, so the header directly under it
    // has its centre 10 px below y1.
    const float header_cy = smart.y1 + 10.f;
    // The picture starts 15 px right of the header's eye (at 50 px).
    test::play_frames(t.app(), {{"click", at(smart.x0 + 72.f, header_cy)}});
    // Targeting the mask makes a side layer active rather than the smart layer itself, so the test
    // asks the document who owns the active layer instead of comparing ids directly.
    const std::optional<LayerId> owner = t.session().document.side_layer_owner(*t.session().active_layer);
    EXPECT_EQ(owner, std::optional<LayerId>(middle));

    // The ",s" suffix holds Shift during the click.
    test::play_frames(t.app(), {{"click", at(smart.x0 + 72.f, header_cy) + ",s"}});
    EXPECT_FALSE(t.session().document.find_layer(middle)->smart->filter_mask_enabled);
    // The header's text is no button.
    const size_t steps = t.session().history.undo_count();
    // The mask is already off at this point, so a stray toggle would show up as the flag turning
    // true again, and a stray edit as a higher undo count.
    test::play_frames(t.app(), {{"click", at(smart.x0 + 170.f, header_cy)}});
    EXPECT_EQ(t.session().history.undo_count(), steps);
    EXPECT_FALSE(t.session().document.find_layer(middle)->smart->filter_mask_enabled);
}

TEST(LayerSubRowsFrames, TheBottomFilterDraggedAboveTheTopMovesOrWithAltCopiesIt) {
    for (const bool alt : {false, true}) {
        // Each pass gets a fresh tab, so the copy starts from the original three filters and an
        // empty history, not from the result of the move.
        Tab t = test::layers_tab_with_three_layers();
        test::make_middle_smart(t, {"filter.blur.gaussian", "filter.noise.add", "filter.stylize.find_edges"});
        const RowRect smart = row_of(t.app(), "Middle", t.session());
        // Rows top down: find edges, noise, blur (the header above them).
        const float bottom = smart.y1 + 70.f, above_top = smart.y1 + 22.f;
        // Row centres lie at y1 + 10 for the header, then + 30, + 50 and + 70 for the filters, so
        // the drag starts on the blur. The drop at y1 + 22 is in the upper part of the find edges
        // row, which spans 20 to 40, and therefore means above it.
        test::play_frames(t.app(), {{"drag", at(smart.x0 + 150.f, bottom) + "," + at(smart.x0 + 150.f, above_top) +
                                                 (alt ? ",a" : "")}});
        // The top row is the end of the list. A move takes the blur from the front and puts it
        // last; a copy leaves the front one in place and adds a fourth entry at the end.
        const Names expected = alt ? Names{"filter.blur.gaussian", "filter.noise.add", "filter.stylize.find_edges",
                                           "filter.blur.gaussian"}
                                   : Names{"filter.noise.add", "filter.stylize.find_edges", "filter.blur.gaussian"};
        EXPECT_EQ(filter_ops(t, smart.id), expected) << alt;
        EXPECT_EQ(t.session().history.undo_count(), 1u) << alt;
        EXPECT_FALSE(t.app().layers_panel.filter_drag) << alt;
    }
}

TEST(LayerSubRowsFrames, AFilterDroppedOutsideTheRowsOnlyEndsTheDrag) {
    Tab t = test::layers_tab_with_three_layers();
    test::make_middle_smart(t, {"filter.blur.gaussian", "filter.noise.add"});
    const RowRect smart = row_of(t.app(), "Middle", t.session());
    const RowRect top = row_of(t.app(), "Top", t.session());
    // With two filters the row at y1 + 50 is the blur, the bottom one. It is let go over the layer
    // row "Top", which is no place for a filter.
    test::play_frames(t.app(), {{"drag", at(smart.x0 + 150.f, smart.y1 + 50.f) + "," + at(top.x0 + 150.f, top.y0 + 5.f)}});
    EXPECT_EQ(filter_ops(t, smart.id), (Names{"filter.blur.gaussian", "filter.noise.add"}));
    EXPECT_EQ(t.session().history.undo_count(), 0u);
    // The drag state must be gone even though nothing was dropped, or the panel would go on
    // treating the pointer as dragging.
    EXPECT_FALSE(t.app().layers_panel.filter_drag);
}

TEST(LayerSubRowsFrames, ADoubleClickedEffectOpensLayerStyleOnItsPageTheHeaderNothing) {
    Tab t = test::layers_tab_with_three_layers();
    test::give_middle_three_drop_shadows(t);
    const RowRect styled = row_of(t.app(), "Middle", t.session());
    // 10 px below the row is the "Effects" header, which stands for no single effect and so has no
    // page to open.
    test::play_frames(t.app(), {{"double-click", at(styled.x0 + 120.f, styled.y1 + 10.f)}});
    EXPECT_EQ(t.app().dialogs.find("layer_style"), nullptr);

    // The second "Drop Shadow" row.
    test::play_frames(t.app(), {{"double-click", at(styled.x0 + 120.f, styled.y1 + 50.f)}});
    // The cast gives null both when no dialog is open and when it is of another type, so the one
    // assertion below covers both.
    auto* dialog = dynamic_cast<LayerStyleDialog*>(t.app().dialogs.find("layer_style"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(t.session().active_layer, styled.id);
    const LayerStyle& style = *t.session().document.find_layer(styled.id)->style;
    ASSERT_TRUE(dialog->model().selected);
    // All three rows are labelled "Drop Shadow", so the instance id is compared. Index 1 matches
    // the clicked row: the header is at + 10, the first shadow at + 30, the second at + 50.
    EXPECT_EQ(numbered_effect_id(dialog->model(), *dialog->model().selected),
              std::string(list_style_effects(style)[1].instance_id));
    // Opening the dialog and making the layer active must not leave an undo step.
    EXPECT_EQ(t.session().history.undo_count(), 0u);
}

TEST(LayerSubRowsFrames, EffectsDraggedOntoAnotherRowMoveThereAndWithAltAreCopied) {
    for (const bool alt : {false, true}) {
        Tab t = test::layers_tab_with_three_layers();
        test::give_middle_three_drop_shadows(t);
        const RowRect styled = row_of(t.app(), "Middle", t.session());
        const RowRect top = row_of(t.app(), "Top", t.session());
        // The "Effects" header onto Top: the whole style.
        test::play_frames(t.app(), {{"drag", at(styled.x0 + 150.f, styled.y1 + 10.f) + "," +
                                                 at(top.x0 + 150.f, (top.y0 + top.y1) / 2.f) + (alt ? ",a" : "")}});
        const Document& d = t.session().document;
        ASSERT_TRUE(d.find_layer(top.id)->style) << alt;
        EXPECT_EQ(list_style_effects(*d.find_layer(top.id)->style).size(), 3u) << alt;
        // After a move the source has no style at all, not just an empty one; after a copy it
        // keeps its style. The expected value is therefore `alt` itself.
        EXPECT_EQ(d.find_layer(styled.id)->style.has_value(), alt) << alt;
        // Taking the style from one layer and giving it to the other counts as a single step, so
        // one undo covers both.
        EXPECT_EQ(test::undo_step_names(t.session()), Names{"Drag Layer Effects"}) << alt;
        EXPECT_FALSE(t.app().layers_panel.effect_drag) << alt;
    }
}

TEST(LayerSubRowsFrames, OneEffectDraggedOntoAnotherRowLeavesTheOthers) {
    Tab t = test::layers_tab_with_three_layers();
    test::give_middle_three_drop_shadows(t);
    const RowRect styled = row_of(t.app(), "Middle", t.session());
    const RowRect top = row_of(t.app(), "Top", t.session());
    // y1 + 30 is the first effect row under the header, so one shadow is picked up instead of the
    // whole style.
    test::play_frames(t.app(), {{"drag", at(styled.x0 + 150.f, styled.y1 + 30.f) + "," +
                                             at(top.x0 + 150.f, (top.y0 + top.y1) / 2.f)}});
    const Document& d = t.session().document;
    ASSERT_TRUE(d.find_layer(top.id)->style);
    EXPECT_EQ(list_style_effects(*d.find_layer(top.id)->style).size(), 1u);
    // Three shadows less the dragged one leave two, and Top, which received it, has exactly one.
    EXPECT_EQ(list_style_effects(*d.find_layer(styled.id)->style).size(), 2u);
    EXPECT_EQ(test::undo_step_names(t.session()), Names{"Drag Layer Effect"});
}

// While effects are held over another layer's row that row is shaded #292929; the row
// they come from is not, nor a row away from the pointer.
TEST(LayerSubRowsFrames, EffectsHeldOverAnotherRowShadeItAsTheirDropTarget) {
    constexpr uint32_t kShade = 0x292929;
    Tab t = test::layers_tab_with_three_layers();
    test::give_middle_three_drop_shadows(t);
    const RowRect styled = row_of(t.app(), "Middle", t.session());
    const RowRect bottom = row_of(t.app(), "Background", t.session());
    const std::string header = at(styled.x0 + 150.f, styled.y1 + 10.f);
    // A spot of each row away from its eye, picture and name.
    const auto spot = [](const RowRect& r) { return std::pair{uint32_t(r.x1 - 30.f), uint32_t(r.y0 + 4.f)}; };
    const auto [bx, by] = spot(bottom);
    const auto [mx, my] = spot(styled);
    // A frame before any drag shows that the spot does not have the shade's colour anyway; without
    // it the match further down would prove nothing.
    const test::FramePixels idle = test::frame_after_steps(t.app(), {640.f, 480.f}, {});
    ASSERT_NE(idle.at(bx, by), kShade);

    // "drag-open" leaves the button held, so the frame is read in the middle of the drag, while
    // the drop target is still shaded.
    const test::FramePixels over_bottom = test::frame_after_steps(
        t.app(), {640.f, 480.f}, {{"drag-open", header + "," + at(bottom.x0 + 150.f, (bottom.y0 + bottom.y1) / 2.f)}});
    EXPECT_EQ(over_bottom.at(bx, by), kShade);
    EXPECT_NE(over_bottom.at(mx, my), kShade);
    ASSERT_TRUE(t.app().layers_panel.effect_drag);
    // No release was played, so the drag is still under way and is ended by hand.
    t.app().layers_panel.effect_drag.reset();

    // The second tab is built by the same calls as the first, so its rows lie in the same places
    // and the positions measured there are used again.
    Tab u = test::layers_tab_with_three_layers();
    test::give_middle_three_drop_shadows(u);
    const test::FramePixels over_own = test::frame_after_steps(
        u.app(), {640.f, 480.f}, {{"drag-open", header + "," + at(styled.x0 + 150.f, (styled.y0 + styled.y1) / 2.f)}});
    // Held over the row they came from, the effects have no target, so neither that row nor the
    // bottom one may be shaded.
    EXPECT_NE(over_own.at(mx, my), kShade);
    EXPECT_NE(over_own.at(bx, by), kShade);
}

}  // namespace
}  // namespace orvane
