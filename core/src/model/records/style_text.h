#pragma once
// Style texts: a layer style saved as one compact JSON text (the style lists' entries). The
// text is the style's value tree (keys of every object in byte order, floats widened, the
// keys the records leave out left out) with, when given, the blending options under
// "blending" as an object of numbers. Reading takes the layer style's own field lists, so
// "blending" is skipped there and read apart.
#include <optional>
#include <string>
#include <string_view>

#include "base/json/json_value.h"
#include "base/result.h"
#include "model/layer_style.h"
#include "model/param_map.h"

namespace orvane {

// The style as a value tree; a number that is not finite takes its field's default.
JsonValue serialize_layer_style(const LayerStyle& style);

// The style text; blending options that are not finite are dropped.
std::string encode_style_text(const LayerStyle& style, const std::optional<ParamMap>& blending = std::nullopt);

// `null` gives no style; an object (or array) a style. The error text is the reader's
// message followed by " at line L column C".
Result<std::optional<LayerStyle>> decode_style_text(std::string_view text);

// The blending options stored with a style text: none when the text does not read, its top
// level is not an object, or "blending" is missing or not an object of numbers.
std::optional<ParamMap> style_text_blending(std::string_view text);

}  // namespace orvane
