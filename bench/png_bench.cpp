// Opening a 24-megapixel PNG (6000 × 4000 RGB, 8 bits) as a document: decoding and the
// conversion into float tiles; and decoding alone. Beside `vips copy in.png out.v` on the
// same file in the same iteration (ratio printed), on one thread and on all. Exporting the
// same picture as PNG (rows filtered on the pool) beside libpng writing the same bytes row
// by row and `vips copy in.v out.png` with the same level and filters. The machine may be
// shared: run with --benchmark_repetitions=3 and read the medians.
#include <benchmark/benchmark.h>
#include <png.h>

#include <chrono>
#include <csetjmp>
#include <cstdio>
#include <optional>
#include <filesystem>
#include <fstream>
#include <vector>

#include "io/flat/image_decode.h"
#include "io/flat/png_file.h"
#include "io/flat/raster_open.h"
#include "base/parallel.h"
#include "peer_run.h"

namespace {

// One synthetic picture, built in memory on first use, feeds every benchmark here. Our own encoder
// writes it once to a PNG that the open and decode benchmarks read and vips copies, while the
// export benchmark encodes it straight from memory. Benchmarks with a peer time each side by hand
// inside the loop and publish the means as counters, because the framework's own time covers both
// sides together.
constexpr uint32_t kWidth = 6000, kHeight = 4000;

// The static buffer of 72,000,000 bytes lives to the end of the process, so the row pointers taken
// in libpng_export stay valid.
const std::vector<uint8_t>& picture() {
    static const std::vector<uint8_t> rgb = [] {
        std::vector<uint8_t> out(size_t(kWidth) * kHeight * 3);
        for (uint32_t y = 0; y < kHeight; ++y)
            for (uint32_t x = 0; x < kWidth; ++x) {
                uint8_t* p = &out[(size_t(y) * kWidth + x) * 3];
                // The casts keep the low 8 bits. At x = 5999, y = 3999 the middle channel is 249
                // and never wraps across the width, while the last is 53990 >> 4 = 3374, stored as
                // 46.
                p[0] = uint8_t(x ^ y), p[1] = uint8_t(x / 24), p[2] = uint8_t((x * 7 + y * 3) >> 4);
            }
        return out;
    }();
    return rgb;
}

orvane::PngEncodeInput picture_input() {
    orvane::PngEncodeInput in;
    in.width = kWidth;
    in.height = kHeight;
    in.channels = 3;
    in.samples8 = picture();
    return in;
}

// Written on the first call in each process, replacing a file left by an earlier run. The stream
// closes as the lambda returns, so the bytes are on file before a caller gets the path.
const std::filesystem::path& fixture() {
    static const std::filesystem::path path = [] {
        const auto bytes = orvane::encode_png(picture_input());
        const auto p = std::filesystem::temp_directory_path() / "orvane-png-bench-24mp.png";
        std::ofstream f(p, std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes->data()), std::streamsize(bytes->size()));
        return p;
    }();
    return path;
}

void BM_OpenPng24Mp(benchmark::State& state) {
    const auto& path = fixture();
    // Fetched before the loop, so that encoding the fixture is not timed.
    for (auto _ : state) {
        // The result is destroyed at the end of each pass, so releasing it counts in this
        // benchmark's time.
        auto doc = orvane::open_raster_image(path);
        benchmark::DoNotOptimize(doc.ok());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
}
// Wall time is needed because the default CPU time covers the main thread alone and would miss
// work done on the pool.
BENCHMARK(BM_OpenPng24Mp)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenPng24MpBesideVipsCopy(benchmark::State& state) {
    const auto workers = size_t(state.range(0));
    std::optional<orvane::ScopedPoolSize> pool;
    // With 0 no override is made and the pool keeps its usual size; otherwise the override lasts
    // until the function returns.
    if (workers > 0) pool.emplace(workers);
    const auto& path = fixture();
    const std::string copy = (orvane::bench::temp_folder() / "png-copy.v").string();
    using Clock = std::chrono::steady_clock;
    double ours = 0, peer = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        auto doc = orvane::open_raster_image(path);
        const auto t1 = Clock::now();
        // Read before the next line overwrites the result with an error.
        const bool opened = doc.ok();
        doc = orvane::CoreError::message("released");  // the tiles go before the peer runs
        const double vips = orvane::bench::time_vips({"copy", path.string(), copy});
        // A failed vips run returns a negative time, which must not reach the sums.
        if (!opened || vips < 0) {
            state.SkipWithError("open or vips copy failed (libvips-tools)");
            return;
        }
        ours += std::chrono::duration<double>(t1 - t0).count();
        peer += vips;
    }
    // The sums are in seconds: 0.6 and 1.2 over two passes give 300 ms, 600 ms and a ratio of 0.5.
    orvane::bench::report_beside_vips(state, ours, peer);
}
BENCHMARK(BM_OpenPng24MpBesideVipsCopy)
    ->ArgNames({"workers"})
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_DecodePng24Mp(benchmark::State& state) {
    const auto& path = fixture();
    for (auto _ : state) {
        auto img = orvane::decode_image_file(path);
        benchmark::DoNotOptimize(img.ok());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
}
BENCHMARK(BM_DecodePng24Mp)->Unit(benchmark::kMillisecond)->UseRealTime();

// libpng writing the picture row by row with our settings (level 6, every filter): the
// path export took before, giving the same bytes.
void append_png_bytes(png_structp png, png_bytep data, size_t length) {
    // The pointer is the vector given to png_set_write_fn; libpng calls this many times, each call
    // appending the next piece.
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}
// An empty function rather than null, since null selects libpng's default flush, which treats the
// pointer as a FILE.
void no_flush(png_structp) {}

bool libpng_write_step(png_structp png, png_infop info, png_bytepp rows) {
    // libpng reports errors by jumping back here, so this comes before the first call that can
    // fail. The vectors belong to the caller because a jump past their destructors would be
    // undefined.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, kWidth, kHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 6);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, info);
    return true;
}

std::vector<uint8_t> libpng_export() {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, append_png_bytes, no_flush);
    std::vector<png_bytep> rows(kHeight);
    for (uint32_t y = 0; y < kHeight; ++y)
        rows[y] = const_cast<png_bytep>(picture().data() + size_t(y) * kWidth * 3);
    // Partial output is dropped, so a failure shows up as a mismatch in the caller's comparison.
    if (!libpng_write_step(png, info, rows.data())) out.clear();
    png_destroy_write_struct(&png, &info);
    return out;
}

void BM_ExportPng24MpBesideLibpngAndVips(benchmark::State& state) {
    const auto workers = size_t(state.range(0));
    std::optional<orvane::ScopedPoolSize> pool;
    if (workers > 0) pool.emplace(workers);
    const auto in = picture_input();
    const std::string raw = (orvane::bench::temp_folder() / "png-export-in.v").string();
    const std::string written = (orvane::bench::temp_folder() / "png-export-out.png").string();
    // Converted once outside the timing, so the timed vips run does not decode a PNG.
    if (orvane::bench::time_vips({"copy", fixture().string(), raw}) < 0) {
        state.SkipWithError("vips copy failed (libvips-tools)");
        return;
    }
    using Clock = std::chrono::steady_clock;
    double ours = 0, libpng = 0, peer = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const auto png = orvane::encode_png(in);
        const auto t1 = Clock::now();
        // Runs on the calling thread whatever the worker count, so one reference serves both
        // settings.
        const auto reference = libpng_export();
        const auto t2 = Clock::now();
        const double vips = orvane::bench::time_vips({"copy", raw, written + "[compression=6,filter=all]"});
        // Every pass demands identical bytes, so a change to the encoder's level or filters needs
        // the same change in libpng_write_step.
        if (!png.ok() || *png != reference || vips < 0) {
            state.SkipWithError("export failed, differs from libpng's bytes, or vips failed");
            return;
        }
        ours += std::chrono::duration<double>(t1 - t0).count();
        libpng += std::chrono::duration<double>(t2 - t1).count();
        peer += vips;
    }
    orvane::bench::report_beside_vips(state, ours, peer);
    state.counters["libpng_ms"] = 1e3 * libpng / double(state.iterations());
    state.counters["ratio_ours_to_libpng"] = ours / libpng;
}
BENCHMARK(BM_ExportPng24MpBesideLibpngAndVips)
    ->ArgNames({"workers"})
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
