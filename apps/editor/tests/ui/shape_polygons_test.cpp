// The built-in shapes' polygons and a shape painted into a square picture.
#include <gtest/gtest.h>

#include <cmath>

#include "ui/shape_polygons.h"

namespace orvane::ui {
namespace {

TEST(ShapePolygons, EachBuiltInShapeHasItsPointCountAndStaysInTheUnitSquare) {
    const std::vector<size_t> counts{4, 64, 36, 3, 6, 10, 24, 7, 81, 39};
    for (uint32_t n = 0; n < kBuiltinShapeCount; ++n) {
        const ShapePolygons p = builtin_shape_polygon(n);
        ASSERT_EQ(p.size(), 1u) << n;
        EXPECT_EQ(p[0].size(), counts[n]) << builtin_shape_name(n);
        for (const Point2f& q : p[0]) {
            EXPECT_GE(q.x, -1e-5f) << n;
            EXPECT_LE(q.x, 1.f + 1e-5f) << n;
            EXPECT_GE(q.y, -1e-5f) << n;
            EXPECT_LE(q.y, 1.f + 1e-5f) << n;
        }
    }
    EXPECT_STREQ(builtin_shape_name(42), "Speech Bubble");
    // The bubble's tail follows the first two arcs.
    const auto bubble = builtin_shape_polygon(9)[0];
    EXPECT_EQ(bubble[18].x, 0.45f);
    EXPECT_EQ(bubble[19].y, 1.f);
    // The rounded rectangle starts at the right end of the top edge.
    const auto rr = rounded_rect_points(1.f, 0.18f);
    EXPECT_NEAR(rr[0].x, 0.82f, 1e-6f);
    EXPECT_NEAR(rr[0].y, 0.f, 1e-6f);
    // A star's first point is the top centre, its second on the inner radius.
    const auto star = builtin_shape_polygon(5)[0];
    EXPECT_NEAR(star[0].x, 0.5f, 1e-6f);
    EXPECT_NEAR(star[0].y, 0.f, 1e-6f);
    EXPECT_NEAR(std::hypot(star[1].x - 0.5f, star[1].y - 0.5f), 0.225f, 1e-5f);
}

TEST(ShapePolygons, ARasterisedShapeIsOpaqueInsideAndTransparentBlackOutside) {
    const auto px = rasterize_shape(builtin_shape_polygon(1), 20, {1.f, 0.5f, 0.f});
    ASSERT_EQ(px.size(), 20u * 20u * 4u);
    const auto at = [&](int x, int y) { return &px[(size_t(y) * 20 + size_t(x)) * 4]; };
    EXPECT_EQ(at(10, 10)[0], 255);
    EXPECT_EQ(at(10, 10)[1], 128);
    EXPECT_EQ(at(10, 10)[2], 0);
    EXPECT_EQ(at(10, 10)[3], 255);
    for (const auto* corner : {at(0, 0), at(19, 0), at(0, 19), at(19, 19)})
        EXPECT_EQ((std::array<uint8_t, 4>{corner[0], corner[1], corner[2], corner[3]}), (std::array<uint8_t, 4>{0, 0, 0, 0}));
    // The margin: the full square leaves the outer ring of pixels empty.
    const auto square = rasterize_shape(builtin_shape_polygon(0), 10, {0.f, 0.f, 0.f});
    EXPECT_EQ(square[3], 0);
    EXPECT_EQ(square[(1 * 10 + 1) * 4 + 3], 255);
}

TEST(ShapePolygons, PresetPolygonsFlattenEverySubPath) {
    SubPath sub;
    for (const Point2f p : {Point2f{0.f, 0.f}, Point2f{1.f, 0.f}, Point2f{0.f, 1.f}}) sub.anchors.push_back(Anchor{p, p, p});
    sub.closed = true;
    const std::vector<VecPath> presets{VecPath{"tri", {sub, sub}}};
    const auto got = preset_polygons(presets, 0);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->first, "tri");
    EXPECT_EQ(got->second.size(), 2u);
    EXPECT_FALSE(preset_polygons(presets, 1));
}

}  // namespace
}  // namespace orvane::ui
