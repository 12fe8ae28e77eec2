#pragma once
// The lens-profile part of Lens Correction's parameters: which lens and camera, at which
// focal length and aperture, which profile corrections apply and whether the picture is
// scaled automatically; and the two list filters the queries use.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "filters/lens/lens_calibration.h"
#include "filters/lens/lens_database.h"
#include "model/param_map.h"

namespace orvane {

// The profile correction for an area of width × height pixels (each at least 1), from
// "profile_lens", "profile_camera", "profile_focal", "profile_aperture" and the four
// "auto_*" switches; none when no lens of the shared database is chosen.
std::optional<LensCorrection> lens_correction_params_from_map(const ParamMap& params, uint32_t width,
                                                              uint32_t height);

// Equal bytes after mapping "A" … "Z" to "a" … "z" (other bytes as they are).
bool ascii_case_equal(std::string_view a, std::string_view b);

// The camera's maker equals `name` ignoring the case of ASCII letters (camera inside the list).
bool camera_maker_equals(const LensDatabase& db, size_t camera, std::string_view name);

// Whether the lens is offered for the camera: always without one; with one, camera crop ÷
// lens crop at least 0.96 and one of the lens's mounts among `mounts` (lens inside the list).
bool lens_fits_camera(const LensDatabase& db, size_t lens, const std::optional<LensCamera>& camera,
                      std::span<const std::string> mounts);

}  // namespace orvane
