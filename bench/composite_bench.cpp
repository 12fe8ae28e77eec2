// Compositing ten full 4096 × 4096 layers on the pool, beside a copy of the same bytes (each
// layer's pixels copied once into one buffer) on the same pool in the same run. Each
// iteration times both; the counters give ns per pixel and layer for each and their ratio.
// Arguments: 0 = colours off the 8-bit levels, 1 = every layer on the levels; the pool size
// (0 = all threads); then the mix: 0 = separable modes over an opaque bottom layer, 1 = Hue,
// Saturation, Color and Luminosity among them over a partly covered bottom layer, so every
// pixel takes the whole-colour modes or the integer paths over a partial backdrop. The machine may be shared: run with --benchmark_repetitions=3 and
// read the medians.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "base/parallel.h"
#include "composite/compositor.h"

namespace orvane {
namespace {

constexpr int32_t kSide = 4096;
constexpr int kLayers = 10;

Document ten_layer_document(bool on_levels, bool partial_mix) {
    Document d;
    d.width = kSide;
    d.height = kSide;
    d.bit_depth = on_levels ? 8 : 32;
    const BlendMode modes[kLayers] = {BlendMode::Normal,   BlendMode::Multiply,  BlendMode::Screen,
                                      BlendMode::Overlay,  BlendMode::SoftLight, BlendMode::Normal,
                                      BlendMode::Darken,   BlendMode::Lighten,   BlendMode::Difference,
                                      BlendMode::Normal};
    const BlendMode partial_modes[kLayers] = {BlendMode::Normal, BlendMode::Hue,      BlendMode::Saturation,
                                              BlendMode::Color,  BlendMode::Luminosity, BlendMode::Normal,
                                              BlendMode::Multiply, BlendMode::Overlay, BlendMode::Color,
                                              BlendMode::Normal};
    const float bottom_alpha = partial_mix ? (on_levels ? 153.f / 255.f : 0.6f) : 1.f;
    // Off the levels: the divisors 251, 241, 239; on them: 255.
    const float r_div = on_levels ? 255.f : 251.f, g_div = on_levels ? 255.f : 241.f,
                b_div = on_levels ? 255.f : 239.f;
    for (int i = 0; i < kLayers; ++i) {
        Layer layer = d.new_raster_layer("Layer " + std::to_string(i));
        TileMap& tiles = *layer.tiles();
        for (int32_t ty = 0; ty < kSide / kTileSize; ++ty)
            for (int32_t tx = 0; tx < kSide / kTileSize; ++tx) {
                float* t = tiles.tile_mut(tx, ty);
                for (size_t p = 0; p < kColorTileFloats; p += 4) {
                    t[p] = float((p / 4 + size_t(i) * 37) % 251) / r_div;
                    t[p + 1] = float((p / 4 * 7 + size_t(tx)) % 241) / g_div;
                    t[p + 2] = float((p / 4 * 13 + size_t(ty)) % 239) / b_div;
                    t[p + 3] = i == 0 ? bottom_alpha : (on_levels ? float(89 + 13 * i) / 255.f : 0.35f + 0.05f * float(i));
                }
            }
        layer.props.blend_mode = partial_mix ? partial_modes[i] : modes[i];
        layer.props.opacity = on_levels ? 204.f / 255.f : 0.8f;
        d.layers.push_back(std::move(layer));
    }
    return d;
}

// One document at a time: each is 2.7 GB of layers.
const Document& document_for(bool on_levels, bool partial_mix) {
    static std::unique_ptr<Document> doc;
    static int doc_key = -1;
    const int key = int(on_levels) + 2 * int(partial_mix);
    if (!doc || doc_key != key) {
        doc.reset();
        doc = std::make_unique<Document>(ten_layer_document(on_levels, partial_mix));
        doc_key = key;
    }
    return *doc;
}

// The peer: each layer's bytes copied once into one buffer, rows split over the pool as the
// compositor splits them.
void copy_layers(const std::vector<std::vector<float>>& layers, std::vector<float>& dst) {
    const size_t row_floats = size_t(kSide) * 4;
    for (const std::vector<float>& src : layers) {
        parallel_row_chunks(kSide, 1, [&](int32_t y0, int32_t) {
            std::memcpy(dst.data() + size_t(y0) * row_floats, src.data() + size_t(y0) * row_floats,
                        row_floats * sizeof(float));
        });
        benchmark::ClobberMemory();
    }
}

void BM_CompositeTenLayersBesideCopy(benchmark::State& state) {
    const bool on_levels = state.range(0) != 0;
    const auto workers = size_t(state.range(1));
    const bool partial_mix = state.range(2) != 0;
    std::optional<ScopedPoolSize> pool;
    if (workers > 0) pool.emplace(workers);
    const Document& doc = document_for(on_levels, partial_mix);
    const Rect rect{0, 0, kSide, kSide};
    const size_t floats = size_t(kSide) * kSide * 4;
    std::vector<std::vector<float>> sources(kLayers, std::vector<float>(floats, 0.5f));
    std::vector<float> copy(floats, 0.f);
    using Clock = std::chrono::steady_clock;
    double ours = 0, peer = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        DenseBuffer image = composite_visible_layers(doc, rect);
        benchmark::DoNotOptimize(image.pixels.data());
        const auto t1 = Clock::now();
        copy_layers(sources, copy);
        const auto t2 = Clock::now();
        ours += std::chrono::duration<double>(t1 - t0).count();
        peer += std::chrono::duration<double>(t2 - t1).count();
    }
    const double pixel_layers = double(kSide) * kSide * kLayers * double(state.iterations());
    state.counters["ours_ns_per_pixel_layer"] = 1e9 * ours / pixel_layers;
    state.counters["copy_ns_per_pixel_layer"] = 1e9 * peer / pixel_layers;
    state.counters["ratio_ours_to_copy"] = ours / peer;
}
BENCHMARK(BM_CompositeTenLayersBesideCopy)
    ->ArgNames({"on_levels", "workers", "mix"})
    ->Args({0, 0, 0})
    ->Args({1, 0, 0})
    ->Args({0, 1, 0})
    ->Args({1, 1, 0})
    ->Args({0, 0, 1})
    ->Args({1, 0, 1})
    ->Args({0, 1, 1})
    ->Args({1, 1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

}  // namespace
}  // namespace orvane
