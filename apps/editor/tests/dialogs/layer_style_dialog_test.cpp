// The Layer Style dialog's request: what it sends the core for the effects switched and
// edited, the global light an edited global-light effect moves, and OK and Cancel.
#include <gtest/gtest.h>

#include "base/text/text_lookup.h"
#include "canvas/core_session.h"
#include "commands/core_startup.h"
#include "dialogs/layer_style_dialog.h"
#include "dialogs/new_style_dialog.h"
#include "model/records/style_text.h"
#include "support/app_fixture.h"
#include "support/frames.h"

namespace orvane {
namespace {

// Drives the Layer Style dialog from code and checks what reaches the document and its undo
// history. Changes are made in the dialog's model; edit() turns them into the request for the
// core, preview shows them on the layer without an undo step, commit records them as one step, and
// cancel restores the layer. Results are read through session_of, which needs an active view on a
// core document, as its reference cast throws otherwise. The first fixture's tests hold the dialog
// themselves, while the second puts it on the App's stack, where played keys reach it and New
// Style can open above it.
EditSession& session_of(App& app) { return dynamic_cast<CoreDocumentSession&>(*app.active_view()->session).session(); }

// Gives the step names as plain strings, so a test can compare the whole history at once; an empty
// result means that nothing was recorded.
std::vector<std::string> undo_labels(const EditSession& s) {
    std::vector<std::string> out;
    for (const UndoEntry& e : s.history.undo_list()) out.push_back(e.step->name());
    return out;
}

class LayerStyleDialogRequest : public ::testing::Test {
protected:
    void SetUp() override {
        start_core(CoreServices{});
        // Undo labels are compared as English text below, so the language is fixed first.
        set_ui_language(UiLanguage::English);
        Document doc = make_new_document("styled", 30, 20, {1, 1, 1, 1}, 72.f);
        doc.layers[0].style.emplace();
        // Both effects keep their defaults, which later checks rely on: a shadow distance of 5 and
        // an angle of 120.
        doc.layers[0].style->drop_shadow.emplace();
        doc.layers[0].style->bevel.emplace();
        app.add_document(open_document_view(std::make_unique<CoreDocumentSession>(std::move(doc)), std::nullopt));
    }
    App app = test::windowed_app();
};

TEST_F(LayerStyleDialogRequest, OpeningSwitchesOnOnlyTheCommandsEffect) {
    std::unique_ptr<LayerStyleDialog> held = LayerStyleDialog::open(app, "layer.style.drop_shadow");
    ASSERT_TRUE(held);
    EXPECT_TRUE(held->edit().entries.empty());  // already on: nothing to send
    held->cancel(app);
    std::unique_ptr<LayerStyleDialog> satin = LayerStyleDialog::open(app, "layer.style.satin");
    ASSERT_TRUE(satin);
    // The layer has no satin yet, so opening by its command is itself a change, and the request
    // has one entry before anything is edited.
    const LayerStyleDialogState state = satin->edit();
    ASSERT_EQ(state.entries.size(), 1u);
    EXPECT_EQ(state.entries[0].instance_id, "layer.style.satin");
    EXPECT_TRUE(state.entries[0].enabled);
    satin->commit(app);
    // With a single effect sent, the step takes that effect's name.
    EXPECT_EQ(undo_labels(session_of(app)), std::vector<std::string>{"Satin"});
    EXPECT_TRUE(session_of(app).document.layers[0].style->satin);
}

TEST_F(LayerStyleDialogRequest, AGlobalLightAngleMovesTheDocumentsLightInTheSameStep) {
    std::unique_ptr<LayerStyleDialog> dialog = LayerStyleDialog::open(app, "layer.style.drop_shadow");
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(dialog->set_page_value("layer.style.drop_shadow", "angle", 90.f));
    // No row has this id, so the call returns false.
    EXPECT_FALSE(dialog->set_page_value("layer.style.satin#4", "angle", 90.f));
    const LayerStyleDialogState state = dialog->edit();
    ASSERT_TRUE(state.global_light);
    EXPECT_EQ(state.global_light->angle, 90.f);
    // The light is sent as a pair: the altitude was not edited and goes along at 30, which gives
    // the "90,30" stored below.
    EXPECT_EQ(state.global_light->altitude, 30.f);
    dialog->preview(app);
    EditSession& s = session_of(app);
    EXPECT_EQ(s.document.layers[0].style->bevel->angle, 90.f);  // the preview moves every global-light effect
    EXPECT_TRUE(undo_labels(s).empty());
    dialog->commit(app);
    EXPECT_EQ(undo_labels(s).size(), 1u);
    EXPECT_EQ(s.document.info.at("global_light"), "90,30");
    ASSERT_TRUE(s.undo().ok());
    EXPECT_EQ(s.document.layers[0].style->drop_shadow->angle, 120.f);
    // One undo takes back the effects and the light together. The key was absent at the start, so
    // it has to be gone again, not left with a default.
    EXPECT_FALSE(s.document.info.contains("global_light"));
}

// The list in dialog order, one row per effect here: Bevel & Emboss first, Drop Shadow last.
constexpr size_t kBevelRow = 0, kSatinRow = 4, kDropShadowRow = 9;

TEST_F(LayerStyleDialogRequest, InstancesAreAddedAndDeleted) {
    std::unique_ptr<LayerStyleDialog> dialog = LayerStyleDialog::open(app, "layer.style.drop_shadow");
    ASSERT_TRUE(dialog);
    LayerStyleModel& m = dialog->model();
    add_effect_instance(m, kBevelRow);  // the bevel never repeats
    add_effect_instance(m, kSatinRow);
    // Still rows 0 to 9: like the bevel, the satin takes no second instance.
    ASSERT_EQ(m.entries.size(), 10u);
    add_effect_instance(m, kDropShadowRow);  // the copy goes above the clicked row
    ASSERT_EQ(m.entries.size(), 11u);
    // The copy takes row 9 and the selection, and pushes the original down to row 10.
    EXPECT_EQ(m.selected, kDropShadowRow);
    // The plain id reaches the top shadow, which is now the copy. It gets 17 while the original
    // below keeps 5.
    ASSERT_TRUE(dialog->set_page_value("layer.style.drop_shadow", "distance", 17.f));
    dialog->commit(app);
    EditSession& s = session_of(app);
    EXPECT_EQ(undo_labels(s), std::vector<std::string>{"Drop Shadow"});
    // On commit the top shadow becomes the style's main one and those below it go into copies, in
    // list order.
    ASSERT_EQ(s.document.layers[0].style->copies.drop_shadow.size(), 1u);
    EXPECT_EQ(s.document.layers[0].style->drop_shadow->distance, 17.f);
    EXPECT_EQ(s.document.layers[0].style->copies.drop_shadow[0].distance, 5.f);
    // Deleting the first shadow makes the other the main one; the last one left is only
    // switched off.
    std::unique_ptr<LayerStyleDialog> again = LayerStyleDialog::open(app, "layer.style.drop_shadow");
    ASSERT_TRUE(again);
    // Rows 9 and 10 hold distances 17 and 5. This removes the 17 and moves the 5 up to row 9, so
    // the second call meets the last shadow at the same index.
    delete_effect_entry(again->model(), kDropShadowRow);
    ASSERT_EQ(again->model().entries.size(), 10u);
    delete_effect_entry(again->model(), kDropShadowRow);
    ASSERT_EQ(again->model().entries.size(), 10u);
    EXPECT_FALSE(again->model().entries[kDropShadowRow].on);
    again->commit(app);
    const LayerStyle& style = *s.document.layers[0].style;
    // A switched-off effect keeps its settings in the style and is merely named in `off`, so the
    // distance of 5 is still there.
    ASSERT_TRUE(style.drop_shadow);
    EXPECT_EQ(style.drop_shadow->distance, 5.f);
    EXPECT_TRUE(style.copies.drop_shadow.empty());
    EXPECT_EQ(style.off, std::vector<std::string>{"layer.style.drop_shadow"});
    EXPECT_EQ(undo_labels(s).size(), 2u);
}

TEST_F(LayerStyleDialogRequest, CancelAfterABlendingPreviewPutsTheLayerBack) {
    std::unique_ptr<LayerStyleDialog> dialog = LayerStyleDialog::open(app, "layer.style.blending_options");
    ASSERT_TRUE(dialog);
    // The dialog counts opacity in percent and the document as a fraction: 25 becomes 0.25.
    ASSERT_TRUE(dialog->set_page_value("layer.style.blending_options", "opacity", 25.f));
    dialog->preview(app);
    EditSession& s = session_of(app);
    EXPECT_NEAR(s.document.layers[0].props.opacity, 0.25f, 1e-6f);
    dialog->cancel(app);
    EXPECT_EQ(s.document.layers[0].props.opacity, 1.f);
    // The preview left no step behind, so after Cancel there is nothing to undo.
    EXPECT_TRUE(undo_labels(s).empty());
}


// The list's toolbar and the Styles page over a layer with two drop shadows (distances 5
// and 9), a bevel and a switched-off satin. The dialog is on the App's stack, as a menu
// command opens it, so New Style can open over it and frames can answer both.
class LayerStyleDialogList : public ::testing::Test {
protected:
    void SetUp() override {
        start_core(CoreServices{});
        set_ui_language(UiLanguage::English);
        Document doc = make_new_document("styled", 30, 20, {1, 1, 1, 1}, 72.f);
        LayerStyle& style = doc.layers[0].style.emplace();
        style.drop_shadow.emplace();
        style.copies.drop_shadow.emplace_back();
        style.copies.drop_shadow.back().distance = 9.f;
        style.bevel.emplace();
        style.satin.emplace();
        // Hidden means both present and listed: the satin's settings stay in the style while its
        // id stands in `off`.
        style.off.push_back("layer.style.satin");
        app.add_document(open_document_view(std::make_unique<CoreDocumentSession>(std::move(doc)), std::nullopt));
    }
    // The stack takes ownership and the test gets a plain pointer, which must not be used once the
    // dialog has been closed or answered. Null means that open made no dialog.
    LayerStyleDialog* open(std::string_view id) {
        std::unique_ptr<LayerStyleDialog> made = LayerStyleDialog::open(app, id);
        if (!made) return nullptr;
        return dynamic_cast<LayerStyleDialog*>(&app.dialogs.open(std::move(made)));
    }
    // Read from the document on each call, so it shows the latest preview or commit. The layer
    // must have a style.
    const LayerStyle& style() { return *session_of(app).document.layers[0].style; }
    App app = test::windowed_app();
};

// Rows: bevel 0, satin 4, drop shadows 9 and 10.
constexpr size_t kFirstShadow = 9;

TEST_F(LayerStyleDialogList, TheArrowsMoveAShadowAboveTheOtherInOneStep) {
    LayerStyleDialog* dialog = open("layer.style.drop_shadow");
    ASSERT_TRUE(dialog);
    LayerStyleModel& m = dialog->model();
    move_effect_entry(m, kFirstShadow, true);  // above it is another effect
    move_effect_entry(m, kFirstShadow + 1, false);  // the list's end
    // Refused moves leave the flag alone, so they ask for no new preview.
    EXPECT_FALSE(m.preview_dirty);
    move_effect_entry(m, kFirstShadow + 1, true);
    EXPECT_TRUE(m.preview_dirty);
    const LayerStyleDialogState edit = dialog->edit();
    ASSERT_EQ(edit.instance_order.size(), 1u);
    // The numbers are the shadows' old places counted from 1, listed in their new order: the
    // second now comes first.
    EXPECT_EQ(edit.instance_order[0].numbers, (std::vector<uint64_t>{2, 1}));
    EXPECT_TRUE(edit.entries.empty());  // nothing else changed
    dialog->preview(app);
    EXPECT_EQ(style().drop_shadow->distance, 9.f);  // the preview shows the new order
    // Enter commits the dialog and takes it off the stack, so `dialog` is not used after this.
    test::play_frames(app, {{"key", "Enter"}});
    EXPECT_FALSE(app.dialogs.find("layer_style"));
    // The preview had already changed the layer, yet the history gains just one step.
    EXPECT_EQ(undo_labels(session_of(app)).size(), 1u);
    EXPECT_EQ(style().drop_shadow->distance, 9.f);
    ASSERT_EQ(style().copies.drop_shadow.size(), 1u);
    EXPECT_EQ(style().copies.drop_shadow[0].distance, 5.f);
}

TEST_F(LayerStyleDialogList, AnAddedShadowMovedToTheTopStaysThere) {
    LayerStyleDialog* dialog = open("layer.style.drop_shadow");
    ASSERT_TRUE(dialog);
    LayerStyleModel& m = dialog->model();
    add_effect_instance(m, kFirstShadow + 1);  // a copy of the second, above it
    // The ids follow the place in the list: the plain one is the top shadow and #2 the second,
    // here the new copy at row 10. The distances from the top are then 5, 30, 9.
    ASSERT_TRUE(dialog->set_page_value("layer.style.drop_shadow#2", "distance", 30.f));
    // The copy trades places with row 9, which makes the order 30, 5, 9: the main shadow and then
    // the two copies.
    move_effect_entry(m, kFirstShadow + 1, true);
    dialog->commit(app);
    // Calling commit directly leaves the dialog on the stack, unlike the Enter key, so it is
    // closed by hand.
    app.dialogs.close(dialog);
    ASSERT_TRUE(style().drop_shadow);
    EXPECT_EQ(style().drop_shadow->distance, 30.f);
    ASSERT_EQ(style().copies.drop_shadow.size(), 2u);
    EXPECT_EQ(style().copies.drop_shadow[0].distance, 5.f);
    EXPECT_EQ(style().copies.drop_shadow[1].distance, 9.f);
    EXPECT_TRUE(style().off == std::vector<std::string>{"layer.style.satin"});
}

TEST_F(LayerStyleDialogList, TheFxMenu) {
    LayerStyleDialog* dialog = open("layer.style.blending_options");
    ASSERT_TRUE(dialog);
    LayerStyleModel& m = dialog->model();
    // An id that the menu does not know changes nothing.
    apply_style_menu_action(m, "layer.style.nothing");
    EXPECT_FALSE(m.preview_dirty);
    const bool shown = m.show_all;
    // "all" flips the flag, whereas "reset" below sets it whatever it was, and "delete" later
    // clears it.
    apply_style_menu_action(m, "all");
    EXPECT_NE(m.show_all, shown);
    apply_style_menu_action(m, "reset");
    EXPECT_TRUE(m.show_all);
    // An effect item switches that effect on and selects it.
    apply_style_menu_action(m, "layer.style.inner_glow");
    EXPECT_EQ(selected_effect_command_id(m), "layer.style.inner_glow");
    // Delete Hidden Effects takes out the switched-off satin, and only it.
    apply_style_menu_action(m, "delete");
    EXPECT_FALSE(m.show_all);
    dialog->commit(app);
    app.dialogs.close(dialog);
    EXPECT_FALSE(style().satin);
    // The id has to leave `off` together with the effect, or the list would name an effect the
    // style no longer has.
    EXPECT_TRUE(style().off.empty());
    EXPECT_TRUE(style().inner_glow && style().bevel && style().drop_shadow);
    EXPECT_EQ(style().copies.drop_shadow.size(), 1u);
    // The satin's row, switched on again, makes a new one at the dialog's defaults.
    dialog = open("layer.style.blending_options");
    ASSERT_TRUE(dialog);
    apply_style_menu_action(dialog->model(), "layer.style.satin");
    dialog->commit(app);
    app.dialogs.close(dialog);
    EXPECT_TRUE(style().satin);
}

TEST_F(LayerStyleDialogList, NewStyleSavesWhatTheDialogShows) {
    LayerStyleDialog* dialog = open("layer.style.drop_shadow");
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(dialog->set_page_value("layer.style.drop_shadow", "distance", 17.f));
    ASSERT_TRUE(dialog->set_page_value("layer.style.blending_options", "opacity", 40.f));
    dialog->request_new_style(app);
    ASSERT_TRUE(app.dialogs.find("new_style"));
    // The key goes to the dialog on top, so this Enter answers New Style and leaves Layer Style
    // uncommitted.
    test::play_frames(app, {{"key", "Enter"}});
    EXPECT_FALSE(app.dialogs.find("new_style"));
    ASSERT_TRUE(app.dialogs.find("layer_style"));  // it goes on beneath
    ASSERT_EQ(app.run.settings.imported_styles.size(), 1u);
    const auto& [name, text] = app.run.settings.imported_styles[0];
    EXPECT_EQ(name, "Style 1");
    const Result<std::optional<LayerStyle>> saved = decode_style_text(text);
    // Decoding can fail, or succeed without a style, so both levels are checked before the value
    // is used.
    ASSERT_TRUE(saved.ok() && saved.value());
    EXPECT_EQ(saved.value()->drop_shadow->distance, 17.f);
    ASSERT_EQ(saved.value()->copies.drop_shadow.size(), 1u);
    const std::optional<ParamMap> blending = style_text_blending(text);
    ASSERT_TRUE(blending);
    // The saved text keeps the dialog's percent, so this is 40 and not 0.4.
    EXPECT_EQ(blending->at("opacity"), 40.f);
    // A new style goes into the settings, not the document, so it adds no undo step.
    EXPECT_TRUE(undo_labels(session_of(app)).empty());
    // Without both parts the saved style is empty.
    dialog->request_new_style(app);
    auto* second = dynamic_cast<NewStyleDialog*>(app.dialogs.find("new_style"));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->state().name, "Style 2");
    second->state().include_effects = second->state().include_blending = false;
    test::play_frames(app, {{"key", "Enter"}});
    ASSERT_EQ(app.run.settings.imported_styles.size(), 2u);
    EXPECT_EQ(app.run.settings.imported_styles[1].second, "{}");
    // Cancel then puts the layer back as it was.
    test::play_frames(app, {{"key", "Escape"}});
    EXPECT_FALSE(app.dialogs.find("layer_style"));
    EXPECT_EQ(style().drop_shadow->distance, 5.f);
    EXPECT_EQ(session_of(app).document.layers[0].props.opacity, 1.f);
}

TEST_F(LayerStyleDialogList, APickedStyleIsAppliedInOneStep) {
    LayerStyleDialog* dialog = open("layer.style.blending_options");
    ASSERT_TRUE(dialog);
    // The text breaks off after the key, so it cannot be decoded: the pick returns false and
    // raises one alert.
    EXPECT_FALSE(dialog->pick_style(app, "{\"satin\": "));
    EXPECT_EQ(app.messages.alerts.size(), 1u);
    app.messages.alerts.clear();
    LayerStyle picked;
    picked.color_overlay.emplace();
    dialog->model().styles_page = true;
    EXPECT_EQ(selected_effect_command_id(dialog->model()), "styles");
    ASSERT_TRUE(dialog->pick_style(app, encode_style_text(picked, ParamMap{{"opacity", 50.f}})));
    // The Styles page covers the list's selection without changing it, so leaving the page brings
    // Blending Options back.
    dialog->model().styles_page = false;
    EXPECT_EQ(selected_effect_command_id(dialog->model()), "layer.style.blending_options");
    dialog->preview(app);
    // A picked style replaces the whole set of effects and is not merged into it, so the shadows
    // go although the picked style says nothing about them.
    EXPECT_TRUE(style().color_overlay && !style().drop_shadow);
    test::play_frames(app, {{"key", "Enter"}});
    // The step is named after the pick, not after the effects it brought or removed.
    EXPECT_EQ(undo_labels(session_of(app)), std::vector<std::string>{"Apply Style"});
    EXPECT_TRUE(style().color_overlay && !style().drop_shadow && !style().satin);
    EXPECT_NEAR(session_of(app).document.layers[0].props.opacity, 0.5f, 1e-6f);
}

}  // namespace
}  // namespace orvane
