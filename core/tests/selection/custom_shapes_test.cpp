// Polygon and star outlines and the built-in custom shapes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "selection/custom_shapes.h"

namespace orvane {
namespace {

// Side counts below 3 act as 3, so 0, 1 and 2 can be passed without a check and still give a
// triangle.
TEST(PolygonStarPoints, FewSidesGiveATriangleFittedToTheRectangle) {
    for (uint32_t sides : {0u, 1u, 2u, 3u}) {
        const auto pts = polygon_star_points(sides, false, 0.5f, 0, 0, 30, 20);
        ASSERT_EQ(pts.size(), 3u);
        EXPECT_FLOAT_EQ(pts[0].x, 15.f);  // apex at the middle of the top edge
        EXPECT_FLOAT_EQ(pts[0].y, 0.f);
        EXPECT_FLOAT_EQ(pts[1].y, 20.f);  // base on the bottom edge
    }
}

TEST(PolygonStarPoints, SquareAndStarRatios) {
    // The points lie on the ellipse inscribed in the rectangle, starting at the top and going
    // clockwise. With x from 10 to 110 and y from 20 to 70, the centre is (60, 45) and the four
    // points are the middles of the edges.
    const auto sq = polygon_star_points(4, false, 0.5f, 10, 20, 100, 50);
    const std::vector<Point2f> want{{60, 20}, {110, 45}, {60, 70}, {10, 45}};
    ASSERT_EQ(sq.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(sq[i].x, want[i].x, 1e-4f);
        EXPECT_NEAR(sq[i].y, want[i].y, 1e-4f);
    }
    // A star has two points for each arm, an outer and an inner one, so 5 arms give 10.
    EXPECT_EQ(polygon_star_points(5, true, 0.4f, 0, 0, 1, 1).size(), 10u);
    // Ratio 0.01 acts as 0.05 and 2 as 1 (a regular 10-gon).
    EXPECT_EQ(polygon_star_points(5, true, 0.01f, 0, 0, 9, 9), polygon_star_points(5, true, 0.05f, 0, 0, 9, 9));
    EXPECT_EQ(polygon_star_points(5, true, 2.f, 0, 0, 9, 9), polygon_star_points(10, false, 1.f, 0, 0, 9, 9));
}

TEST(BuiltinCustomShapes, NineNamedClosedShapesInOrder) {
    const auto shapes = builtin_custom_shapes();
    std::vector<std::string> names;
    for (const VecPath& s : shapes) {
        names.push_back(s.name);
        ASSERT_EQ(s.subpaths.size(), 1u);
        EXPECT_TRUE(s.subpaths[0].closed);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Heart", "Star", "Arrow", "Checkmark", "Talk Bubble", "Lightning", "Leaf",
                                               "Crescent Moon", "Cross"}));
    const std::vector<size_t> anchors{4, 10, 7, 6, 11, 7, 2, 4, 12};
    for (size_t i = 0; i < shapes.size(); ++i) EXPECT_EQ(shapes[i].subpaths[0].anchors.size(), anchors[i]);
    const auto& star = shapes[1].subpaths[0].anchors;
    // Anchor 1 is the first inner corner, 36° from the top: centre (0.5, 0.53) and inner radius
    // 0.2 give 0.5 + 0.2·sin 36° and 0.53 − 0.2·cos 36°. Anchor 5 is the inner corner straight
    // below the centre, at 0.53 + 0.2.
    EXPECT_NEAR(star[1].p.x, 0.617557f, 1e-6f);
    EXPECT_NEAR(star[1].p.y, 0.368197f, 1e-6f);
    EXPECT_NEAR(star[5].p.y, 0.73f, 1e-6f);
    EXPECT_EQ(builtin_custom_shapes(), shapes);
}

}  // namespace
}  // namespace orvane
