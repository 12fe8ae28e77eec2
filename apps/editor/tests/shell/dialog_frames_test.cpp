// The dialog stack through whole frames, as a windowless snapshot run draws them: the
// dialogs phase draws the top dialog only, so its keys and buttons answer it alone, and
// the state snapshot names the top-most named dialog.
#include <gtest/gtest.h>
#include <imgui.h>

#include <memory>
#include <string>
#include <vector>

#include "base/json/json_record.h"
#include "dialogs/file_dialog.h"
#include "scripted/state_snapshot.h"
#include "shell/snapshot_run.h"
#include "support/app_fixture.h"
#include "support/frames.h"
#include "support/test_support.h"

namespace orvane {
namespace {

void play(App& app, const std::vector<std::pair<std::string, std::string>>& steps) { test::play_frames(app, steps); }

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

// A dialog for the stack's own rules: drawn with its id as its body (or not at all), named in
// the snapshot, answered only by the frame's keys.
class PlainDialog final : public Dialog {
public:
    PlainDialog(std::string id, bool drawn) : id_(std::move(id)), drawn_(drawn) {}
    std::string_view id() const override { return id_; }
    std::string title() const override { return id_; }
    bool drawn() const override { return drawn_; }
    DialogAnswer draw(App&) override {
        ImGui::TextUnformatted(id_.c_str());
        return DialogAnswer::Open;
    }
    void commit(App&) override {}

private:
    std::string id_;
    bool drawn_;
};

TEST(DialogFrames, EscapeCancelsTheTopDialogOnly) {
    App app = test::windowed_app();
    test::add_doc(app, "photo");  // the snapshot names dialogs when a document is open
    play(app, {{"then-action", "app.about"}, {"then-action", "file.new"}});
    EXPECT_EQ(open_ids(app), (std::vector<std::string>{"about", "new_document"}));
    EXPECT_EQ(snapshot_dialog(app), "about");  // New Document is named only below every other dialog
    play(app, {{"key", "Escape"}});
    EXPECT_EQ(open_ids(app), (std::vector<std::string>{"about"}));
    EXPECT_EQ(app.docs.documents.size(), 1u);  // cancelled: no document made
    // About closes on Escape as well as on its OK button.
    play(app, {{"key", "Escape"}});
    EXPECT_TRUE(app.dialogs.empty());
    EXPECT_EQ(snapshot_dialog(app), "null");
}

TEST(DialogFrames, SnapshotNamesTheTopDialog) {
    App app = test::windowed_app();
    test::add_doc(app, "photo");
    EXPECT_EQ(snapshot_dialog(app), "null");
    play(app, {{"then-action", "app.about"}});
    app.dialogs.open(std::make_unique<PlainDialog>("plain", true));
    play(app, {});
    EXPECT_EQ(open_ids(app), (std::vector<std::string>{"about", "plain"}));
    EXPECT_EQ(snapshot_dialog(app), "plain");
    auto state = parse_json<JsonValue>(state_snapshot_text(app));
    ASSERT_TRUE(state.ok());
    EXPECT_TRUE(state->find("about")->as_bool());  // About is open under it
    EXPECT_EQ(state->find("dialog_values")->kind(), JsonValue::Kind::Null);
    play(app, {{"key", "Escape"}});
    EXPECT_EQ(snapshot_dialog(app), "about");
}

TEST(DialogFrames, ADialogThatDrawsNothingStillClosesOnEscape) {
    App app = test::windowed_app();
    test::add_doc(app, "photo");
    app.dialogs.open(std::make_unique<PlainDialog>("undrawn", false));
    play(app, {{"key", "B"}});
    EXPECT_EQ(open_ids(app), (std::vector<std::string>{"undrawn"}));
    EXPECT_EQ(app.tools.tool, "move");  // the modal holds the keyboard while it is open
    play(app, {{"key", "Escape"}, {"key", "B"}});
    EXPECT_TRUE(app.dialogs.empty());
    EXPECT_EQ(app.tools.tool, "brush");  // and gives it back once Escape closed it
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
