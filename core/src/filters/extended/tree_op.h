#pragma once
// Tree: a branching tree with leaves grown from a trunk by a recursive builder whose
// choices all come from a hash of the seed, painted with anti-aliased coverage.
#include <cstdint>
#include <vector>

#include "ops/op_kernel.h"

namespace orvane {

struct TreeSegment {
    float sx, sy, ex, ey, start_width, end_width;
};
struct TreeLeaf {
    float x, y, size;
};

struct TreeShape {
    std::vector<TreeSegment> segments;
    std::vector<TreeLeaf> leaves;  // the kept leaves, in order
};

// The tree of the parameters over the context rectangle.
TreeShape build_tree(const ParamMap& params, const Rect& context);

// "filter.render.tree", in the render frame.
ApplyOpResult tree_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                         const OpContext& context);

}  // namespace orvane
