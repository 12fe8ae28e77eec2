// The dab's row kernels: the vector forms give the per-pixel forms' bits on every compiled
// target; the round tip for soft, hard and squeezed tips, centres on and off the pixel grid,
// far from the origin and partly off the canvas, and rows of every length; the coverage
// growth for every kind of tip value, old coverage and selection weight; rows widened to
// whole vectors past the tip's reach give the bits of the reach alone.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "paint/dab_rows.h"
#include "support/round_tip.h"
#include "support/vector_targets.h"

namespace orvane {
namespace {

RoundTip tip(float x, float y, float size, float hardness, float angle, float roundness) {
    return round_tip(x, y, size, hardness, angle, roundness);
}

TEST(DabRows, TheRoundTipGivesThePerPixelBitsOnEveryTarget) {
    const std::vector<RoundTip> tips{
        tip(10.37f, 12.61f, 10.f, 0.5f, 0.f, 1.f),      tip(250.5f, 250.5f, 100.f, 0.f, 0.f, 1.f),
        tip(3000.1f, 1999.9f, 500.f, 1.f, 0.f, 1.f),    tip(64.f, 64.f, 1.f, 0.5f, 0.f, 1.f),
        tip(-5.3f, 7.7f, 31.f, 0.3f, 0.61f, 0.3f),      tip(100.25f, 80.75f, 77.f, 0.8f, 2.5f, 0.01f),
        tip(16000.6f, 9.1f, 40.f, 0.99f, -1.f, 0.7f),   tip(0.37f, 0.61f, 60.f, 0.5f, 0.f, 1.f),
    };
    test::for_each_vector_target(dab_rows_compiled_targets(), [&](int64_t target) {
        // Confirms that the switch took effect; without it several passes could run the same
        // kernel and still agree.
        EXPECT_EQ(dab_rows_vector_target(), target);
        for (const RoundTip& t : tips) {
            // The added 2 takes the square past the rounded-up quotient, so pixels beyond it are
            // compared as well. A full row starts at floor(t.x) - reach and, with 2 · reach + 1
            // pixels, ends at floor(t.x) + reach.
            const int32_t reach = int32_t(std::ceil(t.R / t.rho)) + 2;
            const int32_t i0 = int32_t(std::floor(t.x)) - reach, j0 = int32_t(std::floor(t.y)) - reach;
            for (int32_t j = j0; j <= j0 + 2 * reach; ++j) {
                // The full length is odd, so vectors with an even number of lanes leave a
                // remainder to handle. Lengths 3 and 1 are shorter than a vector of four lanes or
                // more.
                for (const size_t count : {size_t(2 * reach + 1), size_t(3), size_t(1)}) {
                    std::vector<float> row(count), want(count);
                    round_tip_coverage_row(t, i0, j, count, row.data());
                    round_tip_coverage_row_scalar(t, i0, j, count, want.data());
                    for (size_t k = 0; k < count; ++k) {
                        // Bits must agree only where the per-pixel form gives coverage. Elsewhere
                        // the vector form may leave zero, a negative or NaN: the check is "not
                        // above 0" rather than "at most 0", because NaN fails both comparisons. An
                        // ASSERT here leaves the lambda, so it ends this target's pass and not the
                        // whole test.
                        if (want[k] > 0.f)
                            ASSERT_EQ(std::memcmp(&row[k], &want[k], sizeof(float)), 0)
                                << "tip at " << t.x << ", " << t.y << " pixel " << i0 + int32_t(k) << ", " << j;
                        else
                            ASSERT_FALSE(row[k] > 0.f) << i0 + int32_t(k) << ", " << j;
                    }
                }
            }
        }
    });
}

TEST(DabRows, CoverageGrowsAsThePerPixelFormOnEveryTarget) {
    // Tip values, old coverage and weights: zero, negative, NaN, tiny, one, in between.
    const std::vector<float> values{0.f, -0.f, -0.25f, NAN, 1e-30f, 0.1f, 0.5f, 0.999f, 1.f, 0.3333f, 1.5f};
    std::vector<float> c, m, sel;
    // Each index holds one combination, 11 · 11 · 3 = 363 in all. That is odd too, so the full row
    // also ends in a remainder on vectors of an even width.
    for (const float a : values)
        for (const float b : values)
            for (const float w : {1.f, 0.5f, 0.f}) c.push_back(a), m.push_back(b), sel.push_back(w);
    test::for_each_vector_target(dab_rows_compiled_targets(), [&](int64_t) {
        for (const bool with_sel : {false, true})
            for (const size_t count : {c.size(), size_t(7), size_t(1), size_t(0)}) {
                // The kernels change the old coverage in place, so each form gets its own copy.
                // The copies keep their full length even for short counts, so a write past count
                // shows up. The 9 and 5 are marks: an element that one form writes and the other
                // leaves alone will differ unless it happens to be written with the mark itself.
                std::vector<float> m1 = m, m2 = m, a1(count, 9.f), a2(count, 9.f);
                std::vector<int32_t> g1(count, 5), g2(count, 5);
                const float* s = with_sel ? sel.data() : nullptr;
                const size_t n1 = grow_stroke_coverage_row(c.data(), m1.data(), s, 0.6f, 0.85f, count, a1.data(), g1.data());
                const size_t n2 =
                    grow_stroke_coverage_row_scalar(c.data(), m2.data(), s, 0.6f, 0.85f, count, a2.data(), g2.data());
                EXPECT_EQ(n1, n2);
                // Compared as bytes because the table holds NaN, which is unequal to itself, and
                // both zeros, which compare equal though their bits differ.
                EXPECT_EQ(std::memcmp(m1.data(), m2.data(), m.size() * sizeof(float)), 0);
                // An empty vector's data() may be null, which memcmp does not accept even for zero
                // bytes.
                if (count == 0) continue;
                EXPECT_EQ(std::memcmp(a1.data(), a2.data(), count * sizeof(float)), 0);
                EXPECT_EQ(g1, g2);
            }
    });
}

TEST(DabRows, TheTipAndGrowthInOnePassGiveTheTwoPassesBitsOnEveryTarget) {
    const std::vector<RoundTip> tips{tip(10.37f, 12.61f, 10.f, 0.5f, 0.f, 1.f), tip(-5.3f, 7.7f, 31.f, 0.3f, 0.61f, 0.3f),
                                     tip(3000.1f, 1999.9f, 500.f, 1.f, 0.f, 1.f), tip(64.f, 64.f, 1.f, 0.f, 0.f, 1.f)};
    test::for_each_vector_target(dab_rows_compiled_targets(), [&](int64_t) {
        for (const RoundTip& t : tips) {
            const int32_t reach = int32_t(std::ceil(t.R / t.rho)) + 2;
            const int32_t i0 = int32_t(std::floor(t.x)) - reach, j0 = int32_t(std::floor(t.y)) - reach;
            // Every third row is enough to cross the tip from edge to edge and keeps the run short
            // across tips, lengths and targets.
            for (int32_t j = j0; j <= j0 + 2 * reach; j += 3) {
                for (const size_t count : {size_t(2 * reach + 1), size_t(5), size_t(1)}) {
                    for (const bool with_sel : {false, true}) {
                        // Old coverage and weights that vary along the row, some above the tip's.
                        std::vector<float> m1(count), sel(count), c(count), a1(count, 9.f), a2(count, 9.f);
                        for (size_t k = 0; k < count; ++k) {
                            // Gives quarters from 0 to 1: for j = 0 the row starts 0, 0.5, 1,
                            // 0.25, 0.75 and repeats. A negative j wraps in size_t, which is well
                            // defined and still leaves a remainder of 0 to 4. The weights repeat
                            // after 3 pixels, so the pairs of the two repeat only after 15.
                            m1[k] = float((k * 7 + size_t(j)) % 5) / 4.f;
                            sel[k] = float(k % 3) / 2.f;
                        }
                        // Must be copied before the first call below, which grows m1 in place;
                        // both ways have to start from the same coverage.
                        std::vector<float> m2 = m1;
                        std::vector<int32_t> g1(count, 5), g2(count, 5);
                        const float* s = with_sel ? sel.data() : nullptr;
                        const size_t n1 = grow_stroke_coverage_by_round_tip_row(t, i0, j, m1.data(), s, 0.6f, 0.85f,
                                                                                count, a1.data(), g1.data());
                        // The two-pass way takes its coverage from the vector form, whose bits are
                        // free where nothing is covered. Growth has to be blind to that difference
                        // for the comparisons below to hold.
                        round_tip_coverage_row(t, i0, j, count, c.data());
                        const size_t n2 =
                            grow_stroke_coverage_row(c.data(), m2.data(), s, 0.6f, 0.85f, count, a2.data(), g2.data());
                        ASSERT_EQ(n1, n2);
                        ASSERT_EQ(std::memcmp(m1.data(), m2.data(), count * sizeof(float)), 0);
                        ASSERT_EQ(std::memcmp(a1.data(), a2.data(), count * sizeof(float)), 0);
                        ASSERT_EQ(g1, g2);
                    }
                }
            }
        }
    });
}

TEST(DabRows, RowsWidenToWholeVectorsWithinTheirRoom) {
    // Both the room and the row are half-open ranges. The flag tells whether the result is made of
    // whole vectors, not whether it changed: a row that is already whole gives true.
    struct Case {
        size_t lanes, room_first, room_end, lo, hi;
        bool widened;
        size_t want_lo, want_hi;
    };
    // In the 16-lane case the room ends at 188: the row of 5 needs 11 more, takes 3 on the right
    // to reach 188 and the other 8 on the left, giving 172. With no lanes, or for an empty row,
    // the answer is false.
    const std::vector<Case> cases{
        {8, 0, 256, 10, 13, true, 10, 18},    // to the right first
        {8, 0, 256, 250, 253, true, 248, 256},  // then to the left at the room's end
        {8, 0, 256, 16, 32, true, 16, 32},    // already whole
        {8, 20, 26, 21, 24, false, 21, 24},   // the room holds no whole vector
        {16, 0, 700 - 512, 180, 185, true, 172, 188},
        {0, 0, 256, 1, 2, false, 1, 2},
        {8, 0, 256, 5, 5, false, 5, 5},
    };
    for (const Case& c : cases) {
        // The call rewrites its bounds in place, so it works on copies; where it returns false the
        // expected bounds equal the ones given.
        size_t lo = c.lo, hi = c.hi;
        EXPECT_EQ(widen_to_whole_vectors(c.lanes, c.room_first, c.room_end, lo, hi), c.widened) << c.lo << ", " << c.hi;
        EXPECT_EQ(lo, c.want_lo) << c.lo << ", " << c.hi;
        EXPECT_EQ(hi, c.want_hi) << c.lo << ", " << c.hi;
    }
}

TEST(DabRows, ATipRowWidenedPastItsReachGrowsTheSamePixelsOnEveryTarget) {
    // The stamper widens a row from the tip's reach to whole vectors: the pixels added grow
    // nothing and keep their coverage's bits, so the row gives what its reach alone gives.
    const std::vector<RoundTip> tips{tip(10.37f, 12.61f, 10.f, 0.5f, 0.f, 1.f), tip(-5.3f, 7.7f, 31.f, 0.3f, 0.61f, 0.3f),
                                     tip(130.5f, 60.25f, 3.f, 0.8f, 0.f, 1.f), tip(64.f, 64.f, 1.f, 0.f, 0.f, 1.f)};
    test::for_each_vector_target(dab_rows_compiled_targets(), [&](int64_t) {
        const size_t lanes = dab_rows_lanes();
        // With no lanes nothing is ever widened, and the loops below would skip each row without
        // comparing anything.
        ASSERT_GT(lanes, 0u);
        size_t widened = 0;
        for (const RoundTip& t : tips) {
            // The window is 80 pixels wide with the tip's centre at index 40. The bounds lo, hi,
            // wlo and whi are offsets into this window, not canvas columns.
            const int32_t i0 = int32_t(std::floor(t.x)) - 40, reach = int32_t(std::ceil(t.R / t.rho)) + 2;
            for (int32_t j = int32_t(std::floor(t.y)) - reach; j <= int32_t(std::floor(t.y)) + reach; ++j) {
                // The bounds go in as the whole window and come back as the tip's reach in this
                // row; false means the row has nothing to grow.
                size_t lo = 0, hi = 80;
                if (!round_tip_row_reach(t, i0, j, lo, hi)) continue;
                size_t wlo = lo, whi = hi;
                if (!widen_to_whole_vectors(lanes, 0, 80, wlo, whi)) continue;
                // Counts rows that really gained pixels, since a row already made of whole vectors
                // also gets here.
                if (whi - wlo != hi - lo) ++widened;
                std::vector<float> m1(80), m2;
                for (size_t k = 0; k < 80; ++k) m1[k] = float((k * 5 + size_t(j)) % 4) / 4.f;
                m2 = m1;
                // Zeros rather than marks: the narrow call never touches the added pixels, so
                // whatever the widened call writes there must come out as zero to match.
                std::vector<float> a1(80, 0.f), a2(80, 0.f);
                std::vector<int32_t> g1(80, 0), g2(80, 0);
                // The starting column and each array pointer must move by the same offset;
                // otherwise the tip would be evaluated at one pixel and stored at another.
                const size_t n1 = grow_stroke_coverage_by_round_tip_row(t, i0 + int32_t(lo), j, m1.data() + lo, nullptr,
                                                                        0.6f, 0.85f, hi - lo, a1.data() + lo, g1.data() + lo);
                const size_t n2 = grow_stroke_coverage_by_round_tip_row(t, i0 + int32_t(wlo), j, m2.data() + wlo, nullptr,
                                                                        0.6f, 0.85f, whi - wlo, a2.data() + wlo,
                                                                        g2.data() + wlo);
                ASSERT_EQ(n1, n2) << t.x << ", " << t.y << " row " << j;
                // The whole window is compared, not just the reach, so a change in the added
                // pixels or beyond them is caught.
                ASSERT_EQ(std::memcmp(m1.data(), m2.data(), m1.size() * sizeof(float)), 0) << j;
                ASSERT_EQ(std::memcmp(a1.data(), a2.data(), a1.size() * sizeof(float)), 0) << j;
                ASSERT_EQ(g1, g2) << j;
            }
        }
        // One lane takes every row as it is.
        if (lanes > 1) {
            // Guards against an empty proof: if no row had gained a pixel, both calls would have
            // had the same arguments throughout.
            EXPECT_GT(widened, 0u);
        }
    });
}

TEST(DabRows, OnlyFiniteTipsTakeTheVectorRows) {
    EXPECT_TRUE(round_tip_is_finite(tip(1.f, 2.f, 10.f, 0.5f, 0.f, 1.f)));
    // One bad input is enough, and it may be the centre, the size or the angle. The predicate is
    // asked on the built tip, so the bad value has to survive round_tip in some field.
    EXPECT_FALSE(round_tip_is_finite(tip(NAN, 2.f, 10.f, 0.5f, 0.f, 1.f)));
    EXPECT_FALSE(round_tip_is_finite(tip(1.f, 2.f, INFINITY, 0.5f, 0.f, 1.f)));
    EXPECT_FALSE(round_tip_is_finite(tip(1.f, 2.f, 10.f, 0.5f, INFINITY, 1.f)));
}

}  // namespace
}  // namespace orvane
