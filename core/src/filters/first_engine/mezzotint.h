#pragma once
// Mezzotint: every colour channel set to 0 or 1 against a fixed random screen (white
// noise mixed with stretched value noise, by type), equalised on a 512 × 512 sample and
// shaped by the type's tone curve. The screen belongs to the document, not the layer.
#include <array>
#include <cstdint>

#include "ops/op_kernel.h"

namespace orvane {

// The screen of a type (0 … 9) at a document pixel, in [0, 1).
float mezzotint_screen(int32_t type, int32_t x, int32_t y);

// The running share of the 512 × 512 sample per bucket of 1024.
std::array<float, 1024> mezzotint_equalisation(int32_t type);

ApplyOpResult mezzotint_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                              const OpContext& context);

}  // namespace orvane
