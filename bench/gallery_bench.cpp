// The Filter Gallery on a 4096 × 4096 float layer: the stack Texturizer + Grain Horizontal
// + Grain Vertical beside the same stack of identity routines in the same tile driver
// (the frame's own cost), with the process's peak RSS beside its floor; rank_filter_u8
// with a 25 × 25 window beside `vips rank … 25 25 312`, and box_mean_plane of radius 12
// beside `vips convsep` with a 25-tap box, each on the same plane. Ratios are printed as
// counters.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "commands/core_startup.h"
#include "gallery/gallery_planes.h"
#include "gallery/gallery_rank.h"
#include "gallery/gallery_tile_driver.h"
#include "ops/apply_op.h"
#include "peer_run.h"
#include "photo_picture.h"

namespace orvane {
namespace {

// Runs three independent comparisons on data derived from the same synthetic photo. The first
// sends a float layer through the registered gallery filter and then through the bare tile driver
// with copying routines, so the ratio shows what the effects add to the frame. The other two call
// a plane routine directly and give vips the same levels from a converted file. All three report
// our own time as the iteration time and put the other side's in the counters.
constexpr int32_t kSide = 4096;

const TileMap& layer() {
    static const TileMap tiles = bench::photo_tiles(kSide, kSide);
    return tiles;
}

double peak_rss_mib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in KiB, hence one division to reach MiB. It is a high-water mark for
    // the whole process and never falls, so whatever ran earlier counts too.
    return double(usage.ru_maxrss) / 1024.0;
}

double seconds_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The three effects' frames (margins 0, 16, 16) around routines that copy their input.
bool run_identity_stack(const TileMap& tiles, const Rect& target, const GalleryRoutine& identity) {
    const Result<TileMap> first = gallery_filter_tile_driver(tiles, nullptr, target, 0, identity);
    if (!first.ok()) return false;
    // Each pass reads the previous pass's result, as stacked effects do, so the driver's cost is
    // paid three times over.
    const Result<TileMap> second = gallery_filter_tile_driver(first.value(), nullptr, target, 16, identity);
    if (!second.ok()) return false;
    const Result<TileMap> third = gallery_filter_tile_driver(second.value(), nullptr, target, 16, identity);
    benchmark::DoNotOptimize(&third);
    return third.ok();
}

void BM_GalleryStackBesideIdentityRoutines(benchmark::State& state) {
    // Comes before the apply_op call, which finds the filter by its string id; the two plane
    // benchmarks call their routines directly and do without it.
    start_core(CoreServices{});
    const TileMap& tiles = layer();
    const OpContext context{{0, 0, kSide, kSide}, {0.f, 0.f, 0.f}, {1.f, 1.f, 1.f}};
    // Slots 1 and 2 name the same effect, 37, and differ by their prefixed grain values, 7 and 8.
    const ParamMap stack{{"n", 3.f}, {"e0", 41.f}, {"e1", 37.f}, {"1.grain", 7.f}, {"e2", 37.f}, {"2.grain", 8.f}};
    const GalleryRoutine identity = [](const GalleryBuffer& b) { return std::vector<float>(b.pixels.begin(), b.pixels.end()); };
    double ours = 0, frame = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        ApplyOpResult out = apply_op("filter.gallery", tiles, nullptr, stack, context);
        // The time is taken before the result is checked, so the check and the identity run stay
        // outside it.
        const double run = seconds_since(t0);
        if (!out.ok()) {
            state.SkipWithError("the gallery stack failed");
            return;
        }
        benchmark::DoNotOptimize(&out.value());
        t0 = std::chrono::steady_clock::now();
        if (!run_identity_stack(tiles, context.rect, identity)) {
            state.SkipWithError("the identity stack failed");
            return;
        }
        frame += seconds_since(t0);
        ours += run;
        state.SetIterationTime(run);
    }
    const double n = double(state.iterations());
    // The widest margin, 16 on each side, makes the padded square 4128 pixels wide.
    const double pixels = double(kSide + 32) * double(kSide + 32);
    // Layer tiles, padded buffer, routine result and its tile map, and the streak planes
    // (colour bytes, grey, two smoothed colour maps: 80 bytes a pixel) alive at once.
    const double floor_mib = (double(kSide) * kSide * 16 + 3 * pixels * 16 + pixels * 80) / (1024.0 * 1024.0);
    state.counters["stack_ms"] = 1e3 * ours / n;
    state.counters["identity_stack_ms"] = 1e3 * frame / n;
    state.counters["ratio_stack_to_identity"] = ours / frame;
    state.counters["peak_rss_mib"] = peak_rss_mib();
    state.counters["rss_floor_mib"] = floor_mib;
    state.counters["ratio_rss_to_floor"] = peak_rss_mib() / floor_mib;
}
BENCHMARK(BM_GalleryStackBesideIdentityRoutines)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// One 4096² plane of levels 0 … 255, as bytes for us and as a one-band vips image.
const std::vector<uint8_t>& byte_plane() {
    static const std::vector<uint8_t> plane = [] {
        std::vector<uint8_t> p(size_t(kSide) * kSide);
        for (int32_t y = 0; y < kSide; ++y)
            for (int32_t x = 0; x < kSide; ++x) p[size_t(y) * kSide + size_t(x)] = uint8_t(255.f * bench::photo_sample(x, y, 1));
        return p;
    }();
    return plane;
}

// The plane as a vips file of `format` ("uchar" or "float"); empty when vips failed.
std::string plane_file(const char* format) {
    const std::vector<uint8_t>& plane = byte_plane();
    // Levels keep their 0 to 255 scale as floats, so the cast to uchar gives back the exact bytes
    // that our side reads.
    std::vector<float> samples(plane.begin(), plane.end());
    const auto tif = bench::temp_folder() / "gallery-plane.tif";
    bench::write_float_tiff(tif, kSide, kSide, 1, samples);
    // The format is part of the name so that the uchar and float versions can exist side by side,
    // while the TIFF is an intermediate that each call overwrites.
    const auto v = bench::temp_folder() / (std::string("gallery-plane-") + format + ".v");
    return bench::time_vips({"cast", tif.string(), v.string(), format}) < 0 ? std::string() : v.string();
}

void BM_RankFilterU8Window25BesideVipsRank(benchmark::State& state) {
    // Converted once per process, and a failure is kept as the empty string, so later calls skip
    // at once.
    static const std::string in = plane_file("uchar");
    if (in.empty()) {
        state.SkipWithError("vips could not convert the input (libvips-tools)");
        return;
    }
    double ours = 0, peer = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        // A 25 × 25 window holds 625 samples, and index 312 counted from 0 has 312 on either side,
        // so both programs compute the median.
        std::vector<uint8_t> out = rank_filter_u8(byte_plane(), kSide, kSide, 25, 312);
        const double mine = seconds_since(t0);
        benchmark::DoNotOptimize(out.data());
        const double seconds = bench::time_vips({"rank", in, (bench::temp_folder() / "gallery-rank.v").string(), "25", "25", "312"});
        if (seconds < 0) {
            state.SkipWithError("vips rank did not run");
            return;
        }
        ours += mine;
        peer += seconds;
        state.SetIterationTime(mine);
    }
    state.counters["ours_ms"] = 1e3 * ours / double(state.iterations());
    state.counters["vips_rank_ms"] = 1e3 * peer / double(state.iterations());
    state.counters["ratio_ours_to_vips"] = ours / peer;
}
BENCHMARK(BM_RankFilterU8Window25BesideVipsRank)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

void BM_BoxMeanPlaneRadius12BesideVipsConvsep(benchmark::State& state) {
    static const std::string in = plane_file("float");
    if (in.empty()) {
        state.SkipWithError("vips could not convert the input (libvips-tools)");
        return;
    }
    // A vips matrix file opens with width, height, scale and offset. Here 25 ones are divided by
    // 25, which makes each pass a mean, and convsep applies the row once along each axis. The
    // inner block closes the stream so the file is complete before vips reads it.
    const auto mask = bench::temp_folder() / "box25.mat";
    {
        std::ofstream m(mask);
        m << "25 1 25 0\n";
        for (int i = 0; i < 25; ++i) m << "1 ";
        m << "\n";
    }
    // The float copy is made ahead of the loop, so our time covers the box mean and not the
    // conversion from bytes.
    const std::vector<float> plane(byte_plane().begin(), byte_plane().end());
    double ours = 0, peer = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        // Radius 12 reaches 12 samples either way plus the centre, 2 × 12 + 1 = 25, which matches
        // the 25 taps of the mask.
        std::vector<float> out = box_mean_plane(plane, kSide, kSide, 12);
        const double mine = seconds_since(t0);
        benchmark::DoNotOptimize(out.data());
        const double seconds = bench::time_vips({"convsep", in, (bench::temp_folder() / "gallery-box.v").string(),
                                                 mask.string(), "--precision", "float"});
        if (seconds < 0) {
            state.SkipWithError("vips convsep did not run");
            return;
        }
        ours += mine;
        peer += seconds;
        state.SetIterationTime(mine);
    }
    state.counters["ours_ms"] = 1e3 * ours / double(state.iterations());
    state.counters["vips_convsep_ms"] = 1e3 * peer / double(state.iterations());
    state.counters["ratio_ours_to_vips"] = ours / peer;
}
BENCHMARK(BM_BoxMeanPlaneRadius12BesideVipsConvsep)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

}  // namespace
}  // namespace orvane
