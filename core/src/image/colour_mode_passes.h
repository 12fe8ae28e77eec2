#pragma once
// The per-pixel passes of the colour-mode conversions, each one pixel function run
// through map_layer_pixels_in_selection (optional selection weighting, alpha kept).
#include <array>
#include <cstdint>
#include <functional>

#include "pixels/rgb.h"
#include "pixels/tile_map.h"

namespace orvane {

// Grey from linear-light luminance: Y = 0.2225 R + 0.7169 G + 0.0606 B of the decoded
// channels, clamped to 0 … 1 and encoded again, into red, green and blue.
TileMap grayscale_pixel_pass(const TileMap& tiles, const MaskTiles* selection);

// Keeps colour channel `channel` (0 red, 1 green, 2 blue), the other two become 0.
TileMap multichannel_pixel_pass(const TileMap& tiles, const MaskTiles* selection, uint32_t channel);

// The colour as the press simulation prints it (simulate_cmyk_proof_pixel).
TileMap cmyk_pixel_pass(const TileMap& tiles, const MaskTiles* selection);

// An encoded colour of one working space re-encoded in another.
using WorkingSpaceColourFn = std::function<std::array<float, 3>(const std::array<float, 3>&)>;
TileMap convert_profile_pixel_pass(const TileMap& tiles, const MaskTiles* selection,
                                   const WorkingSpaceColourFn& convert);

// The duotone tone curve between a dark and a light ink; `factor` = contrast / 100 + 1.
TileMap duotone_pixel_pass(const TileMap& tiles, const MaskTiles* selection, float factor, const Rgb& dark,
                           const Rgb& light);

}  // namespace orvane
