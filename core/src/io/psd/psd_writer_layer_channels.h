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

// A sample in 0 … 1 as one byte, or (16-bit output) two big-endian bytes appended.
void put_psd_sample(std::vector<uint8_t>& plane, float v, bool sixteen_bit);

// The library pattern of every pattern the style names (overlay, bevel texture, stroke,
// stroke copies), none where the library lacks it.
std::vector<std::optional<Pattern>> collect_style_patterns(const LayerStyle& style);

// The record of a pixel layer whose pixels are `tiles` (its own, or those standing in for
// an adjustment); `doc_rect` is the canvas.
PsdWriterRecord psd_channels_from_tiles(const Layer& layer, const TileMap& tiles, const Rect& doc_rect);

// The mask fields and channel −2 of a layer with a mask (pixel layer or group).
void psd_mask_channel(PsdWriterRecord& record, const Layer& layer, const Rect& doc_rect);

}  // namespace orvane
