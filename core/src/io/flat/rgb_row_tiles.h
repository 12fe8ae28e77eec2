#pragma once
// The float tiles of a picture filled from its 8-bit RGB rows as a decoder finishes them,
// on whichever pool threads finish them, so that no buffer of the whole picture's RGB is
// ever made: the tiles hold exactly what tiles_from_decoded builds from the same rows.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "io/jpeg/jpeg_decode.h"
#include "pixels/tile_map.h"
#include "pixels/tile_memory_ahead.h"

namespace orvane {

class RgbRowTiles final : public JpegRowSink {
public:
    // `ahead`, when given, holds the picture's tiles mapped beforehand (grid order).
    explicit RgbRowTiles(TileMemoryAhead* ahead = nullptr) : ahead_(ahead) {}

    void start(uint32_t width, uint32_t height) override;
    void rows(uint32_t y, uint32_t count, const uint8_t* rgb, size_t stride) override;

    // Every grid cell's tile, pixels outside the picture transparent black; once the
    // decoder has returned a picture (every row has come).
    TileMap take_tiles();

private:
    void make_tile_row(int32_t ty);

    TileMemoryAhead* ahead_;
    uint32_t width_ = 0, height_ = 0;
    int32_t cols_ = 0, rows_ = 0;
    std::vector<ColorTileRef> tiles_;  // row by row
    // A tile row's tiles are made when its first row comes.
    std::unique_ptr<std::once_flag[]> made_;
};

}  // namespace orvane
