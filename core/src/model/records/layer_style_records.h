#pragma once
// JSON field lists of the layer style: its ten optional effects, the hidden switch, the
// list of effect instances switched off, and the further instances of the five effects
// that may repeat (Copies); and of the shadow, glow, satin and colour overlay effects.
//
// The empty style is written as "{}" and "{}" reads as the empty style. An absent effect
// is left out, never written as null; null reads as absent. Effect records write every
// key, defaults included (a glow's gradient only while present). Off entries are stored
// as they stand, unchecked.
#include "model/records/effect_records.h"
#include "model/records/record_values.h"
#include "model/layer_style.h"

namespace orvane {

// knocks_out reads as true when missing; every other missing flag as false.
ORVANE_JSON_RECORD(Shadow,
                   json::required("blend", &Shadow::blend),
                   json::required("color", &Shadow::color),
                   json::defaulted("color_choice", &Shadow::color_choice),
                   json::required("opacity", &Shadow::opacity),
                   json::required("angle", &Shadow::angle),
                   json::required("distance", &Shadow::distance),
                   json::required("spread", &Shadow::spread),
                   json::required("size", &Shadow::size),
                   json::defaulted("use_global", &Shadow::use_global),
                   json::defaulted("contour", &Shadow::contour),
                   json::defaulted("knocks_out", &Shadow::knocks_out, true),
                   json::defaulted("noise", &Shadow::noise),
                   json::defaulted("anti_aliased", &Shadow::anti_aliased));

// range reads as 0.5 when missing.
ORVANE_JSON_RECORD(Glow,
                   json::required("blend", &Glow::blend),
                   json::required("color", &Glow::color),
                   json::defaulted("color_choice", &Glow::color_choice),
                   json::required("opacity", &Glow::opacity),
                   json::required("spread", &Glow::spread),
                   json::required("size", &Glow::size),
                   json::defaulted("center", &Glow::center),
                   json::defaulted("contour", &Glow::contour),
                   json::defaulted("precise", &Glow::precise),
                   json::defaulted("range", &Glow::range, 0.5f),
                   json::defaulted("noise", &Glow::noise),
                   json::defaulted("gradient", &Glow::gradient).skip_if_default(),
                   json::defaulted("jitter", &Glow::jitter),
                   json::defaulted("anti_aliased", &Glow::anti_aliased));

// invert is required although it is a flag.
ORVANE_JSON_RECORD(Satin,
                   json::required("blend", &Satin::blend),
                   json::required("color", &Satin::color),
                   json::defaulted("color_choice", &Satin::color_choice),
                   json::required("opacity", &Satin::opacity),
                   json::required("angle", &Satin::angle),
                   json::required("distance", &Satin::distance),
                   json::required("size", &Satin::size),
                   json::required("invert", &Satin::invert),
                   json::defaulted("contour", &Satin::contour),
                   json::defaulted("anti_aliased", &Satin::anti_aliased));

ORVANE_JSON_RECORD(Overlay,
                   json::required("blend", &Overlay::blend),
                   json::required("color", &Overlay::color),
                   json::defaulted("color_choice", &Overlay::color_choice),
                   json::required("opacity", &Overlay::opacity));

ORVANE_JSON_RECORD(Copies,
                   json::defaulted("stroke", &Copies::stroke).skip_if_default(),
                   json::defaulted("inner_shadow", &Copies::inner_shadow).skip_if_default(),
                   json::defaulted("color_overlay", &Copies::color_overlay).skip_if_default(),
                   json::defaulted("gradient_overlay", &Copies::gradient_overlay).skip_if_default(),
                   json::defaulted("drop_shadow", &Copies::drop_shadow).skip_if_default());

ORVANE_JSON_RECORD(LayerStyle,
                   json::defaulted("drop_shadow", &LayerStyle::drop_shadow).skip_if_default(),
                   json::defaulted("inner_shadow", &LayerStyle::inner_shadow).skip_if_default(),
                   json::defaulted("outer_glow", &LayerStyle::outer_glow).skip_if_default(),
                   json::defaulted("inner_glow", &LayerStyle::inner_glow).skip_if_default(),
                   json::defaulted("bevel", &LayerStyle::bevel).skip_if_default(),
                   json::defaulted("color_overlay", &LayerStyle::color_overlay).skip_if_default(),
                   json::defaulted("gradient_overlay", &LayerStyle::gradient_overlay).skip_if_default(),
                   json::defaulted("stroke", &LayerStyle::stroke).skip_if_default(),
                   json::defaulted("satin", &LayerStyle::satin).skip_if_default(),
                   json::defaulted("pattern_overlay", &LayerStyle::pattern_overlay).skip_if_default(),
                   json::defaulted("hidden", &LayerStyle::hidden).skip_if_default(),
                   json::defaulted("off", &LayerStyle::off).skip_if_default(),
                   json::defaulted("copies", &LayerStyle::copies).skip_if([](const Copies& c) {
                       return c.all_empty();
                   }));

}  // namespace orvane
