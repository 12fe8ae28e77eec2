// The pen tools' geometry: flattening, the sub-path hit test and the tool a press acts
// as, through the view's full mapping (a rotated view too).
#include <gtest/gtest.h>

#include <cmath>

#include "support/core_document_app.h"
#include "tools/pen_geometry.h"

namespace orvane {
namespace {

SubPath square(float x0, float y0, float x1, float y1, bool closed) {
    SubPath sub;
    for (const Point2f p : {Point2f{x0, y0}, Point2f{x1, y0}, Point2f{x1, y1}, Point2f{x0, y1}}) sub.anchors.push_back(Anchor{p, p, p});
    sub.closed = closed;
    return sub;
}

const ScreenMapping kIdentity = [](Point2f p) { return p; };

TEST(PenGeometry, FlatteningGivesTheFirstAnchorThen24PointsASegment) {
    EXPECT_TRUE(flatten_subpath_points(SubPath{}, kIdentity).empty());
    SubPath one{{Anchor{{3.f, 4.f}, {3.f, 4.f}, {3.f, 4.f}}}, true};
    const auto pts = flatten_subpath_points(one, kIdentity);
    ASSERT_EQ(pts.size(), 25u);
    for (const Point2f& p : pts) {
        EXPECT_NEAR(p.x, 3.f, 1e-5f);
        EXPECT_NEAR(p.y, 4.f, 1e-5f);
    }
    EXPECT_EQ(flatten_subpath_points(square(0, 0, 10, 10, false), kIdentity).size(), 1u + 3u * 24u);
    EXPECT_EQ(flatten_subpath_points(square(0, 0, 10, 10, true), kIdentity).size(), 1u + 4u * 24u);
}

TEST(PenGeometry, ASubPathIsHitNearItsOutlineOrInsideWhenClosed) {
    const std::vector<VecPath> paths{VecPath{"p", {square(0, 0, 100, 100, false), square(200, 0, 300, 100, true)}}};
    EXPECT_EQ(hit_test_sub_path(paths, 0, {50.f, 4.f}, kIdentity), (std::pair<bool, size_t>{true, 0}));
    EXPECT_EQ(hit_test_sub_path(paths, 0, {50.f, 50.f}, kIdentity), (std::pair<bool, size_t>{false, 2}));  // open: no inside
    EXPECT_EQ(hit_test_sub_path(paths, 0, {250.f, 50.f}, kIdentity), (std::pair<bool, size_t>{true, 1}));
    EXPECT_EQ(hit_test_sub_path(paths, 3, {250.f, 50.f}, kIdentity), (std::pair<bool, size_t>{false, 0}));
}

TEST(PenGeometry, OnARotatedViewAltOnAnAnchorFindsItWhereTheScreenShowsIt) {
    auto made = test::core_document_app(200, 150);
    ASSERT_NE(made.session, nullptr);
    App& app = *made.app;
    made.session->document.paths.push_back(VecPath{"Work Path", {square(20, 20, 180, 130, true)}});
    DocView& view = *app.active_view();
    view.active_path = 0;
    view.view_angle = 30.f;
    const ViewPoint origin{100.f, 50.f};
    const ScreenMapping map = [&](Point2f d) { return pen_screen_point(view, origin, d); };
    const Point2f anchor = map({180.f, 130.f});
    EXPECT_EQ(effective_pen_tool(app, "pen", false, true, anchor, map), "convert_point");
    // The unrotated place of that anchor is far from where the rotated view shows it.
    view.view_angle = 0.f;
    const Point2f unrotated = pen_screen_point(view, origin, {180.f, 130.f});
    EXPECT_GT(std::hypot(unrotated.x - anchor.x, unrotated.y - anchor.y), 20.f);
    view.view_angle = 30.f;
    // The round trip of the mapping.
    const Point2f back = pen_document_point(view, origin, anchor);
    EXPECT_NEAR(back.x, 180.f, 1e-3f);
    EXPECT_NEAR(back.y, 130.f, 1e-3f);
    // Ctrl always selects directly; Auto Add/Delete off keeps the pen on an anchor.
    EXPECT_EQ(effective_pen_tool(app, "pen", true, false, anchor, map), "direct_select");
    EXPECT_EQ(effective_pen_tool(app, "pen", false, false, anchor, map), "delete_anchor");
    app.pen.auto_add_delete = false;
    EXPECT_EQ(effective_pen_tool(app, "pen", false, false, anchor, map), "pen");
}

}  // namespace
}  // namespace orvane
