// The shared colour transfers: the sRGB branch points, OKLab round trips, the D50 matrices
// and L*a*b* against an independent colour engine.
#include "pixels/colour_transfer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "support/peer_required.h"

namespace orvane {
namespace {

TEST(ColourTransfer, SrgbCurvesTakeTheLinearBranchAtTheirBreakPoints) {
    EXPECT_EQ(srgb_to_linear(0.04045f), 0.04045f / 12.92f);
    EXPECT_EQ(linear_to_srgb(0.0031308f), 0.0031308f * 12.92f);
    EXPECT_NEAR(srgb_to_linear(0.5f), 0.2140411f, 1e-6f);
    EXPECT_NEAR(linear_to_srgb(srgb_to_linear(0.73f)), 0.73f, 1e-6f);
    // Negative light: the plain form extrapolates, the clamping forms stop at 0 and 1.
    EXPECT_LT(linear_to_srgb(-0.1f), 0.f);
    EXPECT_EQ(linear_to_srgb_nonnegative(-0.1f), 0.f);
    EXPECT_GT(linear_to_srgb_nonnegative(2.f), 1.f);
    EXPECT_EQ(linear_to_srgb_clamped(-0.1f), 0.f);
    EXPECT_FLOAT_EQ(linear_to_srgb_clamped(2.f), 1.f);
    EXPECT_EQ(linear_to_srgb_clamped(std::nanf("")), 0.f);
}

TEST(ColourTransfer, OklabOfWhiteAndGreyAndBack) {
    const Rgb3 white = srgb_to_oklab({1.f, 1.f, 1.f});
    EXPECT_NEAR(white[0], 1.f, 1e-4f);
    EXPECT_NEAR(white[1], 0.f, 1e-4f);
    EXPECT_NEAR(white[2], 0.f, 1e-4f);
    for (const Rgb3 c : {Rgb3{0.2f, 0.5f, 0.9f}, Rgb3{1.f, 0.f, 0.f}, Rgb3{0.01f, 0.02f, 0.f}}) {
        const Rgb3 back = oklab_to_srgb(srgb_to_oklab(c));
        for (size_t k = 0; k < 3; ++k) EXPECT_NEAR(back[k], c[k], 2e-4f);
    }
}

TEST(ColourTransfer, D50MatricesAreInversesAndWhiteIsD50) {
    const Rgb3 w = rgb_to_xyz_d50({1.f, 1.f, 1.f});
    EXPECT_NEAR(w[0], 0.9642f, 1e-4f);
    EXPECT_NEAR(w[1], 1.f, 1e-4f);
    EXPECT_NEAR(w[2], 0.8251f, 1e-3f);
    const Rgb3 back = xyz_d50_to_srgb(rgb_to_xyz_d50(srgb_to_linear(Rgb3{0.3f, 0.6f, 0.1f})));
    EXPECT_NEAR(back[0], 0.3f, 1e-3f);
    EXPECT_NEAR(back[1], 0.6f, 1e-3f);
    EXPECT_NEAR(back[2], 0.1f, 1e-3f);
    // Out-of-gamut light: form (a) clamps after encoding, form (b) before.
    EXPECT_EQ(xyz_d50_to_srgb({-1.f, -1.f, -1.f}), (Rgb3{0.f, 0.f, 0.f}));
    EXPECT_EQ(xyz_d50_to_srgb_clamped_light({5.f, 5.f, 5.f})[1], linear_to_srgb(1.f));
}

TEST(ColourTransfer, LabOfWhiteBlackGreyAndUnclampedInput) {
    const Rgb3 white = srgb_to_lab(1.f, 1.f, 1.f);
    EXPECT_NEAR(white[0], 100.f, 0.01f);
    EXPECT_NEAR(white[1], 0.f, 0.03f);  // the matrix rows sum to the white within 1e-4
    EXPECT_NEAR(white[2], 0.f, 0.03f);
    const Rgb3 black = srgb_to_lab(0.f, 0.f, 0.f);
    EXPECT_NEAR(black[0], 0.f, 1e-4f);
    EXPECT_NEAR(black[1], 0.f, 1e-4f);
    EXPECT_NEAR(black[2], 0.f, 1e-4f);
    const Rgb3 grey = srgb_to_lab(0.5f, 0.5f, 0.5f);
    EXPECT_NEAR(grey[0], 53.39f, 0.05f);
    EXPECT_NEAR(grey[1], 0.f, 0.02f);
    // A negative channel stays on the linear branch: darker than black, not NaN.
    const Rgb3 below = srgb_to_lab(-0.02f, -0.02f, -0.02f);
    EXPECT_LT(below[0], 0.f);
    EXPECT_GT(srgb_to_lab(1.05f, 1.05f, 1.05f)[0], 100.f);
}

// Every point of a 17 × 17 × 17 grid over 0 … 1 against the colour engine's own sRGB to
// L*a*b* (D50) transform: within ΔE 0.05.
TEST(ColourTransfer, LabMatchesTheIndependentColourEngineOnA17CubedGrid) {
    ORVANE_REQUIRE_PEER(test::tool_present("transicc", "liblcms2-utils"));
    std::ostringstream in;
    std::vector<Rgb3> grid;
    for (int r = 0; r < 17; ++r)
        for (int g = 0; g < 17; ++g)
            for (int b = 0; b < 17; ++b) {
                grid.push_back({float(r) / 16.f, float(g) / 16.f, float(b) / 16.f});
                in << r * 255.0 / 16.0 << ' ' << g * 255.0 / 16.0 << ' ' << b * 255.0 / 16.0 << '\n';
            }
    const test::ToolRun run =
        test::run_tool({"transicc", "-t1", "-i", "*sRGB", "-o", "*Lab", "-n"}, test::with_input(in.str()));
    ASSERT_TRUE(run.started);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    std::istringstream out(run.out);
    double worst = 0.0;
    for (const Rgb3& c : grid) {
        double l, a, b;
        ASSERT_TRUE(out >> l >> a >> b) << "transicc gave fewer values than the grid";
        const Rgb3 ours = srgb_to_lab(c[0], c[1], c[2]);
        const double de = std::sqrt((ours[0] - l) * (ours[0] - l) + (ours[1] - a) * (ours[1] - a) +
                                    (ours[2] - b) * (ours[2] - b));
        worst = std::max(worst, de);
        EXPECT_LT(de, 0.05) << c[0] << ' ' << c[1] << ' ' << c[2] << " vs " << l << ' ' << a << ' ' << b;
    }
    RecordProperty("worst_delta_e", std::to_string(worst));
}

}  // namespace
}  // namespace orvane
