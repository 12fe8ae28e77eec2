// Compositing ten full 4096 × 4096 layers on the pool, reported per pixel and layer,
// beside a plain copy of the same bytes on the same machine.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "composite/compositor.h"

namespace orvane {
namespace {

constexpr int32_t kSide = 4096;
constexpr int kLayers = 10;

const Document& ten_layer_document() {
    static const Document doc = [] {
        Document d;
        d.width = kSide;
        d.height = kSide;
        d.bit_depth = 32;
        const BlendMode modes[kLayers] = {BlendMode::Normal,   BlendMode::Multiply,  BlendMode::Screen,
                                          BlendMode::Overlay,  BlendMode::SoftLight, BlendMode::Normal,
                                          BlendMode::Darken,   BlendMode::Lighten,   BlendMode::Difference,
                                          BlendMode::Normal};
        for (int i = 0; i < kLayers; ++i) {
            Layer layer = d.new_raster_layer("Layer " + std::to_string(i));
            TileMap& tiles = *layer.tiles();
            for (int32_t ty = 0; ty < kSide / kTileSize; ++ty)
                for (int32_t tx = 0; tx < kSide / kTileSize; ++tx) {
                    float* t = tiles.tile_mut(tx, ty);
                    for (size_t p = 0; p < kColorTileFloats; p += 4) {
                        t[p] = float((p / 4 + size_t(i) * 37) % 251) / 251.f;
                        t[p + 1] = float((p / 4 * 7 + size_t(tx)) % 241) / 241.f;
                        t[p + 2] = float((p / 4 * 13 + size_t(ty)) % 239) / 239.f;
                        t[p + 3] = i == 0 ? 1.f : 0.35f + 0.05f * float(i);
                    }
                }
            layer.props.blend_mode = modes[i];
            layer.props.opacity = 0.8f;
            d.layers.push_back(std::move(layer));
        }
        return d;
    }();
    return doc;
}

void BM_CompositeTenLayers(benchmark::State& state) {
    const Document& doc = ten_layer_document();
    const Rect rect{0, 0, kSide, kSide};
    for (auto _ : state) {
        DenseBuffer image = composite_visible_layers(doc, rect);
        benchmark::DoNotOptimize(image.pixels.data());
    }
    const double pixel_layers = double(kSide) * kSide * kLayers;
    state.counters["s_per_pixel_layer"] = benchmark::Counter(
        double(state.iterations()) * pixel_layers, benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
        benchmark::Counter::kIs1000);
}
BENCHMARK(BM_CompositeTenLayers)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same bytes as ten layers of float pixels, copied once each: the memory floor.
void BM_CopyTenLayersOfBytes(benchmark::State& state) {
    const size_t floats = size_t(kSide) * kSide * 4;
    std::vector<float> src(floats, 0.5f), dst(floats);
    for (auto _ : state) {
        for (int i = 0; i < kLayers; ++i) {
            std::memcpy(dst.data(), src.data(), floats * sizeof(float));
            benchmark::ClobberMemory();
        }
    }
    const double pixel_layers = double(kSide) * kSide * kLayers;
    state.counters["s_per_pixel_layer"] = benchmark::Counter(
        double(state.iterations()) * pixel_layers, benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
        benchmark::Counter::kIs1000);
}
BENCHMARK(BM_CopyTenLayersOfBytes)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace orvane
