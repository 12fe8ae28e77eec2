// The Styles panel's commands in-process over the real core: a cell styles the active
// layer (a mask's owner) in one step, "None" clears, blending options go with the style
// when they read, and the failures that reach the message queue and change nothing.
#include "handlers/style_panel_commands.h"

#include <gtest/gtest.h>

#include "commands/layer_insertion.h"
#include "layers/layer_masks.h"
#include "model/records/style_text.h"
#include "presets/builtin_style_presets.h"
#include "support/core_document_app.h"

namespace orvane {
namespace {

// Positions in "panel.styles.apply.N" run through the built-in presets first and then on into the
// imports. The built-ins take 0 to 20, with "None" at 10 among them, so 21 is the first import and
// 22 the second. Adding or removing a built-in preset shifts these numbers.
constexpr size_t kDropShadow = 0, kNone = 10, kFirstImport = 21;

class StylePanelCommands : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running, so the tests may dereference the
    // session and the layer. The undo count is read after the layer is added, so a test counts
    // only the steps of its own commands.
    void SetUp() override {
        ASSERT_NE(doc_.session, nullptr);
        auto added = add_new_layer(*doc_.session, "Layer 1");
        ASSERT_TRUE(added);
        layer_ = *added;
        steps_before_ = history().undo_count();
    }
    App& app() { return *doc_.app; }
    const UndoHistory& history() const { return doc_.session->history; }
    // Reads back() of the undo list, which must not be empty; each caller first asserts the undo
    // count it expects.
    std::string newest_step() const { return history().undo_list().back().step->name(); }
    // Looks the layer up by id on every call, so a test sees its state after the latest command or
    // undo. The id must still be in the document, as the result is dereferenced unchecked.
    const Layer& layer() const { return *doc_.session->document.find_layer(layer_); }
    void run(const std::string& id) { app().dispatch_command(nullptr, id); }

    test::CoreDocumentApp doc_ = test::core_document_app(64, 48, "en");
    LayerId layer_{};
    size_t steps_before_ = 0;
};

TEST_F(StylePanelCommands, APresetStylesTheLayerInOneStepAndNoneClearsIt) {
    run("panel.styles.apply." + std::to_string(kDropShadow));
    ASSERT_EQ(history().undo_count(), steps_before_ + 1);
    EXPECT_EQ(newest_step(), "Apply Style");
    ASSERT_TRUE(layer().style);
    // The result has two levels: the outer one says whether the text could be read, the inner one
    // whether it holds a style. Both are checked before the double dereference. Encoding both
    // styles again compares them in one spelling, whatever the preset's own text looks like.
    const auto expected = decode_style_text(builtin_style_presets()[kDropShadow].style_text);
    ASSERT_TRUE(expected && *expected);
    EXPECT_EQ(encode_style_text(*layer().style), encode_style_text(**expected));
    run("panel.styles.apply." + std::to_string(kNone));
    ASSERT_EQ(history().undo_count(), steps_before_ + 2);
    EXPECT_EQ(newest_step(), "Clear Layer Style");
    EXPECT_FALSE(layer().style);
    EXPECT_TRUE(app().messages.alerts.empty());
}

TEST_F(StylePanelCommands, AnActiveMaskStylesTheLayerThatOwnsIt) {
    auto mask = add_layer_mask(*doc_.session, "reveal_all");
    ASSERT_TRUE(mask);
    // Without this precondition the command could style the layer simply because it was still the
    // active one.
    ASSERT_EQ(doc_.session->active_layer, *mask);
    // Counted anew, since steps_before_ dates from before the mask was added.
    const size_t before = history().undo_count();
    run("panel.styles.apply.3");  // "Black Stroke"
    ASSERT_EQ(history().undo_count(), before + 1);
    ASSERT_TRUE(layer().style);
    EXPECT_FALSE(doc_.session->document.find_layer(*mask)->style);
}

TEST_F(StylePanelCommands, AnImportsBlendingOptionsGoWithItOnlyWhenTheyAreNumbers) {
    // The built-in drop shadow with a "blending" object after it (opacity in percent).
    std::string shadow(builtin_style_presets()[kDropShadow].style_text);
    // Drops the object's closing brace so that another key can follow: {...} becomes
    // {...,"blending":{"opacity":25}}, where the last brace of the added text closes the whole.
    // The preset's text must therefore end in that brace, with nothing after it.
    shadow.pop_back();
    auto& imports = app().run.settings.imported_styles;
    imports = {{"Half", shadow + R"(,"blending":{"opacity":25}})"},
               {"Odd", shadow + R"(,"blending":{"opacity":"a quarter"}})"}};
    run("panel.styles.apply." + std::to_string(kFirstImport));
    ASSERT_EQ(history().undo_count(), steps_before_ + 1) << (app().messages.alerts.empty() ? "" : app().messages.alerts[0]);
    EXPECT_EQ(newest_step(), "Apply Style");
    EXPECT_FLOAT_EQ(layer().props.opacity, 0.25f);
    // One undo takes back both the style and the opacity. It also returns the layer to opacity 1
    // for the second import; left at 0.25, the layer could not show that "Odd" leaves the opacity
    // alone.
    ASSERT_TRUE(doc_.session->undo());
    EXPECT_FLOAT_EQ(layer().props.opacity, 1.f);
    EXPECT_FALSE(layer().style);
    // Position 22 is "Odd": its unreadable opacity is passed over without an alert, while its drop
    // shadow is still applied.
    run("panel.styles.apply." + std::to_string(kFirstImport + 1));
    EXPECT_TRUE(layer().style);
    EXPECT_FLOAT_EQ(layer().props.opacity, 1.f);
    EXPECT_TRUE(app().messages.alerts.empty());
}

TEST_F(StylePanelCommands, FailuresGoToTheMessageQueueAndChangeNothing) {
    // The text stops after the colon, so reading it fails on its first line, which the alert has
    // to name.
    app().run.settings.imported_styles = {{"Broken", "{\"drop_shadow\":"}};
    run("panel.styles.apply." + std::to_string(kFirstImport));
    ASSERT_EQ(app().messages.alerts.size(), 1u);
    EXPECT_NE(app().messages.alerts[0].find("line 1"), std::string::npos) << app().messages.alerts[0];
    EXPECT_EQ(history().undo_count(), steps_before_);
    // Positions past the list and rests that are not a number do nothing.
    for (const char* id : {"panel.styles.apply.22", "panel.styles.apply.", "panel.styles.apply.x",
                           "panel.styles.apply.-1", "panel.styles.apply.1x"})
        run(id);
    // With one import the last position is 21, so 22 is just past the end. Had "1x" been read as
    // 1, a preset would have been applied and the count would have grown.
    EXPECT_EQ(history().undo_count(), steps_before_);
    EXPECT_EQ(app().messages.alerts.size(), 1u);
    // No active layer.
    doc_.session->active_layer.reset();
    doc_.session->selected_layers.clear();
    // Position 0 is a valid preset, so the alert can only come from the missing layer.
    run("panel.styles.apply.0");
    ASSERT_EQ(app().messages.alerts.size(), 2u);
    EXPECT_EQ(app().messages.alerts[1], "No active layer");
    EXPECT_EQ(history().undo_count(), steps_before_);
}

TEST_F(StylePanelCommands, DeletingAnImportRemovesEveryStyleOfItsName) {
    auto& imports = app().run.settings.imported_styles;
    imports = {{"A", "null"}, {"B", "null"}, {"A", "{}"}, {"a", "null"}};
    // Unlike apply, delete counts from the first import. Position 2 is the second "A", and the "A"
    // at 0 goes with it although its text differs; "a" stays because case matters.
    run("panel.styles.delete.2");
    ASSERT_EQ(imports.size(), 2u);
    EXPECT_EQ(imports[0].first, "B");
    EXPECT_EQ(imports[1].first, "a");
    // Only positions 0 and 1 are left, so the same id now points past the end and must remove
    // nothing.
    run("panel.styles.delete.2");
    run("panel.styles.delete.");
    EXPECT_EQ(imports.size(), 2u);
}

}  // namespace
}  // namespace orvane
