/*
 * Logs canvas changes as numbered maps and chains those after a given serial into one.
 */
#include "model/canvas_moves.h"

namespace orvane {

namespace {

// Enough for an undo or redo stepped through the History panel between two frames.
constexpr size_t kKeptMoves = 64;

}  // namespace

CanvasPixelMap CanvasPixelMap::then(const CanvasPixelMap& n) const {
    // The matrix product is n times this, so this map acts first: doubling, then shifting by 5,
    // sends x = 3 to 11, not 16.
    return CanvasPixelMap{n.xx * xx + n.xy * yx, n.xx * xy + n.xy * yy, n.xx * x0 + n.xy * y0 + n.x0,
                          n.yx * xx + n.yy * yx, n.yx * xy + n.yy * yy, n.yx * x0 + n.yy * y0 + n.y0};
}

CanvasPixelMap CanvasPixelMap::inverse() const {
    const double det = xx * yy - xy * yx;
    if (det == 0.0) return CanvasPixelMap{};
    const double ixx = yy / det, ixy = -xy / det, iyx = -yx / det, iyy = xx / det;
    return CanvasPixelMap{ixx, ixy, -(ixx * x0 + ixy * y0), iyx, iyy, -(iyx * x0 + iyy * y0)};
}

void CanvasMoves::note(const CanvasPixelMap& map) {
    ++serial;
    // Dropping the oldest keeps the serials in the list consecutive, which `since` relies on.
    if (recent.size() == kKeptMoves) recent.erase(recent.begin());
    recent.emplace_back(serial, map);
}

std::optional<CanvasPixelMap> CanvasMoves::since(uint64_t seen) const {
    if (seen > serial) return std::nullopt;
    if (seen == serial) return CanvasPixelMap{};
    // The change numbered seen + 1 must still be kept: at serial 70 the list starts at 7, so 6
    // works and 5 does not.
    if (recent.empty() || recent.front().first > seen + 1) return std::nullopt;
    CanvasPixelMap way;
    for (const auto& [at, map] : recent)
        if (at > seen) way = way.then(map);
    return way;
}

}  // namespace orvane
