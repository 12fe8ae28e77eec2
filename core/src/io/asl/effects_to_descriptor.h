#pragma once
// A LayerStyle written as the items of a Photoshop effects descriptor, and the payload of
// a PSD layer's effects block. Each effect object is switched on unless the style lists
// that instance in `off`. Nothing here can fail.
#include <cstdint>
#include <span>
#include <vector>

#include "io/descriptor/descriptor_writer.h"
#include "io/pat/pattern_record.h"
#include "model/layer_style.h"

namespace orvane {

// Appends the effects' items to the open descriptor; pattern references carry the ids of
// the listed patterns.
void write_layer_style_effects(DescriptorWriter& w, const LayerStyle& style, std::span<const PatternRecord> patterns);

// Versions 0 and 16, then a "null" descriptor of the effects' items.
std::vector<uint8_t> encode_lfx2_descriptor(const LayerStyle& style, std::span<const PatternRecord> patterns);

// The payload, and whether any effect has further instances (stored as "lmfx", else "lfx2").
struct LayerEffectsBlock {
    std::vector<uint8_t> payload;
    bool multiple = false;
};
LayerEffectsBlock encode_layer_effects_block(const LayerStyle& style, std::span<const PatternRecord> patterns);

// The "Grad" object of an effect: custom, smoothness × 4096 rounded, positions and
// mid-points truncated; two stops from `from` and `to` (and two opaque ones) when a list
// is empty.
void write_effect_gradient(DescriptorWriter& w, const Rgb& from, const Rgb& to, std::span<const ColorStop> stops,
                           std::span<const AlphaStop> alpha_stops, float smoothness);

}  // namespace orvane
