#pragma once
// The two tools that carry colour from dab to dab. The Smudge tool drags a square of
// colour picked up along the stroke over the layer as the previous dab left it (its own
// walk); the Mixer Brush keeps a reservoir of picked-up colour and a loaded paint that
// runs dry, updated once per dab before the common walk.
#include <array>

#include "base/rect.h"
#include "base/result.h"
#include "model/document.h"
#include "paint/brush_params.h"
#include "pixels/pixel.h"

namespace orvane {

class BrushStroke;

// Stamps one Smudge dab over `box` (the dab's box on the canvas) and returns the box, or
// the error of taking the layer for writing; the carried square is dropped then.
Result<Rect> stamp_smudge_dab(BrushStroke& stroke, Document& doc, const Dab& dab, const Rect& box);

// What a Mixer Brush dab deposits: the colour and the factor on the paint alpha.
struct MixerDeposit {
    std::array<float, 3> color{0.f, 0.f, 0.f};
    float factor = 0.f;
};

// The per-dab update of the reservoir and the loaded paint under the dab centre, and the
// dab's deposit from the values before it.
MixerDeposit update_mixer_for_dab(BrushStroke& stroke, const Dab& dab);

}  // namespace orvane
