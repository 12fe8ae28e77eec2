#pragma once
// The Blur and Sharpen tools' own dab walk: a five-point kernel over the layer as it is
// now (each dab filters again what the earlier ones left), weighted by the plain round
// tip, the selection and half the dab's opacity × flow.
#include "base/rect.h"
#include "base/result.h"
#include "model/document.h"
#include "paint/brush_params.h"

namespace orvane {

class BrushStroke;

// Filters the dab's box (already clipped to the canvas) of the stroke's layer. Fails,
// before anything is read, when the layer is missing or a group.
Result<Rect> stamp_blur_sharpen_dab(BrushStroke& stroke, Document& doc, const Dab& dab, const Rect& box);

}  // namespace orvane
