#include "io/exif/lens_exif_proposal.h"

#include "filters/lens/lens_profiles.h"
#include "io/exif/exif_lens.h"

namespace orvane {

ParamMap lens_params_from_exif(std::span<const uint8_t> exif) {
    ParamMap out;
    const std::optional<LensExif> info = parse_exif_for_lens_profile(exif);
    if (!info) return out;
    const LensDatabase& db = lens_database();
    const std::optional<size_t> camera = match_camera(db, info->make, info->model);
    if (camera) out["profile_camera"] = float(*camera + 1);
    // A lens is looked for also when the camera is not in the database.
    if (const std::optional<size_t> lens = match_lens(db, camera, info->lens_model)) out["profile_lens"] = float(*lens + 1);
    if (info->focal_length > 0.f) out["profile_focal"] = info->focal_length;
    if (info->f_number > 0.f) out["profile_aperture"] = info->f_number;
    return out;
}

}  // namespace orvane
