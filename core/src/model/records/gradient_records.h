#pragma once
// JSON field lists of the named gradient (the fill layer's gradient and the entries of
// the gradient library file) and of the opacity stop it shares with gradient overlays.
//
// Nothing is clamped or sorted on the way in or out; the library normalises what it loads.
// One reader serves text held whole and text taken out of a package entry:
// parse_json<Gradient>(text), parse_json<std::vector<Gradient>>(library_text).
#include "model/records/record_values.h"
#include "model/gradient.h"

namespace orvane {

ORVANE_JSON_RECORD(AlphaStop,
                   json::required("pos", &AlphaStop::pos),
                   json::required("mid", &AlphaStop::mid),
                   json::required("alpha", &AlphaStop::alpha));

// kind 0 own colour, 1 foreground, 2 background (others drawn as 0), stored unchanged.
ORVANE_JSON_RECORD(GradientStop,
                   json::required("pos", &GradientStop::pos),
                   json::required("mid", &GradientStop::mid),
                   json::defaulted("kind", &GradientStop::kind),
                   json::required("color", &GradientStop::color));

ORVANE_JSON_RECORD(Gradient,
                   json::required("name", &Gradient::name),
                   json::defaulted("group", &Gradient::group),
                   json::required("stops", &Gradient::stops),
                   json::required("alpha_stops", &Gradient::alpha_stops),
                   json::required("smoothness", &Gradient::smoothness));

}  // namespace orvane
