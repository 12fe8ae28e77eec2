// A drop shadow plus a stroke on a 4096 × 4096 layer, a Gaussian feather of a full
// 4096 × 4096 selection, and the tools' feather_mask at σ 8 (Gaussian) and σ 64 (three
// boxes) of the same selection, each beside libvips' `vips gaussblur` run on the same
// input (written as a float TIFF in a temporary folder) as a child process.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "composite/effect_renderer.h"
#include "peer_run.h"
#include "selection/feather.h"
#include "selection/feather_selection.h"

namespace orvane {
namespace {

using bench::temp_folder;
using bench::time_vips;
using bench::write_float_tiff;

constexpr int32_t kSide = 4096;
constexpr float kFeatherRadius = 10.f;
constexpr float kShadowSize = 10.f;

// An opaque disc of radius 1800 in the middle of the layer, soft on its rim.
const TileMap& disc_layer() {
    static const TileMap tiles = [] {
        TileMap t;
        for (int32_t ty = 0; ty < kSide / kTileSize; ++ty)
            for (int32_t tx = 0; tx < kSide / kTileSize; ++tx) {
                float* tile = nullptr;
                for (int32_t y = 0; y < kTileSize; ++y)
                    for (int32_t x = 0; x < kTileSize; ++x) {
                        const double dx = tx * kTileSize + x + 0.5 - kSide / 2.0;
                        const double dy = ty * kTileSize + y + 0.5 - kSide / 2.0;
                        const double a = std::clamp(1800.0 - std::sqrt(dx * dx + dy * dy), 0.0, 1.0);
                        if (a <= 0.0) continue;
                        if (!tile) tile = t.tile_mut(tx, ty);
                        float* p = tile + (size_t(y) * kTileSize + size_t(x)) * 4;
                        p[0] = 0.9f;
                        p[1] = 0.4f;
                        p[2] = 0.1f;
                        p[3] = float(a);
                    }
            }
        return t;
    }();
    return tiles;
}

const MaskTiles& full_selection() {
    static const MaskTiles mask = [] {
        MaskTiles m;
        for (int32_t ty = 0; ty < kSide / kTileSize; ++ty)
            for (int32_t tx = 0; tx < kSide / kTileSize; ++tx) {
                float* tile = m.tile_mut(tx, ty);
                std::fill(tile, tile + kMaskTileFloats, 1.f);
            }
        return m;
    }();
    return mask;
}

LayerStyle shadow_and_stroke() {
    LayerStyle s;
    Shadow d;
    d.size = kShadowSize;
    s.drop_shadow = d;
    Stroke stroke;
    stroke.size = 3.f;
    s.stroke = stroke;
    return s;
}

const std::filesystem::path& layer_tiff() {
    static const std::filesystem::path path = [] {
        std::vector<float> samples(size_t(kSide) * kSide * 4);
        const TileMap& t = disc_layer();
        for (int32_t y = 0; y < kSide; ++y)
            for (int32_t x = 0; x < kSide; ++x) {
                const Rgba p = t.read_pixel(x, y);
                float* s = &samples[(size_t(y) * kSide + size_t(x)) * 4];
                s[0] = p.r;
                s[1] = p.g;
                s[2] = p.b;
                s[3] = p.a;
            }
        const std::filesystem::path p = bench::temp_folder() / "layer.tif";
        write_float_tiff(p, kSide, kSide, 4, samples);
        return p;
    }();
    return path;
}

const std::filesystem::path& selection_tiff() {
    static const std::filesystem::path path = [] {
        const std::vector<float> samples(size_t(kSide) * kSide, 1.f);
        const std::filesystem::path p = bench::temp_folder() / "selection.tif";
        write_float_tiff(p, kSide, kSide, 1, samples);
        return p;
    }();
    return path;
}

// Runs `vips gaussblur in out sigma` as a child; the wall time in seconds, or a negative
// value when it could not run.
double time_vips_gaussblur(const std::filesystem::path& in, float sigma) {
    return bench::time_program({"vips", "gaussblur", in.string(), (temp_folder() / "blurred.v").string(),
                                std::to_string(sigma), "--precision", "float"});
}

void BM_DropShadowAndStroke(benchmark::State& state) {
    const TileMap& tiles = disc_layer();
    const LayerStyle style = shadow_and_stroke();
    const Rect rect{0, 0, kSide, kSide};
    std::vector<Rgba> destination(size_t(kSide) * kSide);
    for (auto _ : state) {
        std::fill(destination.begin(), destination.end(), Rgba{1.f, 1.f, 1.f, 1.f});
        render_layer_effects(tiles, nullptr, nullptr, style, 1.f, BlendMode::Normal, 1.f, false, true, destination,
                             rect);
        benchmark::DoNotOptimize(destination.data());
    }
}
BENCHMARK(BM_DropShadowAndStroke)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The Gaussian libvips would use for the same shadow: a tent of radius s has the
// standard deviation s / √6.
void BM_VipsGaussblurLayer(benchmark::State& state) {
    const std::filesystem::path& in = layer_tiff();
    for (auto _ : state) {
        const double seconds = time_vips_gaussblur(in, kShadowSize / 2.4494897f);
        if (seconds < 0) {
            state.SkipWithError("vips gaussblur did not run");
            break;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_VipsGaussblurLayer)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_FeatherFullSelection(benchmark::State& state) {
    const MaskTiles& mask = full_selection();
    for (auto _ : state) {
        Result<MaskTiles> out = feather_selection_mask(mask, Rect{0, 0, kSide, kSide}, kFeatherRadius, true);
        if (!out) {
            state.SkipWithError("feather failed");
            break;
        }
        benchmark::DoNotOptimize(&*out);
    }
}
BENCHMARK(BM_FeatherFullSelection)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_VipsGaussblurSelection(benchmark::State& state) {
    const std::filesystem::path& in = selection_tiff();
    for (auto _ : state) {
        const double seconds = time_vips_gaussblur(in, kFeatherRadius);
        if (seconds < 0) {
            state.SkipWithError("vips gaussblur did not run");
            break;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_VipsGaussblurSelection)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// `vips copy` of the same file into the same format: the child's start, reading and
// writing, which the ratio takes off the gaussblur time.
double time_vips_copy(const std::filesystem::path& in) {
    return time_vips({"copy", in.string(), (temp_folder() / "copied.v").string()});
}

// feather_mask of the full selection at σ = range(0), timed beside `vips gaussblur` of
// the same σ; the counters give both in milliseconds and ours ÷ (gaussblur − copy).
void BM_FeatherMaskBesideVips(benchmark::State& state) {
    const float sigma = float(state.range(0));
    const MaskTiles& mask = full_selection();
    double ours = 0.0, peer = 0.0, copy = 0.0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        Result<MaskTiles> out = feather_mask(mask, sigma);
        ours += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (!out) {
            state.SkipWithError("feather failed");
            return;
        }
        benchmark::DoNotOptimize(&*out);
        const double v = time_vips_gaussblur(selection_tiff(), sigma), c = time_vips_copy(selection_tiff());
        if (v < 0 || c < 0) {
            state.SkipWithError("vips did not run");
            return;
        }
        peer += v;
        copy += c;
    }
    const double n = double(state.iterations());
    state.counters["ours_ms"] = ours / n * 1e3;
    state.counters["vips_gaussblur_ms"] = peer / n * 1e3;
    state.counters["vips_copy_ms"] = copy / n * 1e3;
    state.counters["ratio_ours_to_vips"] = ours / std::max(peer - copy, 1e-9);
}
BENCHMARK(BM_FeatherMaskBesideVips)->Arg(8)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace
}  // namespace orvane
