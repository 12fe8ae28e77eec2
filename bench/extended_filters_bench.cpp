// The extended filters on one 6000 × 4000 float RGBA layer, each beside a libvips run of
// comparable work on the same pixels (read from a .v file): Lens Blur of radius 15 and
// Shape Blur's circle of radius 10 beside `vips conv --precision float` with the same
// kernel as a mask, Displace and Shear beside `vips mapim` (a bilinear resampling through
// a coordinate image), Field Blur 15 beside `vips gaussblur` and Custom beside a 3 × 3
// `vips conv`, and Extrude's 30-pixel blocks beside `vips shrink 30 30` (the blocks'
// averages alone). Each iteration times both; the counters give the two times and their
// ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "filters/extended/blur_gallery_ops.h"
#include "filters/extended/custom_op.h"
#include "filters/extended/displace_op.h"
#include "filters/extended/extrude_op.h"
#include "filters/extended/lens_blur_op.h"
#include "filters/extended/shape_blur_op.h"
#include "filters/extended/shear_op.h"
#include "peer_run.h"
#include "photo_picture.h"

namespace orvane {
namespace {

constexpr int32_t kWidth = 6000;
constexpr int32_t kHeight = 4000;

const TileMap& layer() {
    static const TileMap tiles = bench::photo_tiles(kWidth, kHeight);
    return tiles;
}

const std::string& layer_v() {
    static const std::string path = bench::photo_image_file("extended-layer", kWidth, kHeight, true);
    return path;
}

// A vips matrix file of the kernel's cells (1 where covered), scaled by their count.
std::string mask_file(const std::string& name, int32_t size, const std::vector<float>& cells) {
    const std::filesystem::path path = bench::temp_folder() / (name + ".mat");
    std::ofstream f(path);
    double sum = 0;
    for (float c : cells) sum += c;
    f << size << " " << size << " " << sum << " 0\n";
    for (int32_t y = 0; y < size; ++y) {
        for (int32_t x = 0; x < size; ++x) f << cells[size_t(y) * size_t(size) + size_t(x)] << " ";
        f << "\n";
    }
    return path.string();
}

std::string shape_mask() {
    const int32_t r = 10, size = 2 * r + 1;
    std::vector<float> cells(size_t(size) * size_t(size), 0.f);
    for (const KernelRun& run : build_shape_kernel(0, float(r)))
        for (int32_t dx = run.first; dx <= run.last; ++dx) cells[size_t(run.dy + r) * size_t(size) + size_t(dx + r)] = 1.f;
    return mask_file("shape-circle-10", size, cells);
}

std::string lens_mask() {
    const std::vector<KernelSpan> spans = build_aperture_kernel(lens_aperture_params({{"radius", 15.f}, {"shape", 3.f}}));
    int32_t r = 1;
    for (const KernelSpan& s : spans) r = std::max({r, std::abs(s.dy), int32_t(std::ceil(std::max(s.right, -s.left)))});
    const int32_t size = 2 * r + 1;
    std::vector<float> cells(size_t(size) * size_t(size), 0.f);
    for (const KernelSpan& s : spans)
        for (int32_t dx = -r; dx <= r; ++dx) {
            const float cover = std::clamp(std::min(s.right, float(dx) + 0.5f) - std::max(s.left, float(dx) - 0.5f), 0.f, 1.f);
            cells[size_t(s.dy + r) * size_t(size) + size_t(dx + r)] = std::round(cover * s.weight * 8.f);
        }
    return mask_file("lens-hexagon-15", size, cells);
}

// A two-band float coordinate image for mapim (every pixel's own position).
const std::string& coordinates_v() {
    static const std::string path = [] {
        const std::filesystem::path xyz = bench::temp_folder() / "xyz.v", index = bench::temp_folder() / "index.v";
        if (bench::time_vips({"xyz", xyz.string(), std::to_string(kWidth), std::to_string(kHeight)}) < 0) return std::string();
        if (bench::time_vips({"cast", xyz.string(), index.string(), "float"}) < 0) return std::string();
        return index.string();
    }();
    return path;
}

using Kernel = ApplyOpResult (*)(const TileMap&, const MaskTiles*, const ParamMap&, const OpContext&);

void run_beside_vips(benchmark::State& state, Kernel filter, const ParamMap& params, std::vector<std::string> vips_args,
                     const char* peer_name) {
    const TileMap& tiles = layer();
    if (layer_v().empty()) {
        state.SkipWithError("vips could not convert the input (libvips-tools)");
        return;
    }
    OpContext context;
    context.rect = Rect{0, 0, kWidth, kHeight};
    double ours = 0, peer = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        ApplyOpResult out = filter(tiles, nullptr, params, context);
        const auto t1 = std::chrono::steady_clock::now();
        if (!out.ok()) {
            state.SkipWithError("the filter failed");
            return;
        }
        benchmark::DoNotOptimize(&out.value());
        const double seconds = bench::time_vips(vips_args);
        if (seconds < 0) {
            state.SkipWithError("the vips peer did not run");
            return;
        }
        const double mine = std::chrono::duration<double>(t1 - t0).count();
        ours += mine;
        peer += seconds;
        state.SetIterationTime(mine);
    }
    const double n = double(state.iterations());
    state.counters["ours_ms"] = 1e3 * ours / n;
    state.counters[std::string(peer_name) + "_ms"] = 1e3 * peer / n;
    state.counters["ratio_ours_to_vips"] = ours / peer;
}

std::string out_v(const char* name) { return (bench::temp_folder() / name).string(); }

void BM_LensBlurRadius15(benchmark::State& state) {
    run_beside_vips(state, lens_blur_tiles, {{"radius", 15.f}, {"shape", 3.f}, {"threshold", 255.f}},
                    {"conv", layer_v(), out_v("lens.v"), lens_mask(), "--precision", "float"}, "vips_conv");
}
BENCHMARK(BM_LensBlurRadius15)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

void BM_ShapeBlurCircleRadius10(benchmark::State& state) {
    run_beside_vips(state, shape_blur_tiles, {{"radius", 10.f}, {"shape", 0.f}},
                    {"conv", layer_v(), out_v("shape.v"), shape_mask(), "--precision", "float"}, "vips_conv");
}
BENCHMARK(BM_ShapeBlurCircleRadius10)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

void BM_DisplaceClouds(benchmark::State& state) {
    run_beside_vips(state, displace_tiles, {{"h", 10.f}, {"v", 10.f}, {"map", 1.f}, {"size", 60.f}, {"edges", 1.f}},
                    {"mapim", layer_v(), out_v("displace.v"), coordinates_v()}, "vips_mapim");
}
BENCHMARK(BM_DisplaceClouds)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

void BM_ShearFullSine(benchmark::State& state) {
    run_beside_vips(state, shear_tiles, {{"amount", 37.f}, {"curve", 1.f}},
                    {"mapim", layer_v(), out_v("shear.v"), coordinates_v()}, "vips_mapim");
}
BENCHMARK(BM_ShearFullSine)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

void BM_FieldBlur15(benchmark::State& state) {
    run_beside_vips(state, field_blur_tiles, {{"top", 15.f}, {"bottom", 15.f}},
                    {"gaussblur", layer_v(), out_v("field.v"), "7.5"}, "vips_gaussblur");
}
BENCHMARK(BM_FieldBlur15)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

void BM_CustomDefaults(benchmark::State& state) {
    const std::string mask = mask_file("custom-3x3", 3, {0, -1, 0, -1, 5, -1, 0, -1, 0});
    run_beside_vips(state, custom_tiles,
                    {{"k01", -1.f}, {"k10", -1.f}, {"k11", 5.f}, {"k12", -1.f}, {"k21", -1.f}, {"scale", 1.f}},
                    {"conv", layer_v(), out_v("custom.v"), mask, "--precision", "float"}, "vips_conv");
}
BENCHMARK(BM_CustomDefaults)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

// The defaults: depths up to 30 by level over 30-pixel blocks, whose side faces reach
// hundreds of pixels toward the picture's corners.
void BM_ExtrudeBlocks30(benchmark::State& state) {
    run_beside_vips(state, extrude_tiles, {{"kind", 0.f}, {"size", 30.f}, {"depth", 30.f}, {"depth_mode", 1.f}},
                    {"shrink", layer_v(), out_v("extrude.v"), "30", "30"}, "vips_shrink");
}
BENCHMARK(BM_ExtrudeBlocks30)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

}  // namespace
}  // namespace orvane
