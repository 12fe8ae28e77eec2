// Saving and opening a 4096 × 4096 document of 8 layers as a document package, in MB/s of
// layer samples (32-bit floats), beside a plain LZ4 pass over the same bytes. The 8-bit
// document stores half floats; the 32-bit one byte-planar floats. The save of a
// 24-megapixel photograph (6000 × 4000, two layers) times itself and the plain LZ4 pass in
// the same iteration and prints both and their ratio, on one thread and on all; and the
// same photograph saved and opened beside the `lz4` program compressing its RGBA float
// bytes at level 1 into a file and expanding them again (to /dev/null: our open keeps
// its pixels in memory); the peer's file is flushed to disk between the timed parts, as
// ours is by the save itself. The same save alone, to its file and into memory, shows
// what the disk adds. The machine may be shared: run with --benchmark_repetitions=5
// and read the medians.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <lz4.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "base/parallel.h"
#include "composite/thumbnails.h"
#include "io/native/native_package.h"
#include "model/document.h"
#include "peer_run.h"
#include "photo_picture.h"

namespace orvane {
namespace {

constexpr uint32_t kSide = 4096;
constexpr int kLayers = 8;

// Smooth ramps with a little structure: compressible like photographs, not like zeros.
Document make_document(uint8_t bit_depth) {
    Document doc;
    doc.name = "bench";
    doc.width = doc.height = kSide;
    doc.bit_depth = bit_depth;
    for (int l = 0; l < kLayers; ++l) {
        LayerProps props;
        props.name = "Layer " + std::to_string(l);
        Layer layer(props, LayerId{uint64_t(l + 1)}, TileMap{});
        TileMap& tiles = *layer.tiles();
        for (int32_t ty = 0; ty < int32_t(kSide / kTileSize); ++ty)
            for (int32_t tx = 0; tx < int32_t(kSide / kTileSize); ++tx) {
                float* t = tiles.tile_mut(tx, ty);
                for (int32_t y = 0; y < kTileSize; ++y)
                    for (int32_t x = 0; x < kTileSize; ++x) {
                        float* p = t + (size_t(y) * kTileSize + size_t(x)) * 4;
                        const float gx = float(tx * kTileSize + x) / float(kSide);
                        const float gy = float(ty * kTileSize + y) / float(kSide);
                        p[0] = gx;
                        p[1] = gy * float(l + 1) / float(kLayers);
                        p[2] = float((x ^ y) & 15) / 15.f;
                        p[3] = l == 0 ? 1.f : 0.5f + 0.5f * gx;
                    }
            }
        doc.layers.push_back(std::move(layer));
    }
    doc.next_id = kLayers + 1;
    return doc;
}

const Document& document(uint8_t bit_depth) {
    static const Document eight = make_document(8);
    static const Document deep = make_document(32);
    return bit_depth == 8 ? eight : deep;
}

int64_t sample_bytes() { return int64_t(kSide) * kSide * 4 * int64_t(sizeof(float)) * kLayers; }

// The files of this run (the package and the peer's gigabyte of floats) stay in the
// run's own folder, which goes when the program ends.
struct ScratchRemoval {
    ~ScratchRemoval() {
        std::error_code ec;
        std::filesystem::remove_all(bench::temp_folder(), ec);
    }
};

std::filesystem::path scratch() {
    const std::filesystem::path dir = bench::temp_folder();  // made before the removal, so removed while it still stands
    static ScratchRemoval removal;
    return dir;
}

std::filesystem::path bench_path() { return scratch() / "bench.orvane"; }

void BM_SaveNativeFile(benchmark::State& state) {
    const Document& doc = document(uint8_t(state.range(0)));
    for (auto _ : state) {
        const Status s = save_native_document(doc, bench_path());
        if (!s.ok()) state.SkipWithError(s.error().fmt().c_str());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * sample_bytes());
    state.counters["file_MB"] = double(std::filesystem::file_size(bench_path())) / 1e6;
}
BENCHMARK(BM_SaveNativeFile)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenNativeFile(benchmark::State& state) {
    const Document& doc = document(uint8_t(state.range(0)));
    if (!save_native_document(doc, bench_path()).ok()) state.SkipWithError("save failed");
    for (auto _ : state) {
        auto opened = open_native_document(bench_path());
        if (!opened.ok()) state.SkipWithError(opened.error().fmt().c_str());
        benchmark::DoNotOptimize(opened);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * sample_bytes());
}
BENCHMARK(BM_OpenNativeFile)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond)->UseRealTime();

// One LZ4 block per tile over the tiles' raw float bytes of every layer, one thread, no
// planes; the compressed size.
size_t plain_lz4_pass(const Document& doc) {
    std::vector<char> out(size_t(LZ4_compressBound(int(kColorTileFloats * sizeof(float)))));
    size_t total = 0;
    for (const Layer& l : doc.layers)
        for (const auto& [coord, tile] : l.tiles()->tiles())
            total += size_t(LZ4_compress_default(reinterpret_cast<const char*>(tile->floats()), out.data(),
                                                 int(kColorTileFloats * sizeof(float)), int(out.size())));
    return total;
}

void BM_PlainLz4Compress(benchmark::State& state) {
    const Document& doc = document(8);
    for (auto _ : state) benchmark::DoNotOptimize(plain_lz4_pass(doc));
    state.SetBytesProcessed(int64_t(state.iterations()) * sample_bytes());
}
BENCHMARK(BM_PlainLz4Compress)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainLz4Decompress(benchmark::State& state) {
    const Document& doc = document(8);
    std::vector<std::vector<char>> blocks;
    for (const Layer& l : doc.layers)
        for (const auto& [coord, tile] : l.tiles()->tiles()) {
            std::vector<char> b(size_t(LZ4_compressBound(int(kColorTileFloats * sizeof(float)))));
            const int n = LZ4_compress_default(reinterpret_cast<const char*>(tile->floats()), b.data(),
                                               int(kColorTileFloats * sizeof(float)), int(b.size()));
            b.resize(size_t(n));
            blocks.push_back(std::move(b));
        }
    std::vector<char> raw(kColorTileFloats * sizeof(float));
    for (auto _ : state) {
        for (const auto& b : blocks)
            benchmark::DoNotOptimize(LZ4_decompress_safe(b.data(), raw.data(), int(b.size()), int(raw.size())));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * sample_bytes());
}
BENCHMARK(BM_PlainLz4Decompress)->Unit(benchmark::kMillisecond)->UseRealTime();

// An 8-bit 6000 × 4000 photograph with a partly transparent Multiply layer above it.
const Document& photo_document() {
    static const Document doc = [] {
        constexpr int32_t kWidth = 6000, kHeight = 4000;
        Document d;
        d.name = "photo";
        d.width = kWidth;
        d.height = kHeight;
        d.bit_depth = 8;
        Layer background = d.new_raster_layer("Background");
        *background.tiles() = bench::photo_tiles(kWidth, kHeight);
        d.layers.push_back(std::move(background));
        Layer shade = d.new_raster_layer("Shade");
        for (int32_t ty = 0; ty * kTileSize < kHeight; ++ty)
            for (int32_t tx = 0; tx * kTileSize < kWidth; ++tx) {
                float* t = shade.tiles()->tile_mut(tx, ty);
                for (int32_t y = 0; y < kTileSize; ++y)
                    for (int32_t x = 0; x < kTileSize; ++x) {
                        float* p = t + (size_t(y) * kTileSize + size_t(x)) * 4;
                        const int32_t gx = tx * kTileSize + x, gy = ty * kTileSize + y;
                        p[0] = 0.9f, p[1] = float(gy % 256) / 255.f, p[2] = float(gx % 200) / 255.f;
                        p[3] = gx < kWidth && gy < kHeight ? float((gx / 7 + gy / 5) % 256) / 255.f : 0.f;
                    }
            }
        shade.props.blend_mode = BlendMode::Multiply;
        d.layers.push_back(std::move(shade));
        return d;
    }();
    return doc;
}

void BM_SavePhotoPackageBesidePlainLz4(benchmark::State& state) {
    const auto workers = size_t(state.range(0));
    std::optional<ScopedPoolSize> pool;
    if (workers > 0) pool.emplace(workers);
    const Document& doc = photo_document();
    using Clock = std::chrono::steady_clock;
    double ours = 0, peer = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const Status saved = save_native_document(doc, bench_path());
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(plain_lz4_pass(doc));
        const auto t2 = Clock::now();
        if (!saved.ok()) {
            state.SkipWithError(saved.error().fmt().c_str());
            return;
        }
        ours += std::chrono::duration<double>(t1 - t0).count();
        peer += std::chrono::duration<double>(t2 - t1).count();
    }
    const double n = double(state.iterations());
    state.counters["ours_ms"] = 1e3 * ours / n;
    state.counters["lz4_ms"] = 1e3 * peer / n;
    state.counters["ratio_ours_to_lz4"] = ours / peer;
    state.counters["file_MB"] = double(std::filesystem::file_size(bench_path())) / 1e6;
}
// The photograph's layers as one file of RGBA floats, row by row, layer after layer (what
// `lz4` reads), and that file compressed by `lz4 -1` (what `lz4 -d` reads). Empty paths
// when the program is missing.
struct Lz4PeerFiles {
    std::filesystem::path raw, packed;
};

const Lz4PeerFiles& lz4_peer_files() {
    static const Lz4PeerFiles files = [] {
        const Document& doc = photo_document();
        Lz4PeerFiles f{scratch() / "photo.rgba", scratch() / "photo.rgba.lz4"};
        std::ofstream out(f.raw, std::ios::binary);
        std::vector<float> row(size_t(doc.width) * 4);
        for (const Layer& layer : doc.layers)
            for (int32_t y = 0; y < int32_t(doc.height); ++y) {
                for (int32_t tx = 0; tx * kTileSize < int32_t(doc.width); ++tx) {
                    const float* t = layer.tiles()->tile(tx, tile_of(y));
                    const int32_t w = std::min<int32_t>(kTileSize, int32_t(doc.width) - tx * kTileSize);
                    float* dst = row.data() + size_t(tx) * kTileSize * 4;
                    if (t)
                        std::memcpy(dst, t + size_t(in_tile(y)) * kTileSize * 4, size_t(w) * 16);
                    else
                        std::memset(dst, 0, size_t(w) * 16);
                }
                out.write(reinterpret_cast<const char*>(row.data()), std::streamsize(row.size() * sizeof(float)));
            }
        out.close();
        if (bench::time_program({"lz4", "-1", "-f", "-q", f.raw.string(), f.packed.string()}) < 0) return Lz4PeerFiles{};
        return f;
    }();
    return files;
}

// Waits until the file's written bytes are on disk (untimed housekeeping between runs).
void flush_to_disk(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

void BM_PhotoPackageBesideLz4Program(benchmark::State& state) {
    const auto workers = size_t(state.range(0));
    std::optional<ScopedPoolSize> pool;
    if (workers > 0) pool.emplace(workers);
    const Document& doc = photo_document();
    const Lz4PeerFiles& peer = lz4_peer_files();
    if (peer.raw.empty()) {
        state.SkipWithError("the lz4 program did not run");
        return;
    }
    const std::filesystem::path packed = scratch() / "photo.again.lz4";
    using Clock = std::chrono::steady_clock;
    double save = 0, lz4_1 = 0, open = 0, lz4_d = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const Status saved = save_native_document(doc, bench_path());
        const auto t1 = Clock::now();
        const double peer_save = bench::time_program({"lz4", "-1", "-f", "-q", peer.raw.string(), packed.string()});
        // The peer's output goes to disk before anything else is timed: otherwise its
        // write-back shares the disk with the next timed save, which waits for its own.
        flush_to_disk(packed);
        const auto t2 = Clock::now();
        auto opened = open_native_document(bench_path());
        const auto t3 = Clock::now();
        const double peer_open = bench::time_program({"lz4", "-d", "-f", "-q", peer.packed.string(), "/dev/null"});
        if (!saved.ok() || !opened.ok() || peer_save < 0 || peer_open < 0) {
            state.SkipWithError("a save, an open or an lz4 run failed");
            return;
        }
        benchmark::DoNotOptimize(opened);
        save += std::chrono::duration<double>(t1 - t0).count();
        open += std::chrono::duration<double>(t3 - t2).count();
        lz4_1 += peer_save;
        lz4_d += peer_open;
    }
    const double n = double(state.iterations());
    state.counters["save_ms"] = 1e3 * save / n;
    state.counters["lz4_1_ms"] = 1e3 * lz4_1 / n;
    state.counters["ratio_save_to_lz4_1"] = save / lz4_1;
    state.counters["open_ms"] = 1e3 * open / n;
    state.counters["lz4_d_ms"] = 1e3 * lz4_d / n;
    state.counters["ratio_open_to_lz4_d"] = open / lz4_d;
}
BENCHMARK(BM_PhotoPackageBesideLz4Program)
    ->ArgNames({"workers"})
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// The photograph's save alone, to its file and into memory: the file's time less the
// memory's is what the disk and the safe save's flush add.
void BM_SavePhotoPackage(benchmark::State& state) {
    const auto workers = size_t(state.range(0));
    std::optional<ScopedPoolSize> pool;
    if (workers > 0) pool.emplace(workers);
    const Document& doc = photo_document();
    for (auto _ : state) {
        const Status s = save_native_document(doc, bench_path());
        if (!s.ok()) state.SkipWithError(s.error().fmt().c_str());
    }
}
BENCHMARK(BM_SavePhotoPackage)->ArgNames({"workers"})->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WritePhotoPackageToMemory(benchmark::State& state) {
    const auto workers = size_t(state.range(0));
    std::optional<ScopedPoolSize> pool;
    if (workers > 0) pool.emplace(workers);
    const Document& doc = photo_document();
    std::vector<uint8_t> bytes;
    for (auto _ : state) {
        bytes.clear();
        const Status s = write_native_bytes(doc, bytes);
        if (!s.ok()) state.SkipWithError(s.error().fmt().c_str());
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_WritePhotoPackageToMemory)
    ->ArgNames({"workers"})
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The package's thumbnail of the same photograph alone.
void BM_PhotoThumbnail(benchmark::State& state) {
    const auto workers = size_t(state.range(0));
    std::optional<ScopedPoolSize> pool;
    if (workers > 0) pool.emplace(workers);
    const Document& doc = photo_document();
    for (auto _ : state) benchmark::DoNotOptimize(render_document_thumbnail_rgba8(doc, kNativeThumbnailSide));
}
BENCHMARK(BM_PhotoThumbnail)->ArgNames({"workers"})->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK(BM_SavePhotoPackageBesidePlainLz4)
    ->ArgNames({"workers"})
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace orvane
