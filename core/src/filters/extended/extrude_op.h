#pragma once
// Extrude: the layer cut into square cells, each pushed toward the viewer as a block or a
// pyramid in a central perspective, its sides flat-shaded by a small anti-aliased polygon
// rasteriser.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "ops/op_kernel.h"

namespace orvane {

struct ExtrudeSettings {
    int32_t size = 2;  // cell size N
    float depth = 0.f;
    bool pyramids = false;
    bool random = false;
    bool solid = false;
    bool mask_incomplete = false;
};

struct ExtrudeBlock {
    std::array<float, 4> average{};  // premultiplied
    int32_t column = 0, row = 0, width = 0, height = 0;
    float level = 0.f;
    float scale = 1.f;
};

// The blocks of a region of `width` × `height` at document position (x0, y0), in drawing
// order (farthest from the centre first).
std::vector<ExtrudeBlock> extrude_blocks(std::span<const float> buffer, int32_t width, int32_t height, int32_t x0,
                                         int32_t y0, const ExtrudeSettings& s);

// "filter.stylize.extrude".
ApplyOpResult extrude_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                            const OpContext& context);

}  // namespace orvane
