#pragma once
// The pixel rules of the tools that copy pixels from a source into the dab: the Clone
// Stamp, the two Healing Brushes (sampled or pattern source, shifted by a colour
// correction worked out once per dab), the History and Art History Brushes and the
// Pattern Stamp. Each takes the stroke-start pixel and the paint alpha.
#include <array>
#include <cstdint>
#include <optional>

#include "paint/brush_params.h"
#include "pixels/pixel.h"

namespace orvane {

class BrushStroke;

// Moves o towards s by t in premultiplied terms, stored straight; (0, 0, 0, 0) when the
// resulting alpha is 0 or less.
Rgba mix_toward(const Rgba& o, const Rgba& s, float t);

// The pattern pixel tiled from the canvas origin: (i mod W, j mod H), never negative; a
// side below 1 counts as 1 and a pixel the pattern does not hold reads as zero.
Rgba pattern_pixel(const Pattern& pattern, int64_t i, int64_t j);

// The healing brushes' colour correction for a dab of radius R at (x, y), the same for
// every pixel of the dab: for the sampled source the ring mean of the source around the
// dab minus the one around the sampled point, for the pattern source the ring of the
// stroke-start layer minus the pattern at the same pixels. (0, 0, 0) for other kinds.
std::array<float, 3> healing_correction(const BrushStroke& stroke, float x, float y, float R);

// The new pixel (i, j) of a source-sampling kind, before the stroke's blend mode; none
// when the pixel keeps its start value (no pattern, no history state, an empty box).
std::optional<Rgba> source_sampling_pixel(const BrushStroke& stroke, const std::array<float, 3>& correction, float R,
                                          int32_t i, int32_t j, const Rgba& o, float alpha);

// Whether the kind copies from a source (Clone Stamp, Healing, History, Pattern Stamp, Art
// History).
bool is_source_sampling_kind(BrushToolKind kind);

}  // namespace orvane
