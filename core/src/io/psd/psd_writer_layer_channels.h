#pragma once
// One pixel layer of a PSD file being written: its properties, its pixels cut into
// planar channels over their bounds, its effects as an effects block (or drawn into the
// pixels when a pattern they use is missing from the library), and its user mask.
#include <optional>
#include <vector>

#include "base/rect.h"
#include "io/psd/psd_layer_record_writer.h"
#include "model/layer.h"
#include "model/pattern_library.h"
#include "pixels/tile_map.h"

namespace orvane {

// A sample in 0 … 1 stored as one byte, or (16-bit output) two big-endian bytes.
inline void store_psd_sample(uint8_t* at, float v, bool sixteen_bit) {
    const float c = v > 0.f ? (v < 1.f ? v : 1.f) : 0.f;  // NaN reads as 0
    if (sixteen_bit) {
        const float s = c * 65535.f + 0.5f;
        const uint16_t u = uint16_t(s < 65535.f ? s : 65535.f);
        at[0] = uint8_t(u >> 8);
        at[1] = uint8_t(u);
    } else {
        const float s = c * 255.f + 0.5f;
        at[0] = uint8_t(s < 255.f ? s : 255.f);
    }
}

// Protection flags of the layer's locks: 0x80000007 when fully locked, else transparency
// (bit 0), pixels (bit 1) and position (bit 2).
uint32_t psd_protection_flags(const LayerProps& props);
// The blending ranges when the layer has any other than 0, 0, 1, 1 for both.
std::optional<PsdWriterBlendIf> psd_blend_ranges(const LayerProps& props);

// The library pattern of every pattern the style names (overlay, bevel texture, stroke,
// stroke copies), none where the library lacks it.
std::vector<std::optional<Pattern>> collect_style_patterns(const LayerStyle& style);

// The record of a pixel layer whose pixels are `tiles` (its own, or those standing in for
// an adjustment); `doc_rect` is the canvas.
PsdWriterRecord psd_channels_from_tiles(const Layer& layer, const TileMap& tiles, const Rect& doc_rect);

// The mask fields and channel −2 of a layer with a mask (pixel layer or group).
void psd_mask_channel(PsdWriterRecord& record, const Layer& layer, const Rect& doc_rect);

}  // namespace orvane
