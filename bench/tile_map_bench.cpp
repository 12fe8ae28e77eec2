// Cost of tile copy-on-write and of cloning a map of 256 tiles.
#include <benchmark/benchmark.h>

#include "pixels/tile_map.h"

namespace orvane {
namespace {

TileMap map_of_256_tiles() {
    TileMap m;
    for (int32_t ty = 0; ty < 16; ++ty)
        for (int32_t tx = 0; tx < 16; ++tx) m.tile_mut(tx, ty)[3] = 1.f;
    return m;
}

// Writing into a tile another map shares: the tile is copied (1 MiB) first.
void BM_TileCopyOnWrite(benchmark::State& state) {
    const TileMap source = map_of_256_tiles();
    for (auto _ : state) {
        state.PauseTiming();
        TileMap copy = source;
        state.ResumeTiming();
        float* t = copy.tile_mut(3, 5);
        benchmark::DoNotOptimize(t);
        t[0] = 0.5f;
        benchmark::ClobberMemory();
        state.PauseTiming();
        copy = TileMap{};  // freeing is not what is measured
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kColorTileFloats * sizeof(float)));
}
BENCHMARK(BM_TileCopyOnWrite);

// Writing into a tile the map holds alone: no copy.
void BM_TileWriteInPlace(benchmark::State& state) {
    TileMap map = map_of_256_tiles();
    for (auto _ : state) {
        float* t = map.tile_mut(3, 5);
        benchmark::DoNotOptimize(t);
        t[0] += 0.5f;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TileWriteInPlace);

// A clone shares every tile: one table and 256 count increments.
void BM_MapClone256Tiles(benchmark::State& state) {
    const TileMap source = map_of_256_tiles();
    for (auto _ : state) {
        TileMap copy = source;
        benchmark::DoNotOptimize(copy);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 256);
}
BENCHMARK(BM_MapClone256Tiles);

}  // namespace
}  // namespace orvane
