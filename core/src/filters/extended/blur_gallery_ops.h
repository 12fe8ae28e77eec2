#pragma once
// The blur gallery: Field, Iris and Tilt-Shift blend per pixel between five pre-blurred
// levels by a focus shape's strength; Path Blur blurs along a direction that turns across
// the canvas; Spin Blur blurs along arcs about a centre inside a circle.
#include <span>
#include <vector>

#include "base/recycled_memory.h"
#include "ops/op_kernel.h"

namespace orvane {

// The level fractions of the focus blurs.
inline constexpr float kBlurLevelFractions[5] = {0.f, 0.125f, 0.25f, 0.5f, 1.f};

// One buffer per fraction: a copy for 0, else the copy highlight-boosted by `bokeh`
// (percent) above `bokeh_range` (percent luma) and box-blurred with radius fraction × blur.
// Under a raised stop flag fewer levels may come back: the caller checks stop_raised().
std::vector<UnsetFloats> build_blur_levels(std::span<const float> fractions, std::span<const float> buffer,
                                           int32_t width, int32_t height, float bokeh, float bokeh_range, float blur);

ApplyOpResult field_blur_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                               const OpContext& context);
ApplyOpResult iris_blur_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                              const OpContext& context);
ApplyOpResult tilt_shift_blur_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                                    const OpContext& context);
ApplyOpResult path_blur_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                              const OpContext& context);
ApplyOpResult spin_blur_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                              const OpContext& context);

}  // namespace orvane
