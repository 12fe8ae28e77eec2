// Edit > Fade at 50 % Normal over a 6000 × 4000 opaque picture and its inverse (the
// "filter" result) beside a numpy port of the same mix on the same pixels (read from a raw
// float file; the script times only the blend and prints the seconds). Counters: each
// side's milliseconds and ratio_ours_to_numpy.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "layers/fade_last_operation.h"
#include "model/edit_session.h"
#include "model/fade_record.h"
#include "model/undo_steps_pixels.h"
#include "peer_run.h"
#include "photo_picture.h"

namespace orvane {
namespace {

// Times fade_last_operation against a Python script that mixes the same pixels. before_pixel is
// the one source of the picture: the two tile maps and the raw file all derive from it, each built
// once per process behind a function-local static. Every iteration replays the invert on a fresh
// clone, hands over the before tiles as the fade's source, times the fade, then runs the script,
// which reports its own seconds. The sums of both sides become the counters after the loop.
constexpr int32_t kWidth = 6000, kHeight = 4000;

Rgba before_pixel(int32_t x, int32_t y) {
    return Rgba{bench::photo_sample(x, y, 0), bench::photo_sample(x, y, 1), bench::photo_sample(x, y, 2), 1.f};
}

const TileMap& before_tiles() {
    static const TileMap tiles = [] {
        TileMap t;
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x) t.write_pixel(x, y, before_pixel(x, y));
        return t;
    }();
    return tiles;
}

const TileMap& after_tiles() {
    static const TileMap tiles = [] {
        TileMap t;
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x) {
                const Rgba p = before_pixel(x, y);
                // Alpha stays 1 while colour is inverted, so 0.2 becomes 0.8; the script builds
                // its array a by the same rule.
                t.write_pixel(x, y, Rgba{1.f - p.r, 1.f - p.g, 1.f - p.b, 1.f});
            }
        return t;
    }();
    return tiles;
}

// The before pixels as raw float32 H × W × 4 for numpy.fromfile.
const std::string& raw_before() {
    static const std::string path = [] {
        const auto p = bench::temp_folder() / "before.f32";
        // One row buffer of 6000 × 4 floats (96,000 bytes) is refilled for each of the 4000 rows,
        // so the 384 MB file never has to fit in memory here.
        std::vector<float> row(size_t(kWidth) * 4);
        std::ofstream f(p, std::ios::binary);
        for (int32_t y = 0; y < kHeight; ++y) {
            for (int32_t x = 0; x < kWidth; ++x) {
                const Rgba px = before_pixel(x, y);
                row[size_t(x) * 4] = px.r, row[size_t(x) * 4 + 1] = px.g, row[size_t(x) * 4 + 2] = px.b;
                row[size_t(x) * 4 + 3] = 1.f;
            }
            f.write(reinterpret_cast<const char*>(row.data()), std::streamsize(row.size() * sizeof(float)));
        }
        return p.string();
    }();
    return path;
}

// The shape is spelled out as 4000, 6000, 4 and must follow kHeight and kWidth, or reshape raises
// an error. The weight 128/255 is about 0.502, so 0.2 faded towards 0.8 gives about 0.501.
// Wrapping the constants in f32 keeps the arithmetic in float32.
const char* kFadePort = R"(import sys, time
import numpy as np
f32 = np.float32
b = np.fromfile(sys.argv[1], np.float32).reshape(4000, 6000, 4)
a = np.concatenate([f32(1) - b[..., :3], b[..., 3:]], -1)
t0 = time.perf_counter()
q = f32(128) / f32(255)
out = b + (a - b) * q
print(time.perf_counter() - t0)
)";

void BM_FadeBesideNumpy(benchmark::State& state) {
    Document doc;
    doc.width = kWidth, doc.height = kHeight, doc.bit_depth = 32;
    Layer layer = doc.new_raster_layer("Background");
    *layer.tiles() = before_tiles();
    // The id is copied out before the layer is moved into the document; the loop uses it to
    // address that layer.
    const LayerId id = layer.id;
    doc.layers.push_back(std::move(layer));
    const auto script = bench::temp_folder() / "fade.py";
    // The unnamed stream closes at the end of this statement, so the script is fully on disk
    // before Python opens it.
    std::ofstream(script) << kFadePort;
    double mine = 0, theirs = 0;
    for (auto _ : state) {
        EditSession session(doc.clone());
        if (!session.execute(std::make_unique<ReplaceLayerTiles>(id, after_tiles(), "Invert")).ok()) {
            state.SkipWithError("the step did not run");
            return;
        }
        remember_fade_source(session, id, before_tiles(), "Invert");
        const auto t0 = std::chrono::steady_clock::now();
        const Status done = fade_last_operation(session, 0.5f, BlendMode::Normal);
        const auto t1 = std::chrono::steady_clock::now();
        if (!done.ok()) {
            state.SkipWithError(done.error().fmt().c_str());
            return;
        }
        mine += std::chrono::duration<double>(t1 - t0).count();
        const double peer =
            bench::time_reported_by_program({"/usr/bin/python3", script.string(), raw_before()}, bench::temp_folder() / "fade.out");
        if (peer < 0) {
            state.SkipWithError("python3 with numpy did not run");
            return;
        }
        theirs += peer;
    }
    const double n = double(state.iterations());
    state.counters["ours_ms"] = 1e3 * mine / n;
    state.counters["numpy_ms"] = 1e3 * theirs / n;
    state.counters["ratio_ours_to_numpy"] = mine / theirs;
}

BENCHMARK(BM_FadeBesideNumpy)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
}  // namespace orvane
