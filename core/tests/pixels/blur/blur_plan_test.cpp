/*
 * Checks how a radius is turned into a blur plan: a 13-tap table kernel, a list of box widths or a
 * plain Gaussian. Radii on the 0.1 grid get a table or boxes, and others fall back to the
 * Gaussian. Box plans are judged by variance, since successive boxes add their variances and
 * should match that of the Gaussian they replace. The margins tested alongside tell how far beyond
 * an area a blur has to read.
 */
#include "pixels/blur/blur_plan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

namespace orvane {
namespace {

// A box of width w has the variance (w * w - 1) / 12, so this sum is twelve times the plan's
// variance. A box of width 1 changes nothing and adds 0.
uint64_t variance_sum(const std::vector<uint32_t>& w) {
    uint64_t s = 0;
    for (uint32_t x : w) s += uint64_t(x) * x - 1;
    return s;
}

std::vector<uint32_t> boxes(float radius) {
    const BlurPlan p = plan_blur(radius);
    EXPECT_TRUE(std::holds_alternative<BoxWidths>(p)) << radius;
    // Returns an empty list for another kind of plan, as std::get would throw after the failed
    // check.
    return std::holds_alternative<BoxWidths>(p) ? std::get<BoxWidths>(p).widths : std::vector<uint32_t>{};
}

TEST(PlanBlur, TableKernelsForSmallRadii) {
    const BlurPlan one = plan_blur(1.0f);
    ASSERT_TRUE(std::holds_alternative<TableKernel>(one));
    const std::array<float, 13> want = {0, 0, 0, 2 / 256.f, 18 / 256.f, 60 / 256.f, 96 / 256.f,
                                        60 / 256.f, 18 / 256.f, 2 / 256.f, 0, 0, 0};
    // The taps 2 + 18 + 60 + 96 + 60 + 18 + 2 add up to 256, so brightness is preserved.
    EXPECT_EQ(std::get<TableKernel>(one).taps, want);
    const auto ident = std::get<TableKernel>(plan_blur(0.1f)).taps;
    EXPECT_EQ(ident[6], 1.f);
    EXPECT_EQ(std::accumulate(ident.begin(), ident.end(), 0.f), 1.f);
    EXPECT_EQ(std::get<TableKernel>(plan_blur(2.0f)).taps[0], 1 / 256.f);
    EXPECT_EQ(blur_plan_margin(1.0f), 7);
    // Six taps on each side plus one; the margin does not shrink when the outer taps are zero.
    EXPECT_EQ(blur_plan_margin(0.1f), 7);
}

TEST(PlanBlur, OffGridAndOutOfRangeRadiiAreGaussian) {
    for (float r : {2.05f, 1000.1f, 5000.f, 0.04f, 0.f, -1.f, NAN, INFINITY})
        EXPECT_TRUE(std::holds_alternative<GaussianPlan>(plan_blur(r))) << r;
    EXPECT_FALSE(build_blur_kernel(2.05f));
    EXPECT_TRUE(build_blur_kernel(2.1f));
    // 3 * 2.05 = 6.15 rounds up to 7, so the margin is 8 and the extent 9.
    EXPECT_EQ(blur_plan_margin(2.05f), int32_t(std::ceil(3 * 2.05f)) + 1);
    EXPECT_EQ(blur_kernel_extent(2.05f), uint32_t(std::ceil(3 * 2.05f)) + 2);
    EXPECT_EQ(blur_kernel_extent(-3.f), 2u);
    EXPECT_EQ(blur_plan_margin(NAN), 1);
}

TEST(PlanBlur, TableBoxRowsAndComputedBoxes) {
    EXPECT_EQ(boxes(2.1f), (std::vector<uint32_t>{1, 1, 1, 3, 3, 3, 3, 5}));
    // 288 + 4 * 360 = 1728, which is exactly 12 * 12 * 12.
    EXPECT_EQ(boxes(12.f), (std::vector<uint32_t>{17, 19, 19, 19, 19}));
    EXPECT_EQ(boxes(30.f), (std::vector<uint32_t>{7, 7, 45, 45, 47, 47, 47}));
    for (float r : {1000.f, 30.1f, 77.7f}) {
        const double rr = double(std::round(r * 10.f)) / 10.0;
        // An odd width squared less 1 is a multiple of 8, so a plan can only hit such sums. For
        // 30.1, 1.5 * 906.01 rounds to 1359, giving 10872.
        EXPECT_EQ(variance_sum(boxes(r)), 8 * uint64_t(std::round(1.5 * rr * rr))) << r;
    }
    // Margin of a box plan: one plus the sum of the half widths.
    EXPECT_EQ(blur_plan_margin(3.0f), 1 + 1 + 2 * 4);
}

TEST(PlanBlur, EveryTableRowApproximatesTheGaussianVariance) {
    // Counting in whole tenths keeps the radii from drifting, as repeated adding of 0.1f would.
    for (int a = 21; a <= 300; ++a) {
        const float r = float(a) / 10.f;
        const auto w = boxes(r);
        ASSERT_FALSE(w.empty()) << r;
        EXPECT_LE(w.size(), 8u) << r;
        EXPECT_TRUE(std::is_sorted(w.begin(), w.end())) << r;
        // An odd width gives the box a centre pixel, so the image does not shift.
        for (uint32_t x : w) EXPECT_EQ(x % 2, 1u) << r;
        const double target = 12.0 * double(r) * double(r);
        EXPECT_NEAR(double(variance_sum(w)), target, 0.1 * target) << r;
    }
}

TEST(PlanBoxesForVariance, BaseBoxesRestAndRemainder) {
    // The five base boxes account for 23408 + 4 * 24024 = 119504. Of the 496 left, width 21 takes
    // 440, and 3 and 7 take 8 + 48 = 56.
    EXPECT_EQ(plan_boxes_for_variance(120000, 5), (std::vector<uint32_t>{153, 155, 155, 155, 155, 21, 3, 7}));
    EXPECT_EQ(plan_boxes_for_variance(56, 3), (std::vector<uint32_t>{3, 5, 5}));
    EXPECT_EQ(std::get<BoxWidths>(plan_blur_three_boxes(2.1f)).widths, (std::vector<uint32_t>{3, 5, 5}));
    // A sum that is no multiple of 8 is served rounded down.
    EXPECT_EQ(variance_sum(*plan_boxes_for_variance(1003, 5)), 1000u);
    // A sum of zero is a valid plan without boxes, distinct from having no plan.
    EXPECT_TRUE(plan_boxes_for_variance(0, 3)->empty());
    // Table kernels pass through the three-box planner unchanged.
    EXPECT_TRUE(std::holds_alternative<TableKernel>(plan_blur_three_boxes(1.5f)));
}

}  // namespace
}  // namespace orvane
