/*
 * Runs App frames against a fake window host and checks what each side ends up holding: titles,
 * repaint requests, refused closes, queued files. A test sets fields on the app or the host, runs
 * one or more frames, then reads the results back; several frames in a row matter where work asked
 * for in one frame is taken up in the next. The later tests call the frame log's helpers directly
 * with fixed times, and the last builds an App from a StartupConfig without running a frame.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "language_guard.h"
#include "support/app_fixture.h"
#include "platform/gui_shell.h"
#include "shell/frame_log.h"

namespace orvane {
namespace {

using test::add_doc;
using test::windowed_app;

// A host without a window. close_asked and drops are what the app can read; the other fields
// record its calls. cancel_close does not reset close_asked, so a second frame would meet the same
// close request again.
class FakeHost final : public platform::ShellHost {
public:
    void request_close() override { closed = true; }
    bool close_requested() const override { return close_asked; }
    void cancel_close() override { cancelled = true; }
    void set_title(const std::string& t) override { titles.push_back(t); }
    void minimise() override { minimised = true; }
    void request_repaint() override { repaints++; }
    // Kept apart from repaints, so a test can tell a delayed frame from one asked for at once.
    void request_repaint_after(double seconds) override { later.push_back(seconds); }
    float pixels_per_point() const override { return 1.f; }
    const std::vector<std::string>& dropped_files() const override { return drops; }

    bool closed = false, close_asked = false, cancelled = false, minimised = false;
    int repaints = 0;
    std::vector<double> later;
    std::vector<std::string> titles, drops;
};

TEST(Frame, DroppedFilesOpenUnlessAModalIsOpen) {
    App app = windowed_app();
    // The dropped paths need not exist: this handler replaces the real open, and its empty result
    // ends as an alert per file.
    app.files.file_handlers.open = [](const std::string&) { return FileJobResult{}; };
    FakeHost host;
    // The shell gathers the window's drops and a script's into the frame's input.
    app.input.dropped_files = {"/d/a.png", "/d/b.orvane"};
    app.messages.alerts.push_back("a message");
    app.run_frame(&host);
    EXPECT_TRUE(app.files.file_requests.empty());
    EXPECT_FALSE(app.files.file_job);
    app.messages.alerts.clear();
    // The input is not refilled: the same two paths, held back by the alert, are taken up now.
    app.run_frame(&host);
    // A request may already have moved from the queue to the running job, so both are counted: two
    // queued, or one queued and one running.
    EXPECT_EQ(app.files.file_requests.size() + (app.files.file_job ? 1u : 0u), 2u);
    // The jobs phase comes before the drops: they open from the next frame on.
    app.input.dropped_files.clear();
    app.run.settings_frozen = true;  // wait for the results
    app.run_frame(&host);
    EXPECT_EQ(app.messages.alerts.size(), 2u);  // both were opened (and failed)
}

TEST(Frame, TitleFollowsTheActiveDocument) {
    App app = windowed_app();
    FakeHost host;
    app.run_frame(&host);
    auto& doc = add_doc(app, "photo");
    app.run_frame(&host);
    doc.edit();
    app.run_frame(&host);
    app.run_frame(&host);  // unchanged: not sent again
    // Four frames give three titles: no document, then the document's name, then the asterisk once
    // it is edited.
    EXPECT_EQ(host.titles, (std::vector<std::string>{"Orvane", "Orvane — photo", "Orvane — photo*"}));
}

TEST(Frame, WindowlessRunNeverTouchesTheWindow) {
    const LanguageGuard language(ui_language());  // the App takes the settings' language
    Settings s = default_settings();
    s.test_run = true;
    App app = App::make(s, true);
    // In a windowed run this document would send a title, so the empty list below shows that the
    // step was skipped.
    add_doc(app, "photo");
    FakeHost host;
    host.close_asked = true;
    app.run_frame(&host);
    EXPECT_TRUE(host.titles.empty());
    EXPECT_FALSE(host.cancelled);
}

// The marching ants' next step is a frame asked for 120 ms later, not one at once (which
// kept the window drawing without pause); a brush working in place still asks at once.
TEST(Frame, TheOverlaysAskForTheirNextFrameWhenItIsDue) {
    App app = windowed_app();
    FakeHost host;
    app.want_frame_after(0.5);
    app.want_frame_after(0.12);  // the soonest counts
    run_frame_timed(app, &host);
    EXPECT_EQ(host.later, std::vector<double>{0.12});
    EXPECT_EQ(host.repaints, 0);
    run_frame_timed(app, &host);  // taken: asked once
    EXPECT_EQ(host.later.size(), 1u);
    app.canvas.overlays_want_frame = true;
    run_frame_timed(app, &host);
    EXPECT_EQ(host.repaints, 1);
}

TEST(Frame, CloseIsRefusedWhileFilesRunOrDocumentsAreUnsaved) {
    App app = windowed_app();
    FakeHost host;
    host.close_asked = true;
    app.files.file_requests.push_back(FileRequest::open("/d/x.png"));
    app.files.file_handlers.open = [](const std::string&) {
        // Keeps the open running beyond the frame, so the close request meets unfinished file
        // work.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return FileJobResult{};
    };
    app.run_frame(&host);
    EXPECT_TRUE(host.cancelled);
    // Running file work refuses the close outright and leaves no quit pending; unsaved documents,
    // below, do leave one.
    EXPECT_FALSE(app.run.quit_pending);

    App app2 = windowed_app();
    add_doc(app2, "saved");
    add_doc(app2, "unsaved").edit();
    FakeHost host2;
    host2.close_asked = true;
    app2.run_frame(&host2);
    EXPECT_TRUE(host2.cancelled);
    EXPECT_TRUE(app2.run.quit_pending);
    // Only the edited document is queued for closing, not the saved one at index 0.
    EXPECT_EQ(app2.docs.close_queue, std::vector<uint64_t>{app2.docs.documents[1].view_id});

    App app3 = windowed_app();
    add_doc(app3, "saved");
    FakeHost host3;
    host3.close_asked = true;
    app3.run_frame(&host3);
    EXPECT_FALSE(host3.cancelled);  // nothing unsaved: the window closes
}

TEST(Frame, ExitWithNothingUnsavedClosesTheWindow) {
    App app = windowed_app();
    FakeHost host;
    app.input.pending_commands = {"file.exit"};
    app.run_frame(&host);
    EXPECT_TRUE(app.run.quit_confirmed);
    EXPECT_TRUE(host.closed);
}

TEST(FrameLog, SlowFrameLineListsPhasesOfAtLeastOneMillisecond) {
    std::vector<PhaseTime> phases = {{"jobs", 0.99f}, {"canvas", 12.4f}, {"dialogs", 1.0f}};
    // The one millisecond limit applies before rounding: 0.99 would print as 1 but is left out,
    // while 1.0 stays. The frame time 25.5 prints as 26.
    EXPECT_EQ(format_slow_frame_line(25.5f, false, true, phases),
              "frame 26 ms (drag false, preview true): canvas 12, dialogs 1");
    // With no phase long enough, the line still ends in the colon and a space.
    EXPECT_EQ(format_slow_frame_line(21.f, true, false, {{"jobs", 0.5f}}), "frame 21 ms (drag true, preview false): ");
}

TEST(FrameLog, TheSlowFrameThresholdIsANumberOfMillisecondsElseTwenty) {
    // The whole text must be a finite number, zero or more. So "12ms" gives 20 and not 12, while
    // "0" is a valid setting and not a missing one.
    const struct {
        std::optional<std::string> setting;
        float ms;
    } cases[] = {{std::nullopt, 20.f}, {"", 20.f}, {"0", 0.f}, {"5.5", 5.5f},
                 {"-1", 20.f}, {"12ms", 20.f}, {"nan", 20.f}, {"inf", 20.f}};
    for (const auto& c : cases) EXPECT_EQ(slow_frame_ms(c.setting), c.ms) << c.setting.value_or("(none)");
}

TEST(FrameLog, KeepsTheLast64FramesOfTwoMillisecondsOrMore) {
    std::vector<float> kept;
    record_frame_time(kept, 1.99f);
    EXPECT_TRUE(kept.empty());
    // Records 2 to 65. The 100 that follows pushes out the oldest, 2, which leaves 3 at the front.
    for (int i = 0; i < 64; ++i) record_frame_time(kept, 2.f + static_cast<float>(i));
    ASSERT_EQ(kept.size(), 64u);
    record_frame_time(kept, 100.f);
    ASSERT_EQ(kept.size(), 64u);
    EXPECT_EQ(kept.front(), 3.f);
    EXPECT_EQ(kept.back(), 100.f);
}

TEST(AppState, FromSettingsQueuesPathsAndTakesTheTool) {
    const LanguageGuard language(ui_language());  // the App takes the settings' language
    StartupConfig c;
    c.settings = default_settings();
    c.settings.test_run = true;
    c.startup_paths = {"/a.png", "/b.png"};
    c.tool = "no-such-tool";
    c.actions = {"file.new"};
    c.after_update = "build 891";
    App app = App::from_settings(c, false);
    ASSERT_EQ(app.files.file_requests.size(), 2u);
    EXPECT_EQ(app.files.file_requests[0].path, "/a.png");
    EXPECT_EQ(app.files.file_requests[1].path, "/b.png");
    // The tool's name is taken over unchecked; an unknown one is kept and adds nothing to
    // group_tools.
    EXPECT_EQ(app.tools.tool, "no-such-tool");
    EXPECT_TRUE(app.tools.group_tools.empty());
    EXPECT_EQ(app.input.startup_actions, std::vector<std::string>{"file.new"});
    EXPECT_EQ(app.run.after_update, "build 891");
    // Setting test_run does not by itself freeze the settings here.
    EXPECT_FALSE(app.run.settings_frozen);
}

}  // namespace
}  // namespace orvane
