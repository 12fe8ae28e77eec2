#pragma once
// Feathering a selection: the mask blurred over its stored tiles grown by a margin, so
// that the soft edge has room to spread outwards.
#include "base/result.h"
#include "pixels/tile_map.h"

namespace orvane {

// The mask blurred with standard deviation `sigma`: a Gaussian up to σ 32, three
// running-sum boxes above. σ ≤ 0 gives a copy, an empty mask an empty mask. Fails only
// with "the area is too large to process" when the work area exceeds one dense buffer.
Result<MaskTiles> feather_mask(const MaskTiles& mask, float sigma);
// The tools' Feather option: a copy for radius ≤ 0, else feather_mask with
// σ = √(radius² + 0.15).
Result<MaskTiles> apply_tool_feather(const MaskTiles& mask, float radius);

}  // namespace orvane
