// The colour adjustments: their settings read from parameter maps, their pixel functions
// on the 8-bit and float paths, and the kernels attached to the registry's entries.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "base/parallel.h"
#include "ops/adjust/colour_adjust_ops.h"
#include "ops/adjust/colour_balance.h"
#include "ops/adjust/colour_cubes.h"
#include "ops/adjust/colour_mix_pixels.h"
#include "model/gradient_segments.h"
#include "ops/adjust/gradient_map_settings.h"
#include "ops/adjust/hue_saturation_adjust.h"
#include "ops/apply_op.h"
#include "ops/registry/register_operations.h"
#include "support/op_table_guard.h"
#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

using testing::same_pixels;

// Builds a colour whose channels are exact multiples of 1/255, which is what sends a pixel down
// the 8-bit path. Alpha is given as a fraction, not as a level.
Rgba level(int r, int g, int b, float a = 1.f) { return {float(r) / 255.f, float(g) / 255.f, float(b) / 255.f, a}; }

class ColourAdjust : public ::testing::Test {
protected:
    // The order matters: the guard must exist before the operation table is filled, and kernels
    // can be attached only to entries that are already registered.
    static void SetUpTestSuite() {
        table_.emplace();
        register_operation_descriptions();
        attach_colour_adjustment_kernels();
    }
    static void TearDownTestSuite() { table_.reset(); }
    // Static because gtest builds a new fixture object for each test while the registered table
    // has to last for the whole suite; optional so that its lifetime can start and end in the two
    // suite functions.
    static inline std::optional<testing::OpTableGuard> table_;
    // Sends one pixel through the operation as callers do, with no selection, and reads it back
    // from the same place. An error is recorded as a failure and gives a zero pixel, so the
    // calling test goes on and its own comparison may fail as well.
    static Rgba run(const char* id, const ParamMap& params, const Rgba& p) {
        TileMap m;
        m.write_pixel(3, 4, p);
        ApplyOpResult r = apply_op(id, m, nullptr, params, OpContext{Rect{0, 0, 16, 16}, Rgb{}, Rgb{1, 1, 1}});
        if (!r.ok()) {
            ADD_FAILURE() << r.error().fmt();
            return {};
        }
        const TileMap out = std::move(r).value();
        return out.read_pixel(3, 4);
    }
};

TEST_F(ColourAdjust, SaturationMinus100GivesTheLightnessGrey) {
    // 8-bit: levels (200, 100, 40) give grey at floor(240 / 2 + 0.125) = 120.
    EXPECT_EQ(run("image.adjust.hue_saturation", {{"saturation", -100.f}}, level(200, 100, 40)), level(120, 120, 120));
    // These channels are not whole levels, so the float path runs: (0.9 + 0.2) / 2 = 0.55, with no
    // rounding to a level. The middle channel has no effect on the result, and alpha passes
    // through.
    const Rgba f = run("image.adjust.hue_saturation", {{"saturation", -100.f}}, Rgba{0.9f, 0.31f, 0.2f, 0.5f});
    EXPECT_FLOAT_EQ(f.r, 0.55f);
    EXPECT_EQ(f.g, f.r);
    EXPECT_EQ(f.b, f.r);
    EXPECT_EQ(f.a, 0.5f);
}

TEST_F(ColourAdjust, ColorizeLightnessEnds) {
    // Lightness 100 takes even black to white, while without it black stays black whatever the
    // hue.
    const ParamMap up{{"colorize", 1.f}, {"lightness", 100.f}, {"hue", 120.f}};
    EXPECT_EQ(run("image.adjust.hue_saturation", up, level(0, 0, 0)), level(255, 255, 255));
    const ParamMap plain{{"colorize", 1.f}, {"hue", 120.f}};
    EXPECT_EQ(run("image.adjust.hue_saturation", plain, level(0, 0, 0)), level(0, 0, 0));
    // Saturation 0 colorizes with 0.25 unless exact: mid grey turns greenish, or stays.
    const Rgba tinted = run("image.adjust.hue_saturation", plain, level(128, 128, 128));
    EXPECT_GT(tinted.g, tinted.r);
    const ParamMap exact{{"colorize", 1.f}, {"hue", 120.f}, {"colorize_exact", 1.f}};
    const Rgba grey = run("image.adjust.hue_saturation", exact, level(128, 128, 128));
    EXPECT_EQ(grey.r, grey.g);
}

TEST_F(ColourAdjust, HueSaturationRangesComeFromTheirKeys) {
    HueSatTriples only_master{};
    // Index 0 is the master triple, which acts on all hues and so makes no range of its own. Each
    // triple holds hue, saturation and lightness in that order.
    only_master[0] = {30.f, 10.f, 0.f};
    EXPECT_TRUE(collect_hue_sat_ranges(false, only_master, {}).empty());
    HueSatTriples greens{};
    greens[3] = {0.f, -30.f, 0.f};
    // The four limits are hues in degrees. The range rises from r0 to r1, is full up to r2 and
    // falls to r3, so greens act fully from 105 to 135.
    const ParamMap limits{{"greens_r0", 75.f}, {"greens_r1", 105.f}, {"greens_r2", 135.f}, {"greens_r3", 165.f}};
    const auto ranges = collect_hue_sat_ranges(false, greens, limits);
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_EQ(ranges[0].saturation, -30.f);
    EXPECT_EQ(ranges[0].r0, 75.f);
    EXPECT_EQ(ranges[0].r3, 165.f);
    // With the flag set no ranges are collected, even though the greens still hold a value.
    EXPECT_TRUE(collect_hue_sat_ranges(true, greens, limits).empty());
    HueSatTriples nan_range{};
    // NaN is not equal to zero, so a triple with a NaN in it counts as changed and its range is
    // kept.
    nan_range[6][2] = std::nanf("");
    EXPECT_EQ(collect_hue_sat_ranges(false, nan_range, {}).size(), 1u);
    // "edit" 2 takes the yellows from the plain keys, whatever "yellows_…" hold.
    const HueSatSettings s =
        hue_saturation_settings({{"edit", 2.f}, {"saturation", -50.f}, {"yellows_saturation", 70.f}});
    ASSERT_EQ(s.ranges.size(), 1u);
    EXPECT_EQ(s.ranges[0].saturation, -50.f);
}

TEST_F(ColourAdjust, HueSaturationRangeWeightsByHue) {
    // Reds desaturated fully: pure red (hue 0, inside r1 … r2) goes grey; pure green is untouched.
    const ParamMap p{{"reds_saturation", -100.f}, {"reds_r0", 315.f}, {"reds_r1", 345.f}, {"reds_r2", 15.f},
                     {"reds_r3", 45.f}};
    const Rgba red = run("image.adjust.hue_saturation", p, level(255, 0, 0));
    // The limits wrap through 360: hue 0 lies between 345 and 15, so red gets full weight, whereas
    // green at 120 is outside 315 … 45 and must come back exactly.
    EXPECT_EQ(red.r, red.g);
    EXPECT_EQ(run("image.adjust.hue_saturation", p, level(0, 255, 0)), level(0, 255, 0));
}

TEST_F(ColourAdjust, ChannelMixerIntegerPathClipsAndOffGridPixelsTakeTheFloatPath) {
    // −100 % of 200 is negative and is clipped to 0; in the next case 2 · 200 + 2 · 100 = 600 is
    // clipped to 255.
    EXPECT_EQ(run("image.adjust.channel_mixer", {{"rr", -100.f}}, level(200, 10, 10)).r, 0.f);
    EXPECT_EQ(run("image.adjust.channel_mixer", {{"rr", 200.f}, {"rg", 200.f}}, level(200, 100, 0)).r, 1.f);
    // 50 % of red: the integer path rounds 127.5 up to 128; the float path keeps 0.5.
    EXPECT_EQ(run("image.adjust.channel_mixer", {{"rr", 50.f}}, level(255, 128, 0)).r, 128.f / 255.f);
    // Green at 0.5 would be level 127.5, so this one channel off the grid takes the whole pixel to
    // the float path, red included.
    EXPECT_EQ(run("image.adjust.channel_mixer", {{"rr", 50.f}}, Rgba{1.f, 0.5f, 0.f, 1.f}).r, 0.5f);
    // The monochrome row serves all three outputs.
    const Rgba mono = run("image.adjust.channel_mixer", {{"monochrome", 1.f}}, level(100, 200, 50));
    EXPECT_EQ(mono.r, mono.g);
    EXPECT_EQ(mono.g, mono.b);
    // The fixed-point matrix truncates toward zero.
    const ChannelMixerMatrix m = channel_mixer_matrix({{"rr", 40.f}, {"rg", -40.f}});
    // The scale is 1024: 0.4 · 1024 = 409.6 becomes 409, and −409.6 becomes −409, where rounding
    // down would give −410.
    EXPECT_EQ(m.i[0][0], 409);
    EXPECT_EQ(m.i[0][1], -409);
}

TEST_F(ColourAdjust, ColorBalancePreserveMovesEachRowAboutItsOwnValue) {
    const ColorBalanceValues v = color_balance_values({{"tone", 0.f},
                                                       {"cyan_red", 10.f},
                                                       {"magenta_green", -20.f},
                                                       {"yellow_blue", 5.f},
                                                       {"midtones_cyan_red", 30.f},
                                                       {"midtones_yellow_blue", -10.f},
                                                       {"highlights_magenta_green", 8.f},
                                                       {"preserve", 1.f}});
    // Tone 0 makes the plain keys fill the first row, (10, −20, 5). Taking away its largest value,
    // 10, gives (0, −30, −5).
    EXPECT_EQ(v[0], (std::array<float, 3>{0.f, -30.f, -5.f}));
    // The middle row (30, 0, −10) moves by the midpoint of its extremes, (30 − 10) / 2 = 10. The
    // last row, (0, 8, 0), moves by its smallest value, 0, and so stays as it is.
    EXPECT_EQ(v[1], (std::array<float, 3>{20.f, -10.f, -20.f}));
    EXPECT_EQ(v[2], (std::array<float, 3>{0.f, 8.f, 0.f}));
}

// A simple curve passed in place of the kernel's own, so the tables can be checked apart from it.
// Negative input is raised to 0 first, because pow of a negative base with a fractional exponent
// is NaN.
float plain_gamma(float x, float g) { return std::pow(std::max(x, 0.f), 1.f / g); }

TEST_F(ColourAdjust, ColorBalanceTablesOfZeroAreTheIdentity) {
    const ColorBalanceTables t = color_balance_tables(0.f, 0.f, 0.f, true, plain_gamma);
    for (size_t i = 0; i < 256; ++i) EXPECT_EQ(t.coarse[i], float(i) / 255.f);
    // The fine table has 1025 nodes so that both 0 and 1 fall on one; steps of 64 reach the last
    // node, 1024.
    for (size_t i = 0; i < 1025; i += 64) EXPECT_FLOAT_EQ(t.fine[i], float(i) / 1024.f);
    const std::array<ColorBalanceTables, 3> all{t, t, t};
    // Whole levels read the coarse table directly, so equality can be exact.
    EXPECT_EQ(color_balance_pixel(all, level(7, 130, 255, 0.25f)), level(7, 130, 255, 0.25f));
    // 0.3001 · 1024 ≈ 307.3 falls between two fine nodes, hence the small tolerance. NaN reads as
    // 0 and values above 1 end at 1, so neither can index outside the table.
    const Rgba off = color_balance_pixel(all, Rgba{0.3001f, std::nanf(""), 2.f, 1.f});
    EXPECT_NEAR(off.r, 0.3001f, 1e-6f);
    EXPECT_EQ(off.g, 0.f);
    EXPECT_EQ(off.b, 1.f);
    // A red highlight value lifts the white point: input 1 − 51/255 already reaches 1.
    const ColorBalanceTables lifted = color_balance_tables(0.f, 0.f, 51.f, true, plain_gamma);
    EXPECT_EQ(lifted.coarse[204], 1.f);
}

// The kernel bends its tables with the tone family's gamma curve.
TEST_F(ColourAdjust, ColorBalanceKernelIsTheIdentityAtZeroAndWarmsWithRed) {
    EXPECT_EQ(run("image.adjust.color_balance", {}, level(12, 130, 250, 0.5f)), level(12, 130, 250, 0.5f));
    // With preserve off the row is not moved about its own value, so adding red leaves green
    // exactly on its level.
    const Rgba warm = run("image.adjust.color_balance", {{"cyan_red", 60.f}, {"preserve", 0.f}}, level(128, 128, 128));
    EXPECT_GT(warm.r, 128.f / 255.f);
    EXPECT_EQ(warm.g, 128.f / 255.f);
}

TEST_F(ColourAdjust, PhotoFilterPresetsAndTheCustomColour) {
    // The choice arrives as a float, and 19.4 selects the same colour as 19 would.
    const Rgb3 underwater = photo_filter_color({{"color", 19.4f}});
    EXPECT_EQ(underwater, (Rgb3{0.f, 194.f / 255.f, 177.f / 255.f}));
    // The custom colour is taken as stored fractions, not divided by 255.
    const Rgb3 custom = photo_filter_color({{"color", 25.f}, {"color_r", 0.2f}, {"color_g", 0.4f}, {"color_b", 0.6f}});
    EXPECT_EQ(custom, (Rgb3{0.2f, 0.4f, 0.6f}));
    // A negative choice still gives a usable colour, (236, 138, 0), instead of an error.
    EXPECT_EQ(photo_filter_color({{"color", -3.f}}), (Rgb3{236.f / 255.f, 138.f / 255.f, 0.f}));
    // Density 0 (below the dialog's range) leaves 8-bit colours on their levels.
    const PhotoFilterSettings none{photo_filter_gains(underwater, 0.f), false};
    EXPECT_EQ(photo_filter_pixel(none, level(30, 140, 220, 0.5f)), level(30, 140, 220, 0.5f));
    // Full warming density pulls blue down; preserving luminosity keeps the grey's luma.
    const Rgba warm = run("image.adjust.photo_filter", {{"density", 100.f}, {"preserve", 0.f}}, level(128, 128, 128));
    EXPECT_GT(warm.r, warm.b);
    const Rgba kept = run("image.adjust.photo_filter", {{"density", 100.f}, {"preserve", 1.f}}, level(128, 128, 128));
    // The weighted sum of the three results is compared with the grey's own level. The margin of
    // 1.5 levels leaves room for rounding in the channels.
    EXPECT_NEAR(0.3f * kept.r + 0.59f * kept.g + 0.11f * kept.b, 128.f / 255.f, 1.5f / 255.f);
}

TEST_F(ColourAdjust, BlackWhiteOfAGreyIsThatGreyWhateverTheWeights) {
    // The weights are extreme on purpose. A grey has no difference between its channels for them
    // to act on, so none of them may show in the result.
    const ParamMap p{{"reds", 300.f}, {"greens", -200.f}, {"blues", 0.f}};
    EXPECT_EQ(run("image.adjust.black_white", p, level(77, 77, 77, 0.5f)), level(77, 77, 77, 0.5f));
    // Pure red with the default weights: 40 % of it.
    const Rgba red = run("image.adjust.black_white", {}, Rgba{1.f, 0.f, 0.f, 1.f});
    EXPECT_FLOAT_EQ(red.r, 0.4f);
    // Tint: the tint colour at the grey's luminosity.
    const Rgba tinted = run("image.adjust.black_white", {{"tint", 1.f}}, level(128, 128, 128));
    EXPECT_GT(tinted.r, tinted.b);
}

TEST_F(ColourAdjust, VibranceCubes) {
    // Amounts this close to zero, and NaN, give no cube at all, so a caller must check the result
    // before using it. With no settings the vibrance kernel accordingly returns even off-grid
    // colours unchanged.
    EXPECT_FALSE(blend_color_lut(CubeKind::Vibrance, 0.4f));
    EXPECT_FALSE(blend_color_lut(CubeKind::Saturation, -0.3f));
    EXPECT_FALSE(blend_color_lut(CubeKind::Saturation, std::nanf("")));
    // 100 is the strength-100 cube at full weight.
    const auto full = blend_color_lut(CubeKind::Vibrance, 100.f);
    ASSERT_TRUE(full);
    const auto bytes = builtin_color_cube(CubeKind::Vibrance, true, 3);
    // Steps of 997 keep the check short and still reach all three channels, since 997 leaves 1
    // when divided by 3.
    for (size_t i = 0; i < bytes.size(); i += 997) EXPECT_FLOAT_EQ(full->rgb[i], float(bytes[i]) / 255.f);
    // Saturation −100 takes every lattice colour to grey; the lookup between nodes too.
    const auto grey = blend_color_lut(CubeKind::Saturation, -100.f);
    const Rgba g = apply_color_cube(*grey, Rgba{0.8f, 0.3f, 0.1f, 0.7f});
    EXPECT_NEAR(g.r, g.g, 1.f / 255.f);
    EXPECT_NEAR(g.g, g.b, 1.f / 255.f);
    EXPECT_EQ(g.a, 0.7f);
    // The same cube twice in a row leaves lattice greys where they are.
    EXPECT_EQ(run("image.adjust.vibrance", {{"vibrance", 80.f}, {"saturation", 40.f}}, level(64, 64, 64)),
              level(64, 64, 64));
    EXPECT_EQ(run("image.adjust.vibrance", {}, Rgba{0.3f, 0.5f, 0.7f, 1.f}), (Rgba{0.3f, 0.5f, 0.7f, 1.f}));
    // Raising vibrance lifts a dull colour's spread.
    const Rgba vivid = run("image.adjust.vibrance", {{"vibrance", 100.f}}, level(120, 100, 90));
    // The input's spread is 120 − 90 = 30 levels, so anything above that shows that the colour
    // became stronger.
    EXPECT_GT(vivid.r - vivid.b, 30.f / 255.f);
}

TEST_F(ColourAdjust, GradientMapChoicesMethodsAndTheStopCap) {
    // The stored choice and the method number differ: 0, 1 and 2 become 1, 2 and 3, while 3 and
    // anything above become 0. Negative choices count as 0 and so give 1.
    EXPECT_EQ(gradient_map_method(0.f), 1);
    EXPECT_EQ(gradient_map_method(1.f), 2);
    EXPECT_EQ(gradient_map_method(2.f), 3);
    EXPECT_EQ(gradient_map_method(3.f), 0);
    EXPECT_EQ(gradient_map_method(7.f), 0);
    EXPECT_EQ(gradient_map_method(-2.f), 1);
    EXPECT_EQ(gradient_map_settings({}, {}).gradient.name, "Foreground to Background");
    EXPECT_EQ(gradient_map_settings({{"gradient", 1.f}}, {}).gradient.name, "Black, White");
    // An index past the end of the list falls back on the first gradient.
    EXPECT_EQ(gradient_map_settings({{"gradient", 100000.f}}, {}).gradient.name, "Foreground to Background");
    // The custom gradient reads its stops from the map the caller gave.
    const ParamMap given{{"gm_n", 2.f},      {"gm_0_pos", 0.f},  {"gm_1_pos", 1.f},
                         {"gm_1_r", 1.f},    {"gm_smooth", 0.25f}};
    // The choice and the stops come from separate maps: index 2 names the custom gradient only
    // because the second map contains "gm_n".
    const GradientMapSettings custom = gradient_map_settings({{"gradient", 2.f}, {"reverse", 1.f}}, given);
    EXPECT_EQ(custom.gradient.name, "Custom");
    ASSERT_EQ(custom.gradient.stops.size(), 2u);
    EXPECT_EQ(custom.gradient.stops[1].color.r, 1.f);
    EXPECT_EQ(custom.gradient.smoothness, 0.25f);
    EXPECT_TRUE(custom.reverse);
    // Without "gm_n" there is no custom gradient: the engine falls back on the first one.
    EXPECT_EQ(gradient_map_settings({{"gradient", 2.f}}, {}).gradient.name, "Foreground to Background");
    // A count of 0 still gives a gradient, one without stops, and smoothness is 1 when its key is
    // absent; only a missing "gm_n" means no gradient.
    EXPECT_EQ(gradient_map_from_params({{"gm_n", 0.f}})->smoothness, 1.f);
    // Counts: at most 1024 stops; NaN and negative give none.
    EXPECT_EQ(gradient_map_from_params({{"gm_n", 4e9f}})->stops.size(), kMaxGradientMapStops);
    // Infinity and NaN have to be dealt with while the count is still a float, as converting
    // either to an integer is undefined in C++.
    EXPECT_EQ(gradient_map_from_params({{"gm_n", std::numeric_limits<float>::infinity()}})->stops.size(),
              kMaxGradientMapStops);
    EXPECT_TRUE(gradient_map_from_params({{"gm_n", std::nanf("")}})->stops.empty());
    EXPECT_TRUE(gradient_map_from_params({{"gm_n", -5.f}})->stops.empty());
    // The fraction is cut off, not rounded: 3.9 gives 3 stops.
    EXPECT_EQ(gradient_map_from_params({{"gm_n", 3.9f}})->stops.size(), 3u);
}

TEST_F(ColourAdjust, EveryKernelGivesTheSameBytesOnOneThreadAndOnThePool) {
    // 280 × 300 pixels cover two tiles in each direction, so the pool has four tiles to share out.
    TileMap layer;
    for (int32_t y = 0; y < 300; ++y)
        for (int32_t x = 0; x < 280; ++x) {
            // Two of every three pixels have red on a whole level; the rest use x / 279.3, which
            // is off the grid except at x = 0. Both the 8-bit and the float path therefore run
            // within one tile.
            const bool grid = (x + y) % 3 != 0;
            const float r = grid ? float((x * 7 + y) % 256) / 255.f : float(x) / 279.3f;
            layer.write_pixel(x, y, Rgba{r, float((y * 5) % 256) / 255.f, float((x + 2 * y) % 256) / 255.f, 0.8f});
        }
    MaskTiles sel;
    // A diagonal with weights 0, 0.25, 0.5, 0.75 and 1 in turn covers unselected, partly selected
    // and fully selected pixels.
    for (int32_t i = 0; i < 280; ++i) sel.write_value(i, i % 300, float(i % 5) / 4.f);
    const OpContext canvas{Rect{0, 0, 280, 300}, Rgb{}, Rgb{1, 1, 1}};
    struct Case {
        const char* id;
        ParamMap params;
    };
    const Case cases[] = {
        {"image.adjust.vibrance", {{"vibrance", 60.f}, {"saturation", -20.f}}},
        {"image.adjust.hue_saturation", {{"hue", 40.f}, {"saturation", 30.f}, {"greens_lightness", 20.f}}},
        {"image.adjust.hue_saturation", {{"colorize", 1.f}, {"hue", 200.f}, {"lightness", -30.f}}},
        {"image.adjust.black_white", {{"tint", 1.f}}},
        {"image.adjust.photo_filter", {{"color", 11.f}, {"density", 70.f}}},
        {"image.adjust.channel_mixer", {{"rr", 70.f}, {"rg", 50.f}, {"bc", 20.f}}},
    };
    for (const Case& c : cases) {
        // Adds the operation's id to failure messages from inside the loop, where the line alone
        // would not tell the cases apart.
        SCOPED_TRACE(c.id);
        // The casts give both list entries the same type; nullptr and &sel alone would leave the
        // loop's list type undeducible.
        for (const MaskTiles* s : {static_cast<const MaskTiles*>(nullptr), static_cast<const MaskTiles*>(&sel)}) {
            const auto apply = [&]() -> TileMap {
                ApplyOpResult r = apply_op(c.id, layer, s, c.params, canvas);
                if (!r.ok()) {
                    ADD_FAILURE() << r.error().fmt();
                    return {};
                }
                return std::move(r).value();
            };
            TileMap one;
            {
                // The single-thread setting lasts only to the end of this block, so the second
                // apply runs on the pool at its usual size.
                const ScopedPoolSize single(1);
                one = apply();
            }
            EXPECT_TRUE(same_pixels(one, apply()));
        }
    }
}

}  // namespace
}  // namespace orvane
