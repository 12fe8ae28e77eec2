// Window > Arrange: the arrangement ids, the Window menu's check marks for arrangements
// and workspaces, and matching the other windows to the active one.
#include <gtest/gtest.h>

#include "canvas/doc_view.h"
#include "shell/menu_rows.h"
#include "handlers/window_arrangements.h"
#include "support/app_fixture.h"

namespace orvane {
namespace {

TEST(WindowArrangements, IdsParseToTheirLayouts) {
    EXPECT_EQ(parse_arrange_command("window.arrange.three_up_h"), std::pair(Arrangement::UpH, uint64_t(3)));
    EXPECT_EQ(parse_arrange_command("window.arrange.consolidate"), std::pair(Arrangement::Tabs, uint64_t(0)));
    EXPECT_FALSE(parse_arrange_command("window.arrange.float"));
    EXPECT_EQ(arrangement_text(Arrangement::UpV, 2), "UpV(2)");
    EXPECT_EQ(arrangement_text(Arrangement::ThreeStacked, 0), "ThreeStacked");
}

TEST(WindowArrangements, CheckMarksFollowTheArrangementAndItsCount) {
    App app = test::windowed_app();
    EXPECT_EQ(menu_entry_check_state(app, "window.arrange.consolidate"), 1);
    app.run_command(nullptr, "window.arrange.two_up_h");
    EXPECT_EQ(menu_entry_check_state(app, "window.arrange.two_up_h"), 1);
    EXPECT_EQ(menu_entry_check_state(app, "window.arrange.three_up_h"), 0);  // same layout, other count
    EXPECT_EQ(menu_entry_check_state(app, "window.arrange.consolidate"), 0);
    EXPECT_EQ(menu_entry_check_state(app, "window.arrange.float"), 2);
}

TEST(WindowArrangements, CheckMarksFollowTheBuiltInWorkspace) {
    App app = test::windowed_app();
    EXPECT_EQ(menu_entry_check_state(app, "window.workspace.essentials"), 1);
    app.run_command(nullptr, "window.workspace.painting");
    EXPECT_EQ(menu_entry_check_state(app, "window.workspace.painting"), 1);
    EXPECT_EQ(menu_entry_check_state(app, "window.workspace.essentials"), 0);
    app.run_command(nullptr, "window.workspace.reset");
    EXPECT_EQ(menu_entry_check_state(app, "window.workspace.essentials"), 1);
    EXPECT_EQ(menu_entry_check_state(app, "window.workspace.reset"), 2);
    // Keyboard Shortcuts & Menus opens the shortcuts window in the next frame.
    app.run_command(nullptr, "window.workspace.shortcuts");
    EXPECT_EQ(app.input.pending_commands, std::vector<std::string>{"edit.keyboard_shortcuts"});
}

TEST(WindowArrangements, MatchingGivesTheOthersTheActiveZoomAndCentre) {
    App app = test::windowed_app();
    app.layout.canvas_size = {400.f, 300.f};
    test::add_doc(app, "a");  // 100 × 80
    test::add_doc(app, "b");
    for (DocView& v : app.docs.documents) v.needs_fit = false;
    DocView& a = app.docs.documents[1];  // active
    a.zoom = 2.f;
    a.pan = {0.f, 0.f};  // the area's centre (200, 150) shows document point (100, 75)
    DocView& b = app.docs.documents[0];
    b.zoom = 0.5f;
    app.run_command(nullptr, "window.arrange.match_all");
    EXPECT_FLOAT_EQ(b.zoom, 2.f);
    // The same relative point (1.0, 0.9375) of b's document lies at b's centre.
    EXPECT_FLOAT_EQ(b.pan.x, 200.f - 2.f * 100.f);
    EXPECT_FLOAT_EQ(b.pan.y, 150.f - 2.f * 75.f);
    EXPECT_FLOAT_EQ(a.zoom, 2.f);
}

TEST(WindowArrangements, MatchingWorksInEachWindowsOwnArea) {
    App app = test::windowed_app();
    app.layout.canvas_size = {800.f, 300.f};
    test::add_doc(app, "a");  // 100 × 80
    test::add_doc(app, "b");
    for (DocView& v : app.docs.documents) v.needs_fit = false;
    DocView& a = app.docs.documents[1];  // active, floating with a body of 400 × 300
    a.zoom = 2.f;
    a.pan = {0.f, 0.f};  // its centre (200, 150) shows document point (100, 75)
    DocView& b = app.docs.documents[0];  // the only tab, its pane the 200 × 300 area
    b.pan = {0.f, 0.f};  // its centre (100, 150) shows document point (100, 150)
    app.layout.floating_views = {a.view_id};
    app.layout.floating_window_rects[a.view_id] = {500.f, 40.f, 900.f, 340.f};
    app.layout.document_area = std::array<float, 4>{0.f, 20.f, 200.f, 320.f};
    // The canvas last drawn counts only for a document with neither a window nor a pane.
    app.canvas.canvas_rect = std::array<float, 4>{0.f, 0.f, 640.f, 480.f};
    const std::vector<std::array<float, 2>> sizes = document_viewport_sizes(app);
    ASSERT_EQ(sizes.size(), 2u);
    EXPECT_EQ(sizes[0], (std::array<float, 2>{200.f, 300.f}));
    EXPECT_EQ(sizes[1], (std::array<float, 2>{400.f, 300.f}));
    // Match Zoom keeps the point at b's own centre there.
    app.run_command(nullptr, "window.arrange.match_zoom");
    EXPECT_FLOAT_EQ(b.zoom, 2.f);
    EXPECT_FLOAT_EQ(b.pan.x, 100.f - 2.f * 100.f);
    EXPECT_FLOAT_EQ(b.pan.y, 150.f - 2.f * 150.f);
    // Match Location brings a's centre point (1, 0.9375 of the document) to b's centre.
    b.zoom = 1.f;
    app.run_command(nullptr, "window.arrange.match_location");
    EXPECT_FLOAT_EQ(b.zoom, 1.f);
    EXPECT_FLOAT_EQ(b.pan.x, 100.f - 100.f);
    EXPECT_FLOAT_EQ(b.pan.y, 150.f - 75.f);
}

TEST(WindowArrangements, FloatingMakesTheWindowActiveAndCascades) {
    App app = test::windowed_app();
    test::add_doc(app, "a");
    test::add_doc(app, "b");
    app.run_command(nullptr, "window.arrange.cascade");
    ASSERT_EQ(app.layout.floating_views.size(), 2u);
    EXPECT_EQ(app.docs.active_document, 1u);
    const auto second = app.layout.floating_positions.at(app.docs.documents[1].view_id);
    const auto first = app.layout.floating_positions.at(app.docs.documents[0].view_id);
    EXPECT_FLOAT_EQ(second[0] - first[0], 30.f);
    EXPECT_TRUE(is_command_enabled(app, "window.arrange.bring_all_front", true));
    app.run_command(nullptr, "window.arrange.consolidate");
    EXPECT_TRUE(app.layout.floating_views.empty());
    EXPECT_TRUE(app.docs.documents[0].needs_fit);
}

}  // namespace
}  // namespace orvane
