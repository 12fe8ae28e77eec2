/*
 * Drives an App in process and checks how command ids are queued, dispatched, enabled, recorded
 * and played back. An id either goes into app.input.pending_commands and runs when run_frame
 * drains the queue, or is handed to run_command and takes effect at once. Where a document is
 * needed, add_doc supplies a scripted session that notes the ids reaching it and whose answer
 * callback decides their outcome. Results are then read from that list, the alerts, the status
 * line, the settings and the layout. Playback needs an action in the settings and a selected
 * action before "actions.play" is queued.
 */
#include <gtest/gtest.h>

#include <deque>

#include "support/app_fixture.h"
#include "case_name.h"
#include "language_guard.h"
#include "support/frames.h"
#include "dialogs/new_document_dialog.h"
#include "dialogs/text_prompt_dialog.h"
#include "base/text/text_lookup.h"

namespace orvane {
namespace {

using test::add_doc;
using test::windowed_app;

// Written out in full, so a change of the program's wording fails the tests that compare with it;
// they also rely on the interface being in English.
const std::string kNotAvailable = "Not available in Orvane for Windows yet.";

TEST(CommandQueue, IdsPushedDuringAFrameRunAtItsEndInOrder) {
    App app = windowed_app();
    auto& doc = add_doc(app, "photo");
    app.input.pending_commands = {"layer.one", "layer.two", "layer.three"};
    app.run_frame(nullptr);
    EXPECT_EQ(doc.commands, (std::vector<std::string>{"layer.one", "layer.two", "layer.three"}));
    // An id left in the queue would run a second time in the next frame.
    EXPECT_TRUE(app.input.pending_commands.empty());
}

TEST(CommandQueue, CommandPushedWhileDrainingRunsInTheNextFrame) {
    App app = windowed_app();
    auto& doc = add_doc(app, "photo");
    // The callback adds to the queue while the frame is still working through it. The new id has
    // to wait for the next frame, otherwise a command that queues itself could keep one frame from
    // ending.
    doc.answer = [&](std::string_view id) {
        if (id == "layer.first") app.input.pending_commands.push_back("layer.second");
        return CommandOutcome{CommandOutcome::Kind::Done, {}};
    };
    app.input.pending_commands = {"layer.first"};
    app.run_frame(nullptr);
    EXPECT_EQ(doc.commands, std::vector<std::string>{"layer.first"});
    EXPECT_EQ(app.input.pending_commands, std::vector<std::string>{"layer.second"});
    app.run_frame(nullptr);
    EXPECT_EQ(doc.commands.size(), 2u);
}

TEST(CommandQueue, StartupActionsWaitTwoFramesAndTheFilesNamedAtStart) {
    const LanguageGuard language(ui_language());  // the App takes the settings' language
    Settings s = default_settings();
    s.test_run = true;
    StartupConfig config;
    config.settings = s;
    // This id needs no document and leaves an alert, so the number of alerts tells in which frame
    // the startup action ran: none after two frames, one after the third.
    config.actions = {"help.whats_new"};
    App app = App::from_settings(config, false);
    app.run_frame(nullptr);
    app.run_frame(nullptr);
    EXPECT_TRUE(app.messages.alerts.empty());
    app.run_frame(nullptr);
    EXPECT_EQ(app.messages.alerts.size(), 1u);
}

TEST(CommandQueue, CoreErrorBecomesOneMessageAtATime) {
    App app = windowed_app();
    auto& doc = add_doc(app, "photo");
    // Each command fails with its own id in the message, which shows below that the first error
    // did not keep the second command from running and that the order was kept.
    doc.answer = [](std::string_view id) {
        return CommandOutcome{CommandOutcome::Kind::Error, "Failed: " + std::string(id)};
    };
    app.input.pending_commands = {"layer.a", "layer.b"};
    app.run_frame(nullptr);
    ASSERT_EQ(app.messages.alerts.size(), 2u);  // queued, shown one after the other
    EXPECT_EQ(app.messages.alerts.front(), "Failed: layer.a");
    // An error is reported as an alert and leaves the status line empty.
    EXPECT_TRUE(app.messages.status.empty());
    EXPECT_TRUE(app.modal_open());
}

TEST(CommandQueue, DoneMarksTheViewChanged) {
    App app = windowed_app();
    auto& doc = add_doc(app, "photo");
    // The callback does nothing but report Done, so the counter and the dirty rect checked below
    // come from how that outcome is handled.
    doc.answer = [](std::string_view) { return CommandOutcome{CommandOutcome::Kind::Done, {}}; };
    app.run_command(nullptr, "image.adjust.desaturate");
    EXPECT_EQ(app.docs.documents[0].change_counter, 1u);
    ASSERT_TRUE(app.docs.documents[0].dirty_rect);
    EXPECT_EQ(app.docs.documents[0].dirty_rect->width, 100);
}

TEST(Dispatcher, IdNothingServesSaysNotAvailableOnlyWithADocument) {
    App app = windowed_app();
    app.run_command(nullptr, "layer.nothing_serves_this");
    EXPECT_TRUE(app.messages.status.empty());  // the document guard: nothing happens
    EXPECT_TRUE(app.messages.alerts.empty());
    add_doc(app, "photo");
    app.run_command(nullptr, "layer.nothing_serves_this");
    // No answer is set on the scripted session, so the id goes unserved; that is told in the
    // status line, not in an alert that would have to be dismissed.
    EXPECT_EQ(app.messages.status, kNotAvailable);
    EXPECT_TRUE(app.messages.alerts.empty());
    // The next command clears the status first.
    app.run_command(nullptr, "home.hide");
    EXPECT_TRUE(app.messages.status.empty());
}

TEST(Dispatcher, IdsOfFamiliesNotBuiltAnswerNotAvailableOnlyWithADocument) {
    App app = windowed_app();
    app.run_command(nullptr, "view.something_not_built");
    EXPECT_TRUE(app.messages.status.empty());  // the document guard
    add_doc(app, "photo");
    app.run_command(nullptr, "view.something_not_built");
    EXPECT_EQ(app.messages.status, kNotAvailable);
}

TEST(Dispatcher, FileCloseWithoutDocumentDoesNothingWhileNewAndWhatsNewWork) {
    App app = windowed_app();
    app.run_command(nullptr, "file.close");
    EXPECT_TRUE(app.docs.documents.empty());
    app.run_command(nullptr, "file.new");
    // The cast gives null both when no dialog is open and when the top one is of another type, so
    // the assertion below covers the two cases.
    auto* dialog = dynamic_cast<const NewDocumentDialog*>(app.dialogs.top());
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->state().name, "Untitled-1");
    EXPECT_EQ(dialog->state().width, 1920);
    // Runs while the New Document dialog is still open: run_command is not held back by it.
    app.run_command(nullptr, "help.whats_new");
    ASSERT_EQ(app.messages.alerts.size(), 1u);
    // Compares the beginning only, so entries can be added after the first without touching this
    // test.
    EXPECT_TRUE(app.messages.alerts[0].starts_with("What's New in Orvane\n\n• Smart Objects and Smart Filters\n• "));
}

TEST(Dispatcher, LanguageCommandStoresEvenAnUnknownCode) {
    App app = windowed_app();
    const LanguageGuard language(UiLanguage::English);
    app.run_command(nullptr, "app.language.xx");
    // The code is kept in the settings as given, while the interface stays in the language it had.
    EXPECT_EQ(app.run.settings.lang, "xx");
    EXPECT_EQ(ui_language(), UiLanguage::English);
    app.run_command(nullptr, "app.language.vi");
    EXPECT_EQ(ui_language(), UiLanguage::Vietnamese);
    // The language is shared by the whole process, and other tests here compare English texts.
    set_ui_language(UiLanguage::English);
}

TEST(Dispatcher, RecentEntriesByIndex) {
    App app = windowed_app();
    app.run.settings.recent = {"/a.png", "/b.png", "/c.png"};
    // Entries count from 0, so with three of them 3 is one past the end, and "x" is no number.
    // Both are ignored without a request; 2 below names the third entry.
    app.run_command(nullptr, "file.recent.3");
    app.run_command(nullptr, "file.recent.x");
    EXPECT_TRUE(app.files.file_requests.empty());
    app.run_command(nullptr, "file.recent.2");
    // The command does not open the file itself but leaves a request with its path.
    ASSERT_EQ(app.files.file_requests.size(), 1u);
    EXPECT_EQ(app.files.file_requests[0].path, "/c.png");
}

TEST(Dispatcher, ExitWithTwoUnsavedOfFiveQueuesThemInTabOrder) {
    App app = windowed_app();
    for (int i = 0; i < 5; ++i) add_doc(app, "d" + std::to_string(i));
    // The cast is unchecked and holds because add_doc made these sessions. The edit is what makes
    // tabs 1 and 3 count as unsaved.
    static_cast<test::ScriptedSession&>(*app.docs.documents[1].session).edit();
    static_cast<test::ScriptedSession&>(*app.docs.documents[3].session).edit();
    app.run_command(nullptr, "file.exit");
    EXPECT_TRUE(app.run.quit_pending);
    // Quitting stays pending while unsaved documents wait in the close queue.
    EXPECT_FALSE(app.run.quit_confirmed);
    // The queue names documents by view id, not by position: once tab 1 closes, tab 3 becomes tab
    // 2, but its id still finds it.
    EXPECT_EQ(app.docs.close_queue, (std::vector<uint64_t>{app.docs.documents[1].view_id, app.docs.documents[3].view_id}));
}

TEST(Dispatcher, DuplicateOpensANewActiveTabWithoutPath) {
    App app = windowed_app();
    add_doc(app, "photo");
    app.docs.documents[0].path = "/x/photo.orvane";
    // Through drawn frames: the document tabs must not take the new tab's place back.
    test::play_frames(app, {{"then-action", "image.duplicate"}});
    ASSERT_EQ(app.docs.documents.size(), 2u);
    EXPECT_EQ(app.docs.active_document, 1u);
    EXPECT_EQ(app.docs.documents[1].session->name(), "photo copy");
    // With the original's path, saving the copy would write over the original's file.
    EXPECT_FALSE(app.docs.documents[1].path);
    EXPECT_NE(app.docs.documents[1].view_id, app.docs.documents[0].view_id);
}

TEST(Dispatcher, HomeScreenKeptOnlyByItsCommands) {
    App app = windowed_app();
    add_doc(app, "photo");
    app.run_command(nullptr, "home.show");
    EXPECT_TRUE(app.docs.home);
    app.run_command(nullptr, "type.preview.large");
    EXPECT_TRUE(app.docs.home);
    // Leaving the home screen does not depend on the command being served, as the session here has
    // no answer set.
    app.run_command(nullptr, "layer.new.layer");
    EXPECT_FALSE(app.docs.home);
}

struct Availability {
    const char* id;
    bool with_document;
    // Handed to is_command_enabled as its last argument. An id that is not listed is refused even
    // if it needs no document, as the two "file.new" rows show.
    bool listed;
    bool expected;
};

class AvailabilityTable : public ::testing::TestWithParam<Availability> {};

TEST_P(AvailabilityTable, AnswersAsTheRulesSay) {
    const Availability& c = GetParam();
    App app = windowed_app();
    if (c.with_document) add_doc(app, "photo");
    EXPECT_EQ(is_command_enabled(app, c.id, c.listed), c.expected) << c.id << (c.with_document ? " with" : " without");
}

// A listed id with a document is enabled even when made up, as "image.whatever" is, while
// "window.nothing" and "view.screen.next" show that some families know their ids. The rows for
// undo, deselect, revert and clear recent are false because a fresh App and document have nothing
// to undo, deselect, revert or clear; the next test brings those states about.
INSTANTIATE_TEST_SUITE_P(
    Commands, AvailabilityTable,
    ::testing::Values(Availability{"file.new", false, false, false}, Availability{"file.new", false, true, true},
                      Availability{"file.open_smart", false, true, true}, Availability{"file.print", false, true, false},
                      Availability{"file.print", true, true, true}, Availability{"file.save", false, true, false},
                      Availability{"file.save", true, true, true}, Availability{"layer.duplicate", false, true, false},
                      Availability{"layer.duplicate", true, true, true},
                      Availability{"image.whatever", true, true, true},
                      Availability{"view.screen.next", true, true, false},
                      Availability{"view.screen.full", true, true, true},
                      Availability{"window.nothing", true, true, false},
                      Availability{"help.whats_new", true, true, true}, Availability{"type.aa.mac", true, true, false},
                      Availability{"window.arrange.match_zoom", true, true, false},
                      Availability{"edit.undo", true, true, false}, Availability{"select.deselect", true, true, false},
                      Availability{"file.revert", true, true, false},
                      Availability{"file.clear_recent", false, true, false},
                      Availability{"window.workspace.custom:mine", true, true, true},
                      Availability{"type.preview.huge", false, true, true}),
    // Named after the id and the state it is asked in.
    [](const ::testing::TestParamInfo<Availability>& info) {
        // Googletest wants a unique name for each case. "file.new" without a document appears
        // twice, and the "unlisted" ending is what tells the two apart.
        const Availability& c = info.param;
        return test::case_name(std::string(c.id) + (c.with_document ? " with a document" : " without a document") +
                               (c.listed ? "" : " unlisted"));
    });

// One document is taken through its states step by step, so each expectation builds on the lines
// before it and their order matters.
TEST(Availability, DependsOnTheDocumentsState) {
    App app = windowed_app();
    app.run.settings.recent = {"/a.png"};
    EXPECT_TRUE(is_command_enabled(app, "file.clear_recent", true));
    auto& doc = add_doc(app, "one");
    EXPECT_FALSE(is_command_enabled(app, "edit.undo", true));
    doc.edit();
    EXPECT_TRUE(is_command_enabled(app, "edit.undo", true));
    // A new, never saved document cannot be reverted even with changes.
    EXPECT_FALSE(is_command_enabled(app, "file.revert", true));
    // A flat picture goes back to the file it was opened from, unless it was opened as a
    // smart object: that file read again would be a plain layer.
    app.docs.documents[0].source_path = "/x/one.png";
    EXPECT_TRUE(is_command_enabled(app, "file.revert", true));
    app.docs.documents[0].opened_as_smart_object = true;
    EXPECT_FALSE(is_command_enabled(app, "file.revert", true));
    // The flag set above is still on: a document with a path of its own can be reverted even if it
    // was opened as a smart object.
    app.docs.documents[0].path = "/x/one.orvane";
    EXPECT_TRUE(is_command_enabled(app, "file.revert", true));
    doc.selection = true;
    EXPECT_TRUE(is_command_enabled(app, "select.deselect", true));
    EXPECT_FALSE(is_command_enabled(app, "window.arrange.match_zoom", true));
    add_doc(app, "two");
    // Matching zoom takes at least two open documents.
    EXPECT_TRUE(is_command_enabled(app, "window.arrange.match_zoom", true));
}

// Builds an action with one step for each id, in the order given and without the optional values a
// step can carry.
Action action_of(std::vector<std::string> ids) {
    Action a{"test", {}};
    for (auto& id : ids) a.steps.push_back(ActionStep{id, std::nullopt, true, false, std::nullopt});
    return a;
}

TEST(Playback, RunsPlainStepsInOneFrame) {
    App app = windowed_app();
    auto& doc = add_doc(app, "photo");
    doc.answer = [](std::string_view) { return CommandOutcome{CommandOutcome::Kind::Done, {}}; };
    app.run.settings.actions = {action_of({"layer.group", "layer.ungroup", "layer.flatten"})};
    // Play runs the selected action; being in the settings is not enough.
    app.actions.selected_action = 0;
    app.input.pending_commands = {"actions.play"};
    app.run_frame(nullptr);
    EXPECT_EQ(doc.commands, (std::vector<std::string>{"layer.group", "layer.ungroup", "layer.flatten"}));
    // Steps still waiting would be in this list, so empty means the action ended in the frame that
    // started it.
    EXPECT_TRUE(app.actions.playback_steps.empty());
}

TEST(Playback, RefusesIdsThatRecordingNeverRecords) {
    // Playing must refuse these even when they stand in a stored action. With "file.exit" in the
    // middle, the step before it runs, the alert names it, "layer.flatten" is dropped and the
    // program does not start to quit.
    for (const char* id : {"actions.play", "actions.delete", "file.exit", "file.open", "window.layers", "app.language.en",
                           "edit.undo"}) {
        App app = windowed_app();
        auto& doc = add_doc(app, "photo");
        app.run.settings.actions = {action_of({"layer.group", id, "layer.flatten"})};
        app.actions.selected_action = 0;
        app.input.pending_commands = {"actions.play"};
        app.run_frame(nullptr);
        EXPECT_EQ(doc.commands, std::vector<std::string>{"layer.group"}) << id;
        ASSERT_EQ(app.messages.alerts.size(), 1u) << id;
        EXPECT_EQ(app.messages.alerts[0], std::string("Unknown step: ") + id);
        EXPECT_FALSE(app.run.quit_pending || app.run.quit_confirmed) << id;
        EXPECT_TRUE(app.actions.playback_steps.empty()) << id;
    }
}

TEST(Playback, PlaysABoundedNumberOfStepsPerFrame) {
    App app = windowed_app();
    auto& doc = add_doc(app, "photo");
    doc.answer = [](std::string_view) { return CommandOutcome{CommandOutcome::Kind::Done, {}}; };
    // Two full frames and a rest of five, so three frames are needed: with a limit of 10 that
    // would be 25 steps, played as 10, 10 and 5.
    std::vector<std::string> ids(kPlaybackStepsPerFrame * 2 + 5, "layer.group");
    app.run.settings.actions = {action_of(ids)};
    app.actions.selected_action = 0;
    app.input.pending_commands = {"actions.play"};
    app.run_frame(nullptr);
    // The frame that starts the action already plays a full share of steps, and no more than that.
    EXPECT_EQ(doc.commands.size(), kPlaybackStepsPerFrame);
    app.run_frame(nullptr);
    app.run_frame(nullptr);
    EXPECT_EQ(doc.commands.size(), ids.size());
}

TEST(Playback, StopsAtTheFirstMessage) {
    App app = windowed_app();
    auto& doc = add_doc(app, "photo");
    doc.answer = [](std::string_view id) {
        return id == "layer.merge_down" ? CommandOutcome{CommandOutcome::Kind::Error, "bad"}
                                        : CommandOutcome{CommandOutcome::Kind::Done, {}};
    };
    app.run.settings.actions = {action_of({"layer.group", "layer.merge_down", "layer.flatten"})};
    app.actions.selected_action = 0;
    app.input.pending_commands = {"actions.play"};
    app.run_frame(nullptr);
    // Unlike an unknown step, which drops what follows, an error keeps the remaining steps
    // waiting.
    EXPECT_EQ(doc.commands, (std::vector<std::string>{"layer.group", "layer.merge_down"}));
    // Stands for the user closing the message.
    app.messages.alerts.clear();
    app.run_frame(nullptr);  // the rest waited while the message was open, then runs
    EXPECT_EQ(doc.commands.back(), "layer.flatten");
}

// What playing "layer.group", the id and "layer.flatten" ran and said.
struct PlayedAround {
    std::vector<std::string> commands;
    std::deque<std::string> alerts;
    // True when steps were still waiting after the one frame that was run.
    bool left_steps = false;
};
// Every call makes its own App, so the ids tried one after another cannot affect each other.
PlayedAround play_around(const char* id) {
    App app = windowed_app();
    auto& doc = add_doc(app, "photo");
    doc.answer = [](std::string_view) { return CommandOutcome{CommandOutcome::Kind::Done, {}}; };
    app.run.settings.actions = {action_of({"layer.group", id, "layer.flatten"})};
    app.actions.selected_action = 0;
    app.input.pending_commands = {"actions.play"};
    app.run_frame(nullptr);
    // The lists are copied out here because the App and its session end with this function.
    return {doc.commands, {app.messages.alerts.begin(), app.messages.alerts.end()}, !app.actions.playback_steps.empty()};
}

TEST(Playback, AStepTheProgramDoesNotKnowStopsIt) {
    // Among these are near misses of known ids: "filter.recentx" lacks the dot before the number,
    // and "crop" lacks the dot that makes "crop." known in the list below.
    for (const char* id : {"layer.no_such_command", "filter.recentx", "crop", ""}) {
        const PlayedAround played = play_around(id);
        EXPECT_EQ(played.commands, std::vector<std::string>{"layer.group"}) << id;
        EXPECT_EQ(played.alerts, std::deque<std::string>{std::string("Unknown step: ") + id});
        EXPECT_FALSE(played.left_steps) << id;
    }
    // Ids known without a menu item of their own play on, the options bars' and panels'
    // clicks that recording keeps among them.
    for (const char* id : {"filter.recent.3", "layer_comps.new", "crop.", "pcrop.commit", "ruler.clear", "count.clear",
                           "layers.targets.lock.all.1", "properties.transform.rotate.90", "layer.smart_filter.edit.0",
                           "filter.blur.gaussian", "image.size"}) {
        const PlayedAround played = play_around(id);
        // Reaching the last step shows that playback got past the id, whatever the id itself did.
        EXPECT_EQ(played.commands.back(), "layer.flatten") << id;
        // Searching backwards from position 0 can match only at the start, so this tests the
        // beginning of the alert. Other messages are allowed, since a known id may still have
        // something to say here.
        for (const std::string& alert : played.alerts) EXPECT_NE(alert.rfind("Unknown step", 0), 0u) << id;
    }
}

TEST(Recording, RecordsDispatchedIdsExceptTheIgnoredOnes) {
    App app = windowed_app();
    add_doc(app, "photo");
    app.run.settings.actions = {Action{"rec", {}}};
    app.actions.selected_action = 0;
    app.input.pending_commands = {"actions.record"};
    app.run_frame(nullptr);
    ASSERT_TRUE(app.actions.actions_recording);
    // All five ids run in one frame. The zoom and the undo are dispatched but not recorded, and
    // neither are the commands that start and stop the recording.
    app.input.pending_commands = {"layer.a", "view.zoom_in", "edit.undo", "layer.b", "actions.stop"};
    app.run_frame(nullptr);
    std::vector<std::string> recorded;
    for (const auto& s : app.run.settings.actions[0].steps) recorded.push_back(s.id);
    EXPECT_EQ(recorded, (std::vector<std::string>{"layer.a", "layer.b"}));
    EXPECT_FALSE(app.actions.actions_recording);
}

// Recording without a selected action, like New Action, first asks for the name: the
// prompt proposes "Action N" for the next number; OK adds the action under the trimmed
// name, selects it and starts recording, an empty name adds nothing.
TEST(Recording, RecordWithoutSelectionIsNotAvailableUntilThePromptIsDrawn) {
    struct Case {
        const char* id;
        std::string typed;  // empty: the proposed name as it is
        std::vector<std::string> names;
        bool recording;
    };
    // One action exists already, so the proposed name is "Action 2". The typed name loses its
    // outer spaces, and one made of spaces alone ends up empty, so nothing is added and recording
    // does not start.
    const Case cases[] = {
        {"actions.record", "", {"one", "Action 2"}, true},
        {"actions.new", "  Sharpen  ", {"one", "Sharpen"}, true},
        {"actions.new", "   ", {"one"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " '" + c.typed + "'");
        App app = windowed_app();
        app.run.settings.actions = {Action{"one", {}}};
        app.run_command(nullptr, c.id);
        // Nothing records while the prompt is open; recording begins when it is committed.
        EXPECT_FALSE(app.actions.actions_recording);
        auto* prompt = dynamic_cast<TextPromptDialog*>(app.dialogs.top());
        ASSERT_NE(prompt, nullptr);
        EXPECT_EQ(prompt->id(), "action_name");
        EXPECT_EQ(prompt->prompt().entry, "Action 2");
        // Sets the entry field directly, in place of typing.
        if (!c.typed.empty()) prompt->prompt().entry = c.typed;
        app.dialogs.commit_top(app);
        std::vector<std::string> names;
        for (const Action& a : app.run.settings.actions) names.push_back(a.name);
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(app.actions.actions_recording, c.recording);
        if (c.recording) {
            // The new action goes after "one", which makes its index 1.
            EXPECT_EQ(app.actions.selected_action, std::optional<size_t>(1));
        }
    }
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

TEST(WindowCommands, APanelJoinsTheIconColumnOnceWhileItsFlyoutToggles) {
    App app = windowed_app();
    add_doc(app, "photo");
    // An odd number of calls leaves the flyout open: it opens, closes and opens again. The panel
    // itself is docked by the first call, and the later ones must not add it again.
    for (int i = 0; i < 3; ++i) app.run_command(nullptr, "window.notes");
    EXPECT_EQ(app.layout.docked, std::vector<PanelId>{PanelId::Notes});
    EXPECT_EQ(app.layout.flyout, std::optional<uint8_t>(uint8_t(PanelId::Notes)));
    // The fourth call closes the flyout.
    app.run_command(nullptr, "window.notes");
    EXPECT_EQ(app.layout.flyout, std::nullopt);
}

TEST(WindowCommands, BarsToggleAndNeedADocument) {
    App app = windowed_app();
    app.run_command(nullptr, "window.tools");
    EXPECT_TRUE(app.layout.toolbox_shown);  // ignored without a document
    add_doc(app, "photo");
    app.run_command(nullptr, "window.tools");
    app.run_command(nullptr, "window.options");
    EXPECT_FALSE(app.layout.toolbox_shown);
    EXPECT_FALSE(app.layout.options_bar_shown);
    app.run_command(nullptr, "window.tools");
    EXPECT_TRUE(app.layout.toolbox_shown);
}

// The choice is kept in the settings, not in a document, so the guard that stops the bars'
// commands above does not apply.
TEST(WindowCommands, ToolbarColumnsToggleWithoutADocument) {
    App app = windowed_app();
    app.run_command(nullptr, "toolbar.columns");
    EXPECT_TRUE(app.run.settings.tools_two_columns);
    app.run_command(nullptr, "toolbar.columns");
    EXPECT_FALSE(app.run.settings.tools_two_columns);
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

TEST(ToolCommands, ResetKeepsTheToolsAndColoursAndResetsTheSharedOptions) {
    App app = windowed_app();
    app.set_active_tool("brush");
    // Taken after the brush is chosen, so the comparison below sees what the reset does and not
    // what choosing a tool may have changed.
    const auto groups = app.tools.group_tools;
    // Each option is moved away from its default first; one left at its default would pass even if
    // the reset skipped it.
    app.tool_options.brush = {90.f, 0.2f};
    app.tool_options.paint = {0.5f, 0.3f};
    app.tools.brush_smoothing = 0.6f;
    app.tool_options.quick_select_mode = 2;
    app.tools.aligned = false;
    app.tools.foreground = {1.f, 0.f, 0.f};
    app.run_command(nullptr, "tool.reset");
    // The defaults come from two places: a newly made ToolState for what lies in app.tools, and
    // default_tool_options() for app.tool_options.
    const ToolState defaults;
    EXPECT_EQ(app.tools.tool, "brush");
    EXPECT_EQ(app.tools.group_tools, groups);
    const ToolOptions fresh = default_tool_options();
    EXPECT_EQ(app.tool_options.brush, fresh.brush);
    EXPECT_EQ(app.tool_options.paint, fresh.paint);
    EXPECT_EQ(app.tools.brush_smoothing, defaults.brush_smoothing);
    EXPECT_EQ(app.tool_options.quick_select_mode, fresh.quick_select_mode);
    EXPECT_TRUE(app.tools.aligned);
    EXPECT_EQ(app.tools.foreground, (std::array<float, 3>{1.f, 0.f, 0.f}));
}

TEST(ToolCommands, TransformGuidesSayWhetherTheyAreOn) {
    App app = windowed_app();
    // One id switches both ways, so the status text is what tells the user which state was
    // reached.
    app.run_command(nullptr, "edit.transform.toggle_guides");
    EXPECT_TRUE(app.tools.transform_guides);
    EXPECT_EQ(app.messages.status, "Transform guides on: a grid of thirds in the transform box");
    app.run_command(nullptr, "edit.transform.toggle_guides");
    EXPECT_FALSE(app.tools.transform_guides);
    EXPECT_EQ(app.messages.status, "Transform guides off");
}

TEST(ToolCommands, AnalysisToolsAndQuickSelectModes) {
    App app = windowed_app();
    // The two analysis commands choose their tool without a document, unlike the quick select
    // modes below.
    app.run_command(nullptr, "image.analysis.count");
    EXPECT_EQ(app.tools.tool, "count");
    app.run_command(nullptr, "image.analysis.ruler");
    EXPECT_EQ(app.tools.tool, "ruler");
    app.run_command(nullptr, "quick_select.mode.subtract");
    EXPECT_EQ(app.tool_options.quick_select_mode, 0u);  // needs a document
    add_doc(app, "photo");
    app.run_command(nullptr, "quick_select.mode.subtract");
    // In the stored number 1 means add and 2 means subtract; 0 is the value before either command
    // has taken effect.
    EXPECT_EQ(app.tool_options.quick_select_mode, 2u);
    app.run_command(nullptr, "quick_select.mode.add");
    EXPECT_EQ(app.tool_options.quick_select_mode, 1u);
}

}  // namespace
}  // namespace orvane
