#pragma once
// The lens-profile settings Lens Correction's dialog proposes for a photograph: its EXIF
// camera and lens matched against the lens database, with its focal length and aperture.
#include <cstdint>
#include <span>

#include "model/param_map.h"

namespace orvane {

// Only the keys that could be determined ("profile_camera", "profile_lens" as places + 1,
// "profile_focal", "profile_aperture"), possibly none; unreadable EXIF gives none.
ParamMap lens_params_from_exif(std::span<const uint8_t> exif);

}  // namespace orvane
