// Converting device colours through parsed ICC transforms to encoded sRGB.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "io/icc/icc_convert.h"

namespace orvane {
namespace {

// Checks the conversion stage by stage: single curves, XYZ to encoded sRGB, lookup tables, and
// then whole transforms through icc_color_to_srgb. The transforms are built in memory, so no
// profile is parsed here. Curves and tables lead to linear values or D50 XYZ, and the last stage
// clamps and encodes them. NaN and out-of-range inputs are included because the results must stay
// finite and within 0 to 1 at the end.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Reference curves written out here, so that the expected values do not come from the code under
// test.
float srgb_encode(float v) { return v <= 0.0031308f ? 12.92f * v : 1.055f * std::pow(v, 1.f / 2.4f) - 0.055f; }
float srgb_decode(float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); }

TEST(IccCurveEval, GammaTableAndParametric) {
    struct Case {
        IccCurve curve;
        float x, want;
    };
    // The table 0, 0.5, 0.6 has two cells: 0.75 falls at 1.5, halfway between 0.5 and 0.6, hence
    // 0.55. The parametric values stand in the order g, a, b, c, d, e, f, so 0.75 gives 2 × 0.75 +
    // 0.1 = 1.6. In the last case, squaring -0.5 without the max would give 0.25.
    const std::vector<Case> cases = {
        {IccGamma{2.f}, 0.5f, 0.25f},
        {IccGamma{2.f}, -0.5f, 0.f},  // negatives become 0 first
        {IccGamma{1.f}, 1.5f, 1.5f},  // no clamping above
        {IccTable{{0.f, 1.f}}, 0.25f, 0.25f},
        {IccTable{{0.f, 0.5f, 0.6f}}, 0.75f, 0.55f},
        {IccTable{{0.f, 0.5f, 0.6f}}, 1.f, 0.6f},   // the last cell is used at the top
        {IccTable{{0.2f, 0.4f}}, -3.f, 0.2f},       // clamped to 0 … 1
        {IccTable{{0.2f, 0.4f}}, 7.f, 0.4f},
        {IccTable{{0.2f, 0.4f}}, kNaN, 0.2f},       // NaN reads as 0
        {IccTable{{0.3f}}, 0.9f, 0.3f},             // a single entry is constant
        {IccParametric{1.f, 2.f, 0.f, 0.5f, 0.5f, 0.1f, 0.01f}, 0.75f, 1.6f},   // x ≥ d
        {IccParametric{1.f, 2.f, 0.f, 0.5f, 0.5f, 0.1f, 0.01f}, 0.25f, 0.135f}, // c·x + f
        {IccParametric{2.f, 1.f, -1.f, 0.f, 0.f, 0.f, 0.f}, 0.5f, 0.f},         // max(a·x + b, 0)
    };
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_NEAR(eval_icc_curve(cases[i].curve, cases[i].x), cases[i].want, 1e-6f) << i;
}

TEST(IccCurveEval, SrgbParametricMatchesTheDecodingCurve) {
    // para type 3 with the sRGB parameters, as parsed (s15Fixed16 precision).
    auto q = [](double v) { return float(std::lround(v * 65536.0)) / 65536.f; };
    // Rounding the parameters to 1/65536 moves the curve a little off the exact formula, which is
    // why the comparison allows 2e-5. This form has no e and f, so both are 0.
    const IccCurve c = IccParametric{q(2.4), q(1 / 1.055), q(0.055 / 1.055), q(1 / 12.92), q(0.04045), 0.f, 0.f};
    for (int i = 0; i <= 255; ++i) {
        const float x = float(i) / 255.f;
        EXPECT_NEAR(eval_icc_curve(c, x), srgb_decode(x), 2e-5f) << i;
    }
}

TEST(IccColorToSrgb, GrayCurveIsLinearLuminance) {
    const IccTransform t = IccGrayTransform{IccGamma{1.f}};
    const float v = 0.5f;
    const auto rgb = icc_color_to_srgb(t, std::span(&v, 1));
    // 1.055 × 0.5^(1/2.4) − 0.055 is about 0.7354: the curve's result is taken as linear and then
    // encoded.
    EXPECT_NEAR(rgb[0], 0.7354f, 1e-4f);
    EXPECT_EQ(rgb[0], rgb[1]);
    EXPECT_EQ(rgb[1], rgb[2]);
    // The gamma curve lets 4 through unclamped, so the limit to 1 has to come from the sRGB step.
    const float over = 4.f;
    EXPECT_NEAR(icc_color_to_srgb(t, std::span(&over, 1))[0], 1.f, 1e-6f);  // 1.055 − 0.055 in floats
}

TEST(IccColorToSrgb, MatrixThroughXyz) {
    IccMatrixTransform m;
    m.curves = {IccGamma{2.2f}, IccGamma{2.2f}, IccGamma{2.2f}};
    // Published sRGB D50 colorants.
    m.matrix = {{{0.4361f, 0.3851f, 0.1431f}, {0.2225f, 0.7169f, 0.0606f}, {0.0139f, 0.0971f, 0.7141f}}};
    // The matrix rows are X, Y and Z. Each row sums to the D50 white, about 0.9643, 1 and 0.8251,
    // so device white must come out as sRGB white.
    const IccTransform t = m;
    const float white[3] = {1, 1, 1}, black[3] = {0, 0, 0}, red[3] = {1, 0, 0};
    for (float v : icc_color_to_srgb(t, white)) EXPECT_NEAR(v, 1.f, 0.002f);
    for (float v : icc_color_to_srgb(t, black)) EXPECT_EQ(v, 0.f);
    const auto r = icc_color_to_srgb(t, red);
    EXPECT_NEAR(r[0], 1.f, 0.002f);
    EXPECT_NEAR(r[1], 0.f, 0.01f);
    EXPECT_NEAR(r[2], 0.f, 0.01f);
    // Mid grey through gamma 2.2 and then the sRGB encoding.
    const float grey[3] = {0.5f, 0.5f, 0.5f};
    // 0.5^2.2 is about 0.218 in linear light, which encodes to about 0.504.
    EXPECT_NEAR(icc_color_to_srgb(t, grey)[1], srgb_encode(std::pow(0.5f, 2.2f)), 0.002f);
}

TEST(IccXyzToSrgb, WhiteClampAndNaN) {
    // The D50 white of the connection space maps to 1, 1, 1, so the step adapts to the white of
    // sRGB.
    for (float v : icc_xyz_to_srgb({0.9642f, 1.f, 0.8249f})) EXPECT_NEAR(v, 1.f, 0.001f);
    for (float v : icc_xyz_to_srgb({5.f, 5.f, 5.f})) EXPECT_NEAR(v, 1.f, 1e-6f);
    for (float v : icc_xyz_to_srgb({-1.f, -1.f, -1.f})) EXPECT_EQ(v, 0.f);
    // NaN fails every comparison, so a plain clamp could let it through; it has to end as 0.
    for (float v : icc_xyz_to_srgb({kNaN, kNaN, kNaN})) EXPECT_EQ(v, 0.f);
}

// A lut whose grid holds the given value at every point, or a function of the corner.
IccLut make_lut(int inputs, int points, bool lab, bool wide, const std::vector<std::array<float, 3>>& points_xyz) {
    // The two-entry curves 0, 1 leave values as they are, so the grid alone decides the result.
    // The caller must pass points^inputs entries.
    IccLut lut;
    lut.input_channels = uint8_t(inputs);
    lut.grid_points = uint8_t(points);
    lut.lab_pcs = lab;
    lut.lut16 = wide;
    for (int i = 0; i < inputs; ++i) lut.input_curves.push_back({0.f, 1.f});
    for (const auto& p : points_xyz) lut.grid.insert(lut.grid.end(), p.begin(), p.end());
    for (auto& c : lut.output_curves) c = {0.f, 1.f};
    return lut;
}

TEST(IccLutEval, MultilinearInterpolation) {
    // 2 × 2 × 2 grid with the value (x, y, z) = the coordinates scaled: linear, so exact.
    std::vector<std::array<float, 3>> pts;
    // The last input varies fastest in the grid: the corner a, b, c is entry 4a + 2b + c.
    for (int a = 0; a < 2; ++a)
        for (int b = 0; b < 2; ++b)
            for (int c = 0; c < 2; ++c) pts.push_back({0.4f * float(a), 0.5f * float(b), 0.3f * float(c)});
    const IccLut lut = make_lut(3, 2, false, true, pts);
    const float in[3] = {0.25f, 0.5f, 1.f};
    const auto xyz = eval_icc_lut(lut, in);
    // XYZ is stored with 32768 standing for 1.0, so a stored fraction of 1 means 65535 / 32768,
    // about 2. For the first input, 0.25 × 0.4 gives 0.1 before this factor.
    const float k = 65535.f / 32768.f;
    EXPECT_NEAR(xyz[0], 0.1f * k, 1e-6f);
    EXPECT_NEAR(xyz[1], 0.25f * k, 1e-6f);
    EXPECT_NEAR(xyz[2], 0.3f * k, 1e-6f);
    // Out-of-range and NaN inputs are clamped.
    const float wild[3] = {-4.f, kNaN, 9.f};
    // -4 and NaN read as 0 and 9 reads as 1, so the lookup stays inside the grid.
    const auto w = eval_icc_lut(lut, wild);
    EXPECT_NEAR(w[0], 0.f, 1e-6f);
    EXPECT_NEAR(w[1], 0.f, 1e-6f);
    EXPECT_NEAR(w[2], 0.3f * k, 1e-6f);
}

TEST(IccLutEval, LargerGridUsesTheRightCell) {
    // One input, 5 points: values 0, 0.1, 0.4, 0.9, 1.0 in X.
    const IccLut lut = make_lut(1, 5, false, true, {{0, 0, 0}, {0.1f, 0, 0}, {0.4f, 0, 0}, {0.9f, 0, 0}, {1.f, 0, 0}});
    const float k = 65535.f / 32768.f;
    // Five points make four cells: 0.375 × 4 = 1.5 lies between 0.1 and 0.4 and gives 0.25, and
    // 0.625 × 4 = 2.5 gives 0.65. At 1 the lookup must end on the last point and not read beyond
    // it.
    const float at[4] = {0.375f, 0.625f, 1.f, 0.f};
    const float want[4] = {0.25f, 0.65f, 1.f, 0.f};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(eval_icc_lut(lut, std::span(&at[i], 1))[0], want[i] * k, 1e-6f) << i;
}

TEST(IccLutEval, LabPcsDecoding) {
    const std::array<float, 3> white_lab8 = {1.f, 128.f / 255.f, 128.f / 255.f};
    // Both grid points hold the same colour, so the input does not matter and only the Lab
    // decoding is tested. Here 1 means L* = 100 and 128/255 means a* or b* = 0.
    const IccLut lut8 = make_lut(1, 2, true, false, {white_lab8, white_lab8});
    const float one = 1.f;
    const auto xyz = eval_icc_lut(lut8, std::span(&one, 1));
    EXPECT_NEAR(xyz[0], 0.9642f, 1e-4f);
    EXPECT_NEAR(xyz[1], 1.f, 1e-4f);
    EXPECT_NEAR(xyz[2], 0.8249f, 1e-4f);
    for (float v : icc_xyz_to_srgb(xyz)) EXPECT_NEAR(v, 1.f, 0.001f);
    // lut16 Lab: L* scaled by 257/256 and a*, b* by 65535/256.
    const std::array<float, 3> white_lab16 = {256.f / 257.f, 128.f * 256.f / 65535.f, 128.f * 256.f / 65535.f};
    // In 16 bits, L* = 100 is 65280, which is 256/257 of 65535, and 32768 is the neutral a* and
    // b*. Decoding with the 8-bit scale would miss the white.
    const IccLut lut16 = make_lut(1, 2, true, true, {white_lab16, white_lab16});
    const auto xyz16 = eval_icc_lut(lut16, std::span(&one, 1));
    EXPECT_NEAR(xyz16[1], 1.f, 1e-4f);
    EXPECT_NEAR(xyz16[0], 0.9642f, 1e-4f);
    // L* = 0 lies on the linear part of the inverse: Y = (16/116 − 4/29) × 108/841 = 0.
    const IccLut dark = make_lut(1, 2, true, false, {{0.f, 128.f / 255.f, 128.f / 255.f}, {0.f, 0.5f, 0.5f}});
    const float zero = 0.f;
    EXPECT_NEAR(eval_icc_lut(dark, std::span(&zero, 1))[1], 0.f, 1e-6f);
}

TEST(IccColorToSrgb, LutBlackPointScaling) {
    // CMYK: the darkest colour (full ink) is a neutral grey of luminance 0.05.
    std::vector<std::array<float, 3>> pts;
    const float s = 32768.f / 65535.f;  // XYZ PCS values are stored halved
    // Each bit of idx is one ink, off or full. The value depends only on how many are on, so the
    // order of the axes has no effect: two inks give 0.525, four give 0.05.
    for (int idx = 0; idx < 16; ++idx) {
        const int ink = __builtin_popcount(unsigned(idx));
        const float y = 1.f - 0.95f * float(ink) / 4.f;
        pts.push_back({0.9642f * y * s, y * s, 0.8249f * y * s});
    }
    IccLutTransform lt{make_lut(4, 2, false, true, pts), 0.f};
    const float full[4] = {1, 1, 1, 1};
    // The transform takes the black luminance as a field, so it is measured from the table with
    // full ink. This has to happen before lt is copied into t.
    lt.black_luminance = eval_icc_lut(lt.lut, full)[1];
    EXPECT_NEAR(lt.black_luminance, 0.05f, 1e-5f);
    const IccTransform t = lt;
    // Without the scaling, a luminance of 0.05 would encode to about 0.25, a visible grey instead
    // of black.
    for (float v : icc_color_to_srgb(t, full)) EXPECT_NEAR(v, 0.f, 1e-4f);
    const float none[4] = {0, 0, 0, 0};
    // The scaling must leave bare paper at white.
    for (float v : icc_color_to_srgb(t, none)) EXPECT_NEAR(v, 1.f, 1e-3f);
}

TEST(IccColorToSrgb, FewerValuesThanTheTransformReads) {
    IccMatrixTransform m;
    m.curves = {IccGamma{1.f}, IccGamma{1.f}, IccGamma{1.f}};
    const IccTransform t = m;
    EXPECT_EQ(icc_input_channels(t), 3u);
    const float grey = 0.25f;
    // With too few values the transform is bypassed: one value is repeated as grey. Had it been
    // treated as linear light, 0.25 would have been encoded to about 0.537.
    EXPECT_EQ(icc_color_to_srgb(t, std::span(&grey, 1)), (std::array<float, 3>{0.25f, 0.25f, 0.25f}));
    const float two[2] = {0.5f, 2.f};
    // Two values are clamped, so 2 becomes 1, and the absent third is 0. An empty span gives
    // black.
    EXPECT_EQ(icc_color_to_srgb(t, two), (std::array<float, 3>{0.5f, 1.f, 0.f}));
    EXPECT_EQ(icc_color_to_srgb(t, std::span<const float>()), (std::array<float, 3>{0.f, 0.f, 0.f}));
    EXPECT_EQ(icc_input_channels(IccTransform{IccGrayTransform{IccGamma{1.f}}}), 1u);
}

TEST(CmykNaive, Formula) {
    EXPECT_EQ(cmyk_to_rgb_naive(0, 0, 0, 0), (std::array<float, 3>{1, 1, 1}));
    // Each channel is (1 − ink) × (1 − k): magenta gives 0.5 × 0.5 = 0.25 and yellow 1 × 0.5 =
    // 0.5. These fractions are exact in floats, so EXPECT_EQ is enough.
    EXPECT_EQ(cmyk_to_rgb_naive(1, 0.5f, 0, 0.5f), (std::array<float, 3>{0.f, 0.25f, 0.5f}));
    EXPECT_EQ(cmyk_to_rgb_naive(0, 0, 0, 1), (std::array<float, 3>{0, 0, 0}));
}

}  // namespace
}  // namespace orvane
