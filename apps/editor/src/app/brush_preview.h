#pragma once
// The Brush Settings preview stroke: one wavy stroke of the brush in use, painted for
// real by the brush engine into a small document of its own, never into the user's.
#include <cstdint>

#include "base/result.h"
#include "model/thumbnail_image.h"
#include "paint/brush_params.h"

namespace orvane {

class App;

inline constexpr float kBrushPreviewHeight = 84.f;
inline constexpr float kBrushPreviewMaxSize = 37.8f;  // a larger brush would not fit the strip

// The brush in use as the preview paints it: the resolved dynamics and tip, the size at
// most 37.8 px, hardness and spacing as they stand, full opacity and flow, no smoothing,
// black paint with the plain brush.
BrushParams brush_preview_params(const App& app);

// One sine period from x 16 to W − 16 around the middle row, the pressure falling from
// 1 to 0.2, painted on a W × 84 layer (W at least 60) and rendered with its longer side
// max(W, 84). The stroke is left unfinished: the dabs painted are the picture.
Result<ThumbnailImage> paint_brush_preview(const BrushParams& params, uint32_t width);

}  // namespace orvane
