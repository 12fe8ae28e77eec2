// A Levels adjustment layer over one 6000 × 4000 layer, composited on the pool, beside the
// same layer composited without it in the same run: the counters give each one's ns per
// pixel and their ratio, so the adjustment layer's own cost is the ratio above 1. The
// machine may be shared: run with --benchmark_repetitions=3 and read the medians.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "composite/compositor.h"
#include "ops/adjust/adjust_ops.h"

namespace orvane {
namespace {

constexpr int32_t kWidth = 6000, kHeight = 4000;

Document photo_document(bool with_levels) {
    Document d;
    d.width = kWidth;
    d.height = kHeight;
    d.bit_depth = 8;
    Layer photo = d.new_raster_layer("Photo");
    TileMap& tiles = *photo.tiles();
    for (int32_t ty = 0; ty * kTileSize < kHeight; ++ty)
        for (int32_t tx = 0; tx * kTileSize < kWidth; ++tx) {
            float* t = tiles.tile_mut(tx, ty);
            for (size_t p = 0; p < kColorTileFloats; p += 4) {
                t[p] = float((p / 4 + size_t(tx) * 37) % 256) / 255.f;
                t[p + 1] = float((p / 4 * 7 + size_t(ty)) % 256) / 255.f;
                t[p + 2] = float((p / 4 * 13) % 256) / 255.f;
                t[p + 3] = 1.f;
            }
        }
    d.layers.push_back(std::move(photo));
    if (with_levels) {
        Layer levels = d.new_raster_layer("Levels 1");
        levels.adjustment = Adjustment{"image.adjust.levels", {{"in_black", 45.f}, {"rgb_in_black", 45.f}}, {}, {}};
        d.layers.push_back(std::move(levels));
    }
    return d;
}

void BM_LevelsLayerBesideTheLayerAlone(benchmark::State& state) {
    register_adjust_ops();
    const Document with_levels = photo_document(true);
    const Document alone = photo_document(false);
    const Rect rect{0, 0, kWidth, kHeight};
    using Clock = std::chrono::steady_clock;
    double ours = 0, peer = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        DenseBuffer adjusted = composite_visible_layers(with_levels, rect);
        benchmark::DoNotOptimize(adjusted.pixels.data());
        const auto t1 = Clock::now();
        DenseBuffer plain = composite_visible_layers(alone, rect);
        benchmark::DoNotOptimize(plain.pixels.data());
        const auto t2 = Clock::now();
        ours += std::chrono::duration<double>(t1 - t0).count();
        peer += std::chrono::duration<double>(t2 - t1).count();
    }
    const double pixels = double(kWidth) * kHeight * double(state.iterations());
    state.counters["with_levels_ns_per_pixel"] = 1e9 * ours / pixels;
    state.counters["layer_alone_ns_per_pixel"] = 1e9 * peer / pixels;
    state.counters["ratio_with_levels_to_alone"] = ours / peer;
}
BENCHMARK(BM_LevelsLayerBesideTheLayerAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
}  // namespace orvane
