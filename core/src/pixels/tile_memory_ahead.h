#pragma once
// The pages of a picture's colour tiles mapped beside the work that comes before the tiles
// are filled (a file's decoding), so that filling them takes no page faults: where fresh
// pages are dear, their mapping is most of building a large picture's tiles.
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "pixels/tile_map.h"

namespace orvane {

class TileMemoryAhead {
public:
    // Starts mapping the tiles of a width × height picture (as far as the recycled blocks'
    // cache keeps them) on threads of its own.
    TileMemoryAhead(uint32_t width, uint32_t height);
    // Waits for the mapping and leaves the tiles' memory in the cache, where the
    // next tiles made take it.
    ~TileMemoryAhead();
    TileMemoryAhead(const TileMemoryAhead&) = delete;
    TileMemoryAhead& operator=(const TileMemoryAhead&) = delete;

    // Tile `index` of the picture's grid (row by row, the order they are mapped in) for a
    // writer that fills the tiles while the picture decodes: the mapped tile, waiting for
    // it when its thread is mapping it, or a new unset tile when its thread has not come to
    // it yet (the thread then leaves it, so that no page is cleared twice). Each index is
    // taken once at most.
    ColorTileRef take(size_t index);

private:
    std::atomic<size_t> next_{0};
    size_t count_ = 0;
    std::vector<ColorTileRef> tiles_;
    // Per tile: free, being mapped, mapped, or taken by the writer before its mapping.
    std::unique_ptr<std::atomic<uint8_t>[]> state_;
    std::vector<std::thread> threads_;
};

}  // namespace orvane
