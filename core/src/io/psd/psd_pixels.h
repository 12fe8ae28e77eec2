#pragma once
// PSD channels to the document's RGBA float tiles, whatever the file's colour mode, and
// the user mask channel to a mask layer's pixels.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <variant>
#include <vector>

#include "base/rect.h"
#include "io/icc/icc_transform.h"
#include "io/psd/psd_layer_records.h"
#include "model/document.h"
#include "pixels/tile_map.h"

namespace orvane {

// The colour conversion of a whole document.
struct PsdConversion {
    enum class Kind { Rgb, Grey, GreyProfile, RgbProfile, Lab, Cmyk, Indexed };
    Kind kind = Kind::Rgb;
    std::optional<IccTransform> profile;  // GreyProfile, RgbProfile, Cmyk (when present)
    std::vector<uint8_t> table;           // Indexed: 768 bytes or more
};

// Colour channels the conversion reads: 1 for grey and indexed, 4 for CMYK, else 3.
uint32_t psd_conversion_channels(const PsdConversion& conversion);

// (c0 … c3) in 0 … 1 and the Lab offsets (a, b) to RGB.
std::array<float, 3> psd_color_to_rgb(const PsdConversion& conversion, const std::array<float, 4>& c, float a,
                                      float b);

// Decoded planes by channel id: 8-bit planes, and for 16-bit files their low bytes.
using PsdPlanes = std::vector<std::pair<int16_t, std::vector<uint8_t>>>;

// The bytes of the tiles a rectangle's pixels may take.
uint64_t psd_tile_memory(const Rect& rect);

// The layer's pixels at document coordinates; pixels of transparency 0 stay absent.
TileMap psd_channels_to_tiles(const Rect& rect, const PsdPlanes& planes, const PsdPlanes& low_planes,
                              const PsdConversion& conversion);

// The user mask channel (id −2) as a mask layer's pixels: grey v / 255, opaque, written
// only where v differs from the default colour. Empty when the plane is too short.
TileMap psd_mask_pixels(const Rect& mask_rect, const PsdPlanes& planes, uint8_t default_color);

// The record's mask as a LayerMask, its layer taking the document's next id; none for a
// record without mask data.
std::optional<LayerMask> psd_layer_mask(Document& doc, PsdLayerRecord& record);

}  // namespace orvane
