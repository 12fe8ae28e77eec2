// The operation dialog's driver on an App without a window: Select and Mask's brush dabs,
// the parameter map they reach the core in, the Decontaminate rule of the destinations
// and OK sending the refined selection to a new layer with a mask as one step; a dialog
// whose document went away committing into no other and ending; Reset; a file button
// answered through the file dialog over the operation dialog.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "app/app.h"
#include "canvas/core_session.h"
#include "canvas/doc_view.h"
#include "commands/core_startup.h"
#include "commands/selection_steps.h"
#include "dialogs/file_dialog.h"
#include "dialogs/operation_dialog.h"
#include "dialogs/refine_rows.h"
#include "ops/op_registry.h"
#include "support/app_fixture.h"
#include "support/frames.h"

namespace orvane {
namespace {

TEST(RefineBrush, DabsFollowTheStrokeAThirdOfTheRadiusApartAndStrokesDoNotJoin) {
    RefineState r;
    r.brush_size = 30.f;  // radius 15: dabs at most 5 px apart
    add_refine_dabs(r, 10.f, 10.f);
    ASSERT_EQ(r.strokes.size(), 1u);
    add_refine_dabs(r, 30.f, 10.f);
    ASSERT_EQ(r.strokes.size(), 5u);
    for (size_t i = 1; i < r.strokes.size(); ++i) EXPECT_FLOAT_EQ(r.strokes[i].x - r.strokes[i - 1].x, 5.f);
    EXPECT_FLOAT_EQ(r.strokes.back().r, 15.f);
    add_refine_dabs(r, 30.f, 10.f);  // held still: one dab on the same point
    EXPECT_EQ(r.strokes.size(), 6u);
    r.last_point.reset();  // the button went up
    add_refine_dabs(r, 100.f, 100.f);
    ASSERT_EQ(r.strokes.size(), 7u);
    EXPECT_FLOAT_EQ(r.strokes.back().x, 100.f);
}

TEST(RefineBrush, TheCoreGetsTheValuesTheDabCountAndEachDab) {
    OpDialog d;
    d.values = {{"radius", 2.f}};
    d.refine.emplace();
    EXPECT_EQ(refine_param_map(d), (ParamMap{{"radius", 2.f}, {"strokes", 0.f}}));
    d.refine->strokes = {{1.f, 2.f, 3.f}, {4.f, 5.f, 6.f}};
    EXPECT_EQ(refine_param_map(d), (ParamMap{{"k0_r", 3.f},
                                             {"k0_x", 1.f},
                                             {"k0_y", 2.f},
                                             {"k1_r", 6.f},
                                             {"k1_x", 4.f},
                                             {"k1_y", 5.f},
                                             {"radius", 2.f},
                                             {"strokes", 2.f}}));
}

TEST(RefineBrush, DecontaminatingSendsSelectionAndLayerMaskToANewLayerWithMask) {
    struct Case {
        uint64_t output;
        uint64_t after;
    };
    for (const Case c : {Case{0, 3}, Case{1, 3}, Case{2, 2}, Case{3, 3}}) {
        RefineState r;
        r.output = c.output;
        r.decontaminate = true;
        switch_decontaminate_on(r);
        EXPECT_EQ(r.output, c.after) << c.output;
    }
}

class SelectAndMaskOnApp : public ::testing::Test {
protected:
    void SetUp() override {
        start_core(CoreServices{});
        auto session = std::make_unique<CoreDocumentSession>(make_new_document("doc", 16, 16, {0.2f, 0.4f, 0.6f, 1.f}, 72.f));
        core = session.get();
        app.add_document(open_document_view(std::move(session), std::nullopt));
    }
    OperationDialog* open(std::string_view id) {
        const std::optional<OpSpec> spec = find_op_spec(id);
        if (!spec) return nullptr;
        app.prepare_filter_dialog(*spec, std::nullopt);
        return dynamic_cast<OperationDialog*>(app.dialogs.top());
    }
    App app = test::windowed_app();
    CoreDocumentSession* core = nullptr;
};

TEST_F(SelectAndMaskOnApp, ANewLayerWithLayerMaskIsOneStepSelectAndMask) {
    ASSERT_TRUE(select_all(core->session()).ok());
    const size_t steps = core->session().history.undo_count();
    OperationDialog* dialog = open("select.select_and_mask");
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->state().refine.has_value());
    EXPECT_FALSE(dialog->state().preview_pane);  // no pane for a dialog command
    dialog->state().refine->output = 3;
    add_refine_dabs(*dialog->state().refine, 8.f, 8.f);
    app.dialogs.answer(app, *dialog, DialogAnswer::Commit);

    const Document& doc = core->session().document;
    ASSERT_EQ(doc.layers.size(), 2u);
    EXPECT_TRUE(doc.layers.back().mask.has_value());
    ASSERT_EQ(core->session().history.undo_count(), steps + 1);
    EXPECT_EQ(core->session().history.undo_list().back().step->name(), "Select and Mask");
}

TEST_F(SelectAndMaskOnApp, ADialogWhoseDocumentClosedCommitsIntoNoOther) {
    OperationDialog* dialog = open("filter.blur.gaussian");
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->state().view_id, 0u);
    // The dialog's document goes; another one is the active document now.
    app.docs.documents.clear();
    auto other = std::make_unique<CoreDocumentSession>(make_new_document("other", 8, 8, {1.f, 1.f, 1.f, 1.f}, 72.f));
    CoreDocumentSession* second = other.get();
    app.add_document(open_document_view(std::move(other), std::nullopt));
    app.dialogs.answer(app, *dialog, DialogAnswer::Commit);
    EXPECT_EQ(second->session().history.undo_count(), 0u);
    EXPECT_EQ(app.dialogs.top(), nullptr);
}

TEST_F(SelectAndMaskOnApp, ADialogCommitsIntoItsOwnDocumentWhileAnotherIsActive) {
    OperationDialog* dialog = open("filter.blur.gaussian");
    ASSERT_NE(dialog, nullptr);
    auto other = std::make_unique<CoreDocumentSession>(make_new_document("other", 8, 8, {1.f, 1.f, 1.f, 1.f}, 72.f));
    CoreDocumentSession* second = other.get();
    app.add_document(open_document_view(std::move(other), std::nullopt));
    ASSERT_EQ(app.active_view()->session.get(), second);
    app.dialogs.answer(app, *dialog, DialogAnswer::Commit);
    EXPECT_EQ(second->session().history.undo_count(), 0u);
    EXPECT_EQ(core->session().history.undo_count(), 1u);
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

TEST_F(SelectAndMaskOnApp, ADialogWhoseDocumentClosedEndsInItsNextFrame) {
    OperationDialog* dialog = open("filter.blur.gaussian");
    ASSERT_NE(dialog, nullptr);
    app.docs.documents.clear();
    test::play_frames(app, {});
    EXPECT_EQ(app.dialogs.top(), nullptr);
}

TEST(OpDialogReset, EverySpecGoesBackToItsDefaultAndOtherKeysStay) {
    OpDialog d;
    ParamSpec radius;
    radius.key = "radius";
    radius.default_value = 2.f;
    d.specs = {radius};
    d.values = {{"radius", 9.f}, {"profile_lens", 4.f}};
    d.changed = false;
    reset_op_dialog(d);
    EXPECT_EQ(d.values, (ParamMap{{"profile_lens", 4.f}, {"radius", 2.f}}));
    EXPECT_TRUE(d.changed);
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

// Without a scripted answer a windowed run asks with the file dialog over the operation
// dialog; its answer reaches the dialog still open beneath.
TEST_F(SelectAndMaskOnApp, SavePresetAsksWithTheFileDialogOverTheOperationDialog) {
    const auto dir = test::scratch_folder("op-file-request");
    const test::ScopedEnv home("HOME", dir.string());
    const test::ScopedEnv no_answer("ORVANE_SAVE_PATH", std::nullopt);
    OperationDialog* dialog = open("image.adjust.curves");
    ASSERT_NE(dialog, nullptr);
    dialog->state().file_request =
        OpFileRequest{OpFileRequest::Purpose::SavePreset, "", "Untitled.acv", one_file_type("Preset", {"acv"})};
    app.run.settings_frozen = false;
    test::play_frames(app, {});
    Dialog* top = app.dialogs.top();
    ASSERT_NE(top, nullptr);
    ASSERT_NE(top, dialog);
    EXPECT_EQ(top->id(), "file");
    auto* asking = dynamic_cast<FileDialog*>(top);
    ASSERT_NE(asking, nullptr);
    ASSERT_EQ(asking->state().filters.size(), 1u);  // the request's one type
    EXPECT_EQ(asking->state().filters[0].extensions, std::vector<std::string>{"acv"});
    app.dialogs.answer(app, *top, DialogAnswer::Commit);
    EXPECT_TRUE(std::filesystem::exists(dir / "Untitled.acv"));
    EXPECT_EQ(app.dialogs.top(), dialog);
}

}  // namespace
}  // namespace orvane
