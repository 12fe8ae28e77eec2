/*
 * Joins the tile keys of two maps into one ordered list without duplicates.
 */
#include "pixels/tile_pair_walk.h"

#include <algorithm>

namespace orvane {

std::vector<TileCoord> union_tile_coords(const TileMap& a, const TileMap& b) {
    std::vector<TileCoord> coords = a.sorted_coords();
    const std::vector<TileCoord> more = b.sorted_coords();
    coords.insert(coords.end(), more.begin(), more.end());
    // unique drops only adjacent equals, so the joined lists must be sorted first.
    std::sort(coords.begin(), coords.end());
    coords.erase(std::unique(coords.begin(), coords.end()), coords.end());
    return coords;
}

}  // namespace orvane
