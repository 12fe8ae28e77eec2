#pragma once
// Wind: horizontal streaks drawn row by row from bright pixels into darker ones, as soft
// fading streaks (Wind), hard smears of up to ten pixels (Blast) or a partial sort of
// each row by brightness (Stagger). The randomness is a hash of the document row and the
// position, so the same image always gets the same streaks.
#include "ops/op_kernel.h"

namespace orvane {

ApplyOpResult wind_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                         const OpContext& context);

}  // namespace orvane
