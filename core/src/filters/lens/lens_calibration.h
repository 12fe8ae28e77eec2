#pragma once
// A lens's calibrations reduced to one set of coefficients for a picture's focal length
// and aperture, the radii that turn pixel distances into the models' radii, and the zoom
// that hides the empty border the distortion correction leaves.
#include <array>
#include <cstdint>
#include <span>
#include <utility>

#include "filters/lens/lens_database.h"

namespace orvane {

// The profile correction the Lens Correction filter applies (flags 0 = off).
struct LensCorrection {
    uint32_t distortion_on = 0;
    std::array<float, 5> distortion{};  // P0 + P1·r + P2·r² + P3·r³ + P4·r⁴
    uint32_t tca_on = 0;
    std::array<float, 6> tca{};  // red T0 + T1·r + T2·r², blue T3 + T4·r + T5·r²
    uint32_t vignetting_on = 0;
    std::array<float, 3> vignetting{};  // gain polynomial k1, k2, k3 in r²
    float distortion_radius = 1;        // pixels per unit r of distortion and TCA
    float vignetting_radius = 1;        // pixels per unit r of vignetting
    float scale = 1;                    // auto scale; 1 = none
    friend bool operator==(const LensCorrection&, const LensCorrection&) = default;
};

inline constexpr float kLargestFiniteFloat = 3.4028235e38f;

// The start pair lowered to the smallest and raised to the largest focal length of all
// entries (NaN focal lengths passed over); no entries give the start pair back.
std::pair<float, float> lens_focal_range(std::span<const DistortionModel> distortion, std::span<const TcaModel> tca,
                                         std::span<const VignettingCalibration> vignetting,
                                         std::pair<float, float> start);
std::pair<float, float> lens_focal_range(const LensProfile& lens);  // from (largest float, 0)

// The correction (scale 1) for focal length and aperture; `camera_crop` 0 takes the lens's
// crop factor; width and height at least 1.
LensCorrection interpolate_lens_calibration(const LensProfile& lens, float focal, float aperture, float camera_crop,
                                            uint32_t width, uint32_t height);

// The zoom factor that keeps the corrected frame free of empty border (1 with the
// distortion part off, or when even 0.3 does not fit).
float lens_auto_scale(const LensCorrection& correction, uint32_t width, uint32_t height);

}  // namespace orvane
