// The interface keys of the snapshot: how many there are with and without a resolved
// layer, which dialog `dialog` names when several wait, the flyout's title and the
// Quick Export label.
#include <gtest/gtest.h>

#include "app/save_options.h"
#include "base/json/json_record.h"
#include "base/text/text_lookup.h"
#include "canvas/core_session.h"
#include "dialogs/text_prompt_dialog.h"
#include "scripted/state_snapshot.h"
#include "support/app_fixture.h"

namespace orvane {
namespace {

// Gives the app an 8 by 8 document held by a CoreDocumentSession, the type a later test casts back
// to in order to reach the active layer.
DocView& add_core_doc(App& app) {
    app.add_document(open_document_view(
        std::make_unique<CoreDocumentSession>(make_new_document("d", 8, 8, {1, 1, 1, 1}, 72.f)), std::nullopt));
    return *app.active_view();
}

JsonValue snapshot(const App& app) {
    auto tree = parse_json<JsonValue>(state_snapshot_text(app));
    EXPECT_TRUE(tree && tree->kind() == JsonValue::Kind::Object);
    return tree ? *tree : JsonValue();
}

// Tells an absent key from one that is present but null, since the snapshot is expected to list
// `dialog` even when nothing is open.
std::string dialog_of(const App& app) {
    const JsonValue tree = snapshot(app);
    const JsonValue* d = tree.find("dialog");
    if (!d) return "<missing>";
    return d->is_null() ? "null" : d->as_string();
}

// The totals are exact, 145 with an active layer and 143 without, so adding or removing a key
// means changing both. The two that go are layer_opacity and layer_blend, which are left out
// rather than written as null.
TEST(SnapshotInterfaceKeys, HundredFortyKeysWithALayerAndTwoFewerWithout) {
    set_ui_language(UiLanguage::English);
    App app = test::windowed_app();
    DocView& v = add_core_doc(app);
    EXPECT_EQ(snapshot(app).as_object().size(), 145u);
    // Only the choice of active layer is cleared; the document keeps its layers.
    dynamic_cast<CoreDocumentSession&>(*v.session).session().active_layer.reset();
    const JsonValue without = snapshot(app);
    EXPECT_EQ(without.as_object().size(), 143u);
    EXPECT_EQ(without.find("layer_opacity"), nullptr);
    EXPECT_EQ(without.find("layer_blend"), nullptr);
}

TEST(SnapshotInterfaceKeys, ASavesOptionsAreNamedBeforeTheSaveChangesQuestion) {
    App app = test::windowed_app();
    DocView& v = add_core_doc(app);
    EXPECT_EQ(dialog_of(app), "null");
    // A view waiting in the close queue is enough to report save_changes, with no dialog object
    // opened.
    app.docs.close_queue.push_back(v.view_id);
    EXPECT_EQ(dialog_of(app), "save_changes");
    // The options dialog now wins although the view still waits in the queue, and clearing the
    // queue afterwards changes nothing.
    app.dialogs.open(make_tiff_options_dialog(SaveTarget{v.view_id, SaveKind::Save, 0, "/o.tif"}, 1));
    EXPECT_EQ(dialog_of(app), "tiff_options");
    app.docs.close_queue.clear();
    EXPECT_EQ(dialog_of(app), "tiff_options");
}

TEST(SnapshotInterfaceKeys, APromptIsNamedByItsKind) {
    App app = test::windowed_app();
    add_core_doc(app);
    // The kind decides the reported name, so RenameLayer reads as layer_name, and the starting
    // text shows up under dialog_values.
    open_text_prompt(app, TextPromptKind::RenameLayer, "Sky", {});
    const JsonValue tree = snapshot(app);
    EXPECT_EQ(tree.find("dialog")->as_string(), "layer_name");
    EXPECT_EQ(tree.find("dialog_values")->find("text")->as_string(), "Sky");
}

TEST(SnapshotInterfaceKeys, FlyoutTitlesAreLowerCased) {
    App app = test::windowed_app();
    add_core_doc(app);
    // The flyout is stored as the panel's number, while the snapshot writes its title in lower
    // case.
    app.layout.flyout = uint8_t(PanelId::CharacterStyles);
    EXPECT_EQ(snapshot(app).find("flyout")->as_string(), "character styles");
}

TEST(SnapshotInterfaceKeys, QuickExportPastTheLastFormatReadsGif) {
    set_ui_language(UiLanguage::English);
    // An index past the last format still gives a usable label, GIF, instead of failing. The
    // language is fixed first because the label is compared as English text.
    EXPECT_EQ(quick_export_label(7), "Quick Export as GIF");
    EXPECT_EQ(quick_export_label(0), "Quick Export as PNG");
}

}  // namespace
}  // namespace orvane
