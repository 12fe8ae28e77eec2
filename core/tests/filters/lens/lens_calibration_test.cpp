/*
 * Checks how a lens profile's calibration entries become one correction for a given focal length,
 * aperture and picture size. interpolate_lens_calibration picks or blends entries separately for
 * distortion, colour fringing and vignetting, switches each part on or off, and works out the
 * radii that turn pixels into the calibration's units. lens_auto_scale then reads a finished
 * correction to find a zoom factor, and lens_focal_range looks at the profile alone. Expected
 * numbers are computed from the formulas next to each check.
 */
#include "filters/lens/lens_calibration.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orvane {
namespace {

// The 70 mm entry comes before the 24 mm one on purpose of the tests that use it: neighbours must
// be found by focal length, not by list order.
LensProfile zoom_24_70() {
    LensProfile l;
    l.crop = 1.f;
    l.aspect = 1.5f;
    l.distortion = {{70.f, DistortionKind::Ptlens, {0.02f, -0.04f, 0.01f}},
                    {24.f, DistortionKind::Ptlens, {0.01f, -0.02f, 0.005f}}};
    return l;
}

TEST(LensCalibration, DistortionIsLinearBetweenCalibratedFocalLengths) {
    const LensProfile l = zoom_24_70();
    const LensCorrection c = interpolate_lens_calibration(l, 35.f, 8.f, 0.f, 1500, 1000);
    ASSERT_EQ(c.distortion_on, 1u);
    // 35 mm lies (35 − 24) / (70 − 24) = 11/46, about 0.24, of the way from the lower entry to the
    // upper.
    const float t = 11.f / 46.f;
    const float a = 0.01f + (0.02f - 0.01f) * t, b = -0.02f + (-0.04f + 0.02f) * t, cc = 0.005f + (0.01f - 0.005f) * t;
    // Coefficients are stored by rising power of the radius, so the cubic term a sits at index 3
    // and the linear term at index 1. The constant is 1 − a − b − c, which leaves radius 1 where
    // it was.
    EXPECT_NEAR(c.distortion[3], a, 1e-7f);
    EXPECT_NEAR(c.distortion[2], b, 1e-7f);
    EXPECT_NEAR(c.distortion[1], cc, 1e-7f);
    EXPECT_NEAR(c.distortion[0], 1.f - a - b - cc, 1e-6f);
    EXPECT_EQ(c.distortion[4], 0.f);
    // Below the range: the 24 mm entry unchanged.
    const LensCorrection s = interpolate_lens_calibration(l, 18.f, 8.f, 0.f, 1500, 1000);
    EXPECT_EQ(s.distortion, (std::array<float, 5>{1.f - 0.01f - -0.02f - 0.005f, 0.005f, -0.02f, 0.01f, 0.f}));
}

TEST(LensCalibration, MixedModelsUseTheFirstEntrysModel) {
    LensProfile l;
    l.distortion = {{50.f, DistortionKind::Poly3, {0.1f, 0.f, 0.f}}, {10.f, DistortionKind::Ptlens, {1.f, 1.f, 1.f}},
                    {100.f, DistortionKind::Poly5, {1.f, 1.f, 0.f}}};
    // The list's first entry sets the model, though 10 mm is nearer to the requested 20 mm. The
    // other two kinds drop out, leaving one entry to use unchanged.
    const LensCorrection c = interpolate_lens_calibration(l, 20.f, 8.f, 0.f, 100, 100);
    EXPECT_EQ(c.distortion, (std::array<float, 5>{0.9f, 0.f, 0.1f, 0.f, 0.f}));
    // Poly5 fills the second and fourth powers and keeps the constant at 1, where Poly3 lowers it
    // to 1 − 0.1 = 0.9.
    l.distortion = {{50.f, DistortionKind::Poly5, {0.1f, 0.2f, 0.f}}};
    EXPECT_EQ(interpolate_lens_calibration(l, 20.f, 8.f, 0.f, 100, 100).distortion,
              (std::array<float, 5>{1.f, 0.f, 0.1f, 0.f, 0.2f}));
}

TEST(LensCalibration, TcaFollowsTheFirstKind) {
    LensProfile l;
    // Both entries share 50 mm; the nines would show at once if the second kind were mixed in.
    l.tca = {{50.f, false, {1.0002f, 0.f, 0.f, 0.9998f, 0.f, 0.f}}, {50.f, true, {9.f, 9.f, 9.f, 9.f, 9.f, 9.f}}};
    const LensCorrection c = interpolate_lens_calibration(l, 80.f, 8.f, 0.f, 100, 100);
    EXPECT_EQ(c.tca_on, 1u);
    EXPECT_EQ(c.tca, (std::array<float, 6>{1.0002f, 0.f, 0.f, 0.9998f, 0.f, 0.f}));
    // A focal length that is not a number cannot be placed between entries, so the part is
    // switched off.
    EXPECT_EQ(interpolate_lens_calibration(l, NAN, 8.f, 0.f, 100, 100).tca_on, 0u);
}

TEST(LensCalibration, VignettingExactEntryFarEntriesAndOneFocalLength) {
    LensProfile l;
    l.vignetting = {{24.f, 2.f, 10.f, -0.5f, 0.1f, 0.f}, {24.f, 2.8f, 1000.f, -0.3f, 0.2f, -0.1f},
                    {70.f, 2.8f, 1000.f, -0.2f, 0.f, 0.f}};
    // The request falls right on the second entry. At distance zero an inverse power has no finite
    // weight, so the entry's coefficients must come through as they are.
    const LensCorrection exact = interpolate_lens_calibration(l, 24.f, 2.8f, 0.f, 100, 100);
    EXPECT_EQ(exact.vignetting_on, 1u);
    EXPECT_EQ(exact.vignetting, (std::array<float, 3>{-0.3f, 0.2f, -0.1f}));
    // f/64 is far from every entry's aperture term (4/2.8 − 4/64 > 1).
    EXPECT_EQ(interpolate_lens_calibration(l, 24.f, 64.f, 0.f, 100, 100).vignetting_on, 0u);
    // One focal length: the focal axis drops out, so 100 mm still hits the f/2.8 entry.
    LensProfile one;
    one.vignetting = {{35.f, 2.8f, 1000.f, -0.3f, 0.f, 0.f}, {35.f, 8.f, 1000.f, -0.1f, 0.f, 0.f}};
    const LensCorrection far = interpolate_lens_calibration(one, 100.f, 2.8f, 0.f, 100, 100);
    EXPECT_EQ(far.vignetting, (std::array<float, 3>{-0.3f, 0.f, 0.f}));
    // Between entries: weighted by the inverse 3.5th power of the distance.
    const LensCorrection mid = interpolate_lens_calibration(one, 35.f, 4.f, 0.f, 100, 100);
    // The aperture axis is 4/f, so the distances are about 0.43 and 0.5 and the weights about 19.4
    // and 11.3. The result is near −0.226, closer to the f/2.8 entry.
    const double d1 = 4.0 / 2.8 - 1.0, d2 = 1.0 - 0.5, w1 = std::pow(d1, -3.5), w2 = std::pow(d2, -3.5);
    EXPECT_NEAR(mid.vignetting[0], (w1 * -0.3 + w2 * -0.1) / (w1 + w2), 1e-5);
}

TEST(LensCalibration, RadiiFollowCropAndAspect) {
    LensProfile l = zoom_24_70();
    l.crop = 1.5f;
    const LensCorrection own = interpolate_lens_calibration(l, 35.f, 8.f, 0.f, 3000, 2000);
    const float diag = std::hypot(3000.f, 2000.f);
    // With the profile's own crop the radius comes to half the short side, 2000 / 2.
    EXPECT_NEAR(own.distortion_radius, diag / (1.5f * std::hypot(1.5f, 1.f)) * 1.5f / 2.f, 1e-2f);  // 1000
    EXPECT_NEAR(own.distortion_radius, 1000.f, 1e-2f);
    EXPECT_NEAR(own.vignetting_radius, diag / 2.f, 1e-2f);
    // A camera crop of 0 above meant the profile's own; a crop of 1 shrinks the radius by 1.5,
    // since the larger frame puts the calibrated area on fewer pixels.
    const LensCorrection body = interpolate_lens_calibration(l, 35.f, 8.f, 1.f, 3000, 2000);
    EXPECT_NEAR(body.distortion_radius, 1000.f / 1.5f, 1e-2f);
}

TEST(LensAutoScale, IdentityDistortionGivesTheHalfPixelMargin) {
    LensCorrection c;
    c.distortion_on = 1;
    c.distortion = {1.f, 0.f, 0.f, 0.f, 0.f};
    c.distortion_radius = 500.f;
    // Half a pixel against a radius of 500 is 0.001, which gives a factor just under 1.
    EXPECT_NEAR(lens_auto_scale(c, 1000, 500), 1.f / 1.001f, 1e-6f);
    // With the flag off the coefficients are ignored, margin included, so the factor is exactly 1.
    c.distortion_on = 0;
    EXPECT_EQ(lens_auto_scale(c, 1000, 500), 1.f);
    // A correction that samples farther out leaves a border, which the factor zooms away.
    c.distortion_on = 1;
    // At radius 1 this samples at 1 + 0.1 = 1.1, outside the picture.
    c.distortion = {1.f, 0.f, 0.1f, 0.f, 0.f};
    EXPECT_GT(lens_auto_scale(c, 1000, 500), 1.f);
}

TEST(LensFocalRange, SkipsNanAndKeepsTheStartWithoutEntries) {
    LensProfile l = zoom_24_70();
    l.vignetting = {{NAN, 1, 1, 0, 0, 0}, {105.f, 1, 1, 0, 0, 0}};
    // The low end comes from distortion and the high end from vignetting, so the range spans both
    // lists.
    EXPECT_EQ(lens_focal_range(l), (std::pair<float, float>{24.f, 105.f}));
    // A first value above the second is how a caller can tell that no entry was found.
    EXPECT_EQ(lens_focal_range(LensProfile{}), (std::pair<float, float>{kLargestFiniteFloat, 0.f}));
}

}  // namespace
}  // namespace orvane
