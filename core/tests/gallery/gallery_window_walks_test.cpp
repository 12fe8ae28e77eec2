// The sliding window walks the gallery filters share, each beside the window it stands for
// worked out directly (the samples gathered with clamped positions, then selected or
// summed), on noise planes from a single pixel to planes narrower or shorter than the
// window, where the walks' edge handling differs from their inner runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <bit>
#include <numeric>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <hwy/targets.h>

#include "gallery/artistic/palette_knife.h"
#include "gallery/column_window_histograms.h"
#include "gallery/diagonal_rank.h"
#include "gallery/gallery_planes.h"
#include "gallery/gallery_rank.h"
#include "gallery/histogram_rows_kernel.h"
#include "gallery/plane_sums_kernel.h"
#include "support/vector_targets.h"

namespace orvane {
namespace {

// Compares each sliding window walk with the same window worked out the slow way from its
// definition. noise_plane makes the input as a row-major plane, clamped reads it with the edges
// repeated, and square_window, select_rank and direct_box_mean build the expected values. Integer
// results must be equal and floating ones equal in their bits. The tests for vector code repeat
// the comparison on each compiled target, and the last test checks the histogram's range and rank
// queries on their own.
struct Size {
    int32_t w, h;
};
// On 1 × 1 each sample of a window is the same pixel; 3 × 40 and 40 × 3 are narrower than most
// windows in one direction only; 37 × 29 leaves room for inner runs with the smaller windows.
const std::vector<Size> kSizes = {{1, 1}, {1, 9}, {9, 1}, {3, 40}, {40, 3}, {37, 29}};

// Noise levels 0 … 255 with runs of equal values, so ties and repeated levels occur.
std::vector<int32_t> noise_plane(Size s, uint32_t seed) {
    std::vector<int32_t> p(size_t(s.w) * size_t(s.h));
    // The + 1 keeps seed 0 from giving state 0, from which the shifts and xors below would never
    // get away.
    uint32_t h = seed * 0x9E3779B1u + 1u;
    for (int32_t& v : p) {
        h ^= h << 13, h ^= h >> 17, h ^= h << 5;
        // About one value in seven becomes 128 and the others take the top byte of the state. The
        // f64 box mean test relies on these 128s to place its negative zeros.
        v = (h >> 8) % 7 == 0 ? 128 : int32_t(h >> 24);
    }
    return p;
}

int32_t clamped(const std::vector<int32_t>& p, Size s, int64_t x, int64_t y) {
    // On a plane 3 wide, x = −7 reads column 0 and x = 9 reads column 2. The 64-bit coordinates
    // leave room for window offsets on both sides.
    return p[size_t(std::clamp<int64_t>(y, 0, s.h - 1)) * size_t(s.w) + size_t(std::clamp<int64_t>(x, 0, s.w - 1))];
}

int32_t select_rank(std::vector<int32_t> samples, int64_t r) {
    // Ranks count from 0 and are clamped: rank 99 among 9 samples becomes 8, the largest. The
    // samples must not be empty, and they are taken by value because nth_element reorders them.
    const auto at = samples.begin() + std::clamp<int64_t>(r, 0, int64_t(samples.size()) - 1);
    std::nth_element(samples.begin(), at, samples.end());
    return *at;
}

TEST(DiagonalRankPlane, EqualsEachBandSelectedDirectly) {
    struct Case {
        DiagonalBand band;
        // Counts from 0 among length · columns samples. 14 of 30 is the lower median, while 99 of
        // 9 lies past the end and checks that the walk clamps the rank too.
        int64_t rank;
    };
    // The stroke filters' bands: Angled Strokes' two (length 15 and 50), Dark Strokes' and
    // Crosshatch's two lines.
    const std::vector<Case> cases = {
        {{-7, 7, -1, 15, 2, -1}, 14}, {{-7, -7, 1, 15, 2, -1}, 14}, {{-25, -25, 1, 50, 2, -1}, 49},
        {{-8, 7, -1, 15, 2, 1}, 15},  {{-4, -4, 1, 9, 1, 0}, 3},    {{-4, 4, -1, 9, 1, 0}, 3},
        {{-1, 1, -1, 3, 1, 0}, 0},    {{-4, -4, 1, 9, 1, 0}, 99},
    };
    for (const Size s : kSizes)
        for (size_t k = 0; k < cases.size(); ++k) {
            const DiagonalBand& b = cases[k].band;
            const std::vector<int32_t> plane = noise_plane(s, uint32_t(k + 1));
            const std::vector<int32_t> ours = diagonal_rank_plane(plane, s.w, s.h, b, cases[k].rank);
            for (int32_t y = 0; y < s.h; ++y)
                for (int32_t x = 0; x < s.w; ++x) {
                    // Each step goes one pixel right and dy down, and takes columns samples that
                    // lie column_step apart. In the first case step 0 reads (x − 7, y + 7) and (x
                    // − 8, y + 7), and step 14 ends at (x + 7, y − 7) and (x + 6, y − 7). Clamped
                    // positions are gathered as often as they occur, so the number of samples is
                    // the same at the edges.
                    std::vector<int32_t> samples;
                    for (int32_t j = 0; j < b.length; ++j)
                        for (int32_t m = 0; m < b.columns; ++m)
                            samples.push_back(clamped(plane, s, x + b.x0 + j + m * b.column_step, y + b.y0 + j * b.dy));
                    ASSERT_EQ(ours[size_t(y) * size_t(s.w) + size_t(x)], select_rank(samples, cases[k].rank))
                        << s.w << "x" << s.h << " case " << k << " at " << x << "," << y;
                }
        }
}

// The square window of (x, y): k div 2 before, the rest after, positions clamped.
std::vector<int32_t> square_window(const std::vector<int32_t>& plane, Size s, int32_t x, int32_t y, int32_t k) {
    std::vector<int32_t> samples;
    // For k = 5 the offsets run from −2 to 2, for the even k = 4 from −2 to 1. The result has k ·
    // k samples, edge pixels repeated.
    for (int32_t j = 0; j < k; ++j)
        for (int32_t i = 0; i < k; ++i) samples.push_back(clamped(plane, s, x + i - k / 2, y + j - k / 2));
    return samples;
}

TEST(PickedRankFilter, TakesTheHighRankWherePickedAndTheLowOneElsewhere) {
    for (const Size s : kSizes)
        for (const auto& [k, lo, hi] : {std::array<int32_t, 3>{7, 9, 39}, {1, 0, 0}, {4, 2, 13}, {5, 0, 99}}) {
            // The window sides cover odd, even and single-pixel windows. With side 7 the ranks 9
            // and 39 lie equally far from the ends of 49 samples; with side 5 the high rank 99
            // exceeds the 25 samples and means the largest.
            const std::vector<int32_t> plane = noise_plane(s, uint32_t(k));
            const std::vector<uint8_t> bytes(plane.begin(), plane.end());
            std::vector<uint8_t> pick(bytes.size());
            // Gives 0, 0, 0, 1, 1, 1 over and over, so the walk meets both runs of one rank and
            // switches between the two within a row.
            for (size_t i = 0; i < pick.size(); ++i) pick[i] = uint8_t((i * 7 / 3) % 2);
            const std::vector<uint8_t> ours = picked_rank_filter_u8(bytes, pick, s.w, s.h, k, lo, hi);
            for (int32_t y = 0; y < s.h; ++y)
                for (int32_t x = 0; x < s.w; ++x) {
                    const size_t i = size_t(y) * size_t(s.w) + size_t(x);
                    ASSERT_EQ(int32_t(ours[i]), select_rank(square_window(plane, s, x, y, k), pick[i] ? hi : lo))
                        << s.w << "x" << s.h << " k " << k << " at " << x << "," << y;
                }
        }
}

TEST(ModeFilter, IsTheSmallestLevelOfTheHighestCount) {
    for (const Size s : kSizes)
        for (int32_t n : {1, 2, 5, 8}) {
            std::vector<int32_t> plane = noise_plane(s, uint32_t(n + 11));
            for (int32_t& v : plane) v %= 6;  // few levels: many ties for the highest count
            const std::vector<uint8_t> bytes(plane.begin(), plane.end());
            // Side 1 must return the plane unchanged, since each window then holds a single
            // sample.
            const std::vector<uint8_t> ours = mode_filter_u8(bytes, s.w, s.h, n);
            for (int32_t y = 0; y < s.h; ++y)
                for (int32_t x = 0; x < s.w; ++x) {
                    std::array<int32_t, 256> count{};
                    for (int32_t v : square_window(plane, s, x, y, n)) ++count[size_t(v)];
                    // max_element returns the first of equal maxima, so a tie goes to the smaller
                    // level: levels 1 and 4 with two samples each give 1.
                    const int32_t mode = int32_t(std::max_element(count.begin(), count.end()) - count.begin());
                    ASSERT_EQ(int32_t(ours[size_t(y) * size_t(s.w) + size_t(x)]), mode)
                        << s.w << "x" << s.h << " n " << n << " at " << x << "," << y;
                }
        }
}

// Row sums then column sums of n values each, in window order from −0.0, each divided by n.
std::vector<double> direct_box_mean(const std::vector<double>& plane, Size s, int32_t n) {
    // Takes the plane as an argument because the second pass reads the row means, not the input.
    const auto at = [&](const std::vector<double>& p, int64_t x, int64_t y) {
        return p[size_t(std::clamp<int64_t>(y, 0, s.h - 1)) * size_t(s.w) + size_t(std::clamp<int64_t>(x, 0, s.w - 1))];
    };
    std::vector<double> rows(plane.size()), out(plane.size());
    for (int32_t y = 0; y < s.h; ++y)
        for (int32_t x = 0; x < s.w; ++x) {
            // −0.0 + −0.0 stays −0.0, but 0.0 + −0.0 is 0.0. Starting from 0.0 would lose the sign
            // of a window that holds nothing but negative zeros.
            double sum = -0.0;
            // n = 5 sums the offsets −2 … 2 and n = 12 sums −6 … 5, from left to right. The order
            // matters because each addition rounds.
            for (int32_t i = -(n / 2); i <= n - 1 - n / 2; ++i) sum += at(plane, x + i, y);
            rows[size_t(y) * size_t(s.w) + size_t(x)] = sum / double(n);
        }
    for (int32_t y = 0; y < s.h; ++y)
        for (int32_t x = 0; x < s.w; ++x) {
            double sum = -0.0;
            // Sums row means that have already been divided by n. Dividing once by n · n at the
            // end could round to other bits.
            for (int32_t j = -(n / 2); j <= n - 1 - n / 2; ++j) sum += at(rows, x, y + j);
            out[size_t(y) * size_t(s.w) + size_t(x)] = sum / double(n);
        }
    return out;
}

TEST(BoxMeanF64, EqualsTheDirectSumsBitForBitOnEveryVectorTarget) {
    test::for_each_vector_target(plane_sums_compiled_targets(), [&](int64_t) {
        for (const Size s : kSizes)
            for (int32_t n : {1, 2, 5, 12, 45}) {
                const std::vector<int32_t> levels = noise_plane(s, uint32_t(n + 3));
                std::vector<double> plane(levels.size());
                // Values off any grid, negative zero among them, so the order of the sums shows.
                for (size_t i = 0; i < plane.size(); ++i) plane[i] = levels[i] == 128 ? -0.0 : double(levels[i]) * 0.1 - 7.3;
                const std::vector<double> ours = box_mean_f64(plane, s.w, s.h, n), want = direct_box_mean(plane, s, n);
                // Comparing as integers tells −0.0 from 0.0, which == on doubles would treat as
                // equal. A failing ASSERT leaves only the lambda, so the remaining targets are
                // still tried.
                for (size_t i = 0; i < ours.size(); ++i)
                    ASSERT_EQ(std::bit_cast<uint64_t>(ours[i]), std::bit_cast<uint64_t>(want[i]))
                        << s.w << "x" << s.h << " n " << n << " at " << i;
            }
    });
}

// A byte plane's box means made a band of rows at a time, bands of any height and the
// window reaching past the plane, are the bits of box_mean_plane over the whole plane.
TEST(BoxMeanBand, GivesTheWholePlanesBitsBandByBand) {
    for (const Size s : kSizes)
        for (uint32_t r : {0u, 1u, 4u, 12u, 30u}) {
            const std::vector<int32_t> levels = noise_plane(s, r + 9);
            const std::vector<uint8_t> bytes(levels.begin(), levels.end());
            // Both planes hold the same whole numbers 0 … 255, which float represents exactly, so
            // a difference can come only from how the sums are made.
            const std::vector<float> floats(levels.begin(), levels.end());
            const std::vector<float> whole = box_mean_plane(floats, s.w, s.h, r);
            // Height 1 does each row alone, 7 leaves a short last band (29 rows are 4 · 7 + 1),
            // and 64 covers each of these planes in one call.
            for (int32_t band : {1, 7, 64}) {
                std::vector<float> ours(whole.size());
                // A band covers the rows from y0 up to but not including its end. The output
                // pointer is moved to the band's first row, because the function writes from there
                // and not from the top of the plane.
                for (int32_t y0 = 0; y0 < s.h; y0 += band)
                    box_mean_band_u8(bytes, s.w, s.h, r, y0, std::min(s.h, y0 + band), ours.data() + size_t(y0) * size_t(s.w));
                for (size_t i = 0; i < whole.size(); ++i)
                    ASSERT_EQ(std::bit_cast<uint32_t>(ours[i]), std::bit_cast<uint32_t>(whole[i]))
                        << s.w << "x" << s.h << " r " << r << " band " << band << " at " << i;
            }
        }
}

// The float box means' column sums, a row span at a time, give the portable target's bits
// on every target.
TEST(BoxMeanPlane, GivesTheSameBitsOnEveryVectorTarget) {
    const auto means = [](bool narrow) {
        // Gathers the results of all sizes and radii in one list, so that a single comparison
        // covers a target.
        std::vector<uint32_t> bits;
        for (const Size s : kSizes)
            for (uint32_t r : {0u, 1u, 4u, 12u, 30u}) {
                const std::vector<int32_t> levels = noise_plane(s, r + 5);
                std::vector<float> plane(levels.size());
                // Most of these values are not exact in float, so sums added in another order tend
                // to round to different bits.
                for (size_t i = 0; i < plane.size(); ++i) plane[i] = float(levels[i]) * 0.37f - 11.f;
                for (float v : narrow ? box_mean_f32(plane, s.w, s.h, r) : box_mean_plane(plane, s.w, s.h, r))
                    bits.push_back(std::bit_cast<uint32_t>(v));
            }
        return bits;
    };
    for (bool narrow : {false, true}) {
        // The portable result has to be computed while this restriction holds, before the loop
        // over the targets selects others. It is made afresh for each of the two functions.
        hwy::SetSupportedTargetsForTest(HWY_EMU128 | HWY_SCALAR);
        const std::vector<uint32_t> portable = means(narrow);
        test::for_each_vector_target(plane_sums_compiled_targets(),
                                     [&](int64_t) { EXPECT_EQ(means(narrow), portable) << (narrow ? "box_mean_f32" : "box_mean_plane"); });
    }
}

TEST(BoxMeanU32, EqualsTheDirectSums) {
    for (const Size s : kSizes)
        for (const auto& [before, after] : {std::array<uint32_t, 2>{0, 0}, {1, 2}, {12, 12}, {24, 25}}) {
            const std::vector<int32_t> levels = noise_plane(s, before + 7 * after);
            const std::vector<uint32_t> plane(levels.begin(), levels.end());
            const std::vector<uint32_t> ours = box_mean_u32(plane, s.w, s.h, before, after);
            // The divisor is the full window area even at the edges, because repeated edge pixels
            // count as samples.
            const uint64_t area = uint64_t(before + after + 1) * (before + after + 1);
            for (int32_t y = 0; y < s.h; ++y)
                for (int32_t x = 0; x < s.w; ++x) {
                    uint64_t sum = 0;
                    // before is unsigned, so it is widened to a signed type first; negating it
                    // directly would wrap round to a huge value.
                    for (int64_t j = -int64_t(before); j <= after; ++j)
                        for (int64_t i = -int64_t(before); i <= after; ++i) sum += uint64_t(clamped(levels, s, x + i, y + j));
                    // The division drops the remainder: a sum of 31 over an area of 16 gives 1,
                    // not 2.
                    ASSERT_EQ(ours[size_t(y) * size_t(s.w) + size_t(x)], uint32_t(sum / area))
                        << s.w << "x" << s.h << " window " << before << "+" << after << " at " << x << "," << y;
                }
        }
}

// The column histograms hand each pixel the counts of its clamped window's samples, per
// channel, on tiles smaller than the plane (their seams inside it) and on every vector target.
TEST(ColumnWindowHistograms, HoldEachWindowsSamplesOnEveryVectorTarget) {
    test::for_each_vector_target(histogram_rows_compiled_targets(), [&](int64_t) {
        for (const Size s : kSizes)
            for (int32_t k : {1, 2, 5, 12, 45}) {
                // The channels use different seeds, so counts that ended up in the wrong channel
                // would show.
                std::array<std::vector<int32_t>, 2> levels = {noise_plane(s, uint32_t(k)), noise_plane(s, uint32_t(k + 50))};
                std::vector<std::array<uint8_t, 2>> plane(levels[0].size());
                for (size_t i = 0; i < plane.size(); ++i) plane[i] = {uint8_t(levels[0][i]), uint8_t(levels[1][i])};
                // Counts the calls for each pixel. Without it the checks inside the callback would
                // pass for a pixel that is never handed over.
                std::vector<int> visits(plane.size(), 0);
                column_window_histograms<2>(
                    std::span<const std::array<uint8_t, 2>>(plane), s.w, s.h, k,
                    [&](int32_t x, int32_t y, const std::array<LevelCounts, 2>& hist) {
                        ++visits[size_t(y) * size_t(s.w) + size_t(x)];
                        for (size_t n = 0; n < 2; ++n) {
                            // Recounted from scratch at each pixel, so an error the walk carries
                            // from one window to the next cannot hide.
                            std::array<int64_t, 256> want{};
                            for (int64_t j = -int64_t(k / 2); j < k - k / 2; ++j)
                                for (int64_t i = -int64_t(k / 2); i < k - k / 2; ++i) ++want[size_t(clamped(levels[n], s, x + i, y + j))];
                            for (size_t v = 0; v < 256; ++v)
                                ASSERT_EQ(hist[n].count(v, v), want[v])
                                    << s.w << "x" << s.h << " k " << k << " at " << x << "," << y << " level " << v;
                            // Clamped samples count as often as they occur, so the total is k · k
                            // everywhere: 45 · 45 = 2025 even on the 1 × 1 plane.
                            ASSERT_EQ(hist[n].count(0, 255), int64_t(k) * k);
                            // count includes both ends, while accumulate stops before its end,
                            // hence 201 for a last level of 200.
                            ASSERT_EQ(hist[n].count(3, 200), std::accumulate(want.begin() + 3, want.begin() + 201, int64_t(0)));
                        }
                    },
                    16, 8);
                // Each pixel must have been visited exactly once: 0 would be a gap between tiles
                // and 2 an overlap.
                EXPECT_EQ(std::count(visits.begin(), visits.end(), 1), std::ptrdiff_t(visits.size()));
            }
    });
}

// A window's range counts and rank levels, read through its masked word sums and block walk,
// agree with counting level by level over every range, on full windows (255² samples, one
// level holding them all) as on sparse and empty ones.
TEST(LevelCounts, RangeCountsAndRanksMatchCountingLevelByLevel) {
    // Only three of the four sets are filled below; the fourth stays empty and stands for a window
    // without samples.
    std::vector<std::vector<uint8_t>> sample_sets(4);
    for (uint32_t i = 0; i < 255u * 255u; ++i) sample_sets[0].push_back(uint8_t((i * 2654435761u) >> 24));
    // 255 · 255 = 65025 still fits in a uint16_t, whose limit is 65535. A full window of side 256
    // in one level would be 65536 and wrap to 0.
    sample_sets[1].assign(255u * 255u, 255);
    // Neighbours on both sides of 16, a level that occurs twice, and both ends of the range.
    sample_sets[2] = {0, 15, 16, 17, 31, 128, 128, 200, 254, 255};
    for (const std::vector<uint8_t>& samples : sample_sets) {
        // The row must start at zero, since count_in adds each sample to what is already there.
        std::array<uint16_t, LevelCounts::kRow> row{};
        std::array<int64_t, 256> want{};
        for (uint8_t v : samples) {
            LevelCounts::count_in(row.data(), v, 1);
            ++want[v];
        }
        const LevelCounts hist(row.data());
        // Goes through each range with first ≤ last, 256 · 257 / 2 = 32896 per set, so a range may
        // begin and end at any level.
        for (size_t first = 0; first < 256; ++first)
            for (size_t last = first; last < 256; ++last) {
                const int64_t count = std::accumulate(want.begin() + ptrdiff_t(first), want.begin() + ptrdiff_t(last) + 1, int64_t(0));
                ASSERT_EQ(hist.count(first, last), count) << samples.size() << " samples, " << first << "…" << last;
                // Besides ranks inside the range this tries ones outside it: −1 gives the first
                // level, because a running total of 0 already exceeds it, and count or more gives
                // the last.
                for (int64_t rank : {int64_t(-1), int64_t(0), count / 5, count / 2, count - 1, count, count + 3}) {
                    size_t level = last;
                    int64_t running = 0;
                    for (size_t b = first; b <= last; ++b)
                        if ((running += want[b]) > rank) {
                            level = b;
                            break;
                        }
                    ASSERT_EQ(hist.bin_of_rank(first, last, rank), level)
                        << samples.size() << " samples, " << first << "…" << last << " rank " << rank;
                }
            }
    }
}

}  // namespace
}  // namespace orvane
