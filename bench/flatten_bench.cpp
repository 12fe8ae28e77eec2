// Flatten Image of eight 2048 × 2048 layers (Normal, partly transparent, 8-bit values)
// beside libvips' `vips composite` of the same eight images with mode over, run as a child
// process on vips' own uncompressed format in a temporary folder. Each iteration times
// both; the counters give each one's milliseconds and their ratio. Argument: the pool
// size (0 = all threads). The machine may be shared: run with --benchmark_repetitions=3
// and read the medians.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "base/parallel.h"
#include "commands/layer_merging.h"
#include "io/flat/png_file.h"
#include "peer_run.h"

namespace orvane {
namespace {

using bench::temp_folder;
using bench::time_program;

constexpr int32_t kSide = 2048;
constexpr int kLayers = 8;

// Layer i's 8-bit RGBA sample c at (x, y): colour stripes per layer, alpha from 96 to 250
// with fully transparent holes so that every layer shows through the next.
uint8_t sample(int i, int32_t x, int32_t y, int c) {
    if (c == 3) return ((x / 64 + y / 64 + i) % 5 == 0) ? 0 : uint8_t(96 + 22 * i);
    return uint8_t((x * (c + 1) + y * (i + 2) + 37 * i) % 256);
}

struct Fixture {
    Document doc;
    std::vector<std::string> vips_inputs;  // bottom first, as vips composites them
    bool ok = true;
};

// The document and the same layers as vips images (PNG written by us, turned into vips'
// format once so the timed run reads raw pixels).
const Fixture& fixture() {
    static const Fixture f = [] {
        Fixture out;
        out.doc.name = "bench";
        out.doc.width = kSide;
        out.doc.height = kSide;
        std::vector<uint8_t> rgba(size_t(kSide) * kSide * 4);
        for (int i = 0; i < kLayers; ++i) {
            Layer layer = out.doc.new_raster_layer("Layer " + std::to_string(i + 1));
            for (int32_t y = 0; y < kSide; ++y)
                for (int32_t x = 0; x < kSide; ++x) {
                    uint8_t* s = &rgba[(size_t(y) * kSide + size_t(x)) * 4];
                    for (int c = 0; c < 4; ++c) s[c] = sample(i, x, y, c);
                    if (s[3] == 0) continue;
                    layer.tiles()->write_pixel(x, y, Rgba{s[0] / 255.f, s[1] / 255.f, s[2] / 255.f, s[3] / 255.f});
                }
            out.doc.layers.push_back(std::move(layer));
            PngEncodeInput in;
            in.width = kSide;
            in.height = kSide;
            in.samples8 = rgba;
            const Result<std::vector<uint8_t>> png = encode_png(in);
            const std::filesystem::path png_path = temp_folder() / ("layer" + std::to_string(i) + ".png");
            const std::filesystem::path v_path = temp_folder() / ("layer" + std::to_string(i) + ".v");
            if (png) {
                std::ofstream file(png_path, std::ios::binary);
                file.write(reinterpret_cast<const char*>(png->data()), std::streamsize(png->size()));
            }
            out.ok = out.ok && png && time_program({"vips", "copy", png_path.string(), v_path.string()}) >= 0;
            out.vips_inputs.push_back(v_path.string());
        }
        return out;
    }();
    return f;
}

double time_vips_composite(const Fixture& f) {
    std::string inputs, modes;
    for (const std::string& in : f.vips_inputs) inputs += (inputs.empty() ? "" : " ") + in;
    // The command line takes the blend modes by number: VIPS_BLEND_MODE_OVER is 2.
    for (int i = 1; i < kLayers; ++i) modes += (modes.empty() ? "" : " ") + std::string("2");
    return time_program({"vips", "composite", inputs, (temp_folder() / "flat.v").string(), modes});
}

void BM_FlattenEightLayersBesideVipsComposite(benchmark::State& state) {
    const auto workers = size_t(state.range(0));
    std::optional<ScopedPoolSize> pool;
    if (workers > 0) pool.emplace(workers);
    const Fixture& f = fixture();
    if (!f.ok) {
        state.SkipWithError("vips did not make the fixture (libvips-tools)");
        return;
    }
    using Clock = std::chrono::steady_clock;
    double ours = 0, peer = 0;
    for (auto _ : state) {
        EditSession session(f.doc.clone());  // tiles shared: no pixel is copied
        const auto t0 = Clock::now();
        const Status flattened = flatten_image(session);
        const auto t1 = Clock::now();
        const double vips = time_vips_composite(f);
        if (!flattened.ok() || vips < 0) {
            state.SkipWithError("flatten or vips composite failed");
            return;
        }
        ours += std::chrono::duration<double>(t1 - t0).count();
        peer += vips;
    }
    bench::report_beside_vips(state, ours, peer);
}
BENCHMARK(BM_FlattenEightLayersBesideVipsComposite)
    ->ArgNames({"workers"})
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

}  // namespace
}  // namespace orvane
