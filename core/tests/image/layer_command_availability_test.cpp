/*
 * Checks when layer, selection, edit and filter commands are offered, by asking
 * layer_command_enabled for a verdict on a prepared session. Most of the rules sit in one table: a
 * row names a session factory, a command id and the expected verdict, and a single test walks the
 * table. The factories start from a few small documents and are varied by wrapping them with a
 * change to the session. Three separate tests cover what needs more than one query or touches
 * state outside the session: a mask as the active layer, the recent filter list, and undo followed
 * by redo.
 */
#include "image/layer_command_availability.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "image/canvas_rotation.h"
#include "image/recent_filters.h"
#include "layers/layer_style_clipboard.h"
#include "model/smart_object.h"
#include "model/text_meta.h"
#include "model/undo_steps_pixels.h"
#include "model/vec_path.h"

namespace orvane {
namespace {

constexpr CommandVerdict kOn = CommandVerdict::Enabled;
constexpr CommandVerdict kOff = CommandVerdict::Disabled;
// The verdict for ids that are not decided here: image.adjust.levels gives it on a raster layer
// and with no active layer, yet gives Disabled on a type layer.
constexpr CommandVerdict kNone = CommandVerdict::NoDecision;

// The Background carries one opaque pixel, so it counts as a layer with content in the align and
// distribute rows.
Document base_document() {
    Document doc;
    doc.width = 32;
    doc.height = 32;
    Layer background = doc.new_raster_layer("Background");
    background.tiles()->write_pixel(0, 0, Rgba{1, 1, 1, 1});
    doc.layers.push_back(std::move(background));
    return doc;
}

// A document with only a Background layer, active.
EditSession lone_background() {
    EditSession s(base_document());
    s.active_layer = s.document.layers[0].id;
    return s;
}

// Background, then a group holding Bottom (index 0) and Top; Bottom is active.
EditSession group_bottom() {
    Document doc = base_document();
    Layer group = doc.new_group_layer("Group");
    Layer bottom = doc.new_raster_layer("Bottom");
    Layer top = doc.new_raster_layer("Top");
    group.children()->push_back(std::move(bottom));
    group.children()->push_back(std::move(top));
    doc.layers.push_back(std::move(group));
    EditSession s(std::move(doc));
    // The id is read from the document inside the session, after the moves above have emptied the
    // local layers. Index 1 is the group, since the Background lies at index 0.
    s.active_layer = (*s.document.layers[1].children())[0].id;
    return s;
}

// Background with a new empty raster layer above it, active.
EditSession empty_layer_above() {
    Document doc = base_document();
    doc.layers.push_back(doc.new_raster_layer("Layer 1"));
    EditSession s(std::move(doc));
    s.active_layer = s.document.layers[1].id;
    return s;
}

// Needs an active layer that exists in the document: neither the optional id nor the lookup result
// is tested before it is dereferenced. The reference points into the session, so a change through
// it is a change to the document.
Layer& active(EditSession& s) { return *s.document.find_layer_mut(*s.active_layer); }

// One expectation of the table. The session is stored as a function rather than as a value, so it
// is built when its row is checked and no row sees what another did to its session. The
// description is there for the failure message and need not be unique.
struct Row {
    std::string what;
    std::function<EditSession()> make;
    std::string id;
    CommandVerdict expected;
};

std::vector<Row> rows() {
    // Wraps a factory so that the change runs on each session it makes. Both functions are
    // captured by value because the returned lambda outlives the parameters. The result is itself
    // a factory, so wraps can be nested: the position-locked row first adds a dab to the empty
    // layer and then sets the lock.
    auto with = [](std::function<EditSession()> make, std::function<void(EditSession&)> change) {
        return [make, change] {
            EditSession s = make();
            change(s);
            return s;
        };
    };
    auto styled = [](EditSession& s) { active(s).style.emplace().drop_shadow.emplace(); };
    auto masked = [](EditSession& s) { active(s).mask = LayerMask(s.document.new_raster_layer("mask"), 1.f); };
    // The embedded document is an empty one, since the rows ask whether a smart object is there
    // and what filters or filter mask it has, not what it shows.
    auto smart = [](EditSession& s) {
        active(s).smart = std::make_unique<SmartObject>(SmartObject::from_document(Document{}));
    };
    auto typed = [](EditSession& s) { active(s).text.emplace(); };
    auto dab = [](EditSession& s) { active(s).tiles()->write_pixel(5, 5, Rgba{0, 0, 0, 1}); };
    // Sets a single mask value to 1, which is enough for the rows that use it: they ask whether
    // there is a selection, not how far it reaches.
    auto select_all = [](EditSession& s) {
        MaskTiles m;
        m.tile_mut(0, 0)[0] = 1.f;
        s.document.selection = m;
    };
    // Rows come mostly in pairs that differ in one condition, so a rule is seen from both sides:
    // edit.stroke is off on an empty layer and on after one dab. Ids with an invented ending, such
    // as layer.smart.stack.anything_else and select.modify.anything, show that whole families are
    // answered by their prefix. The style clipboard is not part of the session, so the two paste
    // rows set it themselves in their factory, which runs just before the query; without that, the
    // verdict would depend on the rows before.
    return {
        {"lone Background", lone_background, "layer.flatten", kOff},
        {"styled Background", with(lone_background, styled), "layer.flatten", kOn},
        {"masked Background", with(lone_background, masked), "layer.flatten", kOn},
        {"two layers", empty_layer_above, "layer.flatten", kOn},
        {"raster layer", empty_layer_above, "layer.ungroup", kOff},
        {"group", with(group_bottom, [](EditSession& s) { s.active_layer = s.document.layers[1].id; }),
         "layer.ungroup", kOn},
        {"bottom of a group", group_bottom, "layer.merge_down", kOff},
        {"bottom of a group, two selected",
         with(group_bottom,
              [](EditSession& s) { s.selected_layers = {(*s.document.layers[1].children())[1].id}; }),
         "layer.merge_down", kOn},
        {"top of a group", with(group_bottom, [](EditSession& s) {
             // With Top active there is a sibling below it in the group to merge into, which
             // Bottom alone does not have.
             s.active_layer = (*s.document.layers[1].children())[1].id;
         }),
         "layer.merge_down", kOn},
        {"bottom of a group", group_bottom, "layer.clipping_mask", kOff},
        {"bottom of a group, clipped", with(group_bottom, [](EditSession& s) { active(s).props.clipped = true; }),
         "layer.clipping_mask", kOn},
        {"Background", lone_background, "layer.clipping_mask", kOff},
        {"layer above Background", empty_layer_above, "layer.clipping_mask", kOn},
        {"unstyled", empty_layer_above, "layer.style.copy", kOff},
        {"styled", with(empty_layer_above, styled), "layer.style.clear", kOn},
        {"styled", with(empty_layer_above, styled), "layer.rasterize.layer_style", kOn},
        {"empty clipboard", with(empty_layer_above, [](EditSession&) { clear_style_clipboard(); }), "layer.style.paste", kOff},
        {"style on the clipboard",
         with(empty_layer_above, [](EditSession& s) { set_style_clipboard(LayerStyle{}); }),
         "layer.style.paste", kOn},
        {"raster layer", empty_layer_above, "layer.smart.edit_contents", kOff},
        {"smart object", with(empty_layer_above, smart), "layer.smart.edit_contents", kOn},
        {"smart object", with(empty_layer_above, smart), "layer.smart.stack.median", kOn},
        {"smart object", with(empty_layer_above, smart), "layer.smart.stack.anything_else", kOn},
        {"raster layer", empty_layer_above, "layer.smart.stack.median", kOff},
        {"smart object", with(empty_layer_above, smart), "layer.smart.stack.", kOn},
        {"smart object without filters", with(empty_layer_above, smart), "layer.smart_filter.clear", kOff},
        {"smart object with a filter",
         with(empty_layer_above,
              [smart](EditSession& s) {
                  // The smart object has to be made first, because the next line reaches through
                  // the pointer this one fills.
                  smart(s);
                  active(s).smart->filters.emplace_back();
              }),
         "layer.smart_filter.disable", kOn},
        {"smart object with a filter mask",
         with(empty_layer_above,
              [smart](EditSession& s) {
                  // Again the smart object comes first. No filter is added here, so the mask by
                  // itself has to enable its deletion.
                  smart(s);
                  active(s).smart->filter_mask.emplace();
              }),
         "layer.smart_filter.delete_mask", kOn},
        {"raster layer", empty_layer_above, "type.warp", kOff},
        {"type layer", with(empty_layer_above, typed), "type.rasterize", kOn},
        {"type layer", with(empty_layer_above, typed), "layer.rasterize.type", kOn},
        {"fill layer", with(empty_layer_above, [](EditSession& s) { active(s).fill.emplace(); }),
         "layer.rasterize.fill", kOn},
        {"raster layer", empty_layer_above, "layer.rasterize.fill", kOff},
        {"vector mask", with(empty_layer_above, [](EditSession& s) { active(s).vector_mask.emplace(); }),
         "layer.rasterize.shape", kOn},
        {"raster layer", empty_layer_above, "layer.rasterize.vector_mask", kOff},
        {"empty layer, no selection", empty_layer_above, "edit.stroke", kOff},
        {"after one dab", with(empty_layer_above, dab), "edit.stroke", kOn},
        {"empty layer, a selection", with(empty_layer_above, select_all), "edit.stroke", kOn},
        {"type layer with pixels",
         with(empty_layer_above,
              [typed, dab](EditSession& s) {
                  // The dab alone would enable the stroke, as an earlier row shows; being a type
                  // layer overrides that.
                  typed(s);
                  dab(s);
              }),
         "edit.stroke", kOff},
        {"raster layer", empty_layer_above, "edit.content_aware_scale", kOn},
        {"Background", lone_background, "edit.content_aware_scale", kOff},
        {"nothing to reselect", lone_background, "select.reselect", kOff},
        {"a kept selection", with(lone_background, [](EditSession& s) { s.previous_selection.emplace(); }),
         "select.reselect", kOn},
        {"no selection", lone_background, "select.modify.feather", kOff},
        {"a selection", with(lone_background, select_all), "select.modify.anything", kOn},
        {"no transform yet", lone_background, "edit.transform.again", kOff},
        {"a remembered transform",
         with(lone_background, [](EditSession& s) { s.tool_state<LastTransformCommand>().emplace(); }),
         "edit.transform.again", kOn},
        {"empty history", lone_background, "edit.toggle_last_state", kOff},
        {"a filter run through the operation table",
         with(lone_background, [](EditSession& s) { s.last_filter = LastFilter{"filter.blur.gaussian", {}}; }),
         "filter.last", kOn},
        {"a quick blur run", with(lone_background, [](EditSession& s) {
             // A quick run is remembered in its own field, apart from last_filter, and either one
             // is enough to enable the repeat.
             s.last_quick_filter = QuickFilterRecord{"filter.blur.gaussian", 2.f, 0.f};
         }),
         "filter.last", kOn},
        {"type layer", with(empty_layer_above, typed), "image.adjust.levels", kOff},
        {"type layer", with(empty_layer_above, typed), "image.auto_tone", kOff},
        {"raster layer", empty_layer_above, "image.adjust.levels", kNone},
        {"raster layer", empty_layer_above, "filter.blur.gaussian", kNone},
        {"no active layer", with(empty_layer_above, [](EditSession& s) { s.active_layer.reset(); }),
         "layer.style.copy", kOff},
        {"no active layer", with(empty_layer_above, [](EditSession& s) { s.active_layer.reset(); }),
         "image.adjust.levels", kNone},
        // One layer aligns to the selection, else to the canvas: it needs content and no lock.
        {"one layer with content", with(empty_layer_above, dab), "layer.align.left", kOn},
        {"one empty layer", empty_layer_above, "layer.align.left", kOff},
        {"one position-locked layer",
         with(with(empty_layer_above, dab), [](EditSession& s) { active(s).props.lock_position = true; }),
         "layer.align.right", kOff},
        {"no active layer", with(lone_background, [](EditSession& s) { s.active_layer.reset(); }),
         "layer.align.top", kOff},
        {"two selected, one with content",
         with(empty_layer_above, [](EditSession& s) { s.selected_layers = {s.document.layers[0].id}; }),
         "layer.align.vcenter", kOn},
        {"lone Background", lone_background, "layer.align.bottom", kOn},
        {"two selected, one with content", with(empty_layer_above, [](EditSession& s) {
             // The active layer and the Background make two targets, which is enough to align but
             // not to distribute.
             s.selected_layers = {s.document.layers[0].id};
         }),
         "layer.distribute.left", kOff},
        {"three with content", with(with(group_bottom, dab), [](EditSession& s) {
             (*s.document.layers[1].children())[1].tiles()->write_pixel(9, 9, Rgba{0, 0, 0, 1});
             // The active layer counts beside the selected ones: Bottom got its pixel from the
             // dab, Top gets one on the line above, and the Background has its own. That makes
             // three layers with content, two of them inside the group.
             s.selected_layers = {s.document.layers[0].id, (*s.document.layers[1].children())[1].id};
         }),
         "layer.distribute.hcenter", kOn},
    };
}

TEST(LayerCommandEnabled, FollowsTheRuleOfEveryRow) {
    for (const Row& row : rows()) {
        const EditSession s = row.make();
        // The description and the id go into the message because all rows share this one line, and
        // the line number would not tell which of them failed.
        EXPECT_EQ(layer_command_enabled(s, row.id), row.expected) << row.what << ": " << row.id;
    }
}

// Makes the mask's own layer the active one while the style sits on the layer that owns the mask.
// The mask has no style itself, so the copy is enabled only if the query goes from the mask to its
// owner.
TEST(LayerCommandEnabled, ASelectedMaskStandsForItsOwner) {
    EditSession s = lone_background();
    Layer& bg = active(s);
    bg.style.emplace().drop_shadow.emplace();
    Layer mask_layer = s.document.new_raster_layer("mask");
    // Taken before the layer is moved into the mask, because the id is needed afterwards to make
    // the mask active.
    const LayerId mask_id = mask_layer.id;
    bg.mask = LayerMask(std::move(mask_layer), 1.f);
    s.active_layer = mask_id;
    EXPECT_EQ(layer_command_enabled(s, "layer.style.copy"), kOn);
}

// The recent filters are the thread's own list: the test puts back what it found.
TEST(LayerCommandEnabled, LastFilterFollowsTheRecentFilters) {
    std::vector<RecentFilter> found;
    while (auto entry = recent_filter_at(found.size())) found.push_back(std::move(*entry));
    clear_recent_filters();
    const EditSession s = lone_background();
    // Both verdicts are kept and compared only after the list has been restored. The session is
    // const and the same for both, so the difference can come only from the list.
    const CommandVerdict with_none = layer_command_enabled(s, "filter.last");
    remember_recent_filter("filter.noise.add", {});
    const CommandVerdict with_one = layer_command_enabled(s, "filter.last");
    clear_recent_filters();
    // Replayed from the last entry to the first, because a remembered filter goes to the front: a
    // list A, B, C is entered as C, B, A and ends up as A, B, C again.
    for (auto it = found.rbegin(); it != found.rend(); ++it) remember_recent_filter(it->op_id, it->params);
    EXPECT_EQ(with_none, kOff) << "no filter run yet";
    EXPECT_EQ(with_one, kOn);
}

// Follows one session through no step, one step to undo and one step to redo. The command is off
// only in the first state.
TEST(LayerCommandEnabled, ToggleLastStateNeedsAStepEitherWay) {
    EditSession s = empty_layer_above();
    EXPECT_EQ(layer_command_enabled(s, "edit.toggle_last_state"), kOff);
    TileMap painted;
    painted.write_pixel(1, 1, Rgba{1, 0, 0, 1});
    ASSERT_TRUE(s.execute(std::make_unique<ReplaceLayerTiles>(*s.active_layer, painted, "Paint")).ok());
    EXPECT_EQ(layer_command_enabled(s, "edit.toggle_last_state"), kOn);
    // The single step leaves the undo side here, so the verdict that follows can rest on the redo
    // side alone.
    ASSERT_TRUE(s.undo().ok());
    EXPECT_EQ(layer_command_enabled(s, "edit.toggle_last_state"), kOn);  // a step to redo
}

}  // namespace
}  // namespace orvane
