// The Notes flyout: a note typed into the field is the document's note, clearing it drops
// the key; windows without a file keep their own notes even under one title.
#include "panels/notes_panel.h"

#include <gtest/gtest.h>

#include <variant>

#include "app/app.h"
#include "canvas/doc_view.h"
#include "support/app_fixture.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"
#include "peer_required.h"

namespace orvane {
namespace {

DocView untitled() {
    auto made = new_document_view("Untitled-1", 8, 8, {1, 1, 1, 1}, 72.f);
    return std::move(std::get<DocView>(made));
}

TEST(NotesPanel, TwoUntitledWindowsKeepTheirOwnNotes) {
    App app = test::windowed_app();
    app.add_document(untitled());
    app.add_document(untitled());
    const DocView& a = app.docs.documents[0];
    const DocView& b = app.docs.documents[1];
    ASSERT_EQ(document_display_name(a), document_display_name(b));
    store_shown_document_note(app, a, "first");
    EXPECT_EQ(shown_document_note(app, a), "first");
    EXPECT_EQ(shown_document_note(app, b), "");
    EXPECT_TRUE(app.run.settings.doc_notes.empty());  // nothing under the shared title
    store_shown_document_note(app, a, "");
    EXPECT_EQ(shown_document_note(app, a), "");
}

TEST(NotesPanel, AFilesNoteLivesInTheSettingsUnderItsPath) {
    App app = test::windowed_app();
    DocView v = untitled();
    v.path = std::filesystem::path("/tmp/photo.png");
    app.add_document(std::move(v));
    const DocView& view = app.docs.documents[0];
    store_shown_document_note(app, view, "keep");
    EXPECT_EQ(app.run.settings.doc_notes.at("/tmp/photo.png"), "keep");
    store_shown_document_note(app, view, "");
    EXPECT_EQ(app.run.settings.doc_notes.count("/tmp/photo.png"), 0u);
}

TEST(NotesPanel, TypingInTheFlyoutSetsTheNoteAndClearingEmptiesIt) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const auto dir = test::scratch_folder("notes-panel");
    const auto png = dir / "in.png";
    ASSERT_EQ(test::run_tool({"convert", "-size", "40x30", "xc:white", png.string()}, {}).exit_code, 0);
    // The Notes flyout spans x 1019 … 1299 from y 52.5; its field starts under the hint.
    std::vector<std::string> args = {png.string(), "--lang", "en", "--size", "1600x1000", "--then-action",
                                     "window.notes", "--click", "1150,150", "--type", "hello there"};
    const test::SnapshotShot typed = test::snapshot_run(args);
    ASSERT_EQ(typed.run.exit_code, 0) << typed.run.err;
    EXPECT_EQ(typed.state.find("doc_note")->as_string(), "hello there");
    args.insert(args.end(), {"--key", "A,c", "--key", "Backspace"});
    const test::SnapshotShot cleared = test::snapshot_run(args);
    EXPECT_EQ(cleared.state.find("doc_note")->as_string(), "");
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace orvane
