/*
 * Turns a loose map of float parameters into a lens correction in a fixed order: find the lens,
 * fill in crop, focal length and aperture with fallbacks, interpolate the calibration, clear the
 * parts switched off, then set the scale. The scale comes last because it is computed from the
 * correction as switched. The remaining functions are predicates over places in the database
 * lists, which they index unchecked.
 */
#include "filters/lens/lens_settings.h"

#include <algorithm>
#include <cmath>

namespace orvane {

namespace {

const float* find_param(const ParamMap& params, std::string_view key) {
    const auto it = params.find(std::string(key));
    return it == params.end() ? nullptr : &it->second;
}

// A switch that is present and below 0.5 (or not a number) is off; a missing one is on.
bool switch_on(const ParamMap& params, std::string_view key) {
    const float* v = find_param(params, key);
    return !v || *v >= 0.5f;
}

}  // namespace

std::optional<LensCorrection> lens_correction_params_from_map(const ParamMap& params, uint32_t width,
                                                              uint32_t height) {
    if (params.empty()) return std::nullopt;
    const float* lens_param = find_param(params, "profile_lens");
    // Stored places are 1-based, so 3.0 becomes index 2; a missing or NaN value becomes -1 and
    // yields no correction. The range is tested as double, before the cast, because converting a
    // huge or negative value to size_t would be undefined.
    const double place = lens_param && !std::isnan(*lens_param) ? std::round(double(*lens_param)) - 1.0 : -1.0;
    const LensDatabase& db = lens_database();
    if (place < 0.0 || place >= double(db.lenses.size())) return std::nullopt;
    const LensProfile& lens = db.lenses[size_t(place)];

    float camera_crop = 0.f;
    // The crop stays 0 when no camera is chosen or its place lies past the list; the lens is still
    // used.
    if (const float* c = find_param(params, "profile_camera"); c && *c >= 0.5f) {
        const double camera = std::max(std::round(double(*c)) - 1.0, 0.0);
        if (camera < double(db.cameras.size())) camera_crop = db.cameras[size_t(camera)].crop;
    }
    float focal = 0.f;
    if (const float* f = find_param(params, "profile_focal"); f && *f > 0.f) {
        focal = *f;
    } else {
        const auto [lo, hi] = lens_focal_range(lens);
        focal = hi < lo ? 50.f : lo;
    }
    const float* a = find_param(params, "profile_aperture");
    const float aperture = a && *a > 0.f ? *a : 8.f;

    LensCorrection c = interpolate_lens_calibration(lens, focal, aperture, camera_crop, width, height);
    if (!switch_on(params, "auto_distortion")) c.distortion_on = 0;
    if (!switch_on(params, "auto_ca")) c.tca_on = 0;
    if (!switch_on(params, "auto_vignette")) c.vignetting_on = 0;
    c.scale = switch_on(params, "auto_scale") ? lens_auto_scale(c, width, height) : 1.f;
    return c;
}

bool ascii_case_equal(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; };
    for (size_t i = 0; i < a.size(); ++i)
        if (fold(a[i]) != fold(b[i])) return false;
    return true;
}

bool camera_maker_equals(const LensDatabase& db, size_t camera, std::string_view name) {
    return ascii_case_equal(db.cameras[camera].maker, name);
}

bool lens_fits_camera(const LensDatabase& db, size_t lens, const std::optional<LensCamera>& camera,
                      std::span<const std::string> mounts) {
    if (!camera) return true;
    const LensProfile& l = db.lenses[lens];
    // The negated comparison makes a NaN ratio count as not fitting. A crop 1.5 camera takes a
    // crop 1.0 lens (1.5), but a crop 1.0 camera refuses a crop 1.5 lens (0.67).
    if (!(camera->crop / l.crop >= 0.96f)) return false;
    for (const std::string& m : l.mounts)
        if (std::find(mounts.begin(), mounts.end(), m) != mounts.end()) return true;
    return false;
}

}  // namespace orvane
