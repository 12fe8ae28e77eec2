// The chamfer sweep's row step from the rows before it: every vector target gives the bits
// of the cell-by-cell loop, over NaN, signed zeros, ties and rows that end inside a vector.
#include "pixels/chamfer_rows.h"

#include <gtest/gtest.h>
#include <hwy/targets.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "pixels/vector_target.h"

namespace orvane {
namespace {

// Reference for the row step: p1 is the row next to row, p2 the one beyond it. Cells x − 2 to x +
// 2 are read, so x0 must be at least 2 and x1 at most the width less 2.
void plain_relax(float* row, const float* p1, const float* p2, size_t x0, size_t x1, const ChamferSteps& s) {
    // The strict comparison decides the awkward cases: a NaN candidate never replaces the cell, a
    // NaN cell stays NaN, and a tie keeps the old bits. A minimum with other NaN rules would
    // differ.
    const auto relax = [](float& c, float v) {
        if (v < c) c = v;
    };
    for (size_t x = x0; x < x1; ++x) {
        float& c = row[x];
        relax(c, p2[x - 1] + s.knight);
        relax(c, p2[x + 1] + s.knight);
        relax(c, p1[x - 2] + s.knight);
        relax(c, p1[x + 2] + s.knight);
        relax(c, p1[x - 1] + s.diagonal);
        relax(c, p1[x + 1] + s.diagonal);
        relax(c, p1[x] + s.edge);
    }
}

TEST(ChamferRows, EveryVectorTargetGivesThePlainLoopsBits) {
    constexpr float kAwkward[] = {std::numeric_limits<float>::quiet_NaN(), -0.f, 0.f, 1e6f, 1.f, -1.f, 3.5f,
                                  std::numeric_limits<float>::infinity(), 2.236068f, 1.4142135f};
    // An odd width lets the range 2 to 75 end inside a vector and still leaves two cells on either
    // side.
    constexpr size_t kWidth = 77;
    std::vector<float> rows(3 * kWidth);
    for (size_t i = 0; i < rows.size(); ++i) {
        // The product wraps modulo 2³², so the test data is the same on every run.
        const uint32_t h = uint32_t(i) * 2654435761u >> 9;
        rows[i] = h % 4 == 0 ? kAwkward[h % 10] : float(h % 50) / 7.f;
    }
    const ChamferSteps steps{1.f, 1.4142135f, 2.236068f};
    const std::vector<std::string> targets = runnable_vector_targets();
    ASSERT_FALSE(targets.empty());
    for (const std::string& target : targets) {
        ASSERT_TRUE(force_vector_target(target).ok()) << target;
        for (const auto& [x0, x1] : {std::pair<size_t, size_t>{2, 75}, {2, 3}, {9, 40}, {2, 2}}) {
            // Fresh copies keep one range's result out of the next.
            std::vector<float> want = rows, got = rows;
            plain_relax(&want[2 * kWidth], &want[kWidth], &want[0], x0, x1, steps);
            chamfer_relax_from_rows(&got[2 * kWidth], &got[kWidth], &got[0], x0, x1, steps);
            // The whole row is compared, so a write outside x0 to x1 fails too. Bits are compared
            // because NaN is unequal to itself and −0 equals 0.
            for (size_t x = 0; x < kWidth; ++x)
                ASSERT_EQ(std::bit_cast<uint32_t>(got[2 * kWidth + x]), std::bit_cast<uint32_t>(want[2 * kWidth + x]))
                    << target << " cells " << x0 << "-" << x1 << " at " << x;
        }
    }
    // The target choice holds for the whole process; 0 lifts it for the tests that follow.
    hwy::SetSupportedTargetsForTest(0);
}

}  // namespace
}  // namespace orvane
