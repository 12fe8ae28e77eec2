#pragma once
// Emboss, Offset, Mosaic and High Pass of a layer, merged back through the selection.
#include <vector>

#include "ops/op_kernel.h"

namespace orvane {

// "height", "amount", "angle": the difference of the pixels on either side of each pixel
// along the angle, around mid grey.
ApplyOpResult emboss_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                           const OpContext& context);
// "dx", "dy" (truncated) and "edges" (edge_mode_param): the context rectangle shifted.
ApplyOpResult offset_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                           const OpContext& context);
// "cell": the mean of each cell of a grid aligned to the document origin.
ApplyOpResult mosaic_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                           const OpContext& context);

struct EmbossTap {
    int32_t dx = 0;
    int32_t dy = 0;
    int32_t weight = 0;
};
// The up to four pixels around the offset point (ox, oy), each weighted by
// floor((1 − its distance from the point) × amount); only positive weights are kept.
std::vector<EmbossTap> emboss_taps(int32_t amount, double ox, double oy);

}  // namespace orvane
