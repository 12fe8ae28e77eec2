// Lens Correction and the lens database, each beside a peer on the same work: the
// correction of a 6000 × 4000 float RGBA layer with a lens profile beside `vips mapim`
// through a coordinate image of the same (green channel's) map; the first use of the
// database (inflate, parse, convert) beside python3's json.load(gzip.open(…)) of the same
// member, timed inside the script; Shadows/Highlights beside gegl's shadows-highlights and
// Gradient Map beside `vips maplut`, both on the same 6000 × 4000 picture (gegl's time
// includes reading and writing its float TIFFs).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "filters/extended/gradient_map_op.h"
#include "filters/extended/lens_correction_op.h"
#include "filters/extended/shadow_highlight_op.h"
#include "filters/lens/lens_data_member.h"
#include "filters/lens/lens_settings.h"
#include "peer_run.h"
#include "photo_picture.h"

namespace orvane {
namespace {

constexpr int32_t kWidth = 6000;
constexpr int32_t kHeight = 4000;

// Made on the first call and shared by the filter benchmarks, so each of them reads the same
// pixels without making the picture again.
const TileMap& layer() {
    static const TileMap tiles = bench::photo_tiles(kWidth, kHeight);
    return tiles;
}

// The file is likewise made once. Callers treat an empty path as a failed write and skip the
// benchmark.
const std::string& layer_v() {
    static const std::string path = bench::photo_image_file("lens-layer", kWidth, kHeight, true);
    return path;
}

// The first lens with distortion, fringe and vignetting calibrations, as a parameter map.
ParamMap profile_params() {
    const auto& lenses = lens_database().lenses;
    size_t lens = 0;
    // Stops at the last entry even if no lens has all three calibrations, so the index stays
    // inside a non-empty list. The parameter counts from one: a match at index 0 gives
    // profile_lens 1.
    while (lens + 1 < lenses.size() &&
           (lenses[lens].distortion.empty() || lenses[lens].tca.empty() || lenses[lens].vignetting.empty()))
        ++lens;
    return {{"midpoint", 50.f}, {"scale", 100.f}, {"profile_lens", float(lens + 1)}};
}

// The green channel's source positions of the profile correction, as a two-band vips
// image for mapim.
const std::string& profile_map_v() {
    // The map is computed once. A failure is remembered as an empty string, which
    // BM_LensCorrectionProfile checks before timing anything.
    static const std::string path = [] {
        // Uses the same parameters and canvas size as the timed filter, so the peer's map follows
        // the same lens profile.
        const std::optional<LensCorrection> c = lens_correction_params_from_map(profile_params(), kWidth, kHeight);
        if (!c) return std::string();
        const float hw = kWidth / 2.f, hh = kHeight / 2.f;
        // Three floats per pixel come to 288 MB, held until the TIFF has been written.
        std::vector<float> xyz(size_t(kWidth) * kHeight * 3);
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x) {
                // Measures from the picture's centre to the pixel's centre, then undoes the scale.
                // For x = 0 and scale 1, qx is 0.5 - 3000 = -2999.5.
                float qx = (float(x) + 0.5f - hw) / c->scale, qy = (float(y) + 0.5f - hh) / c->scale;
                // The radius is divided by distortion_radius because the polynomial below takes a
                // normalised distance, not pixels.
                const float r = std::sqrt(qx * qx + qy * qy) / c->distortion_radius;
                const auto& P = c->distortion;
                // A factor of 1 leaves the position alone: with scale 1, x = 0 maps to 3000 -
                // 2999.5 - 0.5 = 0. Other factors move the source point along the line through the
                // centre.
                const float f = P[0] + P[1] * r + P[2] * r * r + P[3] * r * r * r + P[4] * r * r * r * r;
                float* p = &xyz[(size_t(y) * kWidth + size_t(x)) * 3];
                p[0] = hw + qx * f - 0.5f;  // mapim reads pixel (i, j) at whole numbers
                p[1] = hh + qy * f - 0.5f;
                // Filler for the three-channel TIFF; extract_band drops it below.
                p[2] = 0.f;
            }
        const std::filesystem::path tif = bench::temp_folder() / "lens-map.tif", v = bench::temp_folder() / "lens-map.v";
        bench::write_float_tiff(tif, kWidth, kHeight, 3, xyz);
        // Keeps bands 0 and 1, the x and y positions, since mapim expects a two-band index image.
        if (bench::time_vips({"extract_band", tif.string(), v.string(), "0", "--n", "2"}) < 0) return std::string();
        return v.string();
    }();
    return path;
}

using Kernel = ApplyOpResult (*)(const TileMap&, const MaskTiles*, const ParamMap&, const OpContext&);

// Each iteration times our filter and one peer run; the counters give both and the ratio.
template <class Peer>
void run_beside(benchmark::State& state, Kernel filter, const ParamMap& params, Peer&& peer_seconds,
                const std::string& peer_name) {
    // Fetched before the loop so that making the picture on first use is not timed.
    const TileMap& tiles = layer();
    OpContext context;
    context.rect = Rect{0, 0, kWidth, kHeight};
    double ours = 0, peer = 0;
    for (auto _ : state) {
        // These two clock readings enclose the filter call alone; the success check and the peer
        // run come after the second.
        const auto t0 = std::chrono::steady_clock::now();
        ApplyOpResult out = filter(tiles, nullptr, params, context);
        const auto t1 = std::chrono::steady_clock::now();
        if (!out.ok()) {
            state.SkipWithError("the filter failed");
            return;
        }
        benchmark::DoNotOptimize(&out.value());
        // The peer runs straight after our filter in each iteration, so slow changes in machine
        // load tend to affect both. It returns seconds, negative on failure.
        const double seconds = peer_seconds();
        if (seconds < 0) {
            state.SkipWithError(("the peer " + peer_name + " did not run").c_str());
            return;
        }
        const double mine = std::chrono::duration<double>(t1 - t0).count();
        ours += mine;
        peer += seconds;
        // Reports our time alone as the iteration's time. This takes effect through UseManualTime
        // in the registrations, which a new benchmark calling run_beside needs too.
        state.SetIterationTime(mine);
    }
    const double n = double(state.iterations());
    // Totals are in seconds, hence the factor 1e3. The ratio divides the totals directly, as the
    // iteration count would cancel out; below 1 means our filter was faster.
    state.counters["ours_ms"] = 1e3 * ours / n;
    state.counters[peer_name + "_ms"] = 1e3 * peer / n;
    state.counters["ratio_ours_to_" + peer_name] = ours / peer;
}

// Names a file in the shared temporary folder; repeated iterations reuse the same output name.
std::string out_file(const char* name) { return (bench::temp_folder() / name).string(); }

void BM_LensCorrectionProfile(benchmark::State& state) {
    // Besides checking for failure, these calls create both files before the loop, so the peer
    // lambda finds them ready.
    if (layer_v().empty() || profile_map_v().empty()) {
        state.SkipWithError("vips could not write the input or the map (libvips-tools)");
        return;
    }
    run_beside(state, lens_correction_tiles, profile_params(),
               [] { return bench::time_vips({"mapim", layer_v(), out_file("lens.v"), profile_map_v()}); }, "vips_mapim");
}
BENCHMARK(BM_LensCorrectionProfile)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

void BM_LensDatabaseFirstUse(benchmark::State& state) {
    const std::filesystem::path member = bench::temp_folder() / "lensfun.json.gz";
    {
        // The enclosing block closes the stream, flushing the whole member to disk before python3
        // opens it.
        const auto bytes = embedded_lens_data_member();
        std::ofstream f(member, std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // The script takes its own time after the imports, so interpreter start-up is left out.
    // Printing the lens count uses the parsed result.
    const std::string script =
        "import gzip, json, sys, time\n"
        "t = time.perf_counter()\n"
        "d = json.load(gzip.open(sys.argv[1]))\n"
        "print(len(d['lenses']), time.perf_counter() - t)\n";
    double ours = 0, peer = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        // Calls the loader itself, not the lens_database() accessor that profile_params uses, and
        // receives a database of its own in each iteration.
        std::optional<LensDatabase> db = load_lens_database();
        const auto t1 = std::chrono::steady_clock::now();
        // An empty lens list counts as a failure too, so a load that yields nothing is not
        // reported as a fast one.
        if (!db || db->lenses.empty()) {
            state.SkipWithError("the database did not load");
            return;
        }
        benchmark::DoNotOptimize(db->lenses.data());
        const double seconds = bench::time_reported_by_program({"/usr/bin/python3", "-c", script, member.string()},
                                                               bench::temp_folder() / "json-load.txt");
        if (seconds < 0) {
            state.SkipWithError("python3 did not run");
            return;
        }
        const double mine = std::chrono::duration<double>(t1 - t0).count();
        ours += mine;
        peer += seconds;
        // Needed because the registration uses manual time; python's share appears in the counters
        // alone.
        state.SetIterationTime(mine);
    }
    const double n = double(state.iterations());
    state.counters["ours_ms"] = 1e3 * ours / n;
    state.counters["python_json_ms"] = 1e3 * peer / n;
    state.counters["ratio_ours_to_python_json"] = ours / peer;
}
BENCHMARK(BM_LensDatabaseFirstUse)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_ShadowsHighlights(benchmark::State& state) {
    // Passes false where layer_v passes true, to get a TIFF for gegl instead of a vips image.
    const std::string tif = bench::photo_image_file("lens-sh", kWidth, kHeight, false);
    run_beside(state, shadow_highlight_tiles,
               {{"shadows", 40.f}, {"shadows_width", 50.f}, {"shadows_radius", 30.f}, {"highlights", 30.f},
                {"highlights_width", 50.f}, {"highlights_radius", 30.f}, {"color", 20.f}, {"midtone", 0.f},
                {"black_clip", 0.01f}, {"white_clip", 0.01f}},
               [&] {
                   // Shadows 40 and radius 30 match our parameters. The highlights value is
                   // negative because gegl's setting is signed and darkens below zero, while ours
                   // gives the amount as 30.
                   return bench::time_program({"gegl", tif, "-o", out_file("sh.tif"), "--", "gegl:shadows-highlights",
                                               "shadows=40", "highlights=-30", "radius=30"});
               },
               "gegl");
}
BENCHMARK(BM_ShadowsHighlights)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

// A 256-entry black-to-white ramp as a vips LUT, mapped over an 8-bit copy of the layer.
void BM_GradientMap(benchmark::State& state) {
    static const std::string uchar_v = [] {
        const std::string v = out_file("lens-gm-uchar.v");
        // The empty check comes first, so vips is not started without an input file.
        return layer_v().empty() || bench::time_vips({"cast", layer_v(), v, "uchar"}) < 0 ? std::string() : v;
    }();
    // vips identity writes a table whose entry i holds i, from 0 to 255, so an 8-bit pixel indexes
    // it directly.
    static const std::string lut_v = [] {
        const std::string v = out_file("ramp.v");
        return bench::time_vips({"identity", v}) < 0 ? std::string() : v;
    }();
    if (uchar_v.empty() || lut_v.empty()) {
        state.SkipWithError("vips could not write the input or the LUT (libvips-tools)");
        return;
    }
    // Both paths are static, so the lambda can use them without capturing them.
    run_beside(state, gradient_map_tiles, {{"gradient", 1.f}, {"dither", 0.f}, {"method", 1.f}},
               [] { return bench::time_vips({"maplut", uchar_v, out_file("gm.v"), lut_v}); }, "vips_maplut");
}
BENCHMARK(BM_GradientMap)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

}  // namespace
}  // namespace orvane
