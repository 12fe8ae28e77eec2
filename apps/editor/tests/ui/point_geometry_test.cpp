/*
 * Checks the point helpers used to draw shapes, move paths and find what lies under or near a
 * position. Coordinates have y pointing down, so growing angles turn clockwise on screen, and the
 * expected corners depend on that. Computed points are compared within a small tolerance, while
 * the searches at the end are probed right at their limits to fix which edges count as inside.
 */
#include "ui/point_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace orvane {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

void expect_near(Point2f a, Point2f b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-5f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-5f) << what;
}

TEST(PointGeometry, PolygonsStartAtTheTopCentre) {
    const auto diamond = ui::regular_polygon_points(4);
    ASSERT_EQ(diamond.size(), 4u);
    expect_near(diamond[0], {0.5f, 0.f}, "top");
    expect_near(diamond[1], {1.f, 0.5f}, "right");
    expect_near(diamond[2], {0.5f, 1.f}, "bottom");
    expect_near(diamond[3], {0.f, 0.5f}, "left");
    // The second argument pulls in every odd point: half of the 0.5 radius leaves 0.25, which
    // makes a five-pointed star.
    const auto star = ui::regular_polygon_points(10, 0.5f);
    for (size_t k = 0; k < star.size(); ++k)
        EXPECT_NEAR(std::hypot(star[k].x - 0.5f, star[k].y - 0.5f), k % 2 ? 0.25f : 0.5f, 1e-5f) << k;
    EXPECT_TRUE(ui::regular_polygon_points(0).empty());

    const auto circle = ui::unit_circle_points(0, 64);
    // 64 steps give 65 points, as both ends of the turn are included; index 16 is a quarter of the
    // way.
    ASSERT_EQ(circle.size(), 65u);
    expect_near(circle[0], {1.f, 0.5f}, "starts at the right");
    expect_near(circle[16], {0.5f, 1.f}, "a quarter turn down");

    // The curve is drawn at 0.8 of the given radius: 10 + 0.8 × 10 = 18 along the first axis. The
    // second axis is also scaled by the roundness, so index 12 lies at 10 - 0.8 × 0.5 × 10 = 6.
    const auto tilted = ui::ellipse_points({10, 10}, {0, 1}, {-1, 0}, 10.f, 0.5f, 0, 48);
    ASSERT_EQ(tilted.size(), 49u);
    expect_near(tilted[0], {10.f, 18.f}, "0.8 of the radius along the first axis");
    expect_near(tilted[12], {6.f, 10.f}, "the roundness along the second");

    const auto star5 = ui::star5_points({0, 0});
    ASSERT_EQ(star5.size(), 10u);
    expect_near(star5[0], {0.f, -5.76f}, "tip up");
    EXPECT_NEAR(std::hypot(star5[1].x, star5[1].y), 2.448f, 1e-5f);
}

TEST(PointGeometry, ThumbnailsKeepOnlyPolygonsOfThreePointsOrMore) {
    const std::vector<std::vector<Point2f>> shapes = {{{0, 0}, {1, 0}}, {{0, 0}, {1, 0}, {0, 1}}, {}, {{2, 2}}};
    const auto kept = ui::keep_polygons_with_three_points(shapes);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0], shapes[1]);
    EXPECT_TRUE(ui::keep_polygons_with_three_points({}).empty());
}

TEST(PointGeometry, TransformsOfPointsAnchorsAndQuads) {
    const Point2f pts[] = {{1, 2}, {-3, 0.5f}};
    const auto scaled = ui::scale_points_plus_one(pts, 2.f);
    // One is added after scaling, not before: -3 × 2 + 1 = -5 and 0.5 × 2 + 1 = 2.
    expect_near(scaled[1], {-5.f, 2.f}, "scaled");
    const auto nested = ui::scale_points_plus_one(std::vector<std::vector<Point2f>>{{{1, 1}}, {}}, 3.f);
    // The empty inner list stays, so the outer indices still match the input.
    ASSERT_EQ(nested.size(), 2u);
    expect_near(nested[0][0], {4.f, 4.f}, "nested");
    // The inset is taken off both axes after the offset: 1 + 10 - 8 = 3 and 2 + 20 - 8 = 14.
    expect_near(ui::offset_points(pts, {10, 20}, 8.f)[0], {3.f, 14.f}, "offset with inset");

    const Anchor a{{2.5f, -2.5f}, {1, 1}, {3, 3}};
    const Anchor b{{0.49f, -0.5f}, {0, 0}, {0, 0}};
    const std::vector<SubPath> path = {{{a, b}, true}, {{b}, false}};
    const auto rounded = ui::round_anchor_points(path);
    ASSERT_EQ(rounded.size(), 2u);
    expect_near(rounded[0][0], {3.f, -3.f}, "half away from zero");
    expect_near(rounded[0][1], {0.f, -1.f}, "below a half");
    const Anchor flat[] = {a};
    EXPECT_EQ(ui::round_anchor_points(flat).size(), 1u);

    const auto normal = ui::normalize_anchors(flat, {1, 1}, {2, 4});
    // The last argument is a size here, so the handle at 3 gives (3 - 1) / 2 = 1 and (3 - 1) / 4 =
    // 0.5.
    expect_near(normal[0].o, {1.f, 0.5f}, "normalised handle");
    // Unlike the call above, this one takes the far corner: origin (1, 1) plus size (2, 4) is (3,
    // 5). Passing the size again would break the round trip.
    const auto back = ui::denormalize_anchors(normal, {1, 1}, {3, 5});
    expect_near(back[0].p, a.p, "round trip");
    expect_near(ui::translate_anchors(flat, {1, -1})[0].i, {2.f, 0.f}, "translated");

    const Quad q = {Point2f{0, 0}, Point2f{2, 0}, Point2f{2, 2}, Point2f{0, 2}};
    const Quad turned = ui::rotate_quad(q, {1, 1}, std::cos(kPi / 2), std::sin(kPi / 2));
    expect_near(turned[0], {2.f, 0.f}, "a quarter turn clockwise on screen");
    expect_near(ui::offset_quad(q, {5, 6})[2], {7.f, 8.f}, "offset quad");
}

TEST(PointGeometry, SearchesOverSectorsRectanglesAndItems) {
    const Point2f below{0, 5}, below_right{3, 3}, at_start{4, 0};
    const Point2f points[] = {at_start, below, below_right};
    // Both edges of the sector are excluded: the points at angle 0 and at π/2 come first in the
    // list but are passed over for the one at π/4.
    const auto hit = ui::first_point_in_sector(points, {0, 0}, 0.f, kPi / 2);
    ASSERT_TRUE(hit);
    expect_near(hit->first, below_right, "the first strictly inside");
    EXPECT_NEAR(hit->second, kPi / 4, 1e-5f);
    const Point2f none[] = {below, at_start};
    EXPECT_FALSE(ui::first_point_in_sector(none, {0, 0}, 0.f, kPi / 2));
    // The angle is taken modulo a turn: a point up and right is 7π/4 past a start of 0.
    const Point2f up_right[] = {{3, -3}};
    // The returned angle is measured from the sector's start: -π/4 - (-π) = 3π/4.
    EXPECT_NEAR(ui::first_point_in_sector(up_right, {0, 0}, -kPi, 2 * kPi)->second, 3 * kPi / 4, 1e-5f);

    const ui::InclusiveRect rects[] = {{0, 0, 9, 9}, {10, 0, 19, 9}, {0, 10, 9, 19}};
    // A rectangle ending at 9 covers up to 10, so a view starting at 9.5 touches it. This view
    // ends exactly at 10, and meeting the second rectangle's edge is not touching; a width of 0.6
    // reaches 10.1 and is.
    EXPECT_EQ(ui::rects_touching_view(rects, {9.5, 0, 0.5, 5}), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(ui::rects_touching_view(rects, {9.5, 0, 0.6, 5}), (std::vector<bool>{true, true, false}));

    const ui::PlacedItem items[] = {{-1.f, 1}, {5.f, 2}, {5.f, 1}};
    // The limit itself counts, so the item at 5 matches. At 4.9 the item at -1 has the right
    // number too, but a negative position is not accepted.
    EXPECT_TRUE(ui::any_item_within(items, 1, 5.f));
    EXPECT_FALSE(ui::any_item_within(items, 1, 4.9f));
    EXPECT_FALSE(ui::any_item_within(items, 3, 100.f));
}

}  // namespace
}  // namespace orvane
