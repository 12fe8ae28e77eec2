// The artistic gallery filters on a 4096 × 4096 float RGBA photo-like layer: Dry Brush
// (defaults), Paint Daubs (size 50) and Palette Knife (size 50, detail 1) one after another
// beside `vips rank` passes of the same windows on the same pixels, with the process's peak
// RSS beside the floor of the passes; Cutout on 4096² noise with its bytes per pixel;
// Crosshatch (length 50, strength 3) beside `vips rank` line passes and `vips conv` of the
// same sizes.
// Ratios are printed as counters.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <cmath>
#include <string>
#include <vector>

#include "commands/core_startup.h"
#include "ops/apply_op.h"
#include "peer_run.h"
#include "photo_picture.h"

namespace orvane {
namespace {

constexpr int32_t kSide = 4096;

float noise_sample(int32_t x, int32_t y, int32_t c) {
    uint32_t h = uint32_t(x) * 0x9E3779B1u ^ uint32_t(y) * 0x85EBCA77u ^ uint32_t(c + 1) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return float(h >> 24) / 255.f;
}

template <class Sample>
TileMap layer_of(Sample sample) {
    TileMap t;
    for (int32_t y = 0; y < kSide; ++y)
        for (int32_t x = 0; x < kSide; ++x) t.write_pixel(x, y, Rgba{sample(x, y, 0), sample(x, y, 1), sample(x, y, 2), 1.f});
    return t;
}

double peak_rss_mib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

double seconds_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The layer's colour as a 3-band 8-bit vips file; empty when vips failed.
std::string rgb_file(const TileMap& tiles) {
    std::vector<float> samples(size_t(kSide) * kSide * 3);
    for (int32_t y = 0; y < kSide; ++y)
        for (int32_t x = 0; x < kSide; ++x) {
            const Rgba p = tiles.read_pixel(x, y);
            float* s = samples.data() + 3 * (size_t(y) * kSide + size_t(x));
            s[0] = std::round(p.r * 255.f), s[1] = std::round(p.g * 255.f), s[2] = std::round(p.b * 255.f);
        }
    const auto tif = bench::temp_folder() / "artistic-rgb.tif";
    bench::write_float_tiff(tif, kSide, kSide, 3, samples);
    const auto v = bench::temp_folder() / "artistic-rgb.v";
    return bench::time_vips({"cast", tif.string(), v.string(), "uchar"}) < 0 ? std::string() : v.string();
}

// vips rank of a side and rank on the 3-band file; negative when vips failed.
double vips_rank(const std::string& in, int side, int rank) {
    return bench::time_vips({"rank", in, (bench::temp_folder() / "artistic-rank.v").string(), std::to_string(side),
                             std::to_string(side), std::to_string(rank)});
}

const TileMap& photo_layer() {
    static const TileMap tiles = bench::photo_tiles(kSide, kSide);
    return tiles;
}

// The photo's colour as the 3-band 8-bit file the vips passes read.
const std::string& photo_rgb_file() {
    static const std::string in = rgb_file(photo_layer());
    return in;
}

void BM_DryBrushPaintDaubsPaletteKnifeBesideVipsRank(benchmark::State& state) {
    start_core(CoreServices{});
    const TileMap& tiles = photo_layer();
    const std::string& in = photo_rgb_file();
    if (in.empty()) {
        state.SkipWithError("vips could not convert the input (libvips-tools)");
        return;
    }
    const OpContext context{{0, 0, kSide, kSide}, {0.f, 0.f, 0.f}, {1.f, 1.f, 1.f}};
    double ours = 0, peer = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        ApplyOpResult dry = apply_op("filter.artistic.dry_brush", tiles, nullptr, {}, context);
        if (!dry.ok()) return state.SkipWithError("Dry Brush failed");
        ApplyOpResult daubs = apply_op("filter.artistic.paint_daubs", dry.value(), nullptr, {{"size", 50.f}}, context);
        if (!daubs.ok()) return state.SkipWithError("Paint Daubs failed");
        ApplyOpResult knife = apply_op("filter.artistic.palette_knife", daubs.value(), nullptr,
                                       {{"stroke_size", 50.f}, {"stroke_detail", 1.f}}, context);
        if (!knife.ok()) return state.SkipWithError("Palette Knife failed");
        const double mine = seconds_since(t0);
        benchmark::DoNotOptimize(&knife.value());
        // Dry Brush's default windows are 7 × 7 (tone median and paint ranks); Paint Daubs
        // one 50 × 50 rank of each channel; Palette Knife three 50 × 50 passes.
        double seconds = 0;
        for (const auto& [side, rank] : {std::pair{7, 24}, {7, 39}, {50, 1999}, {50, 1249}, {50, 1249}, {50, 1249}}) {
            const double s = vips_rank(in, side, rank);
            if (s < 0) return state.SkipWithError("vips rank did not run");
            seconds += s;
        }
        ours += mine;
        peer += seconds;
        state.SetIterationTime(mine);
    }
    const double n = double(state.iterations());
    // Palette Knife's margin, the widest of the three: 3 × (50 div 2 + 1) + 2 = 80.
    const double pad = double(kSide + 2 * 80) * double(kSide + 2 * 80);
    // Layer tiles and the result's, the padded buffer and routine result, and the planes the
    // widest pass keeps: colours (12 bytes), value planes (2), three 32-bit means (12), paint (12).
    const double floor_mib = (2.0 * kSide * kSide * 16 + 2 * pad * 16 + pad * 38) / (1024.0 * 1024.0);
    state.counters["ours_ms"] = 1e3 * ours / n;
    state.counters["vips_rank_ms"] = 1e3 * peer / n;
    state.counters["ratio_ours_to_vips"] = ours / peer;
    state.counters["peak_rss_mib"] = peak_rss_mib();
    state.counters["rss_floor_mib"] = floor_mib;
    state.counters["ratio_rss_to_floor"] = peak_rss_mib() / floor_mib;
}
BENCHMARK(BM_DryBrushPaintDaubsPaletteKnifeBesideVipsRank)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_CutoutOnNoise(benchmark::State& state) {
    start_core(CoreServices{});
    static const TileMap tiles = layer_of(noise_sample);
    const OpContext context{{0, 0, kSide, kSide}, {0.f, 0.f, 0.f}, {1.f, 1.f, 1.f}};
    const double rss_before = peak_rss_mib();
    double ours = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        ApplyOpResult out = apply_op("filter.artistic.cutout", tiles, nullptr, {}, context);
        const double mine = seconds_since(t0);
        if (!out.ok()) return state.SkipWithError("Cutout failed");
        benchmark::DoNotOptimize(&out.value());
        ours += mine;
        state.SetIterationTime(mine);
    }
    state.counters["cutout_ms"] = 1e3 * ours / double(state.iterations());
    state.counters["peak_rss_mib"] = peak_rss_mib();
    state.counters["bytes_per_pixel"] = (peak_rss_mib() - rss_before) * 1024.0 * 1024.0 / (double(kSide) * kSide);
}
BENCHMARK(BM_CutoutOnNoise)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// vips conv of the 3-band file with the integer mask (rows of `side` values, divided by
// `scale`); negative when vips failed.
double vips_conv(const std::string& in, int side, int scale, const std::vector<int>& mask) {
    const auto matrix = bench::temp_folder() / ("artistic-mask-" + std::to_string(side) + ".mat");
    {
        std::ofstream f(matrix);
        f << side << ' ' << side << ' ' << scale << " 0\n";
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) f << mask[size_t(y * side + x)] << ' ';
            f << '\n';
        }
    }
    return bench::time_vips(
        {"conv", in, (bench::temp_folder() / "artistic-conv.v").string(), matrix.string(), "--precision", "integer"});
}

void BM_CrosshatchLength50Strength3BesideVips(benchmark::State& state) {
    start_core(CoreServices{});
    const TileMap& tiles = photo_layer();
    const std::string& in = photo_rgb_file();
    if (in.empty()) {
        state.SkipWithError("vips could not convert the input (libvips-tools)");
        return;
    }
    const OpContext context{{0, 0, kSide, kSide}, {0.f, 0.f, 0.f}, {1.f, 1.f, 1.f}};
    double ours = 0, peer = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        ApplyOpResult out = apply_op("filter.brush_strokes.crosshatch", tiles, nullptr,
                                     {{"length", 50.f}, {"sharpness", 6.f}, {"strength", 3.f}}, context);
        const double mine = seconds_since(t0);
        if (!out.ok()) return state.SkipWithError("Crosshatch failed");
        benchmark::DoNotOptimize(&out.value());
        // Each of the three passes ranks every channel along two 50-pixel lines (rank 24,
        // the lower middle), means 2 × 2 and sharpens over the 3 × 3 cross; vips has no
        // diagonal line, so its rank runs along the two axes, lines of the same length.
        double seconds = 0;
        for (int pass = 0; pass < 3; ++pass) {
            for (const auto& [w, h] : {std::pair{50, 1}, {1, 50}}) {
                const double s = bench::time_vips({"rank", in, (bench::temp_folder() / "artistic-line.v").string(),
                                                   std::to_string(w), std::to_string(h), "24"});
                if (s < 0) return state.SkipWithError("vips rank did not run");
                seconds += s;
            }
            const double mean = vips_conv(in, 2, 4, {1, 1, 1, 1});
            const double sharpen = vips_conv(in, 3, 1, {0, -3, 0, -3, 13, -3, 0, -3, 0});
            if (mean < 0 || sharpen < 0) return state.SkipWithError("vips conv did not run");
            seconds += mean + sharpen;
        }
        ours += mine;
        peer += seconds;
        state.SetIterationTime(mine);
    }
    bench::report_beside_vips(state, ours, peer);
}
BENCHMARK(BM_CrosshatchLength50Strength3BesideVips)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace
}  // namespace orvane
