// A radius-100 Liquify brush step on a 6000 × 4000 layer (one displacement update and the
// re-render of its box; the counter ratio_to_16ms gives the step's time over a 16 ms
// frame), and Perspective Crop of a 6000 × 4000 layer beside ImageMagick's
// `convert in.tif -distort Perspective …` run as a child on the same pixels, written as a
// float TIFF; the peer's time includes reading the TIFF and writing its own format. The
// counter ratio_ours_to_magick gives our time over the peer's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "image/perspective_crop.h"
#include "model/edit_session.h"
#include "paint/liquify.h"
#include "peer_run.h"
#include "photo_picture.h"

namespace orvane {
namespace {

constexpr int32_t kWidth = 6000;
constexpr int32_t kHeight = 4000;

const Document& picture() {
    static const Document doc = [] {
        Document d;
        d.width = kWidth;
        d.height = kHeight;
        Layer layer = d.new_raster_layer("Background");
        layer.content = bench::photo_tiles(kWidth, kHeight);
        d.layers.push_back(std::move(layer));
        return d;
    }();
    return doc;
}

void BM_LiquifyStepRadius100(benchmark::State& state) {
    EditSession session(picture().clone());
    session.active_layer = session.document.layers[0].id;
    if (!Liquify::begin(session).ok()) {
        state.SkipWithError("Liquify did not begin");
        return;
    }
    float x = 1000.f;
    double total = 0.0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        auto box = Liquify::apply_brush(session, 0, x, 2000.f, 3.f, 1.f, 100.f, 1.f);
        benchmark::DoNotOptimize(&box);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        x += 7.f;  // a drag: each step lands a little further on
    }
    const double step_ms = 1e3 * total / double(state.iterations());
    state.counters["step_ms"] = step_ms;
    state.counters["ratio_to_16ms"] = step_ms / 16.0;
}
BENCHMARK(BM_LiquifyStepRadius100)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(50);

const QuadPoints& keystone() {
    static const QuadPoints quad{MeshPoint{300.f, 200.f}, MeshPoint{5700.f, 500.f}, MeshPoint{5400.f, 3800.f},
                                 MeshPoint{500.f, 3600.f}};
    return quad;
}

void BM_PerspectiveCropBesideImageMagick(benchmark::State& state) {
    const std::string in = bench::photo_image_file("photo.tif", kWidth, kHeight, false);
    if (in.empty()) {
        state.SkipWithError("the peer's picture could not be written");
        return;
    }
    const std::string out = (bench::temp_folder() / "straightened.miff").string();
    const QuadPoints& quad = keystone();
    const PerspectiveCropSize size = perspective_crop_size(quad);
    std::ostringstream points;
    const float W = float(size.width), H = float(size.height);
    const float to[4][2] = {{0, 0}, {W, 0}, {W, H}, {0, H}};
    for (size_t k = 0; k < 4; ++k) points << quad[k].x << "," << quad[k].y << " " << to[k][0] << "," << to[k][1] << " ";
    const std::string viewport = std::to_string(size.width) + "x" + std::to_string(size.height) + "+0+0";

    double ours = 0.0, peer = 0.0;
    for (auto _ : state) {
        EditSession session(picture().clone());
        const auto t0 = std::chrono::steady_clock::now();
        const Status st = perspective_crop(session, quad);
        const auto t1 = std::chrono::steady_clock::now();
        if (!st.ok()) {
            state.SkipWithError("perspective crop failed");
            return;
        }
        ours += std::chrono::duration<double>(t1 - t0).count();
        const double seconds = bench::time_program({"convert", in, "-define", "distort:viewport=" + viewport,
                                                    "-distort", "Perspective", points.str(), "+repage", out});
        if (seconds < 0) {
            state.SkipWithError("convert -distort Perspective did not run");
            return;
        }
        peer += seconds;
    }
    state.counters["ours_ms"] = 1e3 * ours / double(state.iterations());
    state.counters["magick_ms"] = 1e3 * peer / double(state.iterations());
    state.counters["ratio_ours_to_magick"] = ours / peer;
}
BENCHMARK(BM_PerspectiveCropBesideImageMagick)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
}  // namespace orvane
