#pragma once
// Operations on a named gradient record: repairing stored values, resolving stop
// colours against the foreground and background, and the three basic gradients.
#include <cstdint>
#include <string>
#include <vector>

#include "model/layer_style.h"
#include "model/gradient.h"
#include "pixels/pixel.h"
#include "pixels/rgb.h"

namespace orvane {

// A gradient with every stop colour resolved: the form a layer style's gradient
// effects keep (stops, from, to and opacity stops of a GradientOverlay).
struct ResolvedGradient {
    std::vector<ColorStop> stops;
    Rgb from;  // colour of the first stop
    Rgb to;    // colour of the last stop
    std::vector<AlphaStop> alpha_stops;
};

// Positions, mid-points, colours, opacities and smoothness clamped to 0 … 1 (a value
// that is not finite becomes 0) and both stop lists sorted stably by position; the lists
// keep their lengths. Name and group pass through.
Gradient gradient_clamped_and_sorted(const Gradient& gradient);

// gradient_clamped_and_sorted, and each list raised to at least two stops.
Gradient gradient_normalized(const Gradient& gradient);

// Normalises, then gives each colour stop the foreground colour for kind 1, the
// background colour for kind 2 and its own colour otherwise. Never fails: the
// normalised gradient always has a colour stop.
ResolvedGradient gradient_resolve_colors(const Gradient& gradient, const Rgb& foreground,
                                         const Rgb& background);

// The stops as given (not sorted or clamped), opacity stops (0, 0.5, start_alpha) and
// (1, 0.5, end_alpha), smoothness 1.
Gradient gradient_from_color_stops(std::string name, std::string group,
                                   std::vector<GradientStop> stops, float start_alpha,
                                   float end_alpha);

// The colour and opacity at position x: colour from the colour stops (kinds resolved
// against foreground and background), opacity from the opacity stops, each through the
// gradient interpolation `method` (0 … 3) with the gradient's smoothness. Outside the
// stops the nearer end stop's value. The gradient needs a colour and an opacity stop.
Rgba gradient_sample(const Gradient& gradient, float x, const Rgb& foreground, const Rgb& background,
                     int32_t method);

// Mirrored end for end: stops reversed, positions p → 1 − p, each segment's mid-point
// mirrored and the new last stop's 0.5; not sorted or clamped. Name, group and
// smoothness unchanged.
Gradient gradient_reversed(const Gradient& gradient);

// Group "Basics": 1 "Foreground to Transparent", 2 "Black, White", 0 and every other
// value "Foreground to Background".
Gradient builtin_basic_gradient(int32_t index);

}  // namespace orvane
