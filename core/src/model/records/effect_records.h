#pragma once
// JSON field lists of the structured layer effects: bevel and emboss with its texture
// and shape contour, the stroke, the gradient overlay with its colour stops, and the
// pattern overlay (also the pattern of a stroke).
//
// Enumerations of these records (bevel style and technique, stroke position and fill,
// gradient style, colour choices, contours) are integers 0 … 255 stored unchanged.
// Every key is written always, except the optional texture, shape, gradient and pattern
// (left out while absent) and the stop lists of a gradient overlay (left out while empty).
#include "model/records/gradient_records.h"
#include "model/records/record_values.h"
#include "model/layer_style.h"

namespace orvane {

ORVANE_JSON_RECORD(ColorStop,
                   json::required("pos", &ColorStop::pos),
                   json::required("mid", &ColorStop::mid),
                   json::required("color", &ColorStop::color));

ORVANE_JSON_RECORD(GradientOverlay,
                   json::required("blend", &GradientOverlay::blend),
                   json::required("from", &GradientOverlay::from),
                   json::required("to", &GradientOverlay::to),
                   json::required("opacity", &GradientOverlay::opacity),
                   json::required("angle", &GradientOverlay::angle),
                   json::required("reverse", &GradientOverlay::reverse),
                   json::required("style", &GradientOverlay::style),
                   json::required("scale", &GradientOverlay::scale),
                   json::defaulted("stops", &GradientOverlay::stops).skip_if_default(),
                   json::defaulted("alpha_stops", &GradientOverlay::alpha_stops).skip_if_default());

ORVANE_JSON_RECORD(PatternOverlay,
                   json::required("blend", &PatternOverlay::blend),
                   json::required("opacity", &PatternOverlay::opacity),
                   json::required("pattern", &PatternOverlay::pattern),
                   json::required("scale", &PatternOverlay::scale));

ORVANE_JSON_RECORD(Stroke,
                   json::required("blend", &Stroke::blend),
                   json::required("color", &Stroke::color),
                   json::defaulted("color_choice", &Stroke::color_choice),
                   json::required("opacity", &Stroke::opacity),
                   json::required("size", &Stroke::size),
                   json::required("position", &Stroke::position),
                   json::defaulted("fill", &Stroke::fill),
                   json::defaulted("gradient", &Stroke::gradient).skip_if_default(),
                   json::defaulted("pattern", &Stroke::pattern).skip_if_default());

ORVANE_JSON_RECORD(BevelTexture,
                   json::required("pattern", &BevelTexture::pattern),
                   json::required("scale", &BevelTexture::scale),
                   json::required("depth", &BevelTexture::depth),
                   json::required("invert", &BevelTexture::invert));

ORVANE_JSON_RECORD(BevelShape,
                   json::required("contour", &BevelShape::contour),
                   json::required("range", &BevelShape::range),
                   json::defaulted("anti_aliased", &BevelShape::anti_aliased));

ORVANE_JSON_RECORD(Bevel,
                   json::required("style", &Bevel::style),
                   json::defaulted("technique", &Bevel::technique),
                   json::required("depth", &Bevel::depth),
                   json::required("up", &Bevel::up),
                   json::required("size", &Bevel::size),
                   json::required("soften", &Bevel::soften),
                   json::required("angle", &Bevel::angle),
                   json::required("altitude", &Bevel::altitude),
                   json::required("highlight", &Bevel::highlight),
                   json::required("shadow", &Bevel::shadow),
                   json::defaulted("use_global", &Bevel::use_global),
                   json::defaulted("highlight_blend", &Bevel::highlight_blend, BlendMode::Screen),
                   json::defaulted("highlight_color", &Bevel::highlight_color, Rgb{1.f, 1.f, 1.f}),
                   json::defaulted("highlight_choice", &Bevel::highlight_choice, ColorChoice::White),
                   json::defaulted("shadow_blend", &Bevel::shadow_blend, BlendMode::Multiply),
                   json::defaulted("shadow_color", &Bevel::shadow_color, Rgb{0.f, 0.f, 0.f}),
                   json::defaulted("shadow_choice", &Bevel::shadow_choice, ColorChoice::Black),
                   json::defaulted("gloss", &Bevel::gloss),
                   json::defaulted("gloss_aa", &Bevel::gloss_aa),
                   json::defaulted("texture", &Bevel::texture).skip_if_default(),
                   json::defaulted("shape", &Bevel::shape).skip_if_default());

}  // namespace orvane
