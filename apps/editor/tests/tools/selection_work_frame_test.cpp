// Work worked out beside the frames: the frame that finds it done sets it as one "Select"
// step; a document changed meanwhile drops it; Escape drops the work under way, puts back
// what it set and clears its status line, and meanwhile the pointer and the status line
// say it runs and how far its walk has come; parts added later follow in their order.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "case_name.h"
#include "language_guard.h"

#include "base/work_progress.h"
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

// Frames 5 ms apart until `done` holds, a minute at most: on a loaded machine the work's
// thread may wait long for a processor, and a count of tries runs out with the work unseen.
template <class Done>
void frames_until(App& app, Done done) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!done() && std::chrono::steady_clock::now() < give_up) {
        finish_selection_work(app);
        if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// The same without frames: only the work's thread moves on.
template <class Done>
void wait_until(Done done) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!done() && std::chrono::steady_clock::now() < give_up) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// Frames until the work is no longer under way.
void frames_until_done(App& app) {
    frames_until(app, [&] { return !app.selection_work.running(); });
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
    EXPECT_EQ(app.messages.status, "Magic Wand Tool: working out the selection, 0% (Esc stops)");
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

// Work of parts added one by one, each setting a square whose corner is its number; the
// part numbered `held` waits until the test lets it go.
class SelectionWorkParts : public SelectionWorkFrame {
protected:
    void add_square(int32_t n, std::vector<int32_t>* order) {
        app().selection_work.add([n, order, hold = &hold, held = held]() -> Result<WorkCommit> {
            while (n == held && hold->load()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            return WorkCommit([n, order](EditSession& s) {
                order->push_back(n);
                s.document.selection = square(n, n, 4);
                return Status{};
            });
        });
    }
    void begin() {
        DocView& view = *app().active_view();
        app().selection_work.begin(view.view_id, view.session->edit_count(), "Quick Selection Tool");
    }
    int32_t held = -1;
};

TEST_F(SelectionWorkParts, EachPartIsSetInItsOrderInTheFrameThatFindsItDone) {
    App& app = this->app();
    std::vector<int32_t> order;
    held = 2;
    begin();
    add_square(1, &order);
    add_square(2, &order);
    add_square(3, &order);
    frames_until(app, [&] { return !order.empty(); });
    EXPECT_EQ(order, (std::vector<int32_t>{1})) << "the first part shows while the second is worked out";
    EXPECT_TRUE(app.selection_work.running());
    EXPECT_TRUE(app.selection_work.open()) << "more parts may come";
    hold = false;
    frames_until(app, [&] { return order.size() >= 3; });
    EXPECT_EQ(order, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_TRUE(app.selection_work.running()) << "not closed: the stroke may go on";
    add_square(4, &order);
    app.selection_work.close();
    frames_until_done(app);
    EXPECT_EQ(order, (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(d.session->document.selection->read_value(5, 5), 1.f);
    EXPECT_EQ(d.session->history.undo_count(), 0u) << "the parts set the selection in place, as a stroke does";
}

TEST_F(SelectionWorkParts, AStepOfItsOwnIsNoChangeButAnotherEditDropsTheRest) {
    App& app = this->app();
    std::vector<int32_t> order;
    begin();
    app.selection_work.add([]() -> Result<WorkCommit> {
        return WorkCommit([](EditSession& s) { return s.set_selection(square(1, 1, 2)); });
    });
    add_square(2, &order);
    frames_until(app, [&] { return !order.empty(); });
    EXPECT_EQ(order, (std::vector<int32_t>{2})) << "the work's own step did not drop the part after it";
    ASSERT_TRUE(d.session->set_selection(square(20, 20, 4)).ok());
    add_square(3, &order);
    app.selection_work.close();
    frames_until(app, [&] { return !app.selection_work.running(); });
    EXPECT_FALSE(app.selection_work.running());
    EXPECT_EQ(order, (std::vector<int32_t>{2})) << "a part after another edit never shows";
    EXPECT_EQ(d.session->document.selection->read_value(21, 21), 1.f);
}

TEST_F(SelectionWorkParts, EscapePutsBackWhatThePartsSetAndLaterPartsAreRefused) {
    App& app = this->app();
    std::vector<int32_t> order;
    ASSERT_TRUE(d.session->set_selection(square(24, 24, 4)).ok());
    begin();
    app.selection_work.set_put_back([](EditSession& s) {
        s.document.selection = square(24, 24, 4);
        return Status{};
    });
    add_square(1, &order);
    frames_until(app, [&] { return !order.empty(); });
    ASSERT_EQ(d.session->document.selection->read_value(2, 2), 1.f);
    show_selection_work_busy(app);
    app.handle_single_key("Escape", false);
    EXPECT_FALSE(app.selection_work.running());
    EXPECT_TRUE(app.messages.status.empty());
    EXPECT_EQ(d.session->document.selection->read_value(2, 2), 0.f);
    EXPECT_EQ(d.session->document.selection->read_value(25, 25), 1.f) << "the selection from before is back";
    add_square(2, &order);
    finish_selection_work(app);
    EXPECT_EQ(order, (std::vector<int32_t>{1}));
}

// The status line's share: the parts done, and the walk of the part under way by what it
// reports.
struct ShareCase {
    const char* what;
    int parts_done_first;  // parts that end before the held one
    uint64_t reported;     // of 8 units of the held part's walk
    const char* status;
};

class SelectionWorkShare : public SelectionWorkParts, public ::testing::WithParamInterface<ShareCase> {};

TEST_P(SelectionWorkShare, TheStatusLineShowsTheShareDone) {
    const ShareCase& c = GetParam();
    App& app = this->app();
    std::vector<int32_t> order;
    begin();
    for (int n = 0; n < c.parts_done_first; ++n) add_square(n, &order);
    std::atomic<bool> reported{false};
    app.selection_work.add([&, units = c.reported]() -> Result<WorkCommit> {
        const ProgressReport report;
        report(units, 8);
        report(units / 2, 8);  // a lower share never takes the line back
        reported = true;
        while (hold.load()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return WorkCommit([](EditSession&) { return Status{}; });
    });
    wait_until([&] { return reported.load(); });
    ASSERT_TRUE(reported);
    show_selection_work_busy(app);
    EXPECT_EQ(app.messages.status, c.status);
    hold = false;
    app.selection_work.close();
    frames_until_done(app);
    EXPECT_TRUE(app.messages.status.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Shares, SelectionWorkShare,
    ::testing::Values(ShareCase{"nothing reported", 0, 0, "Quick Selection Tool: working out the selection, 0% (Esc stops)"},
                      ShareCase{"half the walk", 0, 4, "Quick Selection Tool: working out the selection, 50% (Esc stops)"},
                      ShareCase{"a walk done is not the work done", 0, 8,
                                "Quick Selection Tool: working out the selection, 99% (Esc stops)"},
                      ShareCase{"three parts done and a quarter of the fourth", 3, 2,
                                "Quick Selection Tool: working out the selection, 81% (Esc stops)"}),
    test::NameFromWhat{});

TEST_F(SelectionWorkParts, TheStatusLineIsTranslatedWithItsShare) {
    App& app = this->app();
    const LanguageGuard vietnamese(UiLanguage::Vietnamese);
    begin();
    app.selection_work.add([hold = &hold]() -> Result<WorkCommit> {
        ProgressReport()(1, 4);
        while (hold->load()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return WorkCommit([](EditSession&) { return Status{}; });
    });
    wait_until([&] { return app.selection_work.progress().value_or(0.0) >= 0.25; });
    show_selection_work_busy(app);
    EXPECT_EQ(app.messages.status, "Công cụ chọn nhanh: đang tính vùng chọn, 25% (Esc để dừng)");
    hold = false;
    app.selection_work.close();
    frames_until_done(app);
}

}  // namespace
}  // namespace orvane
