// The layer-tree commands on a 6000 × 4000 canvas beside peers on the same input, each
// peer run as a child process in a temporary folder:
// - Merge Layers of eight layers beside `vips composite` (mode over) of the same eight
//   8-bit images in vips' own format;
// - Apply Layer Mask beside numpy multiplying the alpha plane by the mask (numpy times only
//   its own multiply, after loading the raw float planes);
// - Grow from one seed pixel beside OpenCV's floodFill (fixed range, 4-connected, ±32
//   levels) on the same 8-bit picture (OpenCV times only the fill).
// Each iteration times both; the counters give each one's milliseconds and their ratio.
// Argument: the pool size (0 = all threads). The machine may be shared: run with
// --benchmark_repetitions=3 and read the medians. Needs about 2 GB of memory.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "base/parallel.h"
#include "io/flat/png_file.h"
#include "layers/grow_selection.h"
#include "layers/layer_masks.h"
#include "layers/layer_tree_commands.h"
#include "peer_run.h"

namespace orvane {
namespace {

using bench::temp_folder;
using bench::time_program;
using Clock = std::chrono::steady_clock;

constexpr int32_t kWidth = 6000, kHeight = 4000;
constexpr int kLayers = 8;
constexpr const char* kPython = "/usr/bin/python3";

// Picture k's 8-bit RGBA sample c at (x, y): stripes, alpha 96 … 250 with transparent holes.
uint8_t sample(int k, int32_t x, int32_t y, int c) {
    if (c == 3) return ((x / 64 + y / 64 + k) % 5 == 0) ? 0 : uint8_t(96 + 77 * k);
    return uint8_t((x * (c + 1) + y * (k + 2) + 37 * k) % 256);
}

struct Picture {
    TileMap tiles;
    std::vector<uint8_t> rgba;  // 8-bit, row by row
};

Picture make_picture(int k) {
    Picture p;
    p.rgba.resize(size_t(kWidth) * kHeight * 4);
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x) {
            uint8_t* s = &p.rgba[(size_t(y) * kWidth + size_t(x)) * 4];
            for (int c = 0; c < 4; ++c) s[c] = sample(k, x, y, c);
            if (s[3] != 0) p.tiles.write_pixel(x, y, Rgba{s[0] / 255.f, s[1] / 255.f, s[2] / 255.f, s[3] / 255.f});
        }
    return p;
}

// The two pictures every benchmark draws on (eight layers share their tiles).
const std::vector<Picture>& pictures() {
    static const std::vector<Picture> made = {make_picture(0), make_picture(1)};
    return made;
}

Document canvas_document() {
    Document doc;
    doc.name = "bench";
    doc.width = kWidth;
    doc.height = kHeight;
    return doc;
}

std::filesystem::path vips_image(int k) {
    const std::filesystem::path png_path = temp_folder() / ("p" + std::to_string(k) + ".png");
    const std::filesystem::path v_path = temp_folder() / ("p" + std::to_string(k) + ".v");
    if (std::filesystem::exists(v_path)) return v_path;
    PngEncodeInput in;
    in.width = kWidth;
    in.height = kHeight;
    in.samples8 = pictures()[size_t(k)].rgba;
    const Result<std::vector<uint8_t>> png = encode_png(in);
    if (!png) return {};
    std::ofstream(png_path, std::ios::binary).write(reinterpret_cast<const char*>(png->data()), std::streamsize(png->size()));
    return time_program({"vips", "copy", png_path.string(), v_path.string()}) < 0 ? std::filesystem::path() : v_path;
}

// The milliseconds a python peer prints as its last line; negative when it failed.
double python_ms(const std::string& script, const std::vector<std::string>& args) {
    std::string command = std::string(kPython) + " -c '" + script + "'";
    for (const std::string& a : args) command += " '" + a + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return -1.0;
    char line[256] = {};
    double ms = -1.0;
    while (std::fgets(line, sizeof line, pipe) != nullptr) ms = std::atof(line);
    return pclose(pipe) == 0 ? ms : -1.0;
}

void write_floats(const std::filesystem::path& path, const std::vector<float>& values) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(values.data()), std::streamsize(values.size() * sizeof(float)));
}

void report(benchmark::State& state, double ours, double peer, const char* peer_name) {
    const double n = double(state.iterations());
    state.counters["ours_ms"] = 1e3 * ours / n;
    state.counters[std::string(peer_name) + "_ms"] = 1e3 * peer / n;
    state.counters[std::string("ratio_ours_to_") + peer_name] = ours / peer;
}

void BM_MergeEightLayersBesideVipsComposite(benchmark::State& state) {
    std::optional<ScopedPoolSize> pool;
    if (state.range(0) > 0) pool.emplace(size_t(state.range(0)));
    Document doc = canvas_document();
    std::string inputs, modes;
    for (int i = 0; i < kLayers; ++i) {
        Layer layer = doc.new_raster_layer("Layer " + std::to_string(i + 1));
        layer.content = pictures()[size_t(i % 2)].tiles;
        doc.layers.push_back(std::move(layer));
        const std::filesystem::path v = vips_image(i % 2);
        if (v.empty()) {
            state.SkipWithError("vips did not make the fixture (libvips-tools)");
            return;
        }
        inputs += (inputs.empty() ? "" : " ") + v.string();
        if (i > 0) modes += (modes.empty() ? "" : " ") + std::string("2");  // VIPS_BLEND_MODE_OVER
    }
    double ours = 0, peer = 0;
    for (auto _ : state) {
        EditSession session(doc.clone());
        select_all_layers(session, true);
        const auto t0 = Clock::now();
        const Result<bool> merged = merge_layers(session);
        const auto t1 = Clock::now();
        const double vips = time_program({"vips", "composite", inputs, (temp_folder() / "merged.v").string(), modes});
        if (!merged || !*merged || vips < 0) {
            state.SkipWithError("merge or vips composite failed");
            return;
        }
        ours += std::chrono::duration<double>(t1 - t0).count();
        peer += vips;
    }
    report(state, ours, peer, "vips");
}

void BM_ApplyLayerMaskBesideNumpy(benchmark::State& state) {
    std::optional<ScopedPoolSize> pool;
    if (state.range(0) > 0) pool.emplace(size_t(state.range(0)));
    const Picture& picture = pictures()[0];
    const Picture& grey = pictures()[1];
    Document doc = canvas_document();
    Layer layer = doc.new_raster_layer("Layer 1");
    layer.content = picture.tiles;
    // The mask: the second picture's alpha as opaque grey.
    Layer mask_layer = doc.new_raster_layer("Layer Mask");
    std::vector<float> rgba(size_t(kWidth) * kHeight * 4), mask(size_t(kWidth) * kHeight);
    for (size_t i = 0; i < mask.size(); ++i) {
        const float v = grey.rgba[i * 4 + 3] / 255.f;
        mask[i] = v;
        for (int c = 0; c < 4; ++c) rgba[i * 4 + size_t(c)] = picture.rgba[i * 4 + size_t(c)] / 255.f;
        mask_layer.tiles()->write_pixel(int32_t(i % kWidth), int32_t(i / kWidth), Rgba{v, v, v, 1.f});
    }
    layer.mask = LayerMask(std::move(mask_layer), 0.f);
    doc.layers.push_back(std::move(layer));
    const auto rgba_path = temp_folder() / "rgba.f32", mask_path = temp_folder() / "mask.f32";
    write_floats(rgba_path, rgba);
    write_floats(mask_path, mask);
    rgba = {};
    mask = {};
    const std::string script =
        "import sys, time, numpy as np\n"
        "w, h = int(sys.argv[3]), int(sys.argv[4])\n"
        "p = np.fromfile(sys.argv[1], dtype=np.float32).reshape(h, w, 4)\n"
        "m = np.fromfile(sys.argv[2], dtype=np.float32).reshape(h, w)\n"
        "t = time.perf_counter()\n"
        "p[..., 3] *= m\n"
        "print((time.perf_counter() - t) * 1e3)\n";
    double ours = 0, peer = 0;
    for (auto _ : state) {
        EditSession session(doc.clone());
        session.active_layer = session.document.layers[0].id;
        const auto t0 = Clock::now();
        const Status applied = apply_layer_mask(session);
        const auto t1 = Clock::now();
        const double numpy_ms =
            python_ms(script, {rgba_path.string(), mask_path.string(), std::to_string(kWidth), std::to_string(kHeight)});
        if (!applied.ok() || numpy_ms < 0) {
            state.SkipWithError("apply or numpy failed (python3-numpy)");
            return;
        }
        ours += std::chrono::duration<double>(t1 - t0).count();
        peer += numpy_ms / 1e3;
    }
    report(state, ours, peer, "numpy");
}

void BM_GrowBesideOpenCvFloodFill(benchmark::State& state) {
    std::optional<ScopedPoolSize> pool;
    if (state.range(0) > 0) pool.emplace(size_t(state.range(0)));
    // Opaque: the colour of the first picture, in soft bands so the fill reaches far.
    Document doc = canvas_document();
    Layer layer = doc.new_raster_layer("Background");
    std::vector<uint8_t> rgb(size_t(kWidth) * kHeight * 3);
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x) {
            const uint8_t v = uint8_t(((x / 400 + y / 300) % 3) * 60 + (x + y) % 16);
            uint8_t* p = &rgb[(size_t(y) * kWidth + size_t(x)) * 3];
            p[0] = v;
            p[1] = uint8_t(v / 2);
            p[2] = uint8_t(255 - v);
            layer.tiles()->write_pixel(x, y, Rgba{p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, 1.f});
        }
    doc.layers.push_back(std::move(layer));
    MaskTiles seed;
    seed.write_value(10, 10, 1.f);
    doc.selection = seed;
    const auto rgb_path = temp_folder() / "rgb.u8";
    std::ofstream(rgb_path, std::ios::binary).write(reinterpret_cast<const char*>(rgb.data()), std::streamsize(rgb.size()));
    rgb = {};
    const std::string script =
        "import sys, time, numpy as np, cv2\n"
        "w, h = int(sys.argv[2]), int(sys.argv[3])\n"
        "img = np.fromfile(sys.argv[1], dtype=np.uint8).reshape(h, w, 3)\n"
        "mask = np.zeros((h + 2, w + 2), np.uint8)\n"
        "t = time.perf_counter()\n"
        "cv2.floodFill(img, mask, (10, 10), 0, (32, 32, 32), (32, 32, 32),"
        " 4 | cv2.FLOODFILL_FIXED_RANGE | cv2.FLOODFILL_MASK_ONLY | (1 << 8))\n"
        "print((time.perf_counter() - t) * 1e3)\n";
    double ours = 0, peer = 0;
    for (auto _ : state) {
        EditSession session(doc.clone());
        const auto t0 = Clock::now();
        const Status grown = grow_selection_by_color(session, true, 32.f / 255.f);
        const auto t1 = Clock::now();
        const double cv_ms = python_ms(script, {rgb_path.string(), std::to_string(kWidth), std::to_string(kHeight)});
        if (!grown.ok() || cv_ms < 0) {
            state.SkipWithError("grow or OpenCV failed (python3-opencv)");
            return;
        }
        ours += std::chrono::duration<double>(t1 - t0).count();
        peer += cv_ms / 1e3;
    }
    report(state, ours, peer, "opencv");
}

BENCHMARK(BM_MergeEightLayersBesideVipsComposite)->ArgNames({"workers"})->Arg(0)->Arg(1)
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_ApplyLayerMaskBesideNumpy)->ArgNames({"workers"})->Arg(0)->Arg(1)
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_GrowBesideOpenCvFloodFill)->ArgNames({"workers"})->Arg(0)
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace
}  // namespace orvane
