#include "selection/refine_brush_path.h"

#include <gtest/gtest.h>

#include <limits>

namespace orvane {
namespace {

TEST(RefineBrushPath, DabsAreAThirdOfTheRadiusApartAndEndOnTheNewPoint) {
    RefineBrushPath path;
    path.size = 30.f;
    extend_stroke_to(path, 10.f, 10.f);
    ASSERT_EQ(path.dabs.size(), 1u);  // the first point: one dab
    EXPECT_EQ(path.dabs[0].r, 15.f);
    extend_stroke_to(path, 30.f, 10.f);  // 20 px at a spacing of 5: four more
    ASSERT_EQ(path.dabs.size(), 5u);
    for (size_t k = 1; k < 5; ++k) EXPECT_FLOAT_EQ(path.dabs[k].x, 10.f + 5.f * float(k)) << k;
    EXPECT_EQ(path.dabs.back().x, 30.f);
    extend_stroke_to(path, 30.f, 10.f);  // the same point again: one dab on it
    ASSERT_EQ(path.dabs.size(), 6u);
    EXPECT_EQ(path.dabs.back().x, 30.f);
    // 21 px: ⌈21 / 5⌉ = 5 dabs, spread evenly.
    extend_stroke_to(path, 30.f, 31.f);
    ASSERT_EQ(path.dabs.size(), 11u);
    EXPECT_FLOAT_EQ(path.dabs[6].y, 10.f + 21.f / 5.f);
}

TEST(RefineBrushPath, TheSpacingIsNeverBelowOnePixel) {
    RefineBrushPath path;
    path.size = 4.f;  // r = 2, a third of it below a pixel
    extend_stroke_to(path, 0.f, 0.f);
    extend_stroke_to(path, 0.f, 3.5f);
    ASSERT_EQ(path.dabs.size(), 1u + 4u);
    EXPECT_EQ(path.dabs.back().r, 2.f);
}

TEST(RefineBrushPath, AWildJumpIsBoundedByWhatThePreviewReads) {
    RefineBrushPath path;
    path.size = 3.f;
    extend_stroke_to(path, 0.f, 0.f);
    extend_stroke_to(path, 1e9f, 0.f);
    EXPECT_EQ(path.dabs.size(), kMaxRefineStrokePoints);
    EXPECT_EQ(path.dabs.back().x, 1e9f);  // still ends on the point
    extend_stroke_to(path, std::numeric_limits<float>::infinity(), 0.f);
    EXPECT_EQ(path.dabs.size(), kMaxRefineStrokePoints);
}

}  // namespace
}  // namespace orvane
