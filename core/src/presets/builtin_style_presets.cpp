/*
 * Holds ready-made layer styles as constant data: a table pairs a display name with a JSON text,
 * and one accessor exposes the table as a span. Nothing is parsed or built here, so a caller takes
 * a row's style_text and has it interpreted elsewhere. A position in the span is a position in the
 * table. No set-up at run time is involved, as the table is constexpr and its views point at
 * string literals.
 */
#include "presets/builtin_style_presets.h"

namespace orvane {

namespace {

// The JSON object has one key per effect, and an effect without a key is simply not listed:
// "Button" carries bevel and drop_shadow, nothing else. Colours are three numbers from 0 to 1, and
// opacity uses the same range. Fields may be left out too: the stroke of "White Stroke" has
// color_choice, that of "Black Stroke" has not, so a reader cannot count on finding it. "None" is
// the literal null, not an empty object. The raw strings spare escaping the quotes, but the
// compiler does not check the JSON, so a misplaced brace still compiles.
constexpr StylePreset kPresets[] = {
    {"Drop Shadow",
     R"~({"drop_shadow":{"blend":"multiply","color":[0,0,0],"opacity":0.75,"angle":120,"distance":8,"spread":0,"size":10}})~"},
    {"Soft Glow",
     R"~({"outer_glow":{"blend":"screen","color":[1,1,0.75],"color_choice":5,"opacity":0.8,"spread":0.1,"size":18}})~"},
    {"White Stroke",
     R"~({"stroke":{"blend":"normal","color":[1,1,1],"color_choice":1,"opacity":1,"size":4,"position":0}})~"},
    {"Black Stroke",
     R"~({"stroke":{"blend":"normal","color":[0,0,0],"opacity":1,"size":3,"position":0},"drop_shadow":{"blend":"multiply","color":[0,0,0],"opacity":0.5,"angle":120,"distance":4,"spread":0,"size":6}})~"},
    {"Emboss",
     R"~({"bevel":{"style":2,"depth":1,"up":true,"size":6,"soften":0,"angle":120,"altitude":30,"highlight":0.75,"shadow":0.75}})~"},
    {"Button",
     R"~({"bevel":{"style":0,"depth":1.2,"up":true,"size":8,"soften":2,"angle":120,"altitude":30,"highlight":0.75,"shadow":0.6},"drop_shadow":{"blend":"multiply","color":[0,0,0],"opacity":0.6,"angle":120,"distance":5,"spread":0,"size":8}})~"},
    {"Gold",
     R"~({"gradient_overlay":{"blend":"normal","from":[0.55,0.38,0.05],"to":[1,0.88,0.45],"opacity":1,"angle":90,"reverse":false,"style":0,"scale":1},"bevel":{"style":0,"depth":1.5,"up":true,"size":5,"soften":1,"angle":120,"altitude":40,"highlight":0.8,"shadow":0.6}})~"},
    {"Neon",
     R"~({"color_overlay":{"blend":"normal","color":[0.9,1,1],"color_choice":1,"opacity":1},"outer_glow":{"blend":"screen","color":[0,0.9,1],"color_choice":0,"opacity":1,"spread":0.15,"size":22},"inner_glow":{"blend":"screen","color":[0,0.8,1],"color_choice":0,"opacity":0.8,"spread":0,"size":6,"center":false}})~"},
    {"Inset",
     R"~({"inner_shadow":{"blend":"multiply","color":[0,0,0],"opacity":0.8,"angle":120,"distance":5,"spread":0,"size":7}})~"},
    {"Sticker",
     R"~({"stroke":{"blend":"normal","color":[1,1,1],"color_choice":1,"opacity":1,"size":10,"position":0},"drop_shadow":{"blend":"multiply","color":[0,0,0],"opacity":0.45,"angle":120,"distance":6,"spread":0,"size":12}})~"},
    {"None",
     R"~(null)~"},
    {"Chrome",
     R"~({"gradient_overlay":{"blend":"normal","from":[0.3,0.32,0.36],"to":[0.95,0.96,0.98],"opacity":1,"angle":90,"reverse":false,"style":0,"scale":1},"bevel":{"style":0,"depth":2,"up":true,"size":6,"soften":0,"angle":120,"altitude":45,"highlight":0.9,"shadow":0.7},"stroke":{"blend":"normal","color":[0.25,0.26,0.3],"opacity":1,"size":1,"position":0}})~"},
    {"Glass",
     R"~({"color_overlay":{"blend":"normal","color":[0.75,0.9,1],"color_choice":1,"opacity":0.35},"bevel":{"style":0,"depth":1,"up":true,"size":10,"soften":4,"angle":120,"altitude":55,"highlight":0.9,"shadow":0.3},"inner_glow":{"blend":"screen","color":[1,1,1],"color_choice":0,"opacity":0.6,"spread":0,"size":10,"center":false},"drop_shadow":{"blend":"multiply","color":[0,0,0],"opacity":0.3,"angle":120,"distance":6,"spread":0,"size":10}})~"},
    {"Deep Shadow",
     R"~({"drop_shadow":{"blend":"multiply","color":[0,0,0],"opacity":0.65,"angle":135,"distance":18,"spread":0,"size":24}})~"},
    {"Red Neon",
     R"~({"color_overlay":{"blend":"normal","color":[1,0.85,0.85],"color_choice":1,"opacity":1},"outer_glow":{"blend":"screen","color":[1,0.1,0.25],"color_choice":0,"opacity":1,"spread":0.15,"size":22},"inner_glow":{"blend":"screen","color":[1,0.2,0.3],"color_choice":0,"opacity":0.8,"spread":0,"size":6,"center":false}})~"},
    {"Pillow",
     R"~({"bevel":{"style":3,"depth":1,"up":true,"size":8,"soften":2,"angle":120,"altitude":30,"highlight":0.75,"shadow":0.75}})~"},
    {"Outline Glow",
     R"~({"stroke":{"blend":"normal","color":[0,0,0],"opacity":1,"size":2,"position":0},"outer_glow":{"blend":"screen","color":[1,1,0.6],"color_choice":0,"opacity":0.9,"spread":0.2,"size":14}})~"},
    {"Sunset Fill",
     R"~({"gradient_overlay":{"blend":"normal","from":[0.45,0.1,0.55],"to":[1,0.6,0.25],"opacity":1,"angle":90,"reverse":false,"style":0,"scale":1}})~"},
    {"Ice",
     R"~({"gradient_overlay":{"blend":"normal","from":[0.55,0.8,0.95],"to":[0.95,0.99,1],"opacity":1,"angle":90,"reverse":false,"style":0,"scale":1},"inner_glow":{"blend":"screen","color":[1,1,1],"color_choice":0,"opacity":0.8,"spread":0,"size":8,"center":false},"stroke":{"blend":"normal","color":[0.4,0.65,0.85],"opacity":1,"size":2,"position":0}})~"},
    {"Stamped",
     R"~({"inner_shadow":{"blend":"multiply","color":[0,0,0],"opacity":0.6,"angle":120,"distance":2,"spread":0,"size":3},"drop_shadow":{"blend":"screen","color":[1,1,1],"opacity":0.5,"angle":120,"distance":1,"spread":0,"size":0}})~"},
    {"Soft Lift",
     R"~({"drop_shadow":{"blend":"multiply","color":[0,0,0],"opacity":0.35,"angle":90,"distance":3,"spread":0,"size":14}})~"},
};

}  // namespace

// The span covers the static array itself, so it costs no copy and stays valid for the whole run.
// Its length comes from the array, which means a new row needs no count changed here; a row
// inserted in the middle shifts the index of those after it.
std::span<const StylePreset> builtin_style_presets() { return kPresets; }

}  // namespace orvane
