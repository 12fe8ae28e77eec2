#pragma once
// Lens Correction: the operation rectangle resampled through one inverse mapping per pixel
// (manual rotation, perspective and barrel term, the lens profile's distortion, fringe
// and vignetting corrections with its auto scale, and a manual vignette).
#include "ops/op_kernel.h"

namespace orvane {

// "filter.lens_correction": the manual keys ("distortion", "ca_rc", "ca_by", "vignette",
// "midpoint", "vertical", "horizontal", "angle", "scale") and the profile keys read by
// lens_correction_params_from_map.
ApplyOpResult lens_correction_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                                    const OpContext& context);

}  // namespace orvane
