/*
 * Checks the weight from 0 to 1 that Color Range gives a single colour, without a document or a
 * mask. A spec describes the range either as a box in rounded Lab with a soft edge, or as a colour
 * family or tone chosen by its kind. color_range_weight() takes a pixel and follows the kind,
 * while lab_box_falloff() takes Lab values directly, so the box edge can be tested apart from the
 * colour conversion. The last test compares that conversion with an outside tool.
 */
#include "selection/color_range_weight.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "support/peer_required.h"

namespace orvane {
namespace {

TEST(ColorRangeWeightTest, TheBoxFallsOffSoftlyWithinTheFuzziness) {
    const ColorRangeSpec spec = color_range_around(40.f, RoundedLab{100, 0, 0});
    // The a and b channels get about a third of the lightness fuzziness: 13 for 40. The box is the
    // single point (100, 0, 0), so lightness reaches 0 at 60 and 140, and a does so at 13.
    EXPECT_EQ(spec.fuzz_l, 40);
    EXPECT_EQ(spec.fuzz_ab, 13);
    EXPECT_EQ(lab_box_falloff(spec, {100, 0, 0}), 1.f);
    EXPECT_EQ(lab_box_falloff(spec, {60, 0, 0}), 0.f);
    EXPECT_EQ(lab_box_falloff(spec, {140, 0, 0}), 0.f);
    // Halfway below the box: 1 − 2 · 0.5² = 0.5; the a channel decides when it is worse.
    EXPECT_EQ(lab_box_falloff(spec, {80, 0, 0}), 0.5f);
    EXPECT_EQ(lab_box_falloff(spec, {100, 13, 0}), 0.f);
    // Fuzziness 0: inside the box only.
    const ColorRangeSpec hard = color_range_around(0.f, RoundedLab{50, 10, -10});
    EXPECT_EQ(lab_box_falloff(hard, {50, 10, -10}), 1.f);
    // With no fuzziness one step outside the box already gives 0, and the falloff has no width to
    // divide by.
    EXPECT_EQ(lab_box_falloff(hard, {51, 10, -10}), 0.f);
}

TEST(ColorRangeWeightTest, APixelIsMeasuredByItsClampedRoundedLab) {
    const ColorRangeSpec spec = color_range_around(10.f, rounded_lab_of_color(1.f, 1.f, 1.f));
    // Rounded lightness runs from 0 to 255, not to 100, so white gives 255.
    EXPECT_EQ(spec.low[0], 255);
    EXPECT_EQ(color_range_weight(spec, Rgba{1.f, 1.f, 1.f, 1.f}), 1.f);
    // Channels above 1 are clamped and this pixel counts as white. Its alpha of 0 does not lower
    // the weight at this level.
    EXPECT_EQ(color_range_weight(spec, Rgba{3.f, 2.f, 1.5f, 0.f}), 1.f);
    EXPECT_EQ(color_range_weight(spec, Rgba{0.f, 0.f, 0.f, 1.f}), 0.f);
}


TEST(ColorRangeWeightTest, AnOddFuzzinessSplitsTheEdgeUnevenly) {
    // F 41: half 21 below the box, 20 above it.
    const ColorRangeSpec spec = color_range_around(41.f, RoundedLab{100, 0, 0});
    EXPECT_EQ(lab_box_falloff(spec, {79, 0, 0}), 0.5f);
    EXPECT_EQ(lab_box_falloff(spec, {120, 0, 0}), 0.5f);
    // Level 80 is 20 below the box, short of the lower half of 21, so its weight is still above
    // 0.5. Level 121 is 21 above it, past the upper half of 20, and is already below 0.5.
    EXPECT_GT(lab_box_falloff(spec, {80, 0, 0}), 0.5f);
    EXPECT_LT(lab_box_falloff(spec, {121, 0, 0}), 0.5f);
    const ColorRangeSpec even = color_range_around(40.f, RoundedLab{100, 0, 0});
    EXPECT_EQ(lab_box_falloff(even, {120, 0, 0}), 0.5f);
}

// Equal channels make the brightness independent of how red, green and blue are weighted, so the
// pixel measures as y on the scale of 0 to 255.
Rgba grey_of_level(int y) {
    const float v = float(y) / 255.f;
    return Rgba{v, v, v, 1.f};
}

TEST(ColorRangeWeightTest, TonesFallOffOverTheirWidth) {
    ColorRangeSpec spec;
    spec.kind = kRangeHighlights;  // limit 190, 20 %: width 38
    EXPECT_EQ(color_range_weight(spec, grey_of_level(190)), 1.f);
    // 171 is 19 below the limit, half of the width 38, and 152 is the full width below it. Shadows
    // mirror this upwards: 65 + 19 = 84 and 65 + 38 = 103.
    EXPECT_EQ(color_range_weight(spec, grey_of_level(171)), 0.5f);
    EXPECT_EQ(color_range_weight(spec, grey_of_level(152)), 0.f);
    EXPECT_EQ(color_range_weight(spec, grey_of_level(255)), 1.f);
    spec.kind = kRangeShadows;  // limit 65, width 2 × floor(190 × 0.1) = 38
    EXPECT_EQ(color_range_weight(spec, grey_of_level(65)), 1.f);
    EXPECT_EQ(color_range_weight(spec, grey_of_level(84)), 0.5f);
    EXPECT_EQ(color_range_weight(spec, grey_of_level(103)), 0.f);
    spec.kind = kRangeMidtones;  // 105 … 150, 40 %: width 42
    EXPECT_EQ(color_range_weight(spec, grey_of_level(128)), 1.f);
    // Midtones fade on both sides by half the width of 42: 105 - 21 = 84 and 150 + 21 = 171. The
    // full width below ends at 105 - 42 = 63.
    EXPECT_EQ(color_range_weight(spec, grey_of_level(84)), 0.5f);
    EXPECT_EQ(color_range_weight(spec, grey_of_level(171)), 0.5f);
    EXPECT_EQ(color_range_weight(spec, grey_of_level(63)), 0.f);
    // Tone fuzziness 0: a hard edge at the limit.
    spec.kind = kRangeHighlights;
    spec.tone.tone_fuzziness = 0.f;
    EXPECT_EQ(color_range_weight(spec, grey_of_level(190)), 1.f);
    EXPECT_EQ(color_range_weight(spec, grey_of_level(189)), 0.f);
}

TEST(ColorRangeWeightTest, FamiliesWeighTheChannelThatStandsOut) {
    struct Case {
        const char* name;
        Rgba pixel;
        float weights[6];  // Reds, Yellows, Greens, Cyans, Blues, Magentas
    };
    // Grey and white belong to no family, as no channel stands out. The weight is more than the
    // lead of the strongest channel: it is 0.5 in both orange and dark blue, yet they weigh 0.5
    // and 0.75. Values outside 0 … 1 count as clamped.
    const Case cases[] = {
        {"red", {1.f, 0.f, 0.f, 1.f}, {1.f, 0.f, 0.f, 0.f, 0.f, 0.f}},
        {"orange", {1.f, 0.5f, 0.f, 1.f}, {0.5f, 0.5f, 0.f, 0.f, 0.f, 0.f}},
        {"grey", {0.4f, 0.4f, 0.4f, 1.f}, {0.f, 0.f, 0.f, 0.f, 0.f, 0.f}},
        {"white", {1.f, 1.f, 1.f, 1.f}, {0.f, 0.f, 0.f, 0.f, 0.f, 0.f}},
        {"cyan", {0.f, 1.f, 1.f, 1.f}, {0.f, 0.f, 0.f, 1.f, 0.f, 0.f}},
        {"dark blue", {0.f, 0.f, 0.5f, 1.f}, {0.f, 0.f, 0.f, 0.f, 0.75f, 0.f}},
        {"out of range red", {3.f, -1.f, -1.f, 1.f}, {1.f, 0.f, 0.f, 0.f, 0.f, 0.f}},
    };
    for (const Case& c : cases)
        for (uint32_t k = 1; k <= 6; ++k) {
            ColorRangeSpec spec;
            spec.kind = k;
            // Families are numbered from 1, so kind 1, Reds, reads column 0 of the table.
            EXPECT_FLOAT_EQ(color_range_weight(spec, c.pixel), c.weights[k - 1]) << c.name << " kind " << k;
        }
}

TEST(ColorRangeWeightTest, KindsPastTheTableMeasureTheBox) {
    ColorRangeSpec spec = color_range_spec(12, 0.f, Rgb{1.f, 0.f, 0.f}, ToneLimits{});
    EXPECT_EQ(color_range_weight(spec, Rgba{1.f, 0.f, 0.f, 1.f}), 1.f);
    EXPECT_EQ(color_range_weight(spec, Rgba{0.f, 1.f, 0.f, 1.f}), 0.f);
    // The box spans its samples channel by channel. Black and white stretch only the lightness, so
    // with fuzziness 0 mid grey gets 1 only if its a and b round to the same values as theirs.
    const ColorRangeSpec box = color_range_box_from_samples(0.f, {Rgb{0.f, 0.f, 0.f}, Rgb{1.f, 1.f, 1.f}});
    EXPECT_EQ(box.low[0], 0);
    EXPECT_EQ(box.high[0], 255);
    EXPECT_EQ(lab_box_falloff(box, rounded_lab_of_color(0.5f, 0.5f, 0.5f)), 1.f);
}

TEST(ColorRangeWeightTest, NotANumberRoundsToZero) {
    // C++ leaves converting NaN to an integer undefined, so it has to be caught before rounding.
    // The result equals the Lab of black.
    const RoundedLab lab = rounded_lab_of_color(NAN, 0.f, 0.f);
    EXPECT_EQ(lab, rounded_lab_of_color(0.f, 0.f, 0.f));
}

// The rounded Lab of a 17³ grid of sRGB colours lies within 1 of an independent colour
// engine's relative colorimetric conversion to D50 Lab.
TEST(ColorRangeWeightTest, RoundedLabMatchesAnIndependentConversion) {
    ORVANE_REQUIRE_PEER(test::tool_present("transicc", "liblcms2-utils"));
    std::ostringstream input;
    std::vector<Rgb> grid;
    for (int r = 0; r <= 16; ++r)
        for (int g = 0; g <= 16; ++g)
            for (int b = 0; b <= 16; ++b) {
                // The grid and the input lines are filled in the same order, so the n-th result
                // belongs to the n-th colour. The tool gets its channels on a scale of 0 to 255.
                grid.push_back(Rgb{float(r) / 16.f, float(g) / 16.f, float(b) / 16.f});
                input << double(r) * 255.0 / 16.0 << ' ' << double(g) * 255.0 / 16.0 << ' ' << double(b) * 255.0 / 16.0
                      << '\n';
            }
    const test::ToolRun run =
        test::run_tool({"transicc", "-t1", "-n", "-i", "*sRGB", "-o", "*Lab"}, test::with_input(input.str()));
    ASSERT_TRUE(test::succeeded(run, "transicc"));
    std::istringstream out(run.out);
    std::string line;
    size_t i = 0, compared = 0;
    while (std::getline(out, line) && i < grid.size()) {
        std::istringstream fields(line);
        double L = 0, a = 0, b = 0;
        if (!(fields >> L >> a >> b)) continue;  // the banner
        // Brings the tool's lightness from 0 … 100 to 0 … 255. floor(x + 0.5) rounds halves
        // upwards for negative values too: -3.5 becomes -3.
        const RoundedLab peer{int32_t(std::floor(2.55 * L + 0.5)), int32_t(std::floor(a + 0.5)),
                              int32_t(std::floor(b + 0.5))};
        const RoundedLab ours = rounded_lab_of_color(grid[i].r, grid[i].g, grid[i].b);
        for (size_t c = 0; c < 3; ++c)
            EXPECT_LE(std::abs(ours[c] - peer[c]), 1) << grid[i].r << ' ' << grid[i].g << ' ' << grid[i].b << " ch " << c;
        ++i;
        ++compared;
    }
    // Output that stops early would otherwise pass with only part of the 4913 colours compared.
    EXPECT_EQ(compared, grid.size());
}

}  // namespace
}  // namespace orvane
