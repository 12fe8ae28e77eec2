// Rotate Canvas by 30° of a 6000 × 4000 float RGBA document beside libvips' `vips rotate`
// (bilinear by default), and Content-Aware Scale of 1500 × 1000 narrowed by 100 px beside
// ImageMagick's `convert -liquid-rescale`, each peer run as a child on the same pixels
// written as a float TIFF (its time includes reading and writing files). The counters
// ratio_ours_to_vips and ratio_ours_to_convert give our time over the peer's.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "image/canvas_commands.h"
#include "image/content_aware_scale.h"
#include "model/edit_session.h"
#include "peer_run.h"

namespace orvane {
namespace {

// Both the document and the TIFF are filled from this function, so each side of a comparison works
// on the same pixels. Each channel repeats with its own period and stays within 0 to 1 for
// non-negative coordinates: at (300, 500) red is 49/250, green 18/240 and blue 1/16. Alpha is 1
// throughout.
Rgba pattern_pixel(int32_t x, int32_t y) {
    return Rgba{float(x % 251) / 250.f, float(y % 241) / 240.f, float((x + y) % 17) / 16.f, 1.f};
}

Document pattern_document(int32_t w, int32_t h) {
    Document doc;
    doc.width = uint32_t(w);
    doc.height = uint32_t(h);
    Layer layer = doc.new_raster_layer("Layer 1");
    TileMap tiles;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) tiles.write_pixel(x, y, pattern_pixel(x, y));
    layer.content = std::move(tiles);
    doc.layers.push_back(std::move(layer));
    return doc;
}

// The folder is made on the first call and its path kept for the rest of the run, so inputs and
// outputs of both benchmarks land together. If it cannot be made, the system's temporary directory
// itself is used.
std::filesystem::path temp_folder() {
    static const std::filesystem::path dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "orvane-geometry-bench-XXXXXX").string();
        // mkdtemp replaces the six X's in the buffer it is given and returns a pointer into it,
        // hence a writable string that outlives the path's construction.
        const char* made = mkdtemp(pattern.data());
        return std::filesystem::path(made ? made : std::filesystem::temp_directory_path().string());
    }();
    return dir;
}

std::filesystem::path pattern_tiff(int32_t w, int32_t h, const char* name) {
    // Widening to size_t comes before the multiplication, so the product is not formed in 32 bits.
    // The 6000 × 4000 picture takes 96,000,000 floats, or 384 MB.
    std::vector<float> samples(size_t(w) * size_t(h) * 4);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const Rgba p = pattern_pixel(x, y);
            float* s = &samples[(size_t(y) * size_t(w) + size_t(x)) * 4];
            s[0] = p.r, s[1] = p.g, s[2] = p.b, s[3] = p.a;
        }
    const std::filesystem::path p = temp_folder() / name;
    bench::write_float_tiff(p, uint32_t(w), uint32_t(h), 4, samples);
    return p;
}

void BM_RotateCanvas30BesideVips(benchmark::State& state) {
    const Document doc = pattern_document(6000, 4000);
    const std::filesystem::path in = pattern_tiff(6000, 4000, "rotate.tif");
    const std::string out = (temp_folder() / "rotated.v").string();
    double ours = 0.0, peer = 0.0;
    for (auto _ : state) {
        // Each iteration turns a fresh clone, since a second turn of the same session would start
        // from an already rotated canvas. Cloning happens before the clock starts and is not
        // counted in our time.
        EditSession session(doc.clone());
        const auto t0 = std::chrono::steady_clock::now();
        const Status turned = rotate_canvas_by_angle(session, 30.f);
        const auto t1 = std::chrono::steady_clock::now();
        if (!turned.ok()) {
            state.SkipWithError("Rotate Canvas failed");
            return;
        }
        ours += std::chrono::duration<double>(t1 - t0).count();
        // A negative time means the peer failed; returning at once keeps it out of the sum and
        // leaves the counters unset.
        const double seconds = bench::time_program({"vips", "rotate", in.string(), out, "30"});
        if (seconds < 0) {
            state.SkipWithError("vips rotate did not run");
            return;
        }
        peer += seconds;
    }
    state.counters["ours_ms"] = 1e3 * ours / double(state.iterations());
    state.counters["vips_ms"] = 1e3 * peer / double(state.iterations());
    // Both sums cover the same iterations, so their quotient equals the ratio of the two means: 3
    // s against 2 s gives 1.5.
    state.counters["ratio_ours_to_vips"] = ours / peer;
}
// The real time reported for an iteration also spans the clone and the child process, so the
// comparison is to be read from the counters.
BENCHMARK(BM_RotateCanvas30BesideVips)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_ContentAwareScaleBesideConvert(benchmark::State& state) {
    const Document doc = pattern_document(1500, 1000);
    const std::filesystem::path in = pattern_tiff(1500, 1000, "seams.tif");
    const std::string out = (temp_folder() / "seams-out.tif").string();
    double ours = 0.0, peer = 0.0;
    for (auto _ : state) {
        EditSession session(doc.clone());
        const auto t0 = std::chrono::steady_clock::now();
        // The height stays at 1000, so only the width changes, from 1500 to 1400.
        const Status scaled = content_aware_scale(session, 1400, 1000);
        const auto t1 = std::chrono::steady_clock::now();
        if (!scaled.ok()) {
            state.SkipWithError("Content-Aware Scale failed");
            return;
        }
        ours += std::chrono::duration<double>(t1 - t0).count();
        // The "!" makes ImageMagick take the size exactly; without it the aspect ratio would be
        // kept and the result would be about 1400 × 933, a different job from ours.
        const double seconds = bench::time_program({"convert", in.string(), "-liquid-rescale", "1400x1000!", out});
        if (seconds < 0) {
            state.SkipWithError("convert -liquid-rescale did not run");
            return;
        }
        peer += seconds;
    }
    state.counters["ours_ms"] = 1e3 * ours / double(state.iterations());
    state.counters["convert_ms"] = 1e3 * peer / double(state.iterations());
    state.counters["ratio_ours_to_convert"] = ours / peer;
}
BENCHMARK(BM_ContentAwareScaleBesideConvert)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
}  // namespace orvane
