#pragma once
// JSON field lists of a layer's saved properties and of its blend-if ranges.
//
// LayerProps is a flattened record: its members stand directly in the layer's manifest
// entry, declared there with json::flattened(&Entry::props). The five required keys
// (name, visible, locked, opacity, blend_mode) are written always, the other fifteen
// only while they differ from their defaults. A number under "fill" is the fill opacity;
// the entry's own fill-source field should take the other values under that key, with
// .only_if(json_token_is_not_number).
#include <cstdint>

#include "model/records/record_values.h"
#include "model/layer.h"

namespace orvane {

ORVANE_JSON_RECORD(BlendIf,
                   json::required("this", &BlendIf::this_range),
                   json::required("under", &BlendIf::under),
                   json::defaulted("channel", &BlendIf::channel).skip_if_default());

namespace records_detail {

// A fill of 1.0 or more is left out; anything below (and a value that is no number,
// which then fails the write) is written.
inline bool fill_is_full(float fill) { return fill >= 1.f; }
// Only the three low bits (red, green, blue) count.
inline bool all_channels(uint8_t channels) { return (channels & 7u) == 7u; }

}  // namespace records_detail

ORVANE_JSON_RECORD(LayerProps,
                   json::required("name", &LayerProps::name),
                   json::required("visible", &LayerProps::visible),
                   json::required("locked", &LayerProps::locked),
                   json::required("opacity", &LayerProps::opacity),
                   json::required("blend_mode", &LayerProps::blend_mode),
                   json::defaulted("clipped", &LayerProps::clipped).skip_if_default(),
                   json::defaulted("fill", &LayerProps::fill, 1.f).skip_if(&records_detail::fill_is_full),
                   json::defaulted("link", &LayerProps::link).skip_if_default(),
                   json::defaulted("lock_transparency", &LayerProps::lock_transparency).skip_if_default(),
                   json::defaulted("lock_pixels", &LayerProps::lock_pixels).skip_if_default(),
                   json::defaulted("lock_position", &LayerProps::lock_position).skip_if_default(),
                   json::defaulted("blend_if", &LayerProps::blend_if).skip_if_default(),
                   json::defaulted("knockout", &LayerProps::knockout).skip_if_default(),
                   json::defaulted("color", &LayerProps::color).skip_if_default(),
                   json::defaulted("channels", &LayerProps::channels, uint8_t(7))
                       .skip_if(&records_detail::all_channels),
                   json::defaulted("blend_interior", &LayerProps::blend_interior).skip_if_default(),
                   json::defaulted("blend_clipped", &LayerProps::blend_clipped, true).skip_if_default(),
                   json::defaulted("transparency_shapes", &LayerProps::transparency_shapes, true).skip_if_default(),
                   json::defaulted("mask_hides_effects", &LayerProps::mask_hides_effects).skip_if_default(),
                   json::defaulted("vector_mask_hides_effects", &LayerProps::vector_mask_hides_effects)
                       .skip_if_default());

// For the field of an enclosing record that shares the key "fill" with the fill opacity.
inline bool json_token_is_not_number(JsonToken token) { return token != JsonToken::Number; }

}  // namespace orvane
