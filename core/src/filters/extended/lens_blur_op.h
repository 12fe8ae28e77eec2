#pragma once
// Lens Blur: highlights above a threshold brightened, the layer blurred through a lens
// aperture (a polygon of 3 … 8 blades rounded toward a circle, turned by a rotation)
// given as fractional spans, then grain.
#include <vector>

#include "filters/extended/span_blur_passes.h"
#include "ops/op_kernel.h"

namespace orvane {

struct LensAperture {
    float rho = 0.f;        // radius in pixels
    float blades = 3.f;     // n, a real number
    float curvature = 0.f;  // 0 polygon … 1 circle
    float rotation = 0.f;   // radians
};

// Whether point (x, y) (pixels from the centre, y down) lies inside the aperture.
bool inside_lens_aperture(const LensAperture& a, float x, float y);

// The aperture as spans in increasing row offset (empty when ρ < 0.75).
std::vector<KernelSpan> build_aperture_kernel(const LensAperture& a);

// The padded-frame margin of the spans: 1 without spans.
int32_t lens_blur_margin(const std::vector<KernelSpan>& spans);

// The aperture of "radius", "shape", "curvature", "rotation".
LensAperture lens_aperture_params(const ParamMap& params);

// "filter.blur.lens".
ApplyOpResult lens_blur_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                              const OpContext& context);

}  // namespace orvane
