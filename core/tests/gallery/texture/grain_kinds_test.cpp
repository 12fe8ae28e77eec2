// Grain's noise, scattering and Speckle kinds: the grid they keep, alpha and clear pixels,
// the identity at intensity 0, the Speckle, Sprinkles and Stippled cases, and the upgrade
// of stored entries and stacks of the older "type" form.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "gallery/gallery_test_setup.h"
#include "gallery/gallery_stack_reader.h"
#include "gallery/texture/grain_noise.h"
#include "gallery/texture/grain_scatter.h"
#include "gallery/texture/grain_speckle.h"
#include "gallery/texture/grain_type_upgrade.h"
#include "gallery/texture/texture_test_fixtures.h"
#include "ops/apply_op.h"
#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

// The option positions of the eight kinds this file covers ("grain" values).
const std::pair<const char*, float> kNoiseKinds[] = {{"Regular", 0.f},   {"Soft", 1.f},     {"Sprinkles", 2.f},
                                                     {"Clumped", 3.f},   {"Contrasty", 4.f}, {"Enlarged", 5.f},
                                                     {"Stippled", 6.f},  {"Speckle", 9.f}};

// Each kind runs through the engine by its "grain" value, so the lookup of the option is tested
// along with the filter. The picture is 48 × 40 at (2, 3) on a larger canvas, which is why the
// loops below start at 3 and 2 and not at 0.
TEST(GrainKinds, StayOnTheByteGridKeepAlphaAndClearTransparentPixels) {
    testing::ensure_gallery_engine();
    const TileMap tiles = testing::gallery_test_picture(48, 40, 2, 3);
    const OpContext ctx = testing::texture_canvas(60, 50, {0.2f, 0.4f, 0.6f}, {1.f, 0.8f, 0.f});
    for (const auto& [name, grain] : kNoiseKinds) {
        ApplyOpResult out =
            apply_op("filter.texture.grain", tiles, nullptr, {{"grain", grain}, {"intensity", 45.f}, {"contrast", 70.f}}, ctx);
        ASSERT_TRUE(out.ok()) << name;
        int changed = 0;
        for (int32_t y = 3; y < 43; ++y)
            for (int32_t x = 2; x < 50; ++x) {
                const Rgba a = tiles.read_pixel(x, y), b = out->read_pixel(x, y);
                ASSERT_EQ(a.a, b.a) << name << " " << x << "," << y;
                // A clear pixel must come out with no colour left in it. It is skipped afterwards,
                // so it does not count as changed.
                if (!(a.a > 0.f)) {
                    ASSERT_EQ(b.r + b.g + b.b, 0.f) << name;
                    continue;
                }
                for (float c : {b.r, b.g, b.b}) {
                    const float level = c * 255.f;  // layers hold straight colour
                    ASSERT_NEAR(level, std::round(level), 2e-3f) << name << " " << x << "," << y;
                }
                changed += a.r != b.r || a.g != b.g || a.b != b.b;
            }
        // The checks above would also hold for a filter that returns its input, so more than 100
        // of the 1920 pixels have to change.
        EXPECT_GT(changed, 100) << name;
    }
}

TEST(GrainKinds, IntensityZeroAtContrastFiftyKeepsTheColours) {
    const Rect r{7, 1, 33, 25};
    const std::vector<float> in = testing::dense_pixels(testing::gallery_test_picture(33, 25, 7, 1), r);
    // Enlarged is left out because it alters the picture even at intensity 0; a later test shows
    // it removing a thin line.
    for (uint32_t kind : {kGrainRegular, kGrainSoft, kGrainClumped}) {
        const std::vector<float> out = apply_grain_noise(GalleryBuffer{in, r}, kind, 0.0, 1.0);
        for (size_t i = 0; i < in.size(); ++i) ASSERT_NEAR(out[i], in[i], 1e-6f) << kind << " " << i;
    }
}

// Full intensity on an opaque mid grey of 128 shows how far the noise reaches. The darkest of 4096
// results must be at most 19 and the brightest at least 236, so offsets of about 108 levels or
// more occur in both directions.
TEST(GrainKinds, RegularOffsetsStayInTheirRange) {
    const Rect r{0, 0, 64, 64};
    const std::vector<float> grey = testing::flat_pixels(64, 64, 128.f / 255.f, 128.f / 255.f, 128.f / 255.f, 1.f);
    const std::vector<float> out = apply_grain_noise(GalleryBuffer{grey, r}, kGrainRegular, 100.0, 1.0);
    // The start values are reversed on purpose, so the first pixel can replace both.
    float lo = 255.f, hi = 0.f;
    for (size_t i = 0; i < out.size(); i += 4) {
        lo = std::min(lo, std::round(out[i] * 255.f));
        hi = std::max(hi, std::round(out[i] * 255.f));
    }
    EXPECT_GE(lo, 0.f);
    EXPECT_LE(hi, 255.f);
    EXPECT_LT(lo, 20.f);
    EXPECT_GT(hi, 235.f);
}

TEST(GrainKinds, ClumpedFieldHasZeroMeanAndUnitVariance) {
    // The rectangle starts at a negative x, so the field must also work left of the canvas origin.
    // It holds 30000 samples of three channels.
    const auto field = clumped_noise_field({-40, 30, 200, 150});
    for (size_t ch = 0; ch < 3; ++ch) {
        double sum = 0.0, squares = 0.0;
        for (const auto& f : field) {
            sum += f[ch];
            squares += f[ch] * f[ch];
        }
        const double mean = sum / double(field.size());
        EXPECT_NEAR(mean, 0.0, 0.15) << ch;
        // Variance is taken as the mean square minus the squared mean, so a small offset of the
        // mean does not count as spread.
        EXPECT_NEAR(squares / double(field.size()) - mean * mean, 1.0, 0.25) << ch;
    }
}

TEST(GrainKinds, EnlargedAtIntensityZeroErasesAThinBrightLine) {
    const Rect r{0, 0, 9, 9};
    std::vector<float> in = testing::flat_pixels(9, 9, 0.2f, 0.2f, 0.2f, 1.f);
    // Row 4 turns white across the full width; filling 3 floats per pixel leaves alpha at 1.
    for (int32_t x = 0; x < 9; ++x) std::fill_n(in.data() + 4 * size_t(4 * 9 + x), 3, 1.f);
    const std::vector<float> out = apply_grain_noise(GalleryBuffer{in, r}, kGrainEnlarged, 0.0, 1.0);
    // The centre pixel was on the white line and must now hold the grey around it, 0.2 × 255 = 51.
    EXPECT_NEAR(out[4 * size_t(4 * 9 + 4)], 51.f / 255.f, 1e-6f);
}

// Both halves fit a minimum taken over a pixel and its neighbours to the left and above. A bright
// pixel loses to the flat 100 around it, while a dark one at (5, 5) is also picked up by (6, 5),
// (5, 6) and (6, 6).
TEST(GrainSpeckle, ALoneBrightPixelVanishesALoneDarkOneBecomesABlock) {
    const Rect r{0, 0, 12, 12};
    const float flat = 100.f / 255.f;
    std::vector<float> bright = testing::flat_pixels(12, 12, flat, flat, flat, 1.f);
    std::fill_n(bright.data() + 4 * size_t(5 * 12 + 5), 3, 200.f / 255.f);
    const std::vector<float> a = apply_grain_speckle(GalleryBuffer{bright, r}, 0.0, std::nullopt);
    // An upper bound is enough here, since the point is that the 200 has gone; the dark case below
    // checks exact levels.
    for (size_t i = 0; i < a.size(); i += 4) ASSERT_LE(std::round(a[i] * 255.f), 100.f) << i / 4;

    std::vector<float> dark = testing::flat_pixels(12, 12, flat, flat, flat, 1.f);
    std::fill_n(dark.data() + 4 * size_t(5 * 12 + 5), 3, 0.f);
    const std::vector<float> b = apply_grain_speckle(GalleryBuffer{dark, r}, 0.0, std::nullopt);
    for (int32_t y = 0; y < 12; ++y)
        for (int32_t x = 0; x < 12; ++x) {
            const bool block = (x == 5 || x == 6) && (y == 5 || y == 6);
            EXPECT_EQ(std::round(b[4 * size_t(y * 12 + x)] * 255.f), block ? 0.f : 100.f) << x << "," << y;
        }
}

TEST(GrainSpeckle, KeepsHueAndAFlatAreaWithoutAGain) {
    const Rect r{0, 0, 6, 6};
    // Three different channels at half alpha would reveal a shift of hue or a mistake in
    // premultiplying, which a grey opaque area would hide.
    const std::vector<float> flat = testing::flat_pixels(6, 6, 200.f / 255.f, 100.f / 255.f, 50.f / 255.f, 0.5f);
    const std::vector<float> out = apply_grain_speckle(GalleryBuffer{flat, r}, 80.0, std::nullopt);
    for (size_t i = 0; i < out.size(); ++i) ASSERT_NEAR(out[i], flat[i], 1e-6f);
}

TEST(GrainScatter, SprinklesReplaceByIntensity) {
    const Rect r{3, 4, 40, 30};
    const std::vector<float> in = testing::dense_pixels(testing::gallery_test_picture(40, 30, 3, 4), r);
    const Rgb bg{0.25f, 0.5f, 0.75f};
    // Intensity 0 must replace no pixel, and the equality is exact because untouched pixels are
    // copied and not recomputed.
    const std::vector<float> none = apply_grain_sprinkles(GalleryBuffer{in, r}, bg, 0.0, 1.0);
    EXPECT_EQ(none, in);
    const std::vector<float> all = apply_grain_sprinkles(GalleryBuffer{in, r}, bg, 100.0, 1.0);
    // At intensity 100 every pixel is the background under its own alpha, so a clear pixel becomes
    // 0 in all channels.
    for (size_t i = 0; i < in.size(); i += 4) {
        const float a = in[i + 3];
        ASSERT_EQ(all[i + 3], a);
        ASSERT_EQ(all[i], bg.r * a);
        ASSERT_EQ(all[i + 1], bg.g * a);
        ASSERT_EQ(all[i + 2], bg.b * a);
    }
    const std::vector<float> some = apply_grain_sprinkles(GalleryBuffer{in, r}, bg, 30.0, 1.0);
    size_t replaced = 0;
    // A pixel counts when its red changed and now equals the background's; one that had that red
    // already is not counted. At intensity 30 the accepted share is 0.24 to 0.36, or 288 to 432 of
    // 1200 pixels.
    for (size_t i = 0; i < in.size(); i += 4) replaced += some[i] != in[i] && some[i] == bg.r * in[i + 3];
    EXPECT_NEAR(double(replaced) / double(in.size() / 4), 0.3, 0.06);
}

TEST(GrainScatter, StippledHoldsOnlyTheTwoColours) {
    const Rect r{0, 0, 50, 40};
    const std::vector<float> in = testing::dense_pixels(testing::gallery_test_picture(50, 40), r);
    const Rgb fg{0.1f, 0.2f, 0.3f}, bg{0.9f, 0.8f, 0.7f};
    for (double intensity : {10.0, 50.0, 90.0}) {
        const std::vector<float> out = apply_grain_stippled(GalleryBuffer{in, r}, fg, bg, intensity, 1.4);
        std::set<std::tuple<float, float, float>> colours;
        size_t background = 0;
        for (size_t i = 0; i < in.size(); i += 4) {
            const float a = in[i + 3];
            ASSERT_EQ(out[i + 3], a);
            // At alpha 0 both colours multiply to 0 and could not be told apart, so clear pixels
            // are left out.
            if (!(a > 0.f)) continue;
            // The expected product is formed as colour times alpha in float, which lets the test
            // use exact equality.
            const bool is_bg = out[i] == bg.r * a && out[i + 1] == bg.g * a && out[i + 2] == bg.b * a;
            const bool is_fg = out[i] == fg.r * a && out[i + 1] == fg.g * a && out[i + 2] == fg.b * a;
            ASSERT_TRUE(is_bg || is_fg) << intensity << " " << i / 4;
            background += is_bg;
        }
        EXPECT_GT(background, 0u) << intensity;
    }
    // A black pixel takes the background with chance (101 − 2 I) / 255: never from I 51.
    const std::vector<float> black = testing::flat_pixels(30, 30, 0.f, 0.f, 0.f, 1.f);
    // At intensity 51 the chance is (101 − 102) / 255, below 0, so each pixel must take the
    // foreground; at 50 it would still be 1 in 255. Alpha is 1, so the red can be compared without
    // a division.
    const std::vector<float> out = apply_grain_stippled(GalleryBuffer{black, {0, 0, 30, 30}}, fg, bg, 51.0, 1.0);
    for (size_t i = 0; i < out.size(); i += 4) ASSERT_EQ(out[i], fg.r);
}

TEST(GrainTypeUpgrade, StoredEntriesAndStacks) {
    const struct {
        const char* op;
        ParamMap in, expected;
    } cases[] = {
        {"filter.texture.grain", {{"type", 4.f}}, {{"type", 4.f}, {"grain", 7.f}}},
        {"filter.texture.grain", {{"type", 12.f}}, {{"type", 12.f}, {"grain", 9.f}}},
        {"filter.texture.grain", {{"type", 6.f}}, {{"type", 6.f}, {"grain", 5.f}}},
        {"filter.texture.grain", {{"type", -2.f}}, {{"type", -2.f}, {"grain", 0.f}}},
        {"filter.texture.grain", {{"type", 4.f}, {"grain", 1.f}}, {{"type", 4.f}, {"grain", 1.f}}},
        {"filter.texture.grains", {{"type", 4.f}}, {{"type", 4.f}}},
        {"filter.texture.patchwork", {{"type", 4.f}}, {{"type", 4.f}}},
    };
    // The upgrade adds "grain" next to "type" and does not remove the old key. An entry that
    // already has "grain" keeps its value of 1, and out-of-range types end at 9 and 0. The id
    // "filter.texture.grains" checks that the whole name is matched, not just its beginning.
    for (const auto& c : cases) {
        // The upgrade edits the map in place, so it works on a copy.
        ParamMap p = c.in;
        upgrade_grain_type_param(c.op, p);
        EXPECT_EQ(p, c.expected) << c.op;
    }
    // In a stack: the Grain effect gains "grain", the other effect is left alone.
    const GalleryStack stack = read_gallery_stack(
        {{"n", 2.f}, {"e0", 37.f}, {"0.type", 4.f}, {"e1", 41.f}, {"1.type", 4.f}});
    // The size is asserted first because the lines below index both entries.
    ASSERT_EQ(stack.size(), 2u);
    EXPECT_EQ(stack[0].op_id, "filter.texture.grain");
    EXPECT_EQ(stack[0].params, (ParamMap{{"type", 4.f}, {"grain", 7.f}}));
    EXPECT_EQ(stack[1].params, (ParamMap{{"type", 4.f}}));
}

// A stored stack whose Grain effect names its kind by "type" runs that kind, not Regular
// (resolution would drop "type" on the way to the filter).
TEST(GrainTypeUpgrade, StoredStackRunsTheStoredKind) {
    testing::ensure_gallery_engine();
    const TileMap tiles = testing::gallery_test_picture(40, 30);
    const OpContext ctx = testing::texture_canvas(40, 30);
    ApplyOpResult stack = apply_op("filter.gallery", tiles, nullptr,
                                   {{"n", 1.f}, {"e0", 37.f}, {"0.type", 4.f}, {"0.intensity", 40.f}}, ctx);
    // Position 7 is what stored type 4 maps to. All three runs leave contrast out, so they differ
    // in kind and not in settings.
    ApplyOpResult horizontal = apply_op("filter.texture.grain", tiles, nullptr, {{"grain", 7.f}, {"intensity", 40.f}}, ctx);
    ApplyOpResult regular = apply_op("filter.texture.grain", tiles, nullptr, {{"grain", 0.f}, {"intensity", 40.f}}, ctx);
    ASSERT_TRUE(stack.ok() && horizontal.ok() && regular.ok());
    EXPECT_TRUE(testing::same_pixels(*stack, *horizontal));
    // Without this check the test would also pass if the two kinds drew the same picture or if the
    // stack fell back to position 0.
    EXPECT_FALSE(testing::same_pixels(*stack, *regular));
}

}  // namespace
}  // namespace orvane
