#pragma once
// Neural Filters: five one-click effects built from ordinary operations (Surface Blur,
// a subject-aware blur, a tonal colouring), each one step "Neural Filters".
#include <cstdint>

#include "base/result.h"
#include "model/edit_session.h"

namespace orvane {

// The filter types in their option order; a value past Colorize acts as Skin Smoothing.
enum class NeuralFilter : uint32_t { SkinSmoothing = 0, JpegArtifacts, SuperZoom, DepthBlur, Colorize };

// Runs the filter on the active layer inside the selection at `strength` percent as one
// step "Neural Filters". Fails with "no active layer", the group error or the operations'
// errors, recording nothing. Super Zoom doubles the document's size (Image Size,
// Automatic) and sharpens the active layer, merged into one "Neural Filters"; when the
// sharpening fails the enlargement stays as its own step and the command succeeds.
Status apply_neural_filter(EditSession& session, uint32_t type, float strength);

}  // namespace orvane
