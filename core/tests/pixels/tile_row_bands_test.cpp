// The old rows of a tile kept band by band: which bands rows reach, keeping only new bands,
// and exchanging or writing them back over the tile's rows.
#include <gtest/gtest.h>

#include <cstring>

#include "pixels/tile_row_bands.h"

namespace orvane {
namespace {

TEST(TileRowBands, RowsReachTheirBandsClampedToTheTile) {
    struct Case {
        int32_t y0, y1;
        uint32_t mask;
    };
    const Case cases[] = {
        {0, 1, 0x1u},           {15, 17, 0x3u},   {16, 32, 0x2u},        {-40, 3, 0x1u},
        {250, 400, 0x8000u},    {0, 256, 0xffffu}, {7, 7, 0u},           {300, 310, 0u},
        {31, 33, 0x6u},
    };
    for (const Case& c : cases) EXPECT_EQ(TileRowBands::bands_of_rows(c.y0, c.y1), c.mask) << c.y0 << ".." << c.y1;
}

ColorTileRef numbered_tile(float base) {
    ColorTileRef t = make_zero_tile<kColorTileFloats>();
    for (size_t i = 0; i < kColorTileFloats; ++i) t->floats()[i] = base + float(i);
    return t;
}

TEST(TileRowBands, KeepsEachBandOnceAndExchangesOnlyItsRows) {
    const ColorTileRef old = numbered_tile(0.f);
    ColorTileRef tile = copy_tile(*old);
    TileRowBands bands;
    EXPECT_EQ(bands.keep(TileRowBands::bands_of_rows(20, 40), tile->floats()), 0x6u);
    // Rows of a band kept already are not taken again after the tile changed.
    tile->floats()[size_t(20) * kTileSize * 4] = -1.f;
    EXPECT_EQ(bands.keep(TileRowBands::bands_of_rows(30, 50), tile->floats()), 0x8u);
    EXPECT_EQ(bands.kept(), 0xeu);
    EXPECT_EQ(bands.bytes(), 3u * kTileBandFloats * sizeof(float));
    EXPECT_EQ(bands.row(20)[0], old->floats()[size_t(20) * kTileSize * 4]);
    EXPECT_EQ(bands.row(10), nullptr);
    EXPECT_EQ(bands.row(64), nullptr);

    // Every row in the kept bands written over, then exchanged: the tile is as it was, the
    // bands hold what was written, and rows outside them never moved.
    for (int32_t y = 16; y < 64; ++y)
        for (int32_t x = 0; x < kTileSize * 4; ++x) tile->floats()[size_t(y) * kTileSize * 4 + size_t(x)] = 7.f;
    const ColorTileRef written = copy_tile(*tile);
    bands.swap_with(tile->floats());
    EXPECT_EQ(std::memcmp(tile->floats(), old->floats(), kColorTileFloats * sizeof(float)), 0);
    bands.swap_with(tile->floats());
    EXPECT_EQ(std::memcmp(tile->floats(), written->floats(), kColorTileFloats * sizeof(float)), 0);
    // Exchanged back, the bands hold the old rows again, which write_into puts back.
    bands.write_into(tile->floats());
    EXPECT_EQ(std::memcmp(tile->floats(), old->floats(), kColorTileFloats * sizeof(float)), 0);
}

}  // namespace
}  // namespace orvane
