#pragma once
// The small square preview of a layer style that style pickers show.
#include <cstdint>
#include <vector>

#include "model/layer_style.h"

namespace orvane {

// A square preview of the style drawn on a grey sample square: side
// c = clamp(size, 8, 256), RGBA bytes, rows top to bottom.
std::vector<uint8_t> render_style_preview_rgba8(const LayerStyle& style, uint32_t size);

}  // namespace orvane
