#include "model/canvas_placement.h"

namespace orvane {
namespace {

struct Matrix {
    int xx, xy, yx, yy;
};

Matrix matrix_of_kind(uint8_t kind) {
    // In centred coordinates: a flip negates one axis, a clockwise turn takes (u, v) to (−v, u).
    switch (kind) {
        case 0: return {-1, 0, 0, 1};
        case 1: return {1, 0, 0, -1};
        case 2: return {-1, 0, 0, -1};
        case 3: return {0, -1, 1, 0};
        default: return {0, 1, -1, 0};
    }
}

Matrix product(const Matrix& a, const Matrix& b) {
    return {a.xx * b.xx + a.xy * b.yx, a.xx * b.xy + a.xy * b.yy, a.yx * b.xx + a.yy * b.yx,
            a.yx * b.xy + a.yy * b.yy};
}

}  // namespace

CanvasPlacement turned_placement(const CanvasPlacement& placement, uint8_t kind) {
    const Matrix m = product(matrix_of_kind(kind), Matrix{placement.xx, placement.xy, placement.yx, placement.yy});
    CanvasPlacement out = placement;
    out.xx = int8_t(m.xx);
    out.xy = int8_t(m.xy);
    out.yx = int8_t(m.yx);
    out.yy = int8_t(m.yy);
    return out;
}

std::vector<uint8_t> placement_turn_kinds(const CanvasPlacement& placement) {
    Matrix flips{placement.xx, placement.xy, placement.yx, placement.yy};
    std::vector<uint8_t> kinds;
    if (placement.crosswise()) {
        kinds.push_back(3);
        // What remains after the clockwise turn: the placement times its inverse.
        flips = product(flips, matrix_of_kind(4));
    }
    const bool flip_x = flips.xx < 0, flip_y = flips.yy < 0;
    if (flip_x && flip_y)
        kinds.push_back(2);
    else if (flip_x)
        kinds.push_back(0);
    else if (flip_y)
        kinds.push_back(1);
    return kinds;
}

}  // namespace orvane
