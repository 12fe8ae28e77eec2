// The tone adjustments through apply_op, on the registry's own descriptions.
#include "ops/adjust/tone_adjustment_ops.h"

#include <gtest/gtest.h>
#include <tbb/global_control.h>
#include <tbb/task_arena.h>

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "ops/adjust/tone_pixels.h"
#include "ops/apply_op.h"
#include "ops/registry/register_operations.h"
#include "support/op_table_guard.h"
#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

using testing::same_pixels;

class ToneOps : public ::testing::Test {
protected:
    void SetUp() override {
        register_operation_descriptions();
        attach_tone_adjustment_kernels();
    }
    const testing::OpTableGuard table_;
};

TileMap apply_ok(std::string_view id, const TileMap& tiles, const ParamMap& params = {},
                 const MaskTiles* selection = nullptr) {
    ApplyOpResult r = apply_op(id, tiles, selection, params, OpContext{Rect{0, 0, 512, 300}, {}, {1, 1, 1}});
    EXPECT_TRUE(r.ok()) << id << ": " << (r.ok() ? "" : r.error().fmt());
    return r.ok() ? std::move(r).value() : TileMap{};
}

Rgba one(std::string_view id, Rgba p, const ParamMap& params = {}) {
    TileMap t;
    t.write_pixel(0, 0, p);
    return apply_ok(id, t, params).read_pixel(0, 0);
}

// Every 8-bit level on the red channel, with green and blue off the grid.
TileMap all_levels() {
    TileMap t;
    for (int32_t i = 0; i < 256; ++i)
        t.write_pixel(i, 0, Rgba{float(i) / 255.f, 0.3337f, 1.f - float(i) / 255.f, 0.5f});
    return t;
}

// A varied picture across two tile columns, transparent pixels included.
TileMap picture() {
    TileMap t;
    for (int32_t y = 0; y < 300; ++y)
        for (int32_t x = 0; x < 512; ++x)
            t.write_pixel(
                x, y,
                Rgba{0.1f + 0.7f * float((x * 3 + y) % 256) / 255.f, 0.2f + 0.6f * float((x * y) % 251) / 250.f,
                     0.05f + 0.5f * float((x + 2 * y) % 97) / 96.f, (x + y) % 17 == 0 ? 0.f : 1.f});
    return t;
}

TEST_F(ToneOps, LevelsDefaultsReturnEightBitInputByteForByte) {
    const TileMap in = all_levels();
    const TileMap out = apply_ok("image.adjust.levels", in);
    for (int32_t i = 0; i < 256; ++i) {
        const Rgba p = out.read_pixel(i, 0);
        EXPECT_EQ(p.r, float(i) / 255.f) << i;
        EXPECT_EQ(p.a, 0.5f);
    }
}

TEST_F(ToneOps, LevelsKeepsEightBitInputOnTheGridAndFloatInputOffIt) {
    const ParamMap p{{"gamma", 1.7f}, {"in_black", 12.f}, {"out_white", 240.f}};
    const TileMap out = apply_ok("image.adjust.levels", all_levels(), p);
    for (int32_t i = 0; i < 256; ++i) {
        const Rgba px = out.read_pixel(i, 0);
        EXPECT_FLOAT_EQ(px.r * 255.f, std::round(px.r * 255.f)) << i;
        EXPECT_GE(px.r, 0.f);
        EXPECT_LE(px.r, 240.f / 255.f);
    }
    // Green (0.3337) is off the grid and takes the float path.
    const float g = out.read_pixel(0, 0).g;
    EXPECT_GT(std::fabs(g * 255.f - std::round(g * 255.f)), 0.001f);
}

TEST_F(ToneOps, LevelsHoldsTheWhitePointTwoLevelsAboveTheBlack) {
    // in_white 50 ≤ in_black 100 + 2: the white point is 102.
    const ParamMap p{{"in_black", 100.f}, {"in_white", 50.f}};
    EXPECT_EQ(one("image.adjust.levels", Rgba{101.f / 255.f, 102.f / 255.f, 100.f / 255.f, 1.f}, p).r, 128.f / 255.f);
    EXPECT_EQ(one("image.adjust.levels", Rgba{102.f / 255.f, 0, 0, 1}, p).r, 1.f);
    EXPECT_EQ(one("image.adjust.levels", Rgba{100.f / 255.f, 0, 0, 1}, p).r, 0.f);
    // The channel record applies before the master one: red's black 51, master output 0 … 127.
    const Rgba both = one("image.adjust.levels", Rgba{1.f, 51.f / 255.f, 1.f, 1.f},
                          {{"channel", 0.f}, {"out_white", 127.f}, {"red_in_black", 51.f}});
    EXPECT_EQ(both.r, 127.f / 255.f);
    EXPECT_EQ(both.g, 25.f / 255.f);  // green's own record is the default: 51 · 127 / 255 = 25.4
}

TEST_F(ToneOps, ThresholdComparesTheIntegerLuminanceWithTheLevel) {
    EXPECT_EQ(one("image.adjust.threshold", Rgba{0.5f, 0.5f, 0.5f, 1.f}, {{"level", 128.f}}).r, 1.f);
    const Rgba dark = one("image.adjust.threshold", Rgba{0.498f, 0.498f, 0.498f, 0.25f}, {{"level", 128.f}});
    EXPECT_EQ(dark.r, 0.f);
    EXPECT_EQ(dark.b, 0.f);
    EXPECT_EQ(dark.a, 0.25f);
}

TEST_F(ToneOps, BrightnessContrastZeroIsTheIdentityAndLegacyContrast100SplitsAtThePivot) {
    const TileMap in = all_levels();
    EXPECT_TRUE(same_pixels(apply_ok("image.adjust.brightness_contrast", in), in));
    EXPECT_TRUE(same_pixels(apply_ok("image.adjust.brightness_contrast", in, {{"brightness", 200.f}}),
                            apply_ok("image.adjust.brightness_contrast", in, {{"brightness", 150.f}})));
    // Legacy, contrast 100 about the given pivot 0.5: every channel goes to 0 or 1.
    const TileMap legacy = apply_ok("image.adjust.brightness_contrast", in,
                                    {{"use_legacy", 1.f}, {"contrast", 100.f}, {"legacy_pivot", 0.5f}});
    for (int32_t i = 0; i < 256; ++i) {
        const Rgba p = legacy.read_pixel(i, 0);
        EXPECT_EQ(p.r, i >= 128 ? 1.f : 0.f) << i;
        EXPECT_TRUE(p.g == 0.f || p.g == 1.f);
    }
    // Without a given pivot the mean luminance of the counted pixels is the pivot: one
    // mid grey stays where it is while darker and brighter pixels split.
    TileMap two;
    two.write_pixel(0, 0, Rgba{0.2f, 0.2f, 0.2f, 1.f});
    two.write_pixel(1, 0, Rgba{0.8f, 0.8f, 0.8f, 1.f});
    const TileMap measured =
        apply_ok("image.adjust.brightness_contrast", two, {{"use_legacy", 1.f}, {"contrast", 100.f}});
    EXPECT_EQ(measured.read_pixel(0, 0).r, 0.f);
    EXPECT_EQ(measured.read_pixel(1, 0).r, 1.f);
}

ParamMap curve(std::string_view prefix, std::vector<std::pair<float, float>> points) {
    const std::string p(prefix);
    ParamMap m{{p + "n", float(points.size())}};
    for (size_t i = 0; i < points.size(); ++i) {
        m[p + "x" + std::to_string(i)] = points[i].first;
        m[p + "y" + std::to_string(i)] = points[i].second;
    }
    return m;
}

TEST_F(ToneOps, CurvesReadsChannelCurvesAndACompositeListOverridesTheFivePoints) {
    const TileMap in = all_levels();
    // Defaults: the five master points 0, 64, 128, 191, 255 give the identity up to the spline.
    const TileMap defaults = apply_ok("image.adjust.curves", in);
    for (int32_t i = 0; i < 256; ++i) EXPECT_NEAR(defaults.read_pixel(i, 0).r, float(i) / 255.f, 0.006f) << i;
    // "rn" 1: no red curve, the channel is left to the master table.
    ParamMap one_point = curve("r", {{0.f, 255.f}});
    one_point["rn"] = 1.f;
    EXPECT_TRUE(same_pixels(apply_ok("image.adjust.curves", in, one_point), defaults));
    // An inverting red curve inverts red only.
    const TileMap red = apply_ok("image.adjust.curves", in, curve("r", {{0.f, 255.f}, {255.f, 0.f}}));
    EXPECT_NEAR(red.read_pixel(0, 0).r, 1.f, 0.006f);
    EXPECT_EQ(red.read_pixel(0, 0).b, defaults.read_pixel(0, 0).b);
    // A composite list of two points overrides p0 … p100.
    ParamMap composite = curve("", {{0.f, 255.f}, {255.f, 0.f}});
    composite["p50"] = 0.f;
    const TileMap inverted = apply_ok("image.adjust.curves", in, composite);
    EXPECT_NEAR(inverted.read_pixel(64, 0).r, 1.f - 64.f / 255.f, 1e-5f);
}

TEST_F(ToneOps, CompositeCurveOutputsAreWhatCurvesDoesToTheFiveInputs) {
    // Unsorted points, a red curve beside them and stale "p" keys: the outputs follow the
    // composite points alone, exactly as the pixels come out.
    ParamMap params = curve("", {{255.f, 240.f}, {0.f, 10.f}, {128.f, 191.f}, {64.f, 80.f}});
    params["p50"] = 128.f;
    params["p25"] = 64.f;
    const ParamMap red = curve("r", {{0.f, 255.f}, {255.f, 0.f}});
    params.insert(red.begin(), red.end());
    const std::optional<std::array<float, 5>> outputs = composite_curve_outputs(params);
    ASSERT_TRUE(outputs);
    for (size_t i = 0; i < 5; ++i) {
        const float x = float(i) * 0.25f;
        EXPECT_FLOAT_EQ((*outputs)[i], one("image.adjust.curves", Rgba{0.f, x, 0.f, 1.f}, params).g * 255.f) << x;
    }
    EXPECT_NEAR((*outputs)[2], 191.f, 1.5f);  // 50 % is level 127.5, just before the 128 point
    EXPECT_NEAR((*outputs)[0], 10.f, 0.5f);
    // No list (or one of a single point): the "p" keys are the curve, nothing to report.
    EXPECT_FALSE(composite_curve_outputs({{"p50", 200.f}}));
    EXPECT_FALSE(composite_curve_outputs(curve("", {{128.f, 191.f}})));
}

TEST_F(ToneOps, PosterizeExposureAndSolarize) {
    // "levels" 1 acts as 2: every channel becomes 0 or 1.
    const TileMap two = apply_ok("image.adjust.posterize", all_levels(), {{"levels", 1.f}});
    for (int32_t i = 0; i < 256; ++i) EXPECT_EQ(two.read_pixel(i, 0).r, i >= 128 ? 1.f : 0.f) << i;
    // Exposure 0 with gamma 1 comes back within the 4096-step table's reach (which is
    // coarse in the deepest shadows).
    const TileMap same = apply_ok("image.adjust.exposure", all_levels());
    for (int32_t i = 16; i < 256; ++i) EXPECT_NEAR(same.read_pixel(i, 0).r, float(i) / 255.f, 2e-3f) << i;
    // Gamma 0 is gamma 0.01.
    EXPECT_TRUE(same_pixels(apply_ok("image.adjust.exposure", all_levels(), {{"gamma", 0.f}}),
                            apply_ok("image.adjust.exposure", all_levels(), {{"gamma", 0.01f}})));
    const Rgba s = one("filter.stylize.solarize", Rgba{0.5f, 1.f, 0.75f, 0.f});
    EXPECT_EQ(s.r, 0.5f);
    EXPECT_EQ(s.g, 0.f);
    EXPECT_EQ(s.b, 0.25f);
    EXPECT_EQ(s.a, 0.f);
}

TileMap halves(float left, float right, int32_t w = 100, int32_t h = 20) {
    TileMap t;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const float v = x < w / 2 ? left : right;
            t.write_pixel(x, y, Rgba{v, v, v, 1.f});
        }
    return t;
}

TEST_F(ToneOps, AutoToneAndContrastStretchTwoLevelsToTheEnds) {
    const TileMap in = halves(10.f / 255.f, 200.f / 255.f);
    for (const char* id : {"image.auto_tone", "image.auto_contrast"}) {
        SCOPED_TRACE(id);
        const TileMap out = apply_ok(id, in);
        EXPECT_EQ(out.read_pixel(0, 0).r, 0.f);
        EXPECT_EQ(out.read_pixel(99, 19).g, 1.f);
    }
}

TEST_F(ToneOps, AFlatLayerStaysUnchangedUnderTheThreeCorrectionsAndEqualize) {
    const TileMap in = halves(0.4f, 0.4f, 300, 10);
    for (const char* id : {"image.auto_tone", "image.auto_contrast", "image.auto_color", "image.adjust.equalize"}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(same_pixels(apply_ok(id, in), in));
    }
}

TEST_F(ToneOps, PixelsOutsideTheCountStillTakeTheCorrectionByTheirWeight) {
    // Transparent bright pixels and pixels selected at 0.49 are not counted; the counted
    // two levels set the stretch, and the 0.49 pixel still moves by 0.49 of it.
    TileMap in = halves(10.f / 255.f, 200.f / 255.f);
    in.write_pixel(5, 5, Rgba{1.f, 1.f, 1.f, 0.f});
    in.write_pixel(6, 5, Rgba{0.f, 0.f, 0.f, 0.f});
    in.write_pixel(7, 5, Rgba{100.f / 255.f, 100.f / 255.f, 100.f / 255.f, 1.f});
    MaskTiles selection;
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 100; ++x) selection.write_value(x, y, 1.f);
    selection.write_value(7, 5, 0.49f);
    const TileMap out = apply_ok("image.auto_tone", in, {}, &selection);
    EXPECT_EQ(out.read_pixel(0, 0).r, 0.f);
    EXPECT_EQ(out.read_pixel(99, 0).r, 1.f);
    const float moved = (100.f - 10.f) / 190.f;
    EXPECT_NEAR(out.read_pixel(7, 5).r, 100.f / 255.f + 0.49f * (moved - 100.f / 255.f), 1e-6f);
}

TEST_F(ToneOps, EveryToneOperationGivesTheSameBytesWithAPoolOfOneAndOfAllThreads) {
    const TileMap in = picture();
    struct Case {
        const char* id;
        ParamMap params;
    };
    const std::vector<Case> cases{
        {"image.adjust.levels", {{"gamma", 1.7f}, {"in_black", 12.f}}},
        {"image.adjust.curves", curve("g", {{0.f, 20.f}, {128.f, 200.f}, {255.f, 240.f}})},
        {"image.adjust.exposure", {{"exposure", 0.7f}, {"gamma", 1.3f}}},
        {"image.adjust.brightness_contrast", {{"brightness", -40.f}, {"contrast", 35.f}}},
        {"image.adjust.brightness_contrast", {{"use_legacy", 1.f}, {"contrast", 40.f}}},
        {"image.adjust.posterize", {{"levels", 5.f}}},
        {"image.adjust.threshold", {{"level", 100.f}}},
        {"image.adjust.equalize", {}},
        {"image.auto_tone", {}},
        {"image.auto_contrast", {}},
        {"image.auto_color", {}},
        {"filter.stylize.solarize", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const TileMap wide = apply_ok(c.id, in, c.params);
        TileMap narrow;
        {
            tbb::global_control one_thread(tbb::global_control::max_allowed_parallelism, 1);
            narrow = apply_ok(c.id, in, c.params);
        }
        EXPECT_TRUE(same_pixels(wide, narrow));
        EXPECT_FALSE(same_pixels(wide, in));
    }
}

}  // namespace
}  // namespace orvane
