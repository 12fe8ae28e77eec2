/*
 * Checks how a map of named float parameters becomes an optional LensCorrection for a 640 by 480
 * picture. The expected values come from calling the calibration and auto-scale functions directly
 * on the shared database, so what is tested is the reading of the parameters, not the lens
 * mathematics. Lens and camera parameters count from 1 after rounding, and 0 means none.
 */
#include "filters/lens/lens_settings.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orvane {
namespace {

// The first lens of the shared database that has every kind of calibration.
size_t full_lens() {
    // The switch tests need a lens with all three calibrations; clearing a correction that was off
    // anyway would prove nothing.
    const auto& lenses = lens_database().lenses;
    for (size_t i = 0; i < lenses.size(); ++i)
        if (!lenses[i].distortion.empty() && !lenses[i].tca.empty() && !lenses[i].vignetting.empty()) return i;
    // ADD_FAILURE records the failure but does not stop the test, so an index still has to be
    // returned.
    ADD_FAILURE() << "no lens with every calibration";
    return 0;
}

size_t uncalibrated_lens() {
    const auto& lenses = lens_database().lenses;
    for (size_t i = 0; i < lenses.size(); ++i)
        if (lenses[i].distortion.empty() && lenses[i].tca.empty() && lenses[i].vignetting.empty()) return i;
    ADD_FAILURE() << "no lens without calibration";
    return 0;
}

LensCorrection expected(size_t lens, float focal, float aperture, float crop, bool auto_scale = true) {
    // A crop of 0 stands for no camera. The size must equal the one the tests pass to
    // lens_correction_params_from_map, because the scale is worked out from the interpolated
    // correction and that size.
    LensCorrection c = interpolate_lens_calibration(lens_database().lenses[lens], focal, aperture, crop, 640, 480);
    c.scale = auto_scale ? lens_auto_scale(c, 640, 480) : 1.f;
    return c;
}

// The focal length the tests expect when profile_focal is not given.
float shortest_focal(size_t lens) { return lens_focal_range(lens_database().lenses[lens]).first; }


TEST(LensSettings, ProfilePlaceRoundsAndOutOfRangeIsNone) {
    const float count = float(lens_database().lenses.size());
    // 0.4 rounds to 0, which is no lens, and count + 1 is one past the last place. Negative values
    // and NaN also give no correction.
    for (float v : {0.f, 0.4f, -3.f, count + 1.f, NAN}) EXPECT_FALSE(lens_correction_params_from_map({{"profile_lens", v}}, 640, 480)) << v;
    EXPECT_FALSE(lens_correction_params_from_map({}, 640, 480));
    EXPECT_FALSE(lens_correction_params_from_map({{"auto_ca", 1.f}}, 640, 480));
    // 1.5 rounds to 2: the second lens, at its shortest focal length and f/8.
    EXPECT_EQ(lens_correction_params_from_map({{"profile_lens", 1.5f}}, 640, 480),
              expected(1, shortest_focal(1), 8.f, 0.f));
    // The parameter counts from 1, so the value count is still valid and means index count - 1.
    EXPECT_EQ(lens_correction_params_from_map({{"profile_lens", count}}, 640, 480),
              expected(size_t(count) - 1, shortest_focal(size_t(count) - 1), 8.f, 0.f));
}

TEST(LensSettings, CameraFocalApertureAndSwitchesAsATable) {
    const size_t l = full_lens();
    const float p = float(l + 1);
    const float camera_crop = lens_database().cameras[0].crop;
    struct Case {
        const char* name;
        ParamMap params;
        LensCorrection want;
    };
    // Only the flag is cleared: the scale stays the one computed with TCA on, so turning TCA off
    // must not change the scale.
    LensCorrection no_ca = expected(l, 35.f, 4.f, 0.f);
    no_ca.tca_on = 0;
    // With distortion off the scale has to be 1 although auto_scale was left on, whereas turning
    // vignetting off below leaves the scale alone.
    LensCorrection off_distortion = expected(l, shortest_focal(l), 8.f, 0.f);
    off_distortion.distortion_on = 0;
    off_distortion.scale = 1.f;
    LensCorrection off_vignette = expected(l, shortest_focal(l), 8.f, 0.f);
    off_vignette.vignetting_on = 0;
    // Each row names the rule it tests, and the name is printed on failure. Rounding decides the
    // camera rows: 0.4 becomes 0 and means none, while 0.5 becomes 1 and means cameras[0]. The
    // last row shows that a lens without calibrations still yields a correction, taken at 50.
    const std::vector<Case> cases = {
        {"camera_0_4_is_no_camera", {{"profile_lens", p}, {"profile_camera", 0.4f}}, expected(l, shortest_focal(l), 8.f, 0.f)},
        {"camera_0_5_is_the_first", {{"profile_lens", p}, {"profile_camera", 0.5f}},
         expected(l, shortest_focal(l), 8.f, camera_crop)},
        {"camera_past_the_list_is_none", {{"profile_lens", p}, {"profile_camera", 1e6f}}, expected(l, shortest_focal(l), 8.f, 0.f)},
        {"focal_and_aperture_given", {{"profile_lens", p}, {"profile_focal", 35.f}, {"profile_aperture", 4.f}},
         expected(l, 35.f, 4.f, 0.f)},
        {"auto_ca_0_clears_tca_only", {{"profile_lens", p}, {"profile_focal", 35.f}, {"profile_aperture", 4.f}, {"auto_ca", 0.f}},
         no_ca},
        {"auto_scale_0_is_exactly_1", {{"profile_lens", p}, {"auto_scale", 0.f}}, expected(l, shortest_focal(l), 8.f, 0.f, false)},
        {"auto_distortion_0_gives_scale_1", {{"profile_lens", p}, {"auto_distortion", 0.4f}}, off_distortion},
        {"auto_vignette_nan_is_off", {{"profile_lens", p}, {"auto_vignette", NAN}}, off_vignette},
        {"no_calibration_is_corrected_at_50", {{"profile_lens", float(uncalibrated_lens() + 1)}},
         expected(uncalibrated_lens(), 50.f, 8.f, 0.f)},
    };
    for (const Case& c : cases) EXPECT_EQ(lens_correction_params_from_map(c.params, 640, 480), c.want) << c.name;
    EXPECT_EQ(lens_correction_params_from_map({{"profile_lens", p}, {"auto_scale", 0.f}}, 640, 480)->scale, 1.f);
    // Confirms that the other two corrections were really on, so the auto_ca row does show that
    // they survive.
    EXPECT_NE(no_ca.distortion_on, 0u);
    EXPECT_NE(no_ca.vignetting_on, 0u);
}

}  // namespace
}  // namespace orvane
