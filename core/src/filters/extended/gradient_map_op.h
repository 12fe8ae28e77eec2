#pragma once
// Gradient Map: every pixel's luminance picks a colour of a gradient, which replaces the
// pixel's colour inside the selection. Works tile by tile on the stored straight pixels.
#include "ops/adjust/gradient_map_settings.h"
#include "ops/op_kernel.h"

namespace orvane {

// The new layer. With a selection only tiles that have a mask tile are visited (the others
// stay shared); pixels with alpha 0 or less and every alpha are kept.
TileMap gradient_map_pixel_pass(const TileMap& tiles, const MaskTiles* selection,
                                const GradientMapSettings& settings, const Rgb& foreground, const Rgb& background);

// "image.adjust.gradient_map" of the extended engine: the settings of the parameters, the
// colours of the context.
ApplyOpResult gradient_map_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                                 const OpContext& context);

}  // namespace orvane
