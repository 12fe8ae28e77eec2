// The Layer Style dialog's model over a layer with three drop shadows (the second one
// hidden) and a bevel: the entries and their origins, the request each list action
// makes, the global light kept in step, Delete Hidden Effects and the reset.
#include <gtest/gtest.h>

#include "base/text/text_lookup.h"
#include "canvas/core_session.h"
#include "commands/core_startup.h"
#include "dialogs/layer_style_dialog.h"
#include "support/app_fixture.h"

namespace orvane {
namespace {

using Ids = std::vector<std::string>;
using Entries = std::vector<std::pair<std::string, bool>>;

// The cast is to a reference, so a view whose session is of another type throws std::bad_cast
// instead of giving null. The result refers into the open view: writes through it change the
// document that later models are built from.
EditSession& session_of(App& app) { return dynamic_cast<CoreDocumentSession&>(*app.active_view()->session).session(); }

// The model is built from the layer's style as it stands when model() is called, so a test that
// alters the style directly has to do that first.
class LayerStyleModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        start_core(CoreServices{});
        set_ui_language(UiLanguage::English);
        Document doc = make_new_document("styled", 30, 20, {1, 1, 1, 1}, 72.f);
        LayerStyle& style = doc.layers[0].style.emplace();
        style.drop_shadow.emplace();
        // The first shadow sits in the style itself and further ones in copies, so copies[0] is
        // instance #2 and copies[1] is #3.
        style.copies.drop_shadow.resize(2);
        style.copies.drop_shadow[0].distance = 9.f;
        style.copies.drop_shadow[1].distance = 13.f;
        // The off list names an instance by its numbered id; a first instance has no number in its
        // id.
        style.off.push_back("layer.style.drop_shadow#2");
        style.bevel.emplace();
        app.add_document(open_document_view(std::make_unique<CoreDocumentSession>(std::move(doc)), std::nullopt));
    }
    // EXPECT_TRUE is used because gtest's ASSERT macros return without a value and can't stand in
    // a function that returns one. A model that fails to build is recorded as a failure and the
    // test goes on with an empty one.
    LayerStyleModel model(std::string_view id = "layer.style.blending_options", bool enable = false) {
        std::optional<LayerStyleModel> m = new_layer_style_model(session_of(app), id, enable, false);
        EXPECT_TRUE(m);
        return m ? std::move(*m) : LayerStyleModel{};
    }
    const LayerStyle& style() { return *session_of(app).document.layers[0].style; }
    App app = test::windowed_app();
};

// Bevel 0, stroke 1, inner shadow 2, …, drop shadows 9, 10, 11.
constexpr size_t kStroke = 1, kShadow = 9;

TEST_F(LayerStyleModelTest, EntriesNumberTheStylesInstances) {
    const LayerStyleModel m = model();
    // Nine rows come before the shadows, among them rows for effects the style lacks, so the three
    // shadows bring the count to 9 + 3 = 12.
    ASSERT_EQ(m.entries.size(), 12u);
    const Entries all = list_style_effect_entries(m);
    EXPECT_EQ(Entries(all.end() - 3, all.end()),
              (Entries{{"layer.style.drop_shadow", true}, {"layer.style.drop_shadow#2", false},
                       {"layer.style.drop_shadow#3", true}}));
    // Origins count from 1 within one effect: index 9 holds shadow 1 and index 11 holds shadow 3.
    // This leaves 0 free for a row with no counterpart in the layer.
    EXPECT_EQ(m.entries[9].origin, 1u);
    EXPECT_EQ(m.entries[11].origin, 3u);
    // Being listed and being on are separate: the hidden shadow is off but keeps its place in the
    // list.
    EXPECT_TRUE(m.entries[10].listed);
    // A stroke the style lacks: origin 0, not listed, off, not shown.
    EXPECT_EQ(m.entries[kStroke].origin, 0u);
    EXPECT_FALSE(m.entries[kStroke].listed || m.entries[kStroke].on);
    EXPECT_EQ(style_effect_ids(m), (Ids{"layer.style.bevel_emboss", "layer.style.drop_shadow",
                                        "layer.style.drop_shadow#2", "layer.style.drop_shadow#3"}));
    ASSERT_EQ(m.instance_counts.size(), 5u);
    EXPECT_EQ(m.instance_counts[4].id, "layer.style.drop_shadow");
    EXPECT_EQ(m.instance_counts[4].count, 3u);
    // An effect without instances keeps its place in the counts, with 0.
    EXPECT_EQ(m.instance_counts[0].count, 0u);
}

TEST_F(LayerStyleModelTest, OpeningOnANumberedIdSelectsThatInstanceOrTheLast) {
    struct Case {
        const char* id;
        std::optional<size_t> selected;
    };
    // A number past the end falls back to the last instance: #7 of three shadows selects index 9 +
    // 2 = 11, and stroke#3 selects the one stroke row even though the style has no stroke.
    // Blending options is not an effect, so nothing is selected.
    for (const Case& c : {Case{"layer.style.drop_shadow#2", 10}, Case{"layer.style.drop_shadow#7", 11},
                          Case{"layer.style.stroke#3", kStroke}, Case{"layer.style.blending_options", std::nullopt}}) {
        const LayerStyleModel m = model(c.id, true);
        EXPECT_EQ(m.selected, c.selected) << c.id;
    }
    // Enabling switches a hidden instance on, as an edit.
    const LayerStyleModel hidden = model("layer.style.drop_shadow#2", true);
    EXPECT_TRUE(hidden.entries[10].on && hidden.entries[10].edited && hidden.preview_dirty);
}

TEST_F(LayerStyleModelTest, MovingTheThirdShadowUpOrdersByOrigins) {
    LayerStyleModel m = model();
    // Index 11 is the third shadow; one step up puts it before the second, so the origins read 1,
    // 3, 2 from the top.
    move_effect_entry(m, kShadow + 2, true);
    const LayerStyleDialogState edit = build_layer_style_edit(m);
    ASSERT_EQ(edit.instance_order.size(), 1u);
    EXPECT_EQ(edit.instance_order[0].effect_id, "layer.style.drop_shadow");
    EXPECT_EQ(edit.instance_order[0].numbers, (std::vector<uint64_t>{1, 3, 2}));
    // Reordering alone marks no row as edited, so the request carries the new order and no effect
    // values.
    EXPECT_TRUE(edit.entries.empty());
}

TEST_F(LayerStyleModelTest, PlusCopiesAboveAndStopsAtTen) {
    LayerStyleModel m = model();
    m.styles_page = true;
    // The copy takes the source's index and pushes the source down to 10, so both rows now have
    // origin 1 and the selection rests on the copy.
    add_effect_instance(m, kShadow);
    EXPECT_FALSE(m.styles_page);
    EXPECT_EQ(m.selected, kShadow);
    EXPECT_EQ(m.entries[kShadow].origin, 1u);  // a copy keeps its source's origin
    EXPECT_TRUE(m.entries[kShadow].edited && m.entries[kShadow].on && m.entries[kShadow].listed);
    // Four shadows exist by now, so six of these calls add a row and the last four change nothing.
    for (int i = 0; i < 10; ++i) add_effect_instance(m, kShadow);
    EXPECT_EQ(instances_of_effect(m, "layer.style.drop_shadow"), 10u);
    // The last instance stands for every number above ten.
    EXPECT_EQ(numbered_effect_id(m, m.entries.size() - 1), "layer.style.drop_shadow#10");
}

TEST_F(LayerStyleModelTest, TheOnlyStrokeDeletedGoesOffThenDeleteHiddenRemovesIt) {
    // A layer with one stroke: × switches it off as an edit.
    LayerStyle with_stroke = style();
    with_stroke.stroke.emplace();
    // The model reads the stroke from the document, so the style has to be in place before model()
    // runs.
    session_of(app).document.layers[0].style = with_stroke;
    LayerStyleModel m = model();
    // The last instance of an effect is not taken out of the entries: the row stays, switched off,
    // and the request reports it as a disabled effect.
    delete_effect_entry(m, kStroke);
    ASSERT_EQ(instances_of_effect(m, "layer.style.stroke"), 1u);
    EXPECT_FALSE(m.entries[kStroke].on);
    LayerStyleDialogState edit = build_layer_style_edit(m);
    ASSERT_EQ(edit.entries.size(), 1u);
    EXPECT_EQ(edit.entries[0].instance_id, "layer.style.stroke");
    EXPECT_FALSE(edit.entries[0].enabled);
    // The action also takes shadow #2, hidden since SetUp. The stroke's cleared row gives the
    // order {0}, and the shadows keep {1, 3}: origins are not renumbered to close the gap.
    apply_style_menu_action(m, "delete");
    edit = build_layer_style_edit(m);
    EXPECT_TRUE(edit.entries.empty());
    ASSERT_EQ(edit.instance_order.size(), 2u);  // the stroke's and the shadows' (one went)
    EXPECT_EQ(edit.instance_order[0].effect_id, "layer.style.stroke");
    EXPECT_EQ(edit.instance_order[0].numbers, std::vector<uint64_t>{0});
    EXPECT_EQ(edit.instance_order[1].numbers, (std::vector<uint64_t>{1, 3}));
}

TEST_F(LayerStyleModelTest, DeleteHiddenEffectsRemovesTwoOfThreeOffShadowsAndClearsTheLast) {
    LayerStyleModel m = model();
    // With the second shadow already off, these two flips leave all three hidden.
    flip_effect_entry(m, kShadow);
    flip_effect_entry(m, kShadow + 2);
    apply_style_menu_action(m, "delete");
    ASSERT_EQ(instances_of_effect(m, "layer.style.drop_shadow"), 1u);
    const StyleEffectRow& last = m.entries.back();
    // One row has to stay for the effect, so the survivor is blanked: origin 0 and every flag
    // checked here false, like an effect the style never had.
    EXPECT_EQ(last.origin, 0u);
    EXPECT_FALSE(last.edited || last.listed || last.on);
    EXPECT_FALSE(m.show_all);
}

TEST_F(LayerStyleModelTest, DeleteHiddenEffectsTakesABevelSwitchedOffInTheDialog) {
    LayerStyleModel m = model();
    flip_effect_entry(m, 0);
    apply_style_menu_action(m, "delete");
    EXPECT_TRUE(m.entries[0].removed);
    // The model only marks the bevel as removed; the document keeps it until the edit is
    // previewed.
    ASSERT_TRUE(session_of(app).document.layers[0].style->bevel);
    ASSERT_TRUE(begin_layer_style_dialog(session_of(app)).ok());
    ASSERT_TRUE(preview_layer_style(session_of(app), build_layer_style_edit(m)).ok());
    EXPECT_FALSE(style().bevel);  // neither shown nor, on OK, kept
    // Discarding brings back the style from before the preview, bevel included.
    discard_style_preview(session_of(app));
    EXPECT_TRUE(style().bevel);
}

TEST_F(LayerStyleModelTest, AGlobalAngleReachesEveryEffectOnTheGlobalLight) {
    LayerStyleModel m = model();
    m.entries[kShadow].page.values["angle"] = 45.f;
    // Writing a page value touches one entry only; this call takes the angle from that entry and
    // spreads it to the others on the global light.
    sync_global_light(m, kShadow);
    EXPECT_TRUE(m.global_light_changed);
    EXPECT_EQ(m.global_angle, 45.f);
    EXPECT_EQ(m.entries[0].page.values.at("angle"), 45.f);            // the bevel
    EXPECT_EQ(m.entries[kShadow + 2].page.values.at("angle"), 45.f);  // another shadow
    // A row that merely follows the global light is not marked as edited; the change travels in
    // the request's global_light instead.
    EXPECT_FALSE(m.entries[0].edited);
    // An effect off the global light moves nothing.
    m.entries[kShadow + 1].page.values["use_global"] = 0.f;
    m.entries[kShadow + 1].page.values["angle"] = 10.f;
    sync_global_light(m, kShadow + 1);
    EXPECT_EQ(m.global_angle, 45.f);
    const LayerStyleDialogState edit = build_layer_style_edit(m);
    ASSERT_TRUE(edit.global_light);
    EXPECT_EQ(edit.global_light->angle, 45.f);
    // The altitude was not touched, yet the request carries it beside the new angle.
    EXPECT_EQ(edit.global_light->altitude, 30.f);
}

TEST_F(LayerStyleModelTest, TheTextureSubRowSwitchesTheBevelOn) {
    session_of(app).document.layers[0].style->off.push_back("layer.style.bevel_emboss");
    LayerStyleModel m = model();
    ASSERT_FALSE(m.entries[0].on);
    // Sub-page 1 of the bevel is its texture. Switching it on also switches on the bevel that
    // holds it, which counts as an edit.
    flip_style_sub_page(m, 0, 1);
    EXPECT_TRUE(m.entries[0].on && m.entries[0].edited);
    EXPECT_TRUE(style_sub_page_on(m.entries[0], 1));
    EXPECT_EQ(selected_effect_command_id(m), "layer.style.bevel_emboss.texture");
    flip_style_sub_page(m, 0, 1);
    EXPECT_TRUE(m.entries[0].on);  // switching it off leaves the bevel on
    EXPECT_FALSE(style_sub_page_on(m.entries[0], 1));
}

TEST_F(LayerStyleModelTest, ResetReadsTheLayerAgainKeepingTheViewFlags) {
    LayerStyleModel m = model("layer.style.drop_shadow#3");
    add_effect_instance(m, kShadow);
    m.blending_edited = m.global_light_changed = true;
    m.show_all = true;
    reset_layer_style_model(m, session_of(app));
    // The added copy made four shadows; reading the layer again drops it.
    EXPECT_EQ(instances_of_effect(m, "layer.style.drop_shadow"), 3u);
    EXPECT_EQ(m.selected, kShadow);  // the first entry of the selected effect
    EXPECT_FALSE(m.blending_edited || m.global_light_changed);
    EXPECT_TRUE(m.show_all);
}

TEST(LayerStyleCommand, AcceptsTheEffectsAndTheirNumbers) {
    // The text after # need not be a number, since satin#x is accepted, but the name before it
    // must match whole: satinx is refused.
    for (const char* id : {"layer.style.satin#4", "layer.style.satin#x", "layer.style.blending_options",
                           "layer.style.drop_shadow"})
        EXPECT_TRUE(is_layer_style_command(id)) << id;
    for (const char* id : {"layer.style.satinx", "layer.style.copy", ""}) EXPECT_FALSE(is_layer_style_command(id)) << id;
}

}  // namespace
}  // namespace orvane
