#include "ops/adjust/auto_levels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ops/adjust/auto_color.h"
#include "ops/adjust/selection_histogram.h"

namespace orvane {
namespace {

LevelCounts two_levels() {
    LevelCounts h{};
    h[10] = 1000;
    h[200] = 1000;
    return h;
}

TEST(AutoTonePoints, ClipsATenthOfAPercentFromEachEnd) {
    const LevelRange r = auto_tone_points(two_levels());
    EXPECT_EQ(r.low, 10.f / 255.f);
    EXPECT_EQ(r.high, 200.f / 255.f);
    // One level everywhere: low = high, so nothing changes.
    LevelCounts flat{};
    flat[77] = 500;
    EXPECT_EQ(auto_tone_points(flat).low, 0.f);
    EXPECT_EQ(auto_tone_points(flat).high, 1.f);
    EXPECT_EQ(auto_tone_points(LevelCounts{}).high, 1.f);
}

TEST(HistogramClipLevel, StepsPastABinThatHoldsTheThresholdAndSkipsEmptyBins) {
    LevelCounts h{};
    h[3] = 2;
    h[9] = 100;
    const std::array<size_t, 256> up = [] {
        std::array<size_t, 256> o{};
        for (size_t i = 0; i < 256; ++i) o[i] = i;
        return o;
    }();
    // Target 2: bin 3 is taken whole (2 ≥ 0 + 2), bin 9 holds the rest.
    EXPECT_EQ(histogram_clip_level(h, 2.0, up), 9u);
    // Target 1: bin 3 exceeds it, 2 · 1 + 1 ≥ 2 steps one further, then empty bins are skipped.
    EXPECT_EQ(histogram_clip_level(h, 1.0, up), 9u);
    // Target 0.2: 2 · 0.2 + 1 < 2 stays at bin 3.
    EXPECT_EQ(histogram_clip_level(h, 0.2, up), 3u);
    // A target beyond everything ends at the last bin.
    EXPECT_EQ(histogram_clip_level(h, 1e9, up), 255u);
}

TEST(AutoContrastPoints, InterpolatesInsideTheClippedBins) {
    const LevelRange r = auto_contrast_points(two_levels());
    EXPECT_EQ(r.low, 10.f / 255.f);
    EXPECT_EQ(r.high, 200.f / 255.f);
    LevelCounts flat{};
    flat[40] = 3;
    EXPECT_EQ(auto_contrast_points(flat).low, 0.f);
    EXPECT_EQ(auto_contrast_points(flat).high, 1.f);
}

TEST(EqualizeTable, OneGreyLevelIsTheIdentityAndTwoLevelsSpreadToTheEnds) {
    Histogram one;
    one.red[90] = one.green[90] = one.blue[90] = 50;
    const std::array<float, 256> identity = equalize_table(one);
    for (size_t i = 0; i < 256; ++i) EXPECT_EQ(identity[i], float(i) / 255.f);
    Histogram two;
    two.red[10] = two.green[10] = two.blue[10] = 5;
    two.red[200] = two.green[200] = two.blue[200] = 5;
    const std::array<float, 256> spread = equalize_table(two);
    EXPECT_EQ(spread[10], 0.f);
    EXPECT_EQ(spread[200], 1.f);
    EXPECT_EQ(spread[0], 0.f);
}

TEST(LegacyContrastPivot, IsTheMeanLuminanceAndZeroWithoutPixels) {
    EXPECT_EQ(legacy_contrast_pivot(Histogram{}), 0.f);
    Histogram h;
    h.red[255] = 2;
    h.green[0] = 2;
    h.blue[0] = 2;
    EXPECT_FLOAT_EQ(legacy_contrast_pivot(h), 0.299f);
}

TEST(SelectionHistogram, CountsOnlyVisiblePixelsSelectedAtLeastHalf) {
    TileMap tiles;
    tiles.write_pixel(0, 0, Rgba{1.f, 0.f, 0.f, 1.f});
    tiles.write_pixel(1, 0, Rgba{1.f, 0.f, 0.f, 0.f});  // transparent
    tiles.write_pixel(2, 0, Rgba{1.f, 0.f, 0.f, 1.f});
    tiles.write_pixel(3, 0, Rgba{2.f, -1.f, 0.5f, 1.f});
    MaskTiles selection;
    selection.write_value(0, 0, 0.5f);
    selection.write_value(2, 0, 0.49f);
    selection.write_value(3, 0, 1.f);
    const Histogram h = selection_histogram(tiles, &selection);
    EXPECT_EQ(h.red[255], 2u);  // pixels 0 and 3 (above 1 counts as 255)
    EXPECT_EQ(h.green[0], 2u);
    EXPECT_EQ(h.blue[128], 1u);
    const Histogram all = selection_histogram(tiles, nullptr);
    EXPECT_EQ(all.red[255], 3u);
    // Another tile without selection coverage is skipped whole.
    tiles.write_pixel(300, 0, Rgba{0.f, 0.f, 0.f, 1.f});
    EXPECT_EQ(selection_histogram(tiles, &selection).red[0], 0u);
}

TEST(AutoColorLevels, AFlatLayerAndAnEmptyOneGiveTheIdentity) {
    TileMap flat, grey;
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 20; ++x) {
            flat.write_pixel(x, y, Rgba{0.3f, 0.35f, 0.4f, 1.f});
            grey.write_pixel(x, y, Rgba{0.6f, 0.6f, 0.6f, 1.f});
        }
    // Dark and light point coincide.
    EXPECT_TRUE(auto_color_levels(flat, nullptr).identity());
    EXPECT_TRUE(auto_color_levels(grey, nullptr).identity());
    EXPECT_TRUE(auto_color_levels(TileMap{}, nullptr).identity());
    MaskTiles nothing;
    nothing.write_value(0, 0, 0.49f);
    EXPECT_TRUE(auto_color_levels(flat, &nothing).identity());
}

TEST(AutoColorLevels, FewNearNeutralSamplesKeepTheGammasAtOne) {
    // Saturated red and blue halves: no sample is near-neutral.
    TileMap tiles;
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 40; ++x)
            tiles.write_pixel(x, y, x < 20 ? Rgba{0.9f, 0.1f, 0.1f, 1.f} : Rgba{0.1f, 0.1f, 0.8f, 1.f});
    const AutoColorLevels levels = auto_color_levels(tiles, nullptr);
    EXPECT_FALSE(levels.identity());
    for (size_t c = 0; c < 3; ++c) EXPECT_EQ(levels.gamma[c], 1.f) << c;
}

TEST(AutoColorLevels, ANearNeutralRampGetsAMidtoneGammaPerChannel) {
    // A grey ramp with a warm cast: most samples are near-neutral after the stretch.
    TileMap tiles;
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 256; ++x) {
            const float v = float(x) / 255.f;
            tiles.write_pixel(x, y, Rgba{std::min(v * 1.0f + 0.02f, 1.f), v * 0.95f, v * 0.85f, 1.f});
        }
    const AutoColorLevels levels = auto_color_levels(tiles, nullptr);
    EXPECT_FALSE(levels.identity());
    for (size_t c = 0; c < 3; ++c) {
        EXPECT_LT(levels.low[c], levels.high[c]) << c;
        EXPECT_TRUE(std::isfinite(levels.gamma[c])) << c;
    }
}

void add_grey(BrightnessBins& bins, size_t level, double count) {
    bins[3 * level].count += count;
    for (double& sum : bins[3 * level].sum) sum += count * double(level);
}

TEST(NeutralDarkPoint, ASmallFarDarkClusterIsDroppedAndCounted) {
    // 15 of 10,015 pixels (0.15 %) at level 0, then nothing for 30 levels, then a grey ramp.
    BrightnessBins all{}, c70{}, c8{};
    for (BrightnessBins* set : {&all, &c70, &c8}) {
        add_grey(*set, 0, 15);
        for (size_t level = 60; level < 160; ++level) add_grey(*set, level, 100);
    }
    const NeutralPoint point = neutral_dark_point(all, c70, c8, 10015);
    EXPECT_EQ(point.dropped, 15u);
    EXPECT_EQ(all[0].count, 0);
    EXPECT_EQ(c8[0].count, 0);
    // The dark point now lies in the ramp's dark end, neutral.
    EXPECT_GE(point.level[0], 60.0);
    EXPECT_EQ(point.level[0], point.level[2]);
    // The same cluster at 1 % is part of the picture: nothing is dropped.
    BrightnessBins big{}, big70{}, big8{};
    for (BrightnessBins* set : {&big, &big70, &big8}) {
        add_grey(*set, 0, 100);
        for (size_t level = 60; level < 160; ++level) add_grey(*set, level, 100);
    }
    const NeutralPoint kept = neutral_dark_point(big, big70, big8, 10100);
    EXPECT_EQ(kept.dropped, 0u);
    EXPECT_LT(kept.level[0], 60.0);
}

TEST(NeutralDarkPoint, AColourfulDarkEndBecomesGreyAtItsSmallestChannel) {
    BrightnessBins all{}, c70{}, c8{};
    // Dark pixels (200, 10, 10): chroma 190, in the all set only.
    all[220].count = 1000;
    all[220].sum = {200000, 10000, 10000};
    const NeutralPoint point = neutral_dark_point(all, c70, c8, 1000);
    EXPECT_EQ(point.level[0], point.level[1]);
    EXPECT_EQ(point.level[1], point.level[2]);
    EXPECT_DOUBLE_EQ(point.level[0], 10.0);
}

}  // namespace
}  // namespace orvane
