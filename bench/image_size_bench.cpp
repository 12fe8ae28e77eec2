// Image Size of a 6000 × 4000 float RGBA document at 50 % and 200 % (Automatic: the sharper
// cubic when reducing, the enlarging cubic when growing) beside libvips' `vips resize` of
// the same pixels (lanczos3 when reducing, cubic when growing) run as a child on its own
// format. The peer's time includes reading and writing its files. The counter
// ratio_ours_to_vips gives our time over the peer's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "image/image_size.h"
#include "model/edit_session.h"
#include "peer_run.h"
#include "pixels/resample_raster.h"

namespace orvane {
namespace {

constexpr int32_t kWidth = 6000;
constexpr int32_t kHeight = 4000;

// Each divisor is one less than its period, so a channel reaches both ends: red is 1 at x = 250
// and drops to 0 at x = 251, which gives the kernels hard edges to work on. The document and the
// vips input are both filled from this function.
void pattern_pixel(int32_t x, int32_t y, float* p) {
    p[0] = float(x % 251) / 250.f;
    p[1] = float(y % 241) / 240.f;
    p[2] = float((x * 3 + y) % 97) / 96.f;
    p[3] = 1.f;
}

const Document& document() {
    static const Document doc = [] {
        Document d;
        d.name = "bench";
        d.width = kWidth;
        d.height = kHeight;
        Layer layer = d.new_raster_layer("Layer 1");
        TileMap tiles;
        float p[4];
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x) {
                pattern_pixel(x, y, p);
                tiles.write_pixel(x, y, Rgba{p[0], p[1], p[2], p[3]});
            }
        // The filled map replaces the layer's content in one move, after all pixels are written.
        layer.content = std::move(tiles);
        d.layers.push_back(std::move(layer));
        return d;
    }();
    return doc;
}

// Converted once and shared by both benchmarks; the path is empty when the conversion failed,
// which the caller checks before its loop.
const std::filesystem::path& vips_input() {
    static const std::filesystem::path path = bench::float_rgba_image("image-size", kWidth, kHeight, pattern_pixel, true);
    return path;
}

void image_size_beside_vips(benchmark::State& state, float factor, const char* kernel) {
    const Document& doc = document();
    const std::filesystem::path& in = vips_input();
    if (in.empty()) {
        state.SkipWithError("vips could not convert the input (libvips-tools)");
        return;
    }
    const std::string out = (bench::temp_folder() / "resized.v").string();
    // 0.5 gives 3000 × 2000 and 2 gives 12000 × 8000. Both factors are exact in float; the casts
    // truncate, so a factor such as 0.3 could come out a pixel short of the size vips picks.
    const uint32_t w = uint32_t(float(kWidth) * factor), h = uint32_t(float(kHeight) * factor);
    double ours = 0.0, peer = 0.0;
    for (auto _ : state) {
        // Resizing changes the session's document, so each iteration starts from a new clone at
        // full size, made before the clock starts.
        EditSession session(doc.clone());
        const auto t0 = std::chrono::steady_clock::now();
        const Status status = resize_image(session, w, h, uint32_t(ResampleMethod::Automatic));
        const auto t1 = std::chrono::steady_clock::now();
        if (!status.ok()) {
            state.SkipWithError("resize_image failed");
            return;
        }
        ours += std::chrono::duration<double>(t1 - t0).count();
        const double seconds =
            bench::time_vips({"resize", in.string(), out, std::to_string(factor), "--kernel", kernel});
        if (seconds < 0) {
            state.SkipWithError("vips resize did not run");
            return;
        }
        peer += seconds;
    }
    // Means per iteration, from sums in seconds. The ratio needs no division by the count, and
    // below 1 we were faster.
    state.counters["ours_ms"] = 1e3 * ours / double(state.iterations());
    state.counters["vips_ms"] = 1e3 * peer / double(state.iterations());
    state.counters["ratio_ours_to_vips"] = ours / peer;
}

void BM_ImageSizeHalfBesideVips(benchmark::State& state) { image_size_beside_vips(state, 0.5f, "lanczos3"); }
void BM_ImageSizeDoubleBesideVips(benchmark::State& state) { image_size_beside_vips(state, 2.f, "cubic"); }
// Two iterations are fixed because each one resizes 24 million pixels twice, once on each side.
BENCHMARK(BM_ImageSizeHalfBesideVips)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_ImageSizeDoubleBesideVips)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace
}  // namespace orvane
