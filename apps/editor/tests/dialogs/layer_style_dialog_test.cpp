// The Layer Style dialog's request: what it sends the core for the effects switched and
// edited, the global light an edited global-light effect moves, and OK and Cancel.
#include <gtest/gtest.h>

#include "base/text/text_lookup.h"
#include "canvas/core_session.h"
#include "commands/core_startup.h"
#include "dialogs/layer_style_dialog.h"
#include "support/app_fixture.h"

namespace orvane {
namespace {

EditSession& session_of(App& app) { return dynamic_cast<CoreDocumentSession&>(*app.active_view()->session).session(); }

std::vector<std::string> undo_labels(const EditSession& s) {
    std::vector<std::string> out;
    for (const UndoEntry& e : s.history.undo_list()) out.push_back(e.step->name());
    return out;
}

class LayerStyleDialogRequest : public ::testing::Test {
protected:
    void SetUp() override {
        start_core(CoreServices{});
        set_ui_language(UiLanguage::English);
        Document doc = make_new_document("styled", 30, 20, {1, 1, 1, 1}, 72.f);
        doc.layers[0].style.emplace();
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
    const LayerStyleDialogState state = satin->edit();
    ASSERT_EQ(state.entries.size(), 1u);
    EXPECT_EQ(state.entries[0].instance_id, "layer.style.satin");
    EXPECT_TRUE(state.entries[0].enabled);
    satin->commit(app);
    EXPECT_EQ(undo_labels(session_of(app)), std::vector<std::string>{"Satin"});
    EXPECT_TRUE(session_of(app).document.layers[0].style->satin);
}

TEST_F(LayerStyleDialogRequest, AGlobalLightAngleMovesTheDocumentsLightInTheSameStep) {
    std::unique_ptr<LayerStyleDialog> dialog = LayerStyleDialog::open(app, "layer.style.drop_shadow");
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(dialog->set_page_value("layer.style.drop_shadow", "angle", 90.f));
    EXPECT_FALSE(dialog->set_page_value("layer.style.satin#4", "angle", 90.f));
    const LayerStyleDialogState state = dialog->edit();
    ASSERT_TRUE(state.global_light);
    EXPECT_EQ(state.global_light->angle, 90.f);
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
    EXPECT_FALSE(s.document.info.contains("global_light"));
}

// The list in dialog order, one row per effect here: Bevel & Emboss first, Drop Shadow last.
constexpr size_t kBevelRow = 0, kSatinRow = 4, kDropShadowRow = 9;

TEST_F(LayerStyleDialogRequest, InstancesAreAddedAndDeleted) {
    std::unique_ptr<LayerStyleDialog> dialog = LayerStyleDialog::open(app, "layer.style.drop_shadow");
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->add_instance(kBevelRow));  // the bevel never repeats
    EXPECT_FALSE(dialog->add_instance(kSatinRow));
    ASSERT_TRUE(dialog->add_instance(kDropShadowRow));
    ASSERT_TRUE(dialog->set_page_value("layer.style.drop_shadow#2", "distance", 17.f));
    dialog->commit(app);
    EditSession& s = session_of(app);
    EXPECT_EQ(undo_labels(s), std::vector<std::string>{"Drop Shadow"});
    ASSERT_EQ(s.document.layers[0].style->copies.drop_shadow.size(), 1u);
    EXPECT_EQ(s.document.layers[0].style->copies.drop_shadow[0].distance, 17.f);
    // Deleting the main shadow makes the copy the main one.
    std::unique_ptr<LayerStyleDialog> again = LayerStyleDialog::open(app, "layer.style.drop_shadow");
    ASSERT_TRUE(again);
    ASSERT_TRUE(again->delete_instance(kDropShadowRow));
    EXPECT_FALSE(again->delete_instance(kDropShadowRow));  // the last one of its effect stays
    again->commit(app);
    const LayerStyle& style = *s.document.layers[0].style;
    ASSERT_TRUE(style.drop_shadow);
    EXPECT_EQ(style.drop_shadow->distance, 17.f);
    EXPECT_TRUE(style.copies.drop_shadow.empty());
    EXPECT_EQ(undo_labels(s).size(), 2u);
}

TEST_F(LayerStyleDialogRequest, CancelAfterABlendingPreviewPutsTheLayerBack) {
    std::unique_ptr<LayerStyleDialog> dialog = LayerStyleDialog::open(app, "layer.style.blending_options");
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(dialog->set_page_value("layer.style.blending_options", "opacity", 25.f));
    dialog->preview(app);
    EditSession& s = session_of(app);
    EXPECT_NEAR(s.document.layers[0].props.opacity, 0.25f, 1e-6f);
    dialog->cancel(app);
    EXPECT_EQ(s.document.layers[0].props.opacity, 1.f);
    EXPECT_TRUE(undo_labels(s).empty());
}

}  // namespace
}  // namespace orvane
