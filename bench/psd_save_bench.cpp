// Saving an 8000 × 6000 document of 16 partly transparent 8-bit layers as a PSD file
// (PackBits channels, merged image) beside ImageMagick writing the same 16 layers and a
// merged image as a PSD with RLE compression, run as a child process from raw RGBA files
// in a temporary folder (with a resource policy of its own that lets ImageMagick hold
// them). Each iteration times both; the counters give each one's
// milliseconds and their ratio. Arguments: the pool size (0 = all threads) and the
// canvas divisor (1 = the full 8000 × 6000; larger values shrink both sides alike for a
// machine with less memory). The machine may be shared: run with
// --benchmark_repetitions=3 and read the medians.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/parallel.h"
#include "io/psd/psd_writer.h"
#include "model/document.h"
#include "peer_run.h"

namespace orvane {
namespace {

using bench::temp_folder;
using bench::time_program;

constexpr uint32_t kWidth = 8000, kHeight = 6000;
constexpr int kLayers = 16;
constexpr int kDistinctLayers = 4;  // layer i looks like layer i mod 4: four raw files
constexpr int kTileKinds = 8;

int tile_kind(int layer, int32_t tx, int32_t ty) { return (tx * 3 + ty + layer % kDistinctLayers) % kTileKinds; }

// The 8-bit RGBA sample c of a tile of `kind` at (ix, iy) inside the tile.
uint8_t sample(int kind, int32_t ix, int32_t iy, int c) {
    switch (c) {
        case 0: return uint8_t((ix * (kind + 1)) ^ iy);
        case 1: return uint8_t(iy * 2 + kind * 29);
        case 2: return uint8_t((ix + iy) / 2 + kind * 13);
        default: return uint8_t(96 + (kind * 19 + ix / 4 + iy / 8) % 150);
    }
}

ColorTileRef make_tile(int kind) {
    auto tile = make_zero_tile<kColorTileFloats>();
    float* f = tile->floats();
    for (int32_t iy = 0; iy < kTileSize; ++iy)
        for (int32_t ix = 0; ix < kTileSize; ++ix)
            for (int c = 0; c < 4; ++c)
                f[(size_t(iy) * kTileSize + size_t(ix)) * 4 + size_t(c)] = float(sample(kind, ix, iy, c)) / 255.f;
    return tile;
}

struct Fixture {
    Document doc;
    std::vector<std::string> magick_args;  // ImageMagick's command without its output
    bool ok = true;
};

// The files of this run take gigabytes: the folder goes when the program ends.
struct TempFolderRemoval {
    ~TempFolderRemoval() {
        std::error_code ec;
        std::filesystem::remove_all(temp_folder(), ec);
    }
};

const Fixture& fixture(uint32_t divisor) {
    (void)temp_folder();  // made before the removal, so removed while it still stands
    static TempFolderRemoval removal;
    static std::map<uint32_t, Fixture> made;
    if (auto it = made.find(divisor); it != made.end()) return it->second;
    Fixture& f = made[divisor];
    const uint32_t w = kWidth / divisor, h = kHeight / divisor;
    f.doc.name = "bench";
    f.doc.width = w;
    f.doc.height = h;
    std::array<ColorTileRef, kTileKinds> tiles;
    for (int k = 0; k < kTileKinds; ++k) tiles[size_t(k)] = make_tile(k);
    const int32_t cols = int32_t((w + kTileSize - 1) / kTileSize), rows = int32_t((h + kTileSize - 1) / kTileSize);
    for (int i = 0; i < kLayers; ++i) {
        Layer layer = f.doc.new_raster_layer("Layer " + std::to_string(i + 1));
        for (int32_t ty = 0; ty < rows; ++ty)
            for (int32_t tx = 0; tx < cols; ++tx) layer.tiles()->put_tile(tx, ty, tiles[size_t(tile_kind(i, tx, ty))]);
        // The canvas edge tiles hold pixels past the canvas; the file keeps only the canvas.
        *layer.tiles() = layer.tiles()->copy_rect(Rect{0, 0, int32_t(w), int32_t(h)});
        f.doc.layers.push_back(std::move(layer));
    }
    // The same layers as raw RGBA for ImageMagick; its first image is the file's merged one.
    std::vector<std::string> raws;
    for (int d = 0; d < kDistinctLayers; ++d) {
        const auto path = temp_folder() / ("layer" + std::to_string(d) + ".rgba");
        std::ofstream out(path, std::ios::binary);
        std::vector<uint8_t> row(size_t(w) * 4);
        for (uint32_t y = 0; y < h; ++y) {
            for (uint32_t x = 0; x < w; ++x)
                for (int c = 0; c < 4; ++c)
                    row[size_t(x) * 4 + size_t(c)] =
                        sample(tile_kind(d, int32_t(x) / kTileSize, int32_t(y) / kTileSize), int32_t(x) % kTileSize,
                               int32_t(y) % kTileSize, c);
            out.write(reinterpret_cast<const char*>(row.data()), std::streamsize(row.size()));
        }
        f.ok = f.ok && out.good();
        raws.push_back("rgba:" + path.string());
    }
    // Debian's ImageMagick policy caps its pixel cache at 256 MiB of memory and 1 GiB of
    // disk, too little for 17 images of this size: a policy of this run raises the caps.
    const auto policy = temp_folder() / "policy.xml";
    std::ofstream(policy) << "<policymap>\n"
                             "  <policy domain=\"resource\" name=\"memory\" value=\"8GiB\"/>\n"
                             "  <policy domain=\"resource\" name=\"map\" value=\"16GiB\"/>\n"
                             "  <policy domain=\"resource\" name=\"disk\" value=\"32GiB\"/>\n"
                             "  <policy domain=\"resource\" name=\"area\" value=\"1GP\"/>\n"
                             "</policymap>\n";
    setenv("MAGICK_CONFIGURE_PATH", temp_folder().c_str(), 1);
    f.magick_args = {"/usr/bin/convert", "-size", std::to_string(w) + "x" + std::to_string(h), "-depth", "8", raws[0]};
    for (int i = 0; i < kLayers; ++i) f.magick_args.push_back(raws[size_t(i % kDistinctLayers)]);
    f.magick_args.insert(f.magick_args.end(), {"-compress", "RLE"});
    return f;
}

void BM_SavePsdSixteenLayersBesideImageMagick(benchmark::State& state) {
    const auto workers = size_t(state.range(0));
    std::optional<ScopedPoolSize> pool;
    if (workers > 0) pool.emplace(workers);
    const Fixture& f = fixture(uint32_t(state.range(1)));
    if (!f.ok) {
        state.SkipWithError("the raw layer files could not be written");
        return;
    }
    using Clock = std::chrono::steady_clock;
    double ours = 0, peer = 0;
    const auto ours_path = temp_folder() / "ours.psd";
    const auto magick_path = temp_folder() / "magick.psd";
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const Status saved = save_psd_document(f.doc, ours_path);
        const auto t1 = Clock::now();
        std::vector<std::string> args = f.magick_args;
        args.push_back(magick_path.string());
        const double magick = time_program(args);
        if (!saved.ok() || magick < 0) {
            state.SkipWithError("our save or ImageMagick's failed (imagemagick)");
            return;
        }
        ours += std::chrono::duration<double>(t1 - t0).count();
        peer += magick;
    }
    const double n = double(state.iterations());
    state.counters["ours_ms"] = 1e3 * ours / n;
    state.counters["imagemagick_ms"] = 1e3 * peer / n;
    state.counters["ratio_ours_to_imagemagick"] = ours / peer;
    state.counters["file_mb"] = double(std::filesystem::file_size(ours_path)) / 1e6;
    state.counters["imagemagick_file_mb"] = double(std::filesystem::file_size(magick_path)) / 1e6;
}
BENCHMARK(BM_SavePsdSixteenLayersBesideImageMagick)
    ->ArgNames({"workers", "divisor"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({0, 2})
    ->Args({0, 4})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace
}  // namespace orvane
