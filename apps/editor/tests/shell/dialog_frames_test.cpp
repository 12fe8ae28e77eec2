// The dialog stack through whole frames, as a windowless snapshot run draws them: the
// dialogs phase draws the top dialog only, so its keys and buttons answer it alone, and
// the state snapshot names the top-most named dialog.
#include <gtest/gtest.h>

#include "base/json/json_record.h"

#include <string>
#include <vector>

#include "dialogs/file_dialog.h"
#include "scripted/state_snapshot.h"
#include "shell/snapshot_run.h"
#include "support/app_fixture.h"
#include "support/test_support.h"

namespace orvane {
namespace {

// Plays the steps ("then-action app.about", "key Escape") in the frames of a windowless
// run over `app`.
void play(App& app, const std::vector<std::pair<std::string, std::string>>& steps) {
    std::vector<InputStep> parsed;
    for (const auto& [kind, value] : steps) {
        auto step = parse_test_step(kind, value);
        ASSERT_TRUE(step) << kind << " " << value;
        parsed.push_back(*step);
    }
    const auto image = test::scratch_folder("dialog-frames") / "last.png";
    auto error = run_windowless(app, {640.f, 480.f}, parsed, image);
    ASSERT_FALSE(error) << *error;
}

std::vector<std::string> open_ids(const App& app) {
    std::vector<std::string> out;
    for (const auto& d : app.dialogs.open_dialogs()) out.emplace_back(d->id());
    return out;
}

// The snapshot's "dialog" value as text ("null" when none).
std::string snapshot_dialog(const App& app) {
    auto state = parse_json<JsonValue>(state_snapshot_text(app));
    if (!state) return "<unreadable>";
    const JsonValue* v = state->find("dialog");
    if (!v) return "<missing>";
    return v->kind() == JsonValue::Kind::String ? v->as_string() : std::string("null");
}

TEST(DialogFrames, EscapeCancelsTheTopDialogOnly) {
    App app = test::windowed_app();
    test::add_doc(app, "photo");  // the snapshot names dialogs when a document is open
    play(app, {{"then-action", "app.about"}, {"then-action", "file.new"}});
    EXPECT_EQ(open_ids(app), (std::vector<std::string>{"about", "new_document"}));
    EXPECT_EQ(snapshot_dialog(app), "about");  // New Document is never named
    play(app, {{"key", "Escape"}});
    EXPECT_EQ(open_ids(app), (std::vector<std::string>{"about"}));
    EXPECT_EQ(app.docs.documents.size(), 1u);  // cancelled: no document made
    // About answers only its OK button.
    play(app, {{"key", "Escape"}});
    EXPECT_EQ(open_ids(app), (std::vector<std::string>{"about"}));
    EXPECT_EQ(snapshot_dialog(app), "about");
}

TEST(DialogFrames, SnapshotNamesTheTopDialog) {
    App app = test::windowed_app();
    test::add_doc(app, "photo");
    EXPECT_EQ(snapshot_dialog(app), "null");
    play(app, {{"then-action", "app.about"}, {"then-action", "actions.new"}});
    EXPECT_EQ(open_ids(app), (std::vector<std::string>{"about", "action_name"}));
    EXPECT_EQ(snapshot_dialog(app), "action_name");
    auto state = parse_json<JsonValue>(state_snapshot_text(app));
    ASSERT_TRUE(state.ok());
    EXPECT_TRUE(state->find("about")->as_bool());  // About is open under the prompt
    EXPECT_EQ(state->find("dialog_values")->kind(), JsonValue::Kind::Null);
    // The prompt draws nothing yet, so nothing answers it, Escape included.
    play(app, {{"key", "Escape"}});
    EXPECT_EQ(snapshot_dialog(app), "action_name");
}

TEST(DialogFrames, EnterCommitsNewDocumentAsTheLastTab) {
    App app = test::windowed_app();
    play(app, {{"then-action", "file.new"}, {"key", "Enter"}});
    EXPECT_TRUE(app.dialogs.empty());
    ASSERT_EQ(app.docs.documents.size(), 1u);
    EXPECT_EQ(app.docs.documents[0].session->name(), "Untitled-1");
    EXPECT_EQ(app.docs.documents[0].doc_width(), 1920u);
}

TEST(DialogFrames, AQueuedMessageIsAnsweredBeforeTheDialogUnderIt) {
    App app = test::windowed_app();
    play(app, {{"then-action", "file.new"}});
    app.queue_message("first");
    // Enter takes the message; the dialog under it stays open and is answered next.
    play(app, {{"key", "Enter"}});
    EXPECT_TRUE(app.messages.alerts.empty());
    EXPECT_EQ(open_ids(app), (std::vector<std::string>{"new_document"}));
    play(app, {{"key", "Escape"}});
    EXPECT_TRUE(app.dialogs.empty());
    EXPECT_TRUE(app.docs.documents.empty());
}

TEST(DialogFrames, EscapeCancelsTheFileDialogWithoutARequest) {
    App app = test::windowed_app();
    FileDialogState state;
    state.folder = test::scratch_folder("file-dialog").string();
    state.name = "picture.png";
    app.dialogs.open(make_file_dialog(state));
    play(app, {});
    EXPECT_EQ(open_ids(app), (std::vector<std::string>{"file"}));
    play(app, {{"key", "Escape"}});
    EXPECT_TRUE(app.dialogs.empty());
    EXPECT_TRUE(app.files.file_requests.empty());
    EXPECT_FALSE(app.files.file_job);
}

}  // namespace
}  // namespace orvane
