/*
 * Follows open, save, export and revert requests through an App, from the command or dialog that
 * asks to the tab, alert or status line that results. Requests wait in app.files.file_requests;
 * running frames hands them one after another to the handlers on the file thread and brings each
 * answer back to the App. A request names its document by view_id, because tab indexes shift when
 * a tab closes. The FileJobs tests replace the handlers before the frames that use them, except
 * the last, which keeps the App's own. The FileDialog tests run no frames, so they can read the
 * queued request itself.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "language_guard.h"
#include "support/app_fixture.h"
#include "support/frames.h"
#include "dialogs/file_dialog.h"
#include "dialogs/jpeg_options_dialog.h"
#include "dialogs/tiff_options_dialog.h"
#include "platform/system.h"
#include "support/test_support.h"

namespace orvane {
namespace {

using test::add_doc;
using test::windowed_app;

// Handlers that record what the worker saw.
struct Recorder {
    // Guards the lists below while handlers append to them on the file thread. The tests read them
    // without the lock, which holds up because they first run frames until no job is left.
    std::mutex mutex;
    std::vector<std::string> threads;
    // The name in the DocumentCopy the job was given, so a test can tell which document was really
    // copied, whatever path it was written to.
    std::vector<std::string> saved_names;
    std::vector<std::string> saved_paths;
};

// Both lambdas hold their own shared_ptr to the recorder, so it lives as long as the handlers do,
// even when the caller passes a temporary. The path picks the answer: one ending in ".bad" fails,
// one ending in "notes.orvane" opens with two import notes, and any other opens plainly. No disk
// is touched, so the "/d/..." paths need not exist.
FileJobHandlers recording_handlers(std::shared_ptr<Recorder> rec) {
    FileJobHandlers h;
    h.open = [rec](const std::string& path) {
        {
            // The inner block limits the lock to the append; the result built after it is local to
            // this call.
            std::lock_guard lock(rec->mutex);
            rec->threads.push_back(platform::current_thread_name());
        }
        FileJobResult r;
        if (path.ends_with(".bad")) {
            // Returns with an error text and without setting ok or opened, which is the form of a
            // failed job.
            r.error = "This file is damaged.";
            return r;
        }
        r.ok = true;
        r.opened = std::make_shared<OpenedDocument>();
        // The session is named by what follows the last slash: "/d/a.orvane" has it at index 2, so
        // substr(3) gives "a.orvane". With no slash, npos + 1 wraps to 0 and the whole path is the
        // name.
        r.opened->session = std::make_unique<test::ScriptedSession>(path.substr(path.find_last_of('/') + 1));
        r.opened->path = path;
        if (path.ends_with("notes.orvane")) r.opened->import_notes = {"first note", "second note"};
        return r;
    };
    // Answers ok for any path and writes nothing. The kind, the number and the options are
    // ignored, so what differs between a save and an export in these tests comes from the App, not
    // from here.
    h.save = [rec](const DocumentCopy& copy, SaveKind, uint64_t, const std::string& path, const ExportOptions&) {
        std::lock_guard lock(rec->mutex);
        rec->threads.push_back(platform::current_thread_name());
        rec->saved_names.push_back(copy.name);
        rec->saved_paths.push_back(path);
        FileJobResult r;
        r.ok = true;
        return r;
    };
    return h;
}

// Runs frames until the job queue is empty.
void frames_until_idle(App& app) { test::frames_until_files_done(app); }

// The same through whole drawn frames (workspace, document tabs, dialogs), a short
// windowless run at a time.
void drawn_frames_until_idle(App& app) {
    // play_frames with an empty step list draws without any input, and is repeated until the file
    // jobs are done.
    test::frames_until_files_done(app, [&] { test::play_frames(app, {}); });
}

// Three requests queued in one call must give tabs in the order asked for, with the last one
// active. Going through drawn frames also has the tabs and dialogs drawn while jobs are under way.
TEST(FileJobs, OpensComeBackAsNewViewsInOrderOnTheFileThread) {
    App app = windowed_app();
    auto rec = std::make_shared<Recorder>();
    app.files.file_handlers = recording_handlers(rec);
    app.queue_open_requests({"/d/a.orvane", "/d/b.png", "/d/c.psd"});
    drawn_frames_until_idle(app);
    ASSERT_EQ(app.docs.documents.size(), 3u);
    EXPECT_EQ(app.docs.documents[0].session->name(), "a.orvane");
    EXPECT_EQ(app.docs.documents[2].session->name(), "c.psd");
    EXPECT_EQ(app.docs.active_document, 2u);
    EXPECT_EQ(app.files.background_io, 3u);
    // Three equal entries show that each open ran on the thread of that name and none on the
    // test's own.
    EXPECT_EQ(rec->threads, (std::vector<std::string>{"orvane-file", "orvane-file", "orvane-file"}));
    // A layered file becomes the view's own path; a flat one only its source.
    EXPECT_EQ(app.docs.documents[0].path, "/d/a.orvane");
    EXPECT_FALSE(app.docs.documents[1].path);
    EXPECT_EQ(app.docs.documents[1].source_path, "/d/b.png");
    EXPECT_NE(app.docs.documents[0].view_id, app.docs.documents[1].view_id);
}

// The alert is the path, a line break and the handler's error text; no empty tab is left behind.
TEST(FileJobs, FailedOpenIsAMessageNamingTheFile) {
    App app = windowed_app();
    app.files.file_handlers = recording_handlers(std::make_shared<Recorder>());
    app.queue_open_requests({"/d/broken.bad"});
    frames_until_idle(app);
    EXPECT_TRUE(app.docs.documents.empty());
    ASSERT_EQ(app.messages.alerts.size(), 1u);
    EXPECT_EQ(app.messages.alerts[0], "/d/broken.bad\nThis file is damaged.");
}

// Notes of a successful open are joined by line breaks into a single alert, without the path that
// a failure puts first.
TEST(FileJobs, ImportNotesBecomeOneMessage) {
    App app = windowed_app();
    app.files.file_handlers = recording_handlers(std::make_shared<Recorder>());
    app.queue_open_requests({"/d/notes.orvane"});
    frames_until_idle(app);
    ASSERT_EQ(app.messages.alerts.size(), 1u);
    EXPECT_EQ(app.messages.alerts[0], "first note\nsecond note");
}

// An exception leaving a handler must be caught on the way back, or it would end the program from
// the worker thread. Its own text, "inside", does not reach the user; a general sentence takes its
// place.
TEST(FileJobs, JobThatEndsWithoutAnswerIsReported) {
    App app = windowed_app();
    app.files.file_handlers.open = [](const std::string&) -> FileJobResult { throw std::runtime_error("inside"); };
    app.queue_open_requests({"/d/x.png"});
    frames_until_idle(app);
    ASSERT_EQ(app.messages.alerts.size(), 1u);
    EXPECT_EQ(app.messages.alerts[0], "/d/x.png\nThe file could not be read or written.");
}

// bad_alloc has its own message, unlike other exceptions. The two documents are opened with
// working handlers first, and the throwing ones are put in once the queue is idle, so any loss of
// a tab would come from the failed jobs.
TEST(FileJobs, AJobThatRunsOutOfMemoryAnswersSoAndTheDocumentsStay) {
    App app = windowed_app();
    auto rec = std::make_shared<Recorder>();
    app.files.file_handlers = recording_handlers(rec);
    app.queue_open_requests({"/d/a.orvane", "/d/b.orvane"});
    frames_until_idle(app);
    ASSERT_EQ(app.docs.documents.size(), 2u);
    app.files.file_handlers.open = [](const std::string&) -> FileJobResult { throw std::bad_alloc(); };
    app.files.file_handlers.save = [](const DocumentCopy&, SaveKind, uint64_t, const std::string&,
                                      const ExportOptions&) -> FileJobResult { throw std::bad_alloc(); };
    app.queue_open_requests({"/d/huge.png"});
    // An export fails after the open, so the alerts keep the order of the requests. The open's
    // alert begins with its path, the save's has the sentence alone.
    app.files.file_requests.push_back(
        FileRequest::save(app.docs.documents[0].view_id, SaveKind::Export, "/d/out.tif"));
    frames_until_idle(app);
    const std::vector<std::string> alerts(app.messages.alerts.begin(), app.messages.alerts.end());
    EXPECT_EQ(alerts, (std::vector<std::string>{"/d/huge.png\nNot enough memory to read or write the file",
                                                "Not enough memory to read or write the file"}));
    ASSERT_EQ(app.docs.documents.size(), 2u);
    EXPECT_EQ(app.docs.documents[0].session->name(), "a.orvane");
    EXPECT_EQ(app.docs.documents[1].session->name(), "b.orvane");
}

// The handler blocks on a gate that the test opens only after its five frames. A frame that waited
// for the job would therefore never return, and the test would hang instead of missing the time
// limit.
TEST(FileJobs, GuiThreadNeverWaitsForARunningJob) {
    App app = windowed_app();
    std::promise<void> release;
    // A shared_future can be copied along with the handler that captures it, which a plain future
    // does not allow.
    std::shared_future<void> gate = release.get_future().share();
    app.files.file_handlers.open = [gate](const std::string& path) {
        gate.wait();
        FileJobResult r;
        r.ok = true;
        r.opened = std::make_shared<OpenedDocument>();
        r.opened->session = std::make_unique<test::ScriptedSession>("slow");
        r.opened->path = path;
        return r;
    };
    app.queue_open_requests({"/d/slow.png"});
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 5; ++i) app.run_frame(nullptr);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(2));
    EXPECT_TRUE(app.files.file_job);
    // A running job counts as modal although no dialog was opened here, so it holds back input
    // until the answer is in.
    EXPECT_TRUE(app.modal_open());
    EXPECT_TRUE(app.docs.documents.empty());
    release.set_value();
    frames_until_idle(app);
    EXPECT_EQ(app.docs.documents.size(), 1u);
}

// With a windowless test_run App, one frame must finish both opens. Waiting for idle here would
// hide a job that was put off to a later frame.
TEST(FileJobs, WindowlessRunHasTheNewTabInTheSameFrame) {
    const LanguageGuard language(ui_language());  // the App takes the settings' language
    Settings s = default_settings();
    s.test_run = true;
    App app = App::make(s, true);
    app.files.file_handlers = recording_handlers(std::make_shared<Recorder>());
    app.queue_open_requests({"/d/a.png", "/d/b.png"});
    app.run_frame(nullptr);
    EXPECT_EQ(app.docs.documents.size(), 2u);
}

// The request holds the view_id of "third" while its index drops from 2 to 1 before any frame
// runs. A request kept by index would miss the document or write another one.
TEST(FileJobs, SaveWritesTheViewItNamesEvenAfterAnEarlierTabCloses) {
    App app = windowed_app();
    auto rec = std::make_shared<Recorder>();
    app.files.file_handlers = recording_handlers(rec);
    add_doc(app, "first");
    add_doc(app, "second");
    add_doc(app, "third");
    app.docs.active_document = 2;
    // Save third, then close the first tab before the request starts.
    app.files.file_requests.push_back(FileRequest::save(app.docs.documents[2].view_id, SaveKind::Save, "/d/third.orvane"));
    app.close_document(0);
    frames_until_idle(app);
    EXPECT_EQ(rec->saved_names, std::vector<std::string>{"third"});
    // Index 1 is now "third" and index 0 is "second", which must not receive the path.
    EXPECT_EQ(app.docs.documents[1].path, "/d/third.orvane");
    EXPECT_FALSE(app.docs.documents[0].path);
    EXPECT_EQ(app.messages.status, "Saved /d/third.orvane");
}

// When the view_id no longer matches a tab as the request's turn comes, the save handler is not
// called and no alert appears.
TEST(FileJobs, SaveForAClosedViewIsDropped) {
    App app = windowed_app();
    auto rec = std::make_shared<Recorder>();
    app.files.file_handlers = recording_handlers(rec);
    add_doc(app, "gone");
    app.files.file_requests.push_back(FileRequest::save(app.docs.documents[0].view_id, SaveKind::Save, "/d/gone.orvane"));
    app.close_document(0);
    frames_until_idle(app);
    EXPECT_TRUE(rec->saved_names.empty());
    EXPECT_TRUE(app.messages.alerts.empty());
}

TEST(FileJobs, EditDuringTheSaveKeepsTheChangedMark) {
    App app = windowed_app();
    // The App is declared before the promise, so if an ASSERT returns early the promise is
    // destroyed first. That makes the gate ready with a broken promise, and the worker can finish
    // before the App goes.
    std::promise<void> release;
    std::shared_future<void> gate = release.get_future().share();
    app.files.file_handlers.save = [gate](const DocumentCopy&, SaveKind, uint64_t, const std::string&, const ExportOptions&) {
        gate.wait();
        FileJobResult r;
        r.ok = true;
        return r;
    };
    auto& doc = add_doc(app, "photo");
    doc.edit();
    app.files.file_requests.push_back(FileRequest::save(app.docs.documents[0].view_id, SaveKind::Save, "/d/photo.orvane"));
    // One frame is enough to start the job, and the job takes its copy of the document at that
    // point.
    app.run_frame(nullptr);
    ASSERT_TRUE(app.files.file_job);
    doc.edit();  // after the job took its copy
    release.set_value();
    frames_until_idle(app);
    // The file was written, so the path is taken over, but it lacks the second edit and the
    // document still counts as changed.
    EXPECT_EQ(app.docs.documents[0].path, "/d/photo.orvane");
    EXPECT_TRUE(doc.changed());
    // A save with no edit in between clears it.
    app.files.file_handlers = recording_handlers(std::make_shared<Recorder>());
    app.files.file_requests.push_back(FileRequest::save(app.docs.documents[0].view_id, SaveKind::Save, "/d/photo.orvane"));
    frames_until_idle(app);
    EXPECT_FALSE(doc.changed());
}

// An export leaves the document without a path and out of the recent files, as its own format may
// not hold all of the document. Only the status line tells of it.
TEST(FileJobs, ExportChangesNeitherPathNorRecentFiles) {
    App app = windowed_app();
    app.files.file_handlers = recording_handlers(std::make_shared<Recorder>());
    auto& doc = add_doc(app, "photo");
    doc.edit();
    app.files.file_requests.push_back(FileRequest::save(app.docs.documents[0].view_id, SaveKind::Export, "/d/photo.png"));
    frames_until_idle(app);
    EXPECT_FALSE(app.docs.documents[0].path);
    EXPECT_TRUE(app.run.settings.recent.empty());
    EXPECT_EQ(app.messages.status, "Exported /d/photo.png");
}

TEST(FileJobs, PlainSaveNeverClosesTheTabAndCloseAfterSaveNeedsTheQueueHead) {
    App app = windowed_app();
    app.files.file_handlers = recording_handlers(std::make_shared<Recorder>());
    add_doc(app, "a").edit();
    add_doc(app, "b").edit();
    // The ids are kept because closing a tab renumbers the ones after it: b moves from index 1 to
    // 0 further down.
    const uint64_t a = app.docs.documents[0].view_id, b = app.docs.documents[1].view_id;
    // b waits in the close queue behind a; saving b (a plain save) must not close it.
    app.docs.close_queue = {a, b};
    app.files.file_requests.push_back(FileRequest::save(b, SaveKind::Save, "/d/b.orvane"));
    frames_until_idle(app);
    EXPECT_EQ(app.docs.documents.size(), 2u);
    EXPECT_EQ(app.docs.close_queue, (std::vector<uint64_t>{a, b}));
    // Saving the head closes it.
    app.files.file_requests.push_back(FileRequest::save(a, SaveKind::Save, "/d/a.orvane"));
    frames_until_idle(app);
    // Only a closes. Its save leaves b at the head of the queue, and b stays open although it was
    // saved earlier, since that save finished while a was still in front.
    ASSERT_EQ(app.docs.documents.size(), 1u);
    EXPECT_EQ(app.docs.documents[0].view_id, b);
    EXPECT_EQ(app.docs.close_queue, std::vector<uint64_t>{b});
}

TEST(FileJobs, QuitWithTwoSavesClosesTheWindowAfterTheSecond) {
    App app = windowed_app();
    app.files.file_handlers = recording_handlers(std::make_shared<Recorder>());
    add_doc(app, "a").edit();
    add_doc(app, "b").edit();
    app.run_command(nullptr, "file.exit");
    ASSERT_TRUE(app.run.quit_pending);
    // A copy, because the live queue loses its head after each save. The ids are read from it so
    // that the test does not depend on which document is asked about first.
    const auto queue = app.docs.close_queue;
    app.files.file_requests.push_back(FileRequest::save(queue[0], SaveKind::Save, "/d/a.orvane"));
    frames_until_idle(app);
    // One save of two is done: the quit stays unconfirmed and the queue has moved on to the second
    // view.
    EXPECT_FALSE(app.run.quit_confirmed);
    EXPECT_EQ(app.docs.close_queue, std::vector<uint64_t>{queue[1]});
    app.files.file_requests.push_back(FileRequest::save(queue[1], SaveKind::Save, "/d/b.orvane"));
    frames_until_idle(app);
    EXPECT_TRUE(app.run.quit_confirmed);
}

// A save answered "Save" in the save-changes question closes the document (or lets the
// quit go on) only when it cleared the changed mark; an edit made while the job wrote
// its copy keeps the document open and ends a quit.
TEST(FileJobs, CloseAfterSaveWaitsForTheChangedMarkToClear) {
    // Closing a tab and quitting share the close queue, so both go through the same late edit. For
    // a plain close the two quit flags are merely expected to stay false.
    for (const bool quitting : {false, true}) {
        App app = windowed_app();
        std::promise<void> release;
        std::shared_future<void> gate = release.get_future().share();
        app.files.file_handlers.save = [gate](const DocumentCopy&, SaveKind, uint64_t, const std::string&,
                                              const ExportOptions&) {
            gate.wait();
            FileJobResult r;
            r.ok = true;
            return r;
        };
        auto& doc = add_doc(app, "a");
        doc.edit();
        if (quitting) app.run_command(nullptr, "file.exit");
        else app.run_command(nullptr, "file.close");
        ASSERT_EQ(app.docs.close_queue.size(), 1u) << quitting;
        const uint64_t a = app.docs.close_queue.front();
        app.files.file_requests.push_back(FileRequest::save(a, SaveKind::Save, "/d/a.orvane"));
        app.run_frame(nullptr);
        ASSERT_TRUE(app.files.file_job) << quitting;
        doc.edit();  // after the job took its copy: the file misses it
        release.set_value();
        frames_until_idle(app);
        ASSERT_EQ(app.docs.documents.size(), 1u) << quitting;
        EXPECT_TRUE(doc.changed()) << quitting;
        // The entry is taken out although the document stays open. Left in the queue, it would
        // keep the close or the quit waiting.
        EXPECT_TRUE(app.docs.close_queue.empty()) << quitting;
        EXPECT_FALSE(app.run.quit_confirmed) << quitting;
        EXPECT_FALSE(app.run.quit_pending) << quitting;
    }
}

TEST(FileJobs, RevertReplacesTheTabKeepingItsViewId) {
    App app = windowed_app();
    app.files.file_handlers = recording_handlers(std::make_shared<Recorder>());
    add_doc(app, "other");
    add_doc(app, "photo");
    // The path is set by hand, as add_doc gives the document none and revert needs a file to read
    // again.
    app.docs.documents[1].path = "/d/photo.orvane";
    const uint64_t id = app.docs.documents[1].view_id;
    app.run_command(nullptr, "file.revert");
    frames_until_idle(app);
    ASSERT_EQ(app.docs.documents.size(), 2u);
    // The session is a new one, named "photo.orvane" by the handler instead of "photo", yet the id
    // stays, so whatever refers to the view by id still finds this tab.
    EXPECT_EQ(app.docs.documents[1].view_id, id);
    EXPECT_EQ(app.docs.documents[1].session->name(), "photo.orvane");
}

// a and c have no changes and close at once; b stays with one entry in the queue. The active index
// must come down from 2 to 0, or it would point past the single tab left.
TEST(FileJobs, ClosingDocumentsAsksOnlyForUnsavedSingleWindows) {
    App app = windowed_app();
    add_doc(app, "a");
    add_doc(app, "b").edit();
    add_doc(app, "c");
    app.docs.active_document = 2;
    app.run_command(nullptr, "file.close_all");
    ASSERT_EQ(app.docs.documents.size(), 1u);
    EXPECT_EQ(app.docs.documents[0].session->name(), "b");
    EXPECT_EQ(app.docs.close_queue, std::vector<uint64_t>{app.docs.documents[0].view_id});
    EXPECT_EQ(app.docs.active_document, 0u);
}

TEST(FileJobs, CloseAllAsksAboutTheLastTabFirst) {
    // The tabs are taken from the highest index down, and so come their questions.
    App app = windowed_app();
    add_doc(app, "a").edit();
    add_doc(app, "b");
    add_doc(app, "c").edit();
    add_doc(app, "d").edit();
    app.run_command(nullptr, "file.close_all");
    // b has no changes and is gone, so a, c and d now sit at indexes 0, 1 and 2.
    ASSERT_EQ(app.docs.documents.size(), 3u);
    std::vector<std::string> asked;
    // Each id is looked up again after the tabs have shifted. An id without a tab is skipped,
    // which makes the list too short for the comparison below.
    for (uint64_t view : app.docs.close_queue)
        if (std::optional<size_t> index = app.index_of_view(view)) asked.push_back(app.docs.documents[*index].session->name());
    EXPECT_EQ(asked, (std::vector<std::string>{"d", "c", "a"}));
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

TEST(FileDialog, SaveDialogForAViewClosedMeanwhileIsDropped) {
    App app = test::windowed_app();
    // With the variable unset, the command has to open the dialog; a value inherited from the
    // environment would answer in its place.
    test::ScopedEnv no_answer("ORVANE_SAVE_PATH", std::nullopt);
    test::add_doc(app, "first");
    test::add_doc(app, "second");
    app.docs.active_document = 1;
    app.run_command(nullptr, "file.save");
    auto* dialog = dynamic_cast<FileDialog*>(app.dialogs.top());
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->state().save);
    EXPECT_EQ(dialog->state().name, "second.orvane");
    EXPECT_TRUE(app.modal_open());
    const uint64_t second = app.docs.documents[1].view_id;
    // Closing an earlier tab moves the document; the dialog still names it.
    app.close_document(0);
    dialog->choose("/d/second.orvane");
    app.dialogs.commit_top(app);
    // No frame has run since the commit, so the request is still in the queue and can be read.
    ASSERT_EQ(app.files.file_requests.size(), 1u);
    EXPECT_EQ(app.files.file_requests[0].view, second);
    EXPECT_EQ(app.files.file_requests[0].path, "/d/second.orvane");
    app.files.file_requests.clear();
    // Closed before the answer: nothing is saved.
    app.run_command(nullptr, "file.save");
    // "second" is at index 0 by now, as "first" was closed above, so this closes the dialog's own
    // document.
    app.close_document(0);
    dialog = dynamic_cast<FileDialog*>(app.dialogs.top());
    ASSERT_TRUE(dialog);
    dialog->choose("/d/second.orvane");
    app.dialogs.commit_top(app);
    EXPECT_TRUE(app.files.file_requests.empty());
    // Committing closes the dialog even when its answer is dropped.
    EXPECT_FALSE(app.dialogs.find("file"));
}

// A path in the variable goes straight into a request and no dialog is made. It is set after the
// App is built, so it must be read when the command runs.
TEST(FileDialog, ScriptedAnswersStandForTheDialogs) {
    App app = test::windowed_app();
    test::ScopedEnv open("ORVANE_OPEN_PATH", "/d/scripted.png");
    app.run_command(nullptr, "file.open");
    EXPECT_FALSE(app.dialogs.find("file"));
    ASSERT_EQ(app.files.file_requests.size(), 1u);
    EXPECT_EQ(app.files.file_requests[0].path, "/d/scripted.png");
}

TEST(FileDialog, SaveRequestsCarryTheLastJpegChoicesAsWriterOptions) {
    struct Case {
        // One number carries both format and scans: 3, 4 and 5 mean format 2 with that many scans,
        // so 5 gives format 2 and 5 scans. The other numbers give 3 scans, and 2 is read as format
        // 1.
        int32_t stored;  // the settings' jpeg_format
        uint8_t format;
        uint8_t scans;
    };
    // A number past the usual ones opens the dialog on its nearest choice, which OK saves.
    const Case cases[] = {{0, 0, 3}, {1, 1, 3}, {2, 1, 3}, {3, 2, 3}, {4, 2, 4}, {5, 2, 5}, {6, 2, 3}, {-1, 0, 3}};
    test::ScopedEnv answer("ORVANE_SAVE_PATH", "/d/picture.jpg");
    for (const Case& c : cases) {
        App app = test::windowed_app();
        test::add_doc(app, "picture");
        app.run.settings.jpeg_format = c.stored;
        app.run.settings.jpeg_quality = 7;
        app.run_command(nullptr, "file.save");
        // A JPEG path asks for the options first; OK queues the save with them.
        ASSERT_TRUE(app.dialogs.find("jpeg_options")) << c.stored;
        // The request must wait for the options; queued now, it would go out without them.
        EXPECT_TRUE(app.files.file_requests.empty());
        app.dialogs.commit_top(app);
        ASSERT_EQ(app.files.file_requests.size(), 1u) << c.stored;
        const ExportOptions& o = app.files.file_requests[0].options;
        EXPECT_EQ(o.jpeg_format, c.format) << c.stored;
        EXPECT_EQ(o.jpeg_scans, c.scans) << c.stored;
        EXPECT_EQ(o.jpeg_quality, std::optional<uint8_t>(7)) << c.stored;
        // The dialog changes the JPEG fields only; the rest stays as a default ExportOptions has
        // it.
        EXPECT_EQ(o.bit_depth, ExportOptions{}.bit_depth);
        EXPECT_FALSE(o.omit_metadata);
    }
}

// OK in the options dialogs stores the choices as the settings keep them and queues
// the save of the view the dialog was opened for, with the writer options they name.
TEST(FileDialog, OptionsDialogsStoreTheirChoicesAndQueueTheSave) {
    struct Case {
        const char* path;
        int32_t format, scans;  // JPEG: the dialog's format and scans
        // Also tells the kinds of row apart: 0 marks a JPEG row and any other value a TIFF row,
        // which the quality check at the end of the loop relies on.
        int32_t compression;    // TIFF
        int32_t stored_format;  // the settings' jpeg_format after OK
        // What the queued request must hold. In the TIFF rows the JPEG values are those of
        // untouched settings, format 1 with 3 scans; in the JPEG rows the TIFF compression stays
        // 0.
        uint8_t jpeg_kind, jpeg_scans, tiff_compression;
    };
    const Case cases[] = {
        {"/d/p.jpeg", 2, 4, 0, 4, 2, 4, 0},  // Progressive with 4 scans is stored as 4
        {"/d/p.JPG", 0, 5, 0, 0, 0, 3, 0},   // Baseline ignores the scans
        {"/d/p.jpg", 1, 3, 0, 1, 1, 3, 0},
        {"/d/p.TIFF", 0, 0, 1, 1, 1, 3, 1},  // LZW
        {"/d/p.tif", 0, 0, 2, 1, 1, 3, 2},   // ZIP
    };
    for (const Case& c : cases) {
        test::ScopedEnv answer("ORVANE_SAVE_PATH", c.path);
        App app = test::windowed_app();
        test::add_doc(app, "p");
        test::add_doc(app, "other");
        app.docs.active_document = 0;
        const uint64_t view = app.docs.documents[0].view_id;
        app.run_command(nullptr, "file.save_as");
        ASSERT_TRUE(app.files.file_requests.empty()) << c.path;
        EXPECT_FALSE(app.modal_open()) << c.path;  // options dialogs hold no keys
        // The type of the dialog on top shows which options the extension led to, in upper or
        // lower case. The choices are changed through references, as its controls would do, and
        // take effect at the commit.
        if (auto* jpeg = dynamic_cast<JpegOptionsDialog*>(app.dialogs.top())) {
            jpeg->choices().format = c.format;
            jpeg->choices().scans = c.scans;
            jpeg->choices().quality = 6;
        } else if (auto* tiff = dynamic_cast<TiffOptionsDialog*>(app.dialogs.top())) {
            tiff->compression() = c.compression;
        } else {
            FAIL() << c.path << ": no options dialog";
        }
        app.close_document(1);  // another tab closing does not lose the target
        app.dialogs.commit_top(app);
        ASSERT_EQ(app.files.file_requests.size(), 1u) << c.path;
        const FileRequest& r = app.files.file_requests[0];
        EXPECT_EQ(r.view, view);
        EXPECT_EQ(r.path, c.path);
        // Save As queues the same kind as a plain save; it differs in asking for a path again.
        EXPECT_EQ(r.save_kind, SaveKind::Save);
        EXPECT_EQ(r.options.jpeg_format, c.jpeg_kind) << c.path;
        EXPECT_EQ(r.options.jpeg_scans, c.jpeg_scans) << c.path;
        EXPECT_EQ(r.options.tiff_compression, c.tiff_compression) << c.path;
        EXPECT_EQ(app.run.settings.jpeg_format, c.stored_format) << c.path;
        EXPECT_EQ(app.run.settings.tiff_compression, c.tiff_compression) << c.path;
        // The quality is set for JPEG rows alone; a TIFF request must carry none.
        if (c.compression == 0) EXPECT_EQ(r.options.jpeg_quality, std::optional<uint8_t>(6)) << c.path;
        else EXPECT_FALSE(r.options.jpeg_quality) << c.path;
    }
    // The document closed while its options dialog was open: nothing is saved.
    test::ScopedEnv answer("ORVANE_SAVE_PATH", "/d/p.jpg");
    App app = test::windowed_app();
    test::add_doc(app, "p");
    app.run_command(nullptr, "file.save_as");
    ASSERT_TRUE(app.dialogs.find("jpeg_options"));
    app.close_document(0);
    app.dialogs.commit_top(app);
    EXPECT_TRUE(app.files.file_requests.empty());
    // An extension only close to JPEG queues the save at once.
    App other = test::windowed_app();
    // ".jpe" is not among the extensions that open the JPEG options, so the request is queued
    // without any dialog.
    test::ScopedEnv jpe("ORVANE_SAVE_PATH", "/d/p.jpe");
    test::add_doc(other, "p");
    other.run_command(nullptr, "file.save_as");
    EXPECT_FALSE(other.dialogs.top());
    EXPECT_EQ(other.files.file_requests.size(), 1u);
}

// No handlers are put in here, so the App's own answer. Only the path line and the presence of
// some text after it are checked, which leaves the reader free to change its wording.
TEST(FileJobs, WithoutAReaderTheOpenFailsWithTheReadersMessage) {
    App app = test::windowed_app();
    app.queue_open_requests({"/d/picture.xyz"});
    frames_until_idle(app);
    ASSERT_EQ(app.messages.alerts.size(), 1u);
    EXPECT_TRUE(app.messages.alerts[0].starts_with("/d/picture.xyz\n")) << app.messages.alerts[0];
    EXPECT_GT(app.messages.alerts[0].size(), std::string("/d/picture.xyz\n").size());
    EXPECT_TRUE(app.docs.documents.empty());
}

}  // namespace
}  // namespace orvane
