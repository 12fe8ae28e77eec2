// The perspective crop end to end: windowless runs on a 300 × 200 picture at zoom 1 (the
// scripted pointer moves by whole points), a box dragged, its corners moved, Enter, the
// snapshot's `pcrop`, `undo` and alerts read back; and the quadrilateral's geometry on
// its own, at fractions of a pixel.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "peer_required.h"
#include "support/snapshot_shot.h"
#include "tools/perspective_crop_tool.h"

namespace orvane {
namespace {

using Names = std::vector<std::string>;
using Corners = std::vector<std::array<double, 2>>;

// Gives an empty list when the state is not an object or has no pcrop array, so Corners{} is what
// a test compares with when it expects no open quadrilateral. The points keep the order the
// program wrote them in, and the comparisons depend on that order.
Corners pcrop_of(const JsonValue& state) {
    const JsonValue* c = state.kind() == JsonValue::Kind::Object ? state.find("pcrop") : nullptr;
    if (!c || c->kind() != JsonValue::Kind::Array) return {};
    Corners out;
    for (const JsonValue& p : c->as_array())
        out.push_back({p.as_array()[0].as_number().as_f64(), p.as_array()[1].as_number().as_f64()});
    return out;
}

using test::number_at;

// Each run repeats its opening drag, because the box lives in the program and every test reads it
// back from that run's own snapshot.
class PerspectiveCropSnapshot : public ::testing::Test {
protected:
    void SetUp() override {
        ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
        dir = test::scratch_folder("pcrop-runs");
        in = dir / "plane.png";
        ASSERT_EQ(test::run_tool({"convert", "-size", "300x200", "gradient:red-blue", "PNG24:" + in.string()}).exit_code, 0);
        // The hover tells which document point lies under screen point 700,450, which is all that
        // at() needs to turn document points into screen points.
        const test::SnapshotShot probe = run({"--hover", "700,450"});
        ASSERT_EQ(probe.run.exit_code, 0) << probe.run.err;
        // at() adds document distances to the origin without scaling them, which is right only at
        // zoom 1.
        ASSERT_EQ(number_at(probe.state, "zoom"), 1.0);
        const auto p = test::pointer_at(probe.state);
        // With the pointer reported at (150, 100), the origin is (550, 350), and at(10, 20) then
        // gives "560.00,370.00".
        origin = {700.0 - p[0], 450.0 - p[1]};
    }
    test::SnapshotShot run(std::vector<std::string> steps) {
        std::vector<std::string> args{in.string(), "--lang", "en", "--tool", "perspective_crop"};
        args.insert(args.end(), steps.begin(), steps.end());
        return test::snapshot_run(args);
    }
    // Two decimals are kept so that a fractional point such as 201.5 reaches the program
    // unrounded.
    std::string at(double x, double y) const {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.2f,%.2f", origin[0] + x, origin[1] + y);
        return buf;
    }
    std::string drag(double x0, double y0, double x1, double y1) const { return at(x0, y0) + "," + at(x1, y1); }

    std::filesystem::path dir, in;
    std::array<double, 2> origin{0, 0};
};

// The order is top left, top right, bottom right, bottom left, and a corner's place in it is the
// handle number that perspective_crop_handle_at returns.
const Corners kBox = {{10, 20}, {110, 20}, {110, 80}, {10, 80}};

TEST_F(PerspectiveCropSnapshot, ADragMakesAWholePixelBoxAndATinyOneKeepsIt) {
    const auto r = run({"--drag", drag(10, 20, 110, 80)});
    ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
    EXPECT_EQ(pcrop_of(r.state), kBox);
    // The second press is outside the box, so it begins a new one; the move of 1.5 by 0 is too
    // small and the earlier box comes back. In the run below there is no earlier box, so nothing
    // is left.
    const auto tiny = run({"--drag", drag(10, 20, 110, 80), "--drag", drag(200, 150, 201.5, 150)});
    EXPECT_EQ(pcrop_of(tiny.state), kBox);
    const auto none = run({"--drag", drag(200, 150, 201.5, 152)});
    EXPECT_EQ(pcrop_of(none.state), Corners{});
}

TEST_F(PerspectiveCropSnapshot, ACornerWinsOverTheInsideAndTheInsideMovesTheWhole) {
    // The press at (14, 24) is inside the box but only 4 points from the top left corner on each
    // axis. The corner lands on the release point itself, (30, 40), not on its old place plus the
    // move, which would be (26, 36).
    const auto corner = run({"--drag", drag(10, 20, 110, 80), "--drag", drag(14, 24, 30, 40)});
    EXPECT_EQ(pcrop_of(corner.state), (Corners{{30, 40}, {110, 20}, {110, 80}, {10, 80}}));
    // From (60, 50) to (70, 45) is a move of +10, -5, so the corner at (10, 20) goes to (20, 15)
    // and the others shift alike.
    const auto whole = run({"--drag", drag(10, 20, 110, 80), "--drag", drag(60, 50, 70, 45)});
    EXPECT_EQ(pcrop_of(whole.state), (Corners{{20, 15}, {120, 15}, {120, 75}, {20, 75}}));
}

TEST_F(PerspectiveCropSnapshot, CollinearCornersAreRefusedAndTheCanvasKeepsItsSize) {
    // The top right corner is dropped on (60, 50), the middle of the diagonal from (10, 20) to
    // (110, 80), so three corners lie on one line.
    const auto r = run({"--drag", drag(10, 20, 110, 80), "--drag", drag(110, 20, 60, 50), "--key", "Enter"});
    ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
    EXPECT_EQ(test::strings_at(r.state, "alerts"), Names{"The corners must form a quadrilateral"});
    EXPECT_EQ(test::strings_at(r.state, "undo"), Names{});
    EXPECT_EQ(number_at(r.state, "width"), 300);
    EXPECT_EQ(number_at(r.state, "height"), 200);
    // A refused Enter closes the quadrilateral too; the corners are not kept for another try.
    EXPECT_EQ(pcrop_of(r.state), Corners{});
}

TEST_F(PerspectiveCropSnapshot, EnterStraightensTheBoxAsOneStepAndAnotherToolDropsIt) {
    const auto r = run({"--drag", drag(10, 20, 110, 80), "--key", "Enter"});
    ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
    EXPECT_EQ(test::strings_at(r.state, "undo"), Names{"Perspective Crop"});
    // The new size comes from the box's sides: 110 - 10 = 100 and 80 - 20 = 60.
    EXPECT_EQ(number_at(r.state, "width"), 100);
    EXPECT_EQ(number_at(r.state, "height"), 60);
    const auto away = run({"--drag", drag(10, 20, 110, 80), "--then-tool", "brush", "--then-tool",
                           "perspective_crop"});
    EXPECT_EQ(pcrop_of(away.state), Corners{});
}

TEST(PerspectiveCropQuad, ANewBoxRoundsItsCornersAndATinyOneRestoresTheSnapshot) {
    PerspectiveCropState s;
    // Handle -1 means the press hit neither a corner nor the inside, so the drag draws a new box
    // from drag_start. The default snapshot holds no quadrilateral.
    s.drag_handle = -1;
    s.drag_start = {10.4f, 20.6f};
    s.drag_snapshot = PerspectiveCropState::Snapshot{};
    step_perspective_crop_drag(s, {110.5f, 80.2f});
    ASSERT_TRUE(s.has_quad);
    // Each coordinate is rounded by itself: 10.4 to 10, 20.6 to 21, 110.5 to 111 and 80.2 to 80.
    EXPECT_EQ(s.corners, (std::array<ViewPoint, 4>{ViewPoint{10, 21}, ViewPoint{111, 21}, ViewPoint{111, 80},
                                                   ViewPoint{10, 80}}));
    // 1.5 pixels one way: back to the snapshot (no quadrilateral).
    step_perspective_crop_drag(s, {11.9f, 60.f});
    // The box is worked out from drag_start again at each step: 11.9 - 10.4 is too narrow, and the
    // height of about 39 does not make up for it.
    EXPECT_FALSE(s.has_quad);
}

TEST(PerspectiveCropQuad, TheLowerCornerWinsAndTheInsideIsEvenOdd) {
    PerspectiveCropState s;
    s.has_quad = true;
    s.corners = {ViewPoint{0, 0}, ViewPoint{10, 0}, ViewPoint{10, 10}, ViewPoint{0, 10}};
    EXPECT_EQ(perspective_crop_handle_at(s, {5, 0}, 1.f), 0);  // both top corners in reach
    // Results from 0 up are corner numbers, -2 is the inside and -1 is a miss.
    EXPECT_EQ(perspective_crop_handle_at(s, {5, 5}, 4.f), -2);
    EXPECT_EQ(perspective_crop_handle_at(s, {30, 5}, 1.f), -1);
    // A bow tie: the crossing's two lobes are inside, the notch between them is not.
    const std::array<ViewPoint, 4> bow = {ViewPoint{0, 0}, ViewPoint{10, 10}, ViewPoint{10, 0}, ViewPoint{0, 10}};
    // Along y = 5 the edges cross at x = 0, 5, 5 and 10; three lie right of x = 1, an odd count,
    // so the point is inside. Along y = 1 they cross at 0, 1, 9 and 10; two lie right of x = 5, an
    // even count, so it is outside.
    EXPECT_TRUE(quad_contains(bow, {1, 5}));
    EXPECT_FALSE(quad_contains(bow, {5, 1}));
}

}  // namespace
}  // namespace orvane
