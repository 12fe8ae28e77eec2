#include "canvas/guide_snapping.h"

#include <gtest/gtest.h>

#include "canvas/core_session.h"
#include "canvas/point_mapping.h"

namespace orvane {
namespace {

struct Fixture {
    DocView view;
    Document& doc() { return static_cast<CoreDocumentSession&>(*view.session).session().document; }
    EditSession& session() { return static_cast<CoreDocumentSession&>(*view.session).session(); }
};

Fixture doc_of(uint32_t w, uint32_t h) {
    auto made = new_document_view("doc", int32_t(w), int32_t(h), {0, 0, 0, 0}, 72.f);
    Fixture f{std::move(std::get<DocView>(made))};
    f.view.pan = {0.f, 0.f};
    f.view.zoom = 1.f;
    return f;
}

void fill(TileMap& tiles, const Rect& r) {
    for (int32_t y = r.y; y < r.y + r.height; ++y)
        for (int32_t x = r.x; x < r.x + r.width; ++x) tiles.write_pixel(x, y, Rgba{1.f, 1.f, 1.f, 1.f});
}

TEST(GuidePicking, NearestFirstWithinFourPointsNeverWhenLocked) {
    Fixture f = doc_of(200, 200);
    f.doc().guides = {Guide{true, 50.f}, Guide{true, 58.f}, Guide{false, 100.f}};
    ViewPrefs prefs;
    const ViewPoint origin{0.f, 0.f};
    // Halfway between the two vertical guides: the first wins.
    GuideHit hit = hit_test_guide(f.view, prefs, origin, {54.f, 10.f});
    EXPECT_TRUE(hit.hit);
    EXPECT_EQ(hit.index, 0u);
    EXPECT_TRUE(hit_test_guide(f.view, prefs, origin, {10.f, 104.f}).hit);
    EXPECT_FALSE(hit_test_guide(f.view, prefs, origin, {10.f, 104.01f}).hit);
    prefs.lock_guides = true;
    EXPECT_FALSE(hit_test_guide(f.view, prefs, origin, {50.f, 10.f}).hit);
    prefs.lock_guides = false;
    prefs.show_guides = false;
    EXPECT_FALSE(hit_test_guide(f.view, prefs, origin, {50.f, 10.f}).hit);

    // On a rotated view the distance is to the guide's line on screen.
    f.view.view_angle = 90.f;
    prefs.show_guides = true;
    const float d = guide_screen_distance(f.view, origin, {0.f, 0.f}, 100.f, false);
    EXPECT_NEAR(d, 100.f, 1e-3f);
}

TEST(ToolSnapping, SixPointsInDocumentPixelsAndOnlyForShapeTools) {
    Fixture f = doc_of(400, 400);
    f.view.zoom = 2.f;
    f.doc().guides = {Guide{true, 100.f}};
    ViewPrefs prefs;
    const SnapSwitches sw{prefs, false};
    EXPECT_EQ(snap_tool_point(f.view, sw, "marquee_rect", {102.9f, 200.f}).x, 100.f);
    EXPECT_EQ(snap_tool_point(f.view, sw, "marquee_rect", {103.1f, 200.f}).x, 103.1f);
    EXPECT_EQ(snap_tool_point(f.view, sw, "brush", {102.9f, 200.f}).x, 102.9f);
    // The document's bounds.
    EXPECT_EQ(snap_tool_point(f.view, sw, "ellipse", {1.f, 398.f}).y, 400.f);
    // The grid only while it is shown.
    prefs.snap_grid = true;
    prefs.snap_bounds = false;
    EXPECT_EQ(snap_tool_point(f.view, SnapSwitches{prefs, false}, "rectangle", {300.f, 129.f}).y, 129.f);
    EXPECT_EQ(snap_tool_point(f.view, SnapSwitches{prefs, true}, "rectangle", {300.f, 129.f}).y, 128.f);
    prefs.snap = false;
    EXPECT_EQ(snap_tool_point(f.view, SnapSwitches{prefs, true}, "rectangle", {102.f, 129.f}).x, 102.f);
}

TEST(MoveSnapping, EdgesBeforeCentresAndHalfPixelsRoundAway) {
    // 209 wide: the document centre is 104.5.
    Fixture f = doc_of(209, 300);
    LayerProps props;
    props.name = "moving";
    Layer moving(props, LayerId{50}, TileMap{});
    fill(*moving.tiles(), Rect{0, 0, 45, 40});
    props.name = "target";
    Layer target(props, LayerId{51}, TileMap{});
    fill(*target.tiles(), Rect{20, 200, 60, 50});
    f.doc().layers.push_back(std::move(target));
    f.doc().layers.push_back(std::move(moving));
    f.session().active_layer = LayerId{50};
    ViewPrefs prefs;
    MoveSnapping snapping;
    begin_move_snapping(snapping, f.view, prefs);
    ASSERT_TRUE(snapping.targets);
    ASSERT_EQ(snapping.targets->size(), 1u);  // the moving layer is no target
    EXPECT_EQ(snapping.start, (Rect{0, 0, 45, 40}));

    struct Case {
        int32_t dx, expected;
    };
    // 81: the left edge is 1 from the target's right edge (80) and the centre 1 from
    // the document's (104.5); the edge is tried first. 25 and 30: the centre is 2.5
    // from the target's centre (50) either way.
    for (const Case c : {Case{81, 80}, Case{25, 28}, Case{30, 27}, Case{140, 140}}) {
        const auto [dx, dy] = snap_move_offset(snapping, f.view, prefs, c.dx, 100);
        EXPECT_EQ(dx, c.expected) << c.dx;
        EXPECT_EQ(dy, 100);
    }
    snap_move_offset(snapping, f.view, prefs, 81, 100);
    EXPECT_EQ(snapping.lines, (std::vector<SmartGuideLine>{{true, 80.f}}));
    // Without smart guides it snaps and draws nothing; without them and snap_layers
    // nothing is gathered at all.
    prefs.smart_guides = false;
    EXPECT_EQ(snap_move_offset(snapping, f.view, prefs, 81, 100).first, 80);
    EXPECT_TRUE(snapping.lines.empty());
    prefs.snap_layers = false;
    begin_move_snapping(snapping, f.view, prefs);
    EXPECT_FALSE(snapping.targets);
    EXPECT_EQ(snap_move_offset(snapping, f.view, prefs, 81, 100).first, 81);
}

TEST(PointMapping, ExactAndSnappedPoints) {
    Fixture f = doc_of(100, 50);
    f.view.pan = {10.f, 20.f};
    const ViewPoint exact = [&] {
        std::vector<ViewPoint> out;
        extend_screen_pixels_from_doc({{3.2f, 4.7f}}, f.view, {0.f, 0.f}, out);
        return out[0];
    }();
    EXPECT_FLOAT_EQ(exact.x, 13.2f);
    EXPECT_FLOAT_EQ(exact.y, 24.7f);
    const ViewPoint snapped = doc_to_screen_snapped(f.view, {0.f, 0.f}, 3.2f, 4.7f);
    EXPECT_EQ(snapped.x, 13.5f);
    EXPECT_EQ(snapped.y, 24.5f);
    // Flipped, the left edge maps to the right of the screen box.
    f.view.flip = true;
    EXPECT_FLOAT_EQ(doc_to_screen_snapped(f.view, {0.f, 0.f}, 0.f, 0.f).x, 110.5f);
    // Rotated, nothing snaps.
    f.view.flip = false;
    f.view.view_angle = 90.f;
    std::vector<ViewPoint> out;
    extend_screen_pixels_from_doc({{3.2f, 4.7f}}, f.view, {0.f, 0.f}, out);
    const ViewPoint rotated = doc_to_screen_snapped(f.view, {0.f, 0.f}, 3.2f, 4.7f);
    EXPECT_EQ(rotated.x, out[0].x);
    EXPECT_EQ(rotated.y, out[0].y);
    // An absent tile reads as transparent zero, negative positions included.
    TileMap tiles;
    tiles.write_pixel(-1, -1, Rgba{0.5f, 0.25f, 1.f, 1.f});
    EXPECT_EQ(sample_layer_pixel(tiles, -1, -1).g, 0.25f);
    EXPECT_EQ(sample_layer_pixel(tiles, 5, 5).a, 0.f);
}

}  // namespace
}  // namespace orvane
