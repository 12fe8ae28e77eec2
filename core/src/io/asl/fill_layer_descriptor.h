#pragma once
// The fill-layer blocks of PSD layers: "SoCo" (solid colour), "GdFl" (gradient) and
// "PtFl" (pattern), each the version 16 and one "null" descriptor, read into and written
// from the editor's fill source.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "io/psd/psd_block.h"
#include "model/fill_source.h"

namespace orvane {

// The fill the block describes; none for another key, a damaged payload, a missing
// colour, pattern or gradient, or a noise gradient.
std::optional<FillSource> read_fill_layer_descriptor(std::string_view key, std::span<const uint8_t> payload);

PsdBlock encode_solid_fill_descriptor(const Rgb& color);
// The pattern is referred to by the library name the writer found for the fill.
PsdBlock encode_pattern_fill_descriptor(const FillSource& fill, std::string_view pattern_name);
// None when the fill has no gradient. Stop colours are resolved against the fill's
// foreground and background.
std::optional<PsdBlock> encode_gradient_fill_descriptor(const FillSource& fill);

}  // namespace orvane
