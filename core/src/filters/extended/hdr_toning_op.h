#pragma once
// HDR Toning: a local tone mapping that splits the log luminance into a blurred base and
// detail, compresses the base toward its mean, amplifies the detail, applies exposure,
// gamma and a shadow/highlight curve, then vibrance and saturation.
#include "ops/op_kernel.h"

namespace orvane {

// "image.adjust.hdr_toning", in the padded frame with margin ⌈radius⌉ + 2.
ApplyOpResult hdr_toning_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                               const OpContext& context);

}  // namespace orvane
