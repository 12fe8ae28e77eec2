// Duplicate Layer's OK: within the document, into another open one, and into a new
// document, with the names and history each leaves.
#include <gtest/gtest.h>

#include "base/text/text_lookup.h"
#include "canvas/core_session.h"
#include "case_name.h"
#include "dialogs/duplicate_layer_dialog.h"
#include "support/app_fixture.h"
#include "support/core_documents.h"

namespace orvane {
namespace {

using test::add_core_doc;
using test::session_of;

// Runs the layer.duplicate command on an App, edits the state of the dialog it puts on top,
// commits that dialog and then checks documents, layers and undo history. Every test starts with
// one document, "photo", at index 0, and further ones are appended after it. Tests that add a
// document set the active index back to 0 before opening the dialog, so that "photo" is the
// source. The state reference belongs to the open dialog, so it is written before the commit and
// not used afterwards.
std::vector<std::string> undo_labels(EditSession& s) {
    std::vector<std::string> out;
    for (const UndoEntry& e : s.history.undo_list()) out.push_back(e.step->name());
    return out;
}

class DuplicateLayer : public ::testing::Test {
protected:
    void SetUp() override {
        set_ui_language(UiLanguage::English);
        Document doc = make_new_document("photo", 30, 20, {1, 1, 1, 1}, 150.f);
        // A mode set by hand lets the new-document cases prove that the source's info is carried
        // over.
        doc.info["mode"] = "Grayscale";
        add_core_doc(app, std::move(doc));
    }
    DuplicateLayerDialog& opened() {
        app.run_command(nullptr, "layer.duplicate");
        auto* dialog = dynamic_cast<DuplicateLayerDialog*>(app.dialogs.top());
        // EXPECT, since a fatal ASSERT returns without a value and does not compile in a function
        // returning a reference.
        EXPECT_TRUE(dialog);
        return *dialog;
    }
    App app = test::windowed_app();
};

TEST_F(DuplicateLayer, OpensWithTheCopyNameAndTheDocumentAsDestination) {
    const DuplicateLayerState& s = opened().state();
    EXPECT_EQ(s.as_name, "Background copy");
    EXPECT_EQ(s.destination_names, std::vector<std::string>{"photo"});
    EXPECT_EQ(s.destination, 0u);
    EXPECT_EQ(s.new_document_name, "");
}

TEST_F(DuplicateLayer, ADocumentInTwoWindowsIsOneDestination) {
    add_core_doc(app, make_new_document("other", 10, 10, {1, 1, 1, 1}, 72.f));
    app.docs.active_document = 0;
    app.run_command(nullptr, "window.arrange.new_window");  // a second window on "photo"
    ASSERT_EQ(app.docs.documents.size(), 3u);
    // Three entries in documents but two names: both windows on "photo" share one. The check below
    // goes through the chosen index, so it holds whichever window is active.
    const DuplicateLayerState& s = opened().state();
    EXPECT_EQ(s.destination_names, (std::vector<std::string>{"photo", "other"}));
    EXPECT_EQ(s.destination_names[s.destination], "photo");  // the active window's document
}

TEST_F(DuplicateLayer, WithinTheDocumentTheCopyAndTheRenameAreOneStep) {
    opened().state().as_name = "  Kept  ";
    app.dialogs.commit_top(app);
    EditSession& s = session_of(app.docs.documents[0]);
    // The typed name differs from the proposed one, so a rename recorded separately would show up
    // as a second label.
    EXPECT_EQ(undo_labels(s), std::vector<std::string>{"Duplicate Layer"});
    ASSERT_EQ(s.document.layers.size(), 2u);
    EXPECT_EQ(s.document.layers[1].props.name, "Kept");  // trimmed
    EXPECT_TRUE(app.docs.documents[0].session->changed());
}

// The names typed into the dialog, then the document and layer names expected from them.
struct NewCase {
    const char* what;
    const char* as_name;
    const char* new_name;
    const char* document;
    const char* layer;
};

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class DuplicateLayerToNew : public DuplicateLayer, public ::testing::WithParamInterface<NewCase> {};

TEST_P(DuplicateLayerToNew, MakesADocumentOfTheSourceSizeWithoutHistory) {
    const NewCase& c = GetParam();
    DuplicateLayerState& s = opened().state();
    s.as_name = c.as_name;
    s.new_document_name = c.new_name;
    // One past the last open document means a new one: with only "photo" open this is 1.
    s.destination = s.destinations.size();
    app.dialogs.commit_top(app);
    ASSERT_EQ(app.docs.documents.size(), 2u);
    EXPECT_EQ(app.docs.active_document, 1u);
    DocView& made = app.docs.documents[1];
    EditSession& m = session_of(made);
    EXPECT_EQ(m.document.name, c.document);
    EXPECT_EQ(m.document.width, 30u);
    EXPECT_EQ(m.document.height, 20u);
    // at() throws on a missing key; the count turns that into an ordinary failed comparison.
    EXPECT_EQ(m.document.info.count("mode") ? m.document.info.at("mode") : "", "Grayscale");
    EXPECT_EQ(m.document.info.count("resolution"), 1u);
    EXPECT_EQ(m.history.undo_count(), 0u);
    EXPECT_EQ(m.history.redo_count(), 0u);
    ASSERT_EQ(m.document.layers.size(), 1u);
    EXPECT_EQ(m.document.layers[0].props.name, c.layer);
    // The source is left as it was.
    EXPECT_EQ(session_of(app.docs.documents[0]).history.undo_count(), 0u);
    EXPECT_EQ(session_of(app.docs.documents[0]).document.layers.size(), 1u);
}

// The document name is trimmed (" Shot " gives "Shot"), falls back to the copy's name when empty,
// and to the source layer's name when both are empty.
INSTANTIATE_TEST_SUITE_P(
    Names, DuplicateLayerToNew,
    ::testing::Values(NewCase{"named document", "Background copy", " Shot ", "Shot", "Background copy"},
                      NewCase{"named by the copy", "Copy", "", "Copy", "Copy"},
                      // A copy named Background becomes Layer 1 of the new document.
                      NewCase{"named by the layer", "", "", "Background", "Layer 1"}),
    test::NameFromWhat());

TEST_F(DuplicateLayer, IntoAnotherOpenDocumentAddsOneStepThereAndMakesItActive) {
    add_core_doc(app, make_new_document("other", 10, 10, {0, 0, 0, 1}, 72.f));
    app.docs.active_document = 0;
    DuplicateLayerState& s = opened().state();
    // Each document has one window here, so 1 is "other" both in the dialog's list and in
    // documents.
    s.destination = 1;
    app.dialogs.commit_top(app);
    EXPECT_EQ(app.docs.active_document, 1u);
    EditSession& other = session_of(app.docs.documents[1]);
    EXPECT_EQ(undo_labels(other), std::vector<std::string>{"Duplicate Layer"});
    ASSERT_EQ(other.document.layers.size(), 2u);
    EXPECT_EQ(other.document.layers[1].props.name, "Background copy");
}

TEST_F(DuplicateLayer, ADestinationClosedMeanwhileDoesNothing) {
    add_core_doc(app, make_new_document("other", 10, 10, {0, 0, 0, 1}, 72.f));
    app.docs.active_document = 0;
    DuplicateLayerState& s = opened().state();
    s.destination = 1;
    // The state still says 1 when only index 0 is left, so the commit must notice the missing
    // document, and do so without an alert.
    app.close_document(1);
    app.dialogs.commit_top(app);
    EXPECT_EQ(app.docs.documents.size(), 1u);
    EXPECT_EQ(session_of(app.docs.documents[0]).history.undo_count(), 0u);
    EXPECT_TRUE(app.messages.alerts.empty());
}

TEST_F(DuplicateLayer, WithoutAnActiveLayerQueuesWhy) {
    session_of(app.docs.documents[0]).active_layer.reset();
    // Run directly, not through opened(), which needs a dialog to return.
    app.run_command(nullptr, "layer.duplicate");
    EXPECT_TRUE(app.dialogs.empty());
    ASSERT_EQ(app.messages.alerts.size(), 1u);
}

}  // namespace
}  // namespace orvane
