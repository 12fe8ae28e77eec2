// The Layer Style dialog session and the single-effect and blending-options previews:
// previews record nothing, Cancel restores exactly, OK leaves at most one step whose
// label says what changed.
#include "commands/layer_style_dialog.h"

#include <gtest/gtest.h>

#include "commands/core_startup.h"
#include "commands/dialog_preview.h"
#include "commands/style_previews.h"
#include "support/layer_commands_fixture.h"

namespace orvane {
namespace {

using test::canvas;
using test::solid_layer;
using test::undo_names;

// Builds the session that the tests below start from: one layer whose drop shadow and bevel hold
// their default values. Several expectations lean on those defaults, such as a shadow distance of
// 5 and an angle of 120 after undo, so a changed default shows up here as failures.
EditSession styled_layer() {
    Document doc = canvas(32, 32);
    Layer a = solid_layer(doc, "A", {0.f, 0.f, 1.f, 1.f}, {8, 8, 16, 16});
    // The style is optional, so it has to exist before its effects can be emplaced through it.
    a.style.emplace();
    a.style->drop_shadow.emplace();
    a.style->bevel.emplace();
    doc.layers.push_back(std::move(a));
    EditSession s(std::move(doc));
    // The id is read from the session because doc has already been moved from. The begin calls are
    // given only the session, so the active layer has to name the layer to edit.
    s.active_layer = s.document.layers[0].id;
    return s;
}

// Returns a reference into the session, so each call shows the layer as the last preview, commit
// or undo left it. A test that needs the earlier state must take a copy.
const Layer& layer_of(const EditSession& s) { return s.document.layers[0]; }

// The dialog as it opens: the drop shadow and the bevel enabled with their values.
LayerStyleDialogState opened() {
    // The order matters to the callers: entries[0] is the drop shadow and entries[1] the bevel,
    // and the tests change them by index.
    LayerStyleDialogState state;
    state.entries.push_back({"layer.style.drop_shadow", {}, true});
    state.entries.push_back({"layer.style.bevel_emboss", {}, true});
    return state;
}

class LayerStyleDialogTest : public ::testing::Test {
protected:
    // Runs before each test of the fixture, so start_core is called repeatedly within one process
    // and has to bear that.
    void SetUp() override { start_core(CoreServices{}); }
};

// One changed effect gives its own name, blending alone gives "Blending Options", an effect
// together with blending gives the general "Layer Style", and a preset gives "Apply Style". With
// nothing changed, OK must record no step.
TEST_F(LayerStyleDialogTest, TheLabelSaysWhatChanged) {
    struct Case {
        const char* name;
        ParamMap shadow;
        ParamMap blending;
        bool preset;
        // The whole undo list is compared, so an empty list means no step, not a step with an
        // empty name.
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"nothing", {}, {}, false, {}},
        {"distance", {{"distance", 9.f}}, {}, false, {"Drop Shadow"}},
        {"distance and opacity", {{"distance", 9.f}}, {{"opacity", 50.f}}, false, {"Layer Style"}},
        {"opacity", {}, {{"opacity", 50.f}}, false, {"Blending Options"}},
        {"preset", {}, {}, true, {"Apply Style"}},
    };
    for (const Case& c : cases) {
        // A fresh session for each row keeps the undo list down to the step of that row.
        EditSession s = styled_layer();
        ASSERT_TRUE(begin_layer_style_dialog(s).ok()) << c.name;
        LayerStyleDialogState state = opened();
        // Values the dialog shows for the unchanged effects are the layer's own.
        state.entries[0].params = {{"distance", 5.f}, {"size", 5.f}, {"opacity", 75.f}, {"blend", 3.f}};
        // The bevel stays enabled without any values, which must count as unchanged: no row
        // expects the bevel to influence the label.
        state.entries[1].params = {};
        // Lays the row's change over the unchanged values. In the "distance" row 5 becomes 9 while
        // size, opacity and blend stay, so exactly one effect differs.
        for (const auto& [k, v] : c.shadow) state.entries[0].params[k] = v;
        state.blending = c.blending;
        if (c.preset) {
            // The preset holds only a satin, while the entries still list the shadow and the
            // bevel. The label must come from the preset all the same.
            state.applied_style.emplace();
            state.applied_style->satin.emplace();
        }
        ASSERT_TRUE(apply_layer_style_dialog(s, state).ok()) << c.name;
        EXPECT_EQ(undo_names(s), c.expected) << c.name;
        // OK ends the dialog session, so the backup must be gone even in the row that recorded
        // nothing.
        EXPECT_FALSE(s.find_tool_state<StyleDialogBackup>()) << c.name;
    }
}

TEST_F(LayerStyleDialogTest, CancelAfterPreviewsGivesEverythingBack) {
    EditSession s = styled_layer();
    // A copy, not a reference: a reference would follow the previews and the comparison at the end
    // would prove nothing.
    const Layer before = layer_of(s);
    ASSERT_TRUE(begin_layer_style_dialog(s).ok());
    LayerStyleDialogState state = opened();
    state.entries[0].params = {{"distance", 20.f}};
    // Switching an effect off is not deleting it: the preview is expected to list its id in the
    // style's off list.
    state.entries[1].enabled = false;
    // The dialog speaks in percent and the layer in fractions, so an opacity of 30 is checked as
    // 0.3 below.
    state.blending = {{"opacity", 30.f}, {"fill", 10.f}, {"blend", 3.f}};
    ASSERT_TRUE(preview_layer_style(s, state).ok());
    EXPECT_FLOAT_EQ(layer_of(s).style->drop_shadow->distance, 20.f);
    EXPECT_EQ(layer_of(s).style->off, std::vector<std::string>{"layer.style.bevel_emboss"});
    EXPECT_NEAR(layer_of(s).props.opacity, 0.3f, 1e-6f);
    // A second preview makes sure that Cancel goes back to the state before the dialog, not to the
    // one between two previews.
    state.entries[0].params = {{"distance", 2.f}};
    ASSERT_TRUE(preview_layer_style(s, state).ok());
    discard_style_preview(s);
    EXPECT_EQ(layer_of(s).props, before.props);
    EXPECT_EQ(layer_of(s).style, before.style);
    EXPECT_TRUE(undo_names(s).empty());
    // Discarding also drops the backup, so a further restore has nothing to work from and must say
    // so.
    EXPECT_EQ(restore_style_preview(s).error().text(), "no layer style preview");
}

TEST_F(LayerStyleDialogTest, AnEntryThatIsNoEffectIsRefused) {
    EditSession s = styled_layer();
    ASSERT_TRUE(begin_layer_style_dialog(s).ok());
    LayerStyleDialogState state;
    state.entries.push_back({"filter.blur.gaussian", {}, true});
    // Preview and OK validate the entries alike. The refused preview leaves the dialog session
    // open, and the OK that follows must give the same error.
    EXPECT_EQ(preview_layer_style(s, state).error().text(), "filter.blur.gaussian is not an effect");
    EXPECT_EQ(apply_layer_style_dialog(s, state).error().text(), "filter.blur.gaussian is not an effect");
    EXPECT_TRUE(undo_names(s).empty());
    // The expected style comes from a freshly built session, which shows that neither refusal left
    // a partial change behind.
    EXPECT_EQ(layer_of(s).style, styled_layer().document.layers[0].style);
}

TEST_F(LayerStyleDialogTest, DeletingTheMainShadowPromotesItsCopy) {
    EditSession s = styled_layer();
    // The copy gets a distance of 42, unlike the main shadow's 5, so the check below can tell
    // which of the two survived.
    s.document.layers[0].style->copies.drop_shadow.emplace_back();
    s.document.layers[0].style->copies.drop_shadow.back().distance = 42.f;
    ASSERT_TRUE(begin_layer_style_dialog(s).ok());
    LayerStyleDialogState state;
    state.entries.push_back({"layer.style.drop_shadow", {}, false});
    // The removed list is what sets deletion apart from a mere enabled = false, which would keep
    // the effect and switch it off.
    state.removed = {"layer.style.drop_shadow"};
    ASSERT_TRUE(apply_layer_style_dialog(s, state).ok());
    ASSERT_TRUE(layer_of(s).style->drop_shadow);
    EXPECT_FLOAT_EQ(layer_of(s).style->drop_shadow->distance, 42.f);
    // The copy moves into the main slot. If it also stayed in the list, the layer would have the
    // same shadow twice.
    EXPECT_TRUE(layer_of(s).style->copies.drop_shadow.empty());
}

TEST_F(LayerStyleDialogTest, GlobalLightWithAnEffectIsOneStepAndUndoesBoth) {
    EditSession s = styled_layer();
    ASSERT_TRUE(begin_layer_style_dialog(s).ok());
    LayerStyleDialogState state = opened();
    state.entries[0].params = {{"distance", 9.f}};
    // The pair is angle, then altitude. It is stored in the document's info as the text "45,60",
    // and the bevel takes over the altitude of 60.
    state.global_light = LayerStyleDialogState::GlobalLightChange{45.f, 60.f};
    ASSERT_TRUE(apply_layer_style_dialog(s, state).ok());
    EXPECT_EQ(undo_names(s).size(), 1u);
    EXPECT_EQ(s.document.info.at("global_light"), "45,60");
    EXPECT_FLOAT_EQ(layer_of(s).style->bevel->altitude, 60.f);
    ASSERT_TRUE(s.undo().ok());
    // Undo must remove the entry altogether, because the document had none before the dialog.
    EXPECT_FALSE(s.document.info.contains("global_light"));
    EXPECT_FLOAT_EQ(layer_of(s).style->drop_shadow->distance, 5.f);
}

TEST_F(LayerStyleDialogTest, ASingleEffectDialogAtAngle90MovesTheGlobalLight) {
    EditSession s = styled_layer();
    ASSERT_TRUE(begin_dialog_preview(s, "layer.style.drop_shadow").ok());
    // With use_global set, the angle belongs to the shared light, so the preview of the shadow
    // also has to move the bevel.
    ASSERT_TRUE(update_dialog_preview(s, {{"angle", 90.f}, {"use_global", 1.f}}).ok());
    EXPECT_FLOAT_EQ(layer_of(s).style->drop_shadow->angle, 90.f);
    EXPECT_FLOAT_EQ(layer_of(s).style->bevel->angle, 90.f);  // every global-light effect follows
    EXPECT_TRUE(undo_names(s).empty());
    ASSERT_TRUE(commit_dialog_command(s, {{"angle", 90.f}, {"use_global", 1.f}}).ok());
    EXPECT_EQ(undo_names(s), std::vector<std::string>{"Drop Shadow"});
    // Only the angle was given. The second number, 30, is the altitude that was in force before.
    EXPECT_EQ(s.document.info.at("global_light"), "90,30");
    ASSERT_TRUE(s.undo().ok());
    EXPECT_FLOAT_EQ(layer_of(s).style->drop_shadow->angle, 120.f);
    EXPECT_FALSE(s.document.info.contains("global_light"));
    // Cancel of an effect dialog puts the style back.
    ASSERT_TRUE(begin_dialog_preview(s, "layer.style.drop_shadow").ok());
    ASSERT_TRUE(update_dialog_preview(s, {{"distance", 30.f}}).ok());
    end_dialog_preview(s);
    EXPECT_FLOAT_EQ(layer_of(s).style->drop_shadow->distance, 5.f);
    // Ending the preview drops its backup, so setting effect values without a new begin is
    // refused.
    EXPECT_EQ(set_effect_params(s, {}).error().text(), "no style preview");
}

TEST_F(LayerStyleDialogTest, BlendingPreviewsStartFromTheBackup) {
    EditSession s = styled_layer();
    ASSERT_TRUE(begin_dialog_preview(s, "layer.style.blending_options").ok());
    ASSERT_TRUE(update_dialog_preview(s, {{"opacity", 50.f}}).ok());
    EXPECT_NEAR(layer_of(s).props.opacity, 0.5f, 1e-6f);
    // This update names only fill. As each preview starts again from the backup, the opacity of
    // 0.5 from the previous one must return to 1 rather than add up.
    ASSERT_TRUE(update_dialog_preview(s, {{"fill", 50.f}}).ok());
    EXPECT_FLOAT_EQ(layer_of(s).props.opacity, 1.f);
    EXPECT_NEAR(layer_of(s).props.fill, 0.5f, 1e-6f);
    ASSERT_TRUE(commit_dialog_command(s, {{"fill", 50.f}}).ok());
    EXPECT_EQ(undo_names(s), std::vector<std::string>{"Blending Options"});
    EXPECT_NEAR(layer_of(s).props.fill, 0.5f, 1e-6f);
    // The commit closes the preview, so an update after it finds no backup.
    EXPECT_EQ(update_blending_options_preview(s, {}).error().text(), "no blending preview");
}

TEST_F(LayerStyleDialogTest, ApplyBlendingOptionsLeavesOneStep) {
    EditSession s = styled_layer();
    LayerStyle style;
    style.satin.emplace();
    // Needs no begin call: the layer, the style, the blending values and the step's label are all
    // passed in. Style and opacity must land in a single step, since one undo below has to take
    // back both.
    ASSERT_TRUE(apply_blending_options(s, layer_of(s).id, style, ParamMap{{"opacity", 40.f}}, "Satin Style").ok());
    EXPECT_EQ(undo_names(s), std::vector<std::string>{"Satin Style"});
    EXPECT_TRUE(layer_of(s).style->satin);
    EXPECT_NEAR(layer_of(s).props.opacity, 0.4f, 1e-6f);
    ASSERT_TRUE(s.undo().ok());
    EXPECT_FLOAT_EQ(layer_of(s).props.opacity, 1.f);
    EXPECT_TRUE(layer_of(s).style->drop_shadow);
}

}  // namespace
}  // namespace orvane
