// New Window and the panes: a second window on the active document, closing one window
// of a shared document, and which windows fill the panes of each arrangement.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "canvas/document_windows.h"
#include "case_name.h"
#include "handlers/command_registry.h"
#include "handlers/document_pane_layout.h"
#include "handlers/window_arrangements.h"
#include "support/app_fixture.h"

namespace orvane {
namespace {

TEST(NewWindow, OpensASecondWindowOnTheActiveDocument) {
    App app = test::windowed_app();
    test::ScriptedSession& a = test::add_doc(app, "a");
    a.edit();
    app.docs.documents[0].zoom = 0.25f;
    app.run_command(nullptr, "window.arrange.new_window");
    ASSERT_EQ(app.docs.documents.size(), 2u);
    const DocView& first = app.docs.documents[0];
    const DocView& second = app.docs.documents[1];
    EXPECT_EQ(app.docs.active_document, 1u);
    EXPECT_EQ(second.document_id, first.document_id);
    EXPECT_NE(second.view_id, first.view_id);
    EXPECT_EQ(second.zoom, 0.25f);
    // The new window is active, so it holds the document; the first shows its name.
    EXPECT_TRUE(second.holds_document);
    EXPECT_EQ(second.session.get(), &a);
    EXPECT_EQ(first.session->name(), "a");
    EXPECT_EQ(document_window_title(app.docs.documents, 0), "a*");
    // Both windows of one changed document make one unsaved document.
    EXPECT_EQ(app.unsaved_document_indices(0, 2).size(), 1u);
    // Without a document it does nothing.
    App empty = test::windowed_app();
    empty.run_command(nullptr, "window.arrange.new_window");
    EXPECT_TRUE(empty.docs.documents.empty());
}

TEST(NewWindow, ClosingOneWindowKeepsTheDocumentWithoutAsking) {
    for (const size_t closed : {size_t(0), size_t(1)}) {
        SCOPED_TRACE(closed);
        App app = test::windowed_app();
        test::ScriptedSession& a = test::add_doc(app, "a");
        a.edit();
        app.run_command(nullptr, "window.arrange.new_window");
        app.docs.active_document = closed;
        sync_document_windows(app);
        app.run_command(nullptr, "file.close");
        ASSERT_EQ(app.docs.documents.size(), 1u);
        EXPECT_TRUE(app.docs.close_queue.empty());
        // Whichever window closed, the one left holds the changed document.
        EXPECT_TRUE(app.docs.documents[0].holds_document);
        EXPECT_EQ(app.docs.documents[0].session.get(), &a);
        // Closing the last window asks as before.
        app.run_command(nullptr, "file.close");
        EXPECT_EQ(app.docs.close_queue, std::vector<uint64_t>{app.docs.documents[0].view_id});
    }
}

TEST(NewWindow, CloseAllAsksOnceForASharedDocument) {
    App app = test::windowed_app();
    test::add_doc(app, "a").edit();
    app.run_command(nullptr, "window.arrange.new_window");
    test::add_doc(app, "b");
    app.docs.active_document = 1;
    sync_document_windows(app);
    app.run_command(nullptr, "file.close_all");
    ASSERT_EQ(app.docs.documents.size(), 1u);
    EXPECT_EQ(app.docs.close_queue, std::vector<uint64_t>{app.docs.documents[0].view_id});
    EXPECT_EQ(app.docs.documents[0].session->name(), "a");
    EXPECT_TRUE(app.docs.documents[0].session->changed());
}

// A save asked for through a window that no longer holds its document (the other window
// took it since) writes the document, not the placeholder, and the path it leaves is the
// document's, seen from every window.
TEST(NewWindow, ASaveThroughAFurtherWindowWritesTheDocument) {
    App app = test::windowed_app();
    test::ScriptedSession& a = test::add_doc(app, "a");
    a.edit();
    app.run_command(nullptr, "window.arrange.new_window");  // the new window holds it now
    ASSERT_FALSE(app.docs.documents[0].holds_document);
    bool wrote_document = false;
    std::string written_name;
    app.files.file_handlers.save = [&](const DocumentCopy& copy, SaveKind, uint64_t, const std::string&,
                                       const ExportOptions&) {
        wrote_document = copy.payload.type() == typeid(std::string);  // the scripted session's own copy
        written_name = copy.name;
        FileJobResult r;
        r.ok = true;
        return r;
    };
    app.files.file_requests.push_back(
        FileRequest::save(app.docs.documents[0].view_id, SaveKind::Save, "/d/a.orvane"));
    test::frames_until_files_done(app);
    EXPECT_TRUE(wrote_document);
    EXPECT_EQ(written_name, "a");
    EXPECT_FALSE(a.changed());
    // The active window has the record back, with the saved path.
    ASSERT_EQ(app.docs.active_document, 1u);
    EXPECT_TRUE(app.docs.documents[1].holds_document);
    EXPECT_EQ(app.docs.documents[1].path, std::optional<std::string>("/d/a.orvane"));
    EXPECT_EQ(document_window_title(app.docs.documents, 0), "a");
}

struct RectsCase {
    const char* what;
    Arrangement arrangement;
    uint64_t count;
    size_t windows;
    std::vector<PaneRect> expected;
};

class PaneRects : public ::testing::TestWithParam<RectsCase> {};

TEST_P(PaneRects, FollowTheArrangement) {
    const RectsCase& c = GetParam();
    const std::vector<PaneRect> got = arrangement_pane_rects(c.arrangement, c.count, c.windows);
    ASSERT_EQ(got.size(), c.expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(got[i].x0, c.expected[i].x0);
        EXPECT_FLOAT_EQ(got[i].y0, c.expected[i].y0);
        EXPECT_FLOAT_EQ(got[i].x1, c.expected[i].x1);
        EXPECT_FLOAT_EQ(got[i].y1, c.expected[i].y1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, PaneRects,
    ::testing::Values(
        RectsCase{"tabs", Arrangement::Tabs, 0, 3, {{0, 0, 1, 1}}},
        RectsCase{"two up side by side", Arrangement::UpV, 2, 2, {{0, 0, 0.5f, 1}, {0.5f, 0, 1, 1}}},
        RectsCase{"three up stacked with two windows", Arrangement::UpH, 3, 2, {{0, 0, 1, 0.5f}, {0, 0.5f, 1, 1}}},
        RectsCase{"tile all vertically", Arrangement::Vertical, 0, 4,
                  {{0, 0, 0.25f, 1}, {0.25f, 0, 0.5f, 1}, {0.5f, 0, 0.75f, 1}, {0.75f, 0, 1, 1}}},
        // Five windows in a grid: three columns, two rows, the last cell empty.
        RectsCase{"grid of five", Arrangement::Grid, 0, 5,
                  {{0, 0, 1.f / 3, 0.5f}, {1.f / 3, 0, 2.f / 3, 0.5f}, {2.f / 3, 0, 1, 0.5f}, {0, 0.5f, 1.f / 3, 1},
                   {1.f / 3, 0.5f, 2.f / 3, 1}}},
        RectsCase{"three stacked", Arrangement::ThreeStacked, 0, 3,
                  {{0, 0, 0.5f, 1}, {0.5f, 0, 1, 0.5f}, {0.5f, 0.5f, 1, 1}}},
        RectsCase{"four up with one window", Arrangement::Four, 0, 1, {{0, 0, 0.5f, 0.5f}}},
        RectsCase{"no windows counts as one", Arrangement::Horizontal, 0, 0, {{0, 0, 1, 1}}}),
    test::NameFromWhat());

TEST(PaneLayout, TheActiveWindowAlwaysHasAPane) {
    App app = test::windowed_app();
    for (const char* name : {"a", "b", "c"}) test::add_doc(app, name);
    app.run_command(nullptr, "window.arrange.two_up_v");
    app.docs.active_document = 0;
    const PaneRect area{0, 0, 400, 200};
    std::vector<PaneEntry> panes = layout_document_panes(app, area);
    ASSERT_EQ(panes.size(), 2u);
    EXPECT_EQ(panes[0].view_index, 0u);
    EXPECT_EQ(panes[1].view_index, 1u);
    EXPECT_FLOAT_EQ(panes[1].rect.x0, 200.f);
    EXPECT_FLOAT_EQ(panes[1].rect.x1, 400.f);
    // Making the third window active puts it into the last pane, fitted anew; it keeps
    // that pane when the first becomes active again.
    app.docs.documents[2].needs_fit = false;
    app.docs.active_document = 2;
    panes = layout_document_panes(app, area);
    ASSERT_EQ(panes.size(), 2u);
    EXPECT_EQ(panes[1].view_index, 2u);
    EXPECT_TRUE(app.docs.documents[2].needs_fit);
    app.docs.active_document = 0;
    panes = layout_document_panes(app, area);
    EXPECT_EQ(panes[1].view_index, 2u);
    // A floating window takes no pane; with one window left in tabs it fills the area.
    app.run_command(nullptr, "window.arrange.float");  // floats the active one (a)
    app.docs.active_document = 1;
    app.run_command(nullptr, "window.arrange.float");
    panes = layout_document_panes(app, area);
    ASSERT_EQ(panes.size(), 1u);
    EXPECT_EQ(panes[0].view_index, 2u);
    EXPECT_FLOAT_EQ(panes[0].rect.x1, 400.f);
}

}  // namespace
}  // namespace orvane
