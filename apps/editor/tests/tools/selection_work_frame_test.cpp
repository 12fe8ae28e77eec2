// A selection worked out beside the frames: the frame that finds it done sets it as one
// "Select" step; a document changed meanwhile drops it; Escape drops the work under way
// and clears its status line, and meanwhile the pointer and the status line say it runs.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "selection/select_with_mode.h"
#include "support/core_document_app.h"
#include "tools/selection_work_frame.h"

namespace orvane {
namespace {

MaskTiles square(int32_t x0, int32_t y0, int32_t side) {
    MaskTiles m;
    for (int32_t y = y0; y < y0 + side; ++y)
        for (int32_t x = x0; x < x0 + side; ++x) m.write_value(x, y, 1.f);
    return m;
}

// Frames until the work is no longer under way (a few seconds at most).
void frames_until_done(App& app) {
    for (int i = 0; i < 500 && app.selection_work.running(); ++i) {
        finish_selection_work(app);
        if (app.selection_work.running()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_FALSE(app.selection_work.running());
}

// A white document whose selection work waits until the test lets it go; however the test
// ends, the work is let go before the App that waits for it goes.
class SelectionWorkFrame : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(d.session); }
    void TearDown() override { hold = false; }

    void start_square() {
        DocView& view = *app().active_view();
        app().selection_work.start(view.view_id, view.session->edit_count(), "Magic Wand Tool",
                                   [document = d.session->document, hold = &hold]() -> Result<std::unique_ptr<SetSelection>> {
                                       while (hold->load()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
                                       return selection_history_name(document, square(4, 4, 8), SelectionMode::Replace);
                                   });
    }
    App& app() { return *d.app; }

    std::atomic<bool> hold{true};
    test::CoreDocumentApp d = test::core_document_app(32, 32, "en");
};

TEST_F(SelectionWorkFrame, TheFinishedSelectionBecomesOneStepAndTheStatusIsCleared) {
    App& app = this->app();
    start_square();
    show_selection_work_busy(app);
    ASSERT_TRUE(app.tool_input.cursor.has_value());
    EXPECT_EQ(cursor_kind_text(*app.tool_input.cursor), "system:Progress");
    EXPECT_EQ(app.messages.status, "Magic Wand Tool: working out the selection (Esc stops)");
    finish_selection_work(app);
    EXPECT_FALSE(d.session->document.selection.has_value()) << "nothing shows while the work runs";
    hold = false;
    frames_until_done(app);
    ASSERT_TRUE(d.session->document.selection.has_value());
    EXPECT_EQ(d.session->document.selection->read_value(5, 5), 1.f);
    EXPECT_EQ(d.session->document.selection->read_value(20, 20), 0.f);
    ASSERT_EQ(d.session->history.undo_count(), 1u);
    EXPECT_EQ(d.session->history.undo_list().back().step->name(), "Select");
    EXPECT_TRUE(app.messages.status.empty());
}

TEST_F(SelectionWorkFrame, ADocumentChangedMeanwhileDropsTheResult) {
    App& app = this->app();
    start_square();
    ASSERT_TRUE(d.session->set_selection(square(20, 20, 4)).ok());
    hold = false;
    frames_until_done(app);
    ASSERT_TRUE(d.session->document.selection.has_value());
    EXPECT_EQ(d.session->document.selection->read_value(5, 5), 0.f) << "the wand's result was dropped";
    EXPECT_EQ(d.session->document.selection->read_value(21, 21), 1.f);
    EXPECT_EQ(d.session->history.undo_count(), 1u);
}

TEST_F(SelectionWorkFrame, EscapeDropsTheWorkAndItsStatusAndNothingFollows) {
    App& app = this->app();
    EXPECT_FALSE(drop_selection_work(app)) << "nothing runs";
    start_square();
    show_selection_work_busy(app);
    app.handle_single_key("Escape", false);
    EXPECT_FALSE(app.selection_work.running());
    EXPECT_TRUE(app.messages.status.empty());
    hold = false;
    for (int i = 0; i < 20; ++i) {
        finish_selection_work(app);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(d.session->document.selection.has_value());
    EXPECT_EQ(d.session->history.undo_count(), 0u);
}

}  // namespace
}  // namespace orvane
