// Decode and encode of a synthetic 24-megapixel photo-like image with the own JPEG codec,
// beside libjpeg-turbo on the same data in the same run: its library as djpeg and cjpeg call
// it, and the djpeg and cjpeg programs themselves on the same files. The own/peer time ratios
// and the file sizes are printed at the end. libjpeg-turbo is loaded at run time
// (libjpeg.so.62) so that the benchmark needs no link option of its own; without it the
// library rows are skipped, and without the programs their rows. BM_DecodeBesideDjpeg runs
// the own decoder and djpeg in turn within each iteration, for a machine shared with others.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <jpeglib.h>

#include "io/jpeg/jpeg_decode.h"
#include "io/jpeg/jpeg_encode.h"
#include "io/jpeg/jpeg_quant.h"
#include "io/raster_export.h"
#include "commands/core_startup.h"
#include "model/document_open.h"
#include "base/parallel.h"
#include "base/recycled_memory.h"
#include "peer_run.h"

extern char** environ;

namespace {

constexpr uint32_t kWidth = 6000, kHeight = 4000;

const std::vector<uint8_t>& photo() {
    static const std::vector<uint8_t> px = [] {
        std::vector<uint8_t> p(size_t(kWidth) * kHeight * 3);
        uint32_t seed = 99;
        for (uint32_t y = 0; y < kHeight; ++y)
            for (uint32_t x = 0; x < kWidth; ++x) {
                seed = seed * 1103515245u + 12345u;
                const int noise = int((seed >> 16) % 7) - 3;
                const double u = double(x) / kWidth, v = double(y) / kHeight;
                const double ripple = 25 * std::sin(x * 0.013 + 3 * v) * std::cos(y * 0.021);
                const bool edge = ((x / 311) + (y / 173)) % 4 == 0;
                uint8_t* q = &p[(size_t(y) * kWidth + x) * 3];
                q[0] = uint8_t(std::clamp(int(70 + 140 * u + ripple) + noise + (edge ? 35 : 0), 0, 255));
                q[1] = uint8_t(std::clamp(int(60 + 120 * v + 0.5 * ripple) + noise, 0, 255));
                q[2] = uint8_t(std::clamp(int(190 - 120 * u * v - ripple) + noise - (edge ? 40 : 0), 0, 255));
            }
        return p;
    }();
    return px;
}

// The libjpeg functions the benchmark calls, found by name in the shared library.
struct Turbo {
    decltype(&jpeg_std_error) std_error = nullptr;
    decltype(&jpeg_CreateCompress) create_compress = nullptr;
    decltype(&jpeg_set_defaults) set_defaults = nullptr;
    decltype(&jpeg_set_quality) set_quality = nullptr;
    decltype(&jpeg_add_quant_table) add_quant_table = nullptr;
    decltype(&jpeg_mem_dest) mem_dest = nullptr;
    decltype(&jpeg_start_compress) start_compress = nullptr;
    decltype(&jpeg_write_scanlines) write_scanlines = nullptr;
    decltype(&jpeg_finish_compress) finish_compress = nullptr;
    decltype(&jpeg_destroy_compress) destroy_compress = nullptr;
    decltype(&jpeg_CreateDecompress) create_decompress = nullptr;
    decltype(&jpeg_mem_src) mem_src = nullptr;
    decltype(&jpeg_read_header) read_header = nullptr;
    decltype(&jpeg_start_decompress) start_decompress = nullptr;
    decltype(&jpeg_read_scanlines) read_scanlines = nullptr;
    decltype(&jpeg_finish_decompress) finish_decompress = nullptr;
    decltype(&jpeg_destroy_decompress) destroy_decompress = nullptr;
    bool ok = false;
};

const Turbo& turbo() {
    static const Turbo t = [] {
        Turbo r;
        void* lib = dlopen("libjpeg.so.62", RTLD_NOW | RTLD_LOCAL);
        if (!lib) return r;
        auto get = [&](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
            return fn != nullptr;
        };
        r.ok = get(r.std_error, "jpeg_std_error") && get(r.create_compress, "jpeg_CreateCompress") &&
               get(r.set_defaults, "jpeg_set_defaults") && get(r.set_quality, "jpeg_set_quality") &&
               get(r.add_quant_table, "jpeg_add_quant_table") &&
               get(r.mem_dest, "jpeg_mem_dest") && get(r.start_compress, "jpeg_start_compress") &&
               get(r.write_scanlines, "jpeg_write_scanlines") && get(r.finish_compress, "jpeg_finish_compress") &&
               get(r.destroy_compress, "jpeg_destroy_compress") && get(r.create_decompress, "jpeg_CreateDecompress") &&
               get(r.mem_src, "jpeg_mem_src") && get(r.read_header, "jpeg_read_header") &&
               get(r.start_decompress, "jpeg_start_decompress") && get(r.read_scanlines, "jpeg_read_scanlines") &&
               get(r.finish_decompress, "jpeg_finish_decompress") &&
               get(r.destroy_decompress, "jpeg_destroy_decompress");
        return r;
    }();
    return t;
}

// The encoder settings both sides share: the own quality picks the tables and the sampling
// (4:2:0 below quality 7); the peer is given the same tables in natural order.
struct EncodeCase {
    int own_quality;
    bool subsample;
    bool restart;  // a restart marker after every MCU row (the own baseline files have them)
};

std::vector<uint8_t> turbo_encode(const EncodeCase& e) {
    const Turbo& t = turbo();
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = t.std_error(&err);
    t.create_compress(&c, JPEG_LIB_VERSION, sizeof(c));
    unsigned char* out = nullptr;
    unsigned long size = 0;
    t.mem_dest(&c, &out, &size);
    c.image_width = kWidth;
    c.image_height = kHeight;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    t.set_defaults(&c);
    for (int table = 0; table < 2; ++table) {
        const orvane::JpegQuantTables q = orvane::jpeg_quant_tables(e.own_quality, table == 1, false);
        unsigned int natural[64];
        for (size_t i = 0; i < 64; ++i) natural[i] = q.divisor[i];
        t.add_quant_table(&c, table, natural, 100, TRUE);
    }
    c.optimize_coding = TRUE;
    c.restart_in_rows = e.restart ? 1 : 0;
    c.comp_info[0].h_samp_factor = c.comp_info[0].v_samp_factor = e.subsample ? 2 : 1;
    t.start_compress(&c, TRUE);
    const std::vector<uint8_t>& px = photo();
    while (c.next_scanline < c.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(px.data() + size_t(c.next_scanline) * kWidth * 3);
        t.write_scanlines(&c, &row, 1);
    }
    t.finish_compress(&c);
    std::vector<uint8_t> result(out, out + size);
    t.destroy_compress(&c);
    free(out);
    return result;
}

// The decode inputs: baseline files from libjpeg-turbo at the own quality 10 tables
// (4:4:4) and quality 5 tables (4:2:0), optimised Huffman tables, each without and with
// restart markers; and the own progressive 4:2:0 file.
constexpr int kDecodeKinds = 5;
const char* const kDecodeKindNames[kDecodeKinds] = {
    "baseline 4:4:4", "baseline 4:4:4, restarts", "baseline 4:2:0", "baseline 4:2:0, restarts",
    "own progressive 4:2:0"};

const std::vector<uint8_t>& decode_file(int kind) {
    static const std::vector<std::vector<uint8_t>> files = [] {
        std::vector<std::vector<uint8_t>> f;
        if (turbo().ok) {
            f.push_back(turbo_encode({10, false, false}));
            f.push_back(turbo_encode({10, false, true}));
            f.push_back(turbo_encode({5, true, false}));
            f.push_back(turbo_encode({5, true, true}));
        } else {
            // Without the library: the own baseline files (restart markers in every row).
            const auto own444 = *orvane::encode_jpeg(photo(), kWidth, kHeight, 10, 1, 0, std::nullopt, false, false);
            const auto own420 = *orvane::encode_jpeg(photo(), kWidth, kHeight, 5, 1, 0, std::nullopt, false, false);
            f = {own444, own444, own420, own420};
        }
        f.push_back(*orvane::encode_jpeg(photo(), kWidth, kHeight, 5, 2, 5, std::nullopt, false, false));
        return f;
    }();
    return files[size_t(kind)];
}

std::filesystem::path temp_folder() {
    static const std::filesystem::path dir = [] {
        std::filesystem::path p = std::filesystem::temp_directory_path() / ("orvane_jpeg_bench_" + std::to_string(getpid()));
        std::filesystem::create_directories(p);
        return p;
    }();
    return dir;
}

void write_file(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
    std::ofstream f(p, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Runs a program (argument vector, no shell, output to /dev/null); its wall time in
// seconds, or a negative value when it could not run. With `peak_bytes`, the child's peak
// resident memory too.
double time_program(std::vector<std::string> args, double* peak_bytes = nullptr) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1.0;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1.0;
    if (peak_bytes) *peak_bytes = double(usage.ru_maxrss) * 1024.0;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::vector<uint8_t> turbo_decode(const std::vector<uint8_t>& file) {
    const Turbo& t = turbo();
    jpeg_decompress_struct d{};
    jpeg_error_mgr err{};
    d.err = t.std_error(&err);
    t.create_decompress(&d, JPEG_LIB_VERSION, sizeof(d));
    t.mem_src(&d, file.data(), file.size());
    t.read_header(&d, TRUE);
    d.out_color_space = JCS_RGB;
    t.start_decompress(&d);
    std::vector<uint8_t> rgb(size_t(d.output_width) * d.output_height * 3);
    while (d.output_scanline < d.output_height) {
        JSAMPROW row = rgb.data() + size_t(d.output_scanline) * d.output_width * 3;
        t.read_scanlines(&d, &row, 1);
    }
    t.finish_decompress(&d);
    t.destroy_decompress(&d);
    return rgb;
}

// Arg 0: the decode kind; arg 1: pool size (0 = all).
void BM_OwnDecode(benchmark::State& state) {
    const std::vector<uint8_t>& file = decode_file(int(state.range(0)));
    std::optional<orvane::ScopedPoolSize> pool;
    if (state.range(1) > 0) pool.emplace(size_t(state.range(1)));
    for (auto _ : state) {
        auto r = orvane::decode_jpeg_rgb8(file);
        if (!r.ok() || !r->has_value()) state.SkipWithError("own decoder declined the file");
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
}
BENCHMARK(BM_OwnDecode)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// libjpeg-turbo as djpeg calls it by default (integer transform, smooth upsampling).
void BM_TurboDecode(benchmark::State& state) {
    if (!turbo().ok) {
        state.SkipWithError("libjpeg.so.62 not found");
        return;
    }
    const std::vector<uint8_t>& file = decode_file(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(turbo_decode(file));
    state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
}
BENCHMARK(BM_TurboDecode)->DenseRange(0, kDecodeKinds - 1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The djpeg program on the same file (PPM to /dev/null), process start included.
void BM_DjpegProgram(benchmark::State& state) {
    const std::filesystem::path in = temp_folder() / ("decode" + std::to_string(state.range(0)) + ".jpg");
    write_file(in, decode_file(int(state.range(0))));
    for (auto _ : state) {
        const double seconds = time_program({"djpeg", "-outfile", "/dev/null", in.string()});
        if (seconds < 0) {
            state.SkipWithError("djpeg did not run");
            break;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_DjpegProgram)->DenseRange(0, kDecodeKinds - 1)->Unit(benchmark::kMillisecond)->UseManualTime();

// The own decoder and the djpeg program on the same file in turn, each iteration one of
// each, so that both see the same load on a shared machine: the own time is the
// iteration's, the program's the counter "djpeg_ms". Arg 0: the decode kind; arg 1: pool
// size (0 = all).
void BM_DecodeBesideDjpeg(benchmark::State& state) {
    const int kind = int(state.range(0));
    const std::vector<uint8_t>& file = decode_file(kind);
    const std::filesystem::path in = temp_folder() / ("beside" + std::to_string(kind) + ".jpg");
    write_file(in, file);
    double peer = 0;
    for (auto _ : state) {
        double own = 0;
        {
            std::optional<orvane::ScopedPoolSize> pool;
            if (state.range(1) > 0) pool.emplace(size_t(state.range(1)));
            const auto start = std::chrono::steady_clock::now();
            auto r = orvane::decode_jpeg_rgb8(file);
            if (!r.ok() || !r->has_value()) {
                state.SkipWithError("own decoder declined the file");
                return;
            }
            benchmark::DoNotOptimize(r);
            r = std::optional<orvane::JpegRgbImage>{};  // freed inside the timed span, as djpeg's exit frees
            own = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        // The pool's idle threads stop spinning before the program starts.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const double seconds = time_program({"djpeg", "-outfile", "/dev/null", in.string()});
        if (seconds < 0) {
            state.SkipWithError("djpeg did not run");
            return;
        }
        state.SetIterationTime(own);
        peer += seconds;
    }
    state.counters["djpeg_ms"] = 1e3 * peer / double(state.iterations());
}
BENCHMARK(BM_DecodeBesideDjpeg)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

// Encode arg 0: 0 baseline 4:4:4 (quality 10 tables), 1 baseline 4:2:0 (quality 5
// tables), optimised tables and restart markers every MCU row on both sides; 2 the own
// progressive 4:2:0 (the peer encodes case 1).
const EncodeCase kEncodeCases[3] = {{10, false, true}, {5, true, true}, {5, true, true}};

std::map<std::string, double>& file_sizes() {
    static std::map<std::string, double> sizes;
    return sizes;
}

// Arg 1: pool size (0 = all).
void BM_OwnEncode(benchmark::State& state) {
    std::optional<orvane::ScopedPoolSize> pool;
    if (state.range(1) > 0) pool.emplace(size_t(state.range(1)));
    const int kind = int(state.range(0));
    const EncodeCase& e = kEncodeCases[kind];
    const std::vector<uint8_t>& px = photo();
    size_t bytes = 0;
    for (auto _ : state) {
        auto r = orvane::encode_jpeg(px, kWidth, kHeight, uint8_t(e.own_quality), kind == 2 ? 2 : 1, 5, std::nullopt,
                                     false, false);
        bytes = r.ok() ? r->size() : 0;
        benchmark::DoNotOptimize(r);
    }
    state.counters["bytes"] = double(bytes);
    file_sizes()["own" + std::to_string(kind)] = double(bytes);
    state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
}
BENCHMARK(BM_OwnEncode)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_TurboEncode(benchmark::State& state) {
    if (!turbo().ok) {
        state.SkipWithError("libjpeg.so.62 not found");
        return;
    }
    const int kind = int(state.range(0));
    size_t bytes = 0;
    for (auto _ : state) {
        auto r = turbo_encode(kEncodeCases[kind]);
        bytes = r.size();
        benchmark::DoNotOptimize(r);
    }
    state.counters["bytes"] = double(bytes);
    file_sizes()["turbo" + std::to_string(kind)] = double(bytes);
    state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
}
BENCHMARK(BM_TurboEncode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The cjpeg program's arguments for an encode case: the same pixels (a PPM file), the same
// tables (-qtables), sampling and optimised Huffman tables; restart markers every row for
// the baseline cases, cjpeg's own progressive script for case 2; the file to /dev/null.
std::vector<std::string> cjpeg_arguments(int kind) {
    const EncodeCase& e = kEncodeCases[kind];
    const std::filesystem::path ppm = temp_folder() / "photo.ppm";
    if (!std::filesystem::exists(ppm)) {
        std::ofstream f(ppm, std::ios::binary);
        f << "P6\n" << kWidth << " " << kHeight << "\n255\n";
        f.write(reinterpret_cast<const char*>(photo().data()), std::streamsize(photo().size()));
    }
    const std::filesystem::path tables = temp_folder() / ("tables" + std::to_string(kind) + ".txt");
    {
        std::ofstream f(tables);
        for (int table = 0; table < 2; ++table) {
            const orvane::JpegQuantTables q = orvane::jpeg_quant_tables(e.own_quality, table == 1, false);
            for (size_t i = 0; i < 64; ++i) f << int(q.divisor[i]) << (i % 8 == 7 ? "\n" : " ");
        }
    }
    std::vector<std::string> args = {"cjpeg", "-qtables", tables.string(), "-qslots", "0,1,1", "-sample",
                                     e.subsample ? "2x2,1x1,1x1" : "1x1,1x1,1x1", "-optimize"};
    if (kind == 2) args.push_back("-progressive");
    else args.insert(args.end(), {"-restart", "1"});
    args.insert(args.end(), {"-outfile", "/dev/null", ppm.string()});
    return args;
}

void BM_CjpegProgram(benchmark::State& state) {
    const std::vector<std::string> args = cjpeg_arguments(int(state.range(0)));
    for (auto _ : state) {
        const double seconds = time_program(args);
        if (seconds < 0) {
            state.SkipWithError("cjpeg did not run");
            break;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_CjpegProgram)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseManualTime();

// The own encoder and the cjpeg program on the same pixels in turn, one of each per
// iteration, so that both see the same load: the own time is the iteration's; the medians
// of both sides and of the pairs' ratios are the counters "own_median_ms", "cjpeg_ms" and
// "ratio_median". Arg 0: the encode case (2: own progressive beside `cjpeg -optimize
// -progressive`); arg 1: pool size (0 = all).
double median_of(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0.0 : n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

void BM_EncodeBesideCjpeg(benchmark::State& state) {
    const int kind = int(state.range(0));
    const EncodeCase& e = kEncodeCases[kind];
    const std::vector<std::string> args = cjpeg_arguments(kind);
    const std::vector<uint8_t>& px = photo();
    std::vector<double> own_times, peer_times, ratios;
    for (auto _ : state) {
        double own = 0;
        {
            std::optional<orvane::ScopedPoolSize> pool;
            if (state.range(1) > 0) pool.emplace(size_t(state.range(1)));
            const auto start = std::chrono::steady_clock::now();
            auto r = orvane::encode_jpeg(px, kWidth, kHeight, uint8_t(e.own_quality), kind == 2 ? 2 : 1, 5,
                                         std::nullopt, false, false);
            if (!r.ok()) {
                state.SkipWithError("own encoder failed");
                return;
            }
            benchmark::DoNotOptimize(r);
            r = std::vector<uint8_t>{};  // freed inside the timed span, as cjpeg's exit frees
            own = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const double seconds = time_program(args);
        if (seconds < 0) {
            state.SkipWithError("cjpeg did not run");
            return;
        }
        state.SetIterationTime(own);
        own_times.push_back(own);
        peer_times.push_back(seconds);
        ratios.push_back(own / seconds);
    }
    state.counters["own_median_ms"] = 1e3 * median_of(own_times);
    state.counters["cjpeg_ms"] = 1e3 * median_of(peer_times);
    state.counters["ratio_median"] = median_of(ratios);
}
BENCHMARK(BM_EncodeBesideCjpeg)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

// Open-then-export as the editor runs it, in a process of its own so that its peak memory
// is its own: this program started again with "--open-export in out" opens the baseline
// 4:2:0 file and exports it as JPEG at the default quality. Beside `vips copy in
// out.jpg[Q=90]`, one of each in turn per iteration, both through the peak launcher
// (peer_run.h), so that neither counts this process's inputs as its memory; the medians
// of both times and of the pairs' ratios, both peaks in bytes per pixel, and the load.
int open_export_child(const char* in, const char* out) {
    orvane::start_core(orvane::CoreServices{});
    const auto t0 = std::chrono::steady_clock::now();
    auto opened = orvane::open_document_file(in);
    if (!opened) return 1;
    const auto t1 = std::chrono::steady_clock::now();
    const size_t held_after_open = orvane::recycled_bytes_held();
    const bool ok = orvane::export_document(opened->document, out, orvane::ExportOptions{}).ok();
    const auto t2 = std::chrono::steady_clock::now();
    if (std::getenv("ORVANE_PHASES"))
        std::fprintf(stderr, "open %.1f ms export %.1f ms, recycled blocks held after the open %.1f MB\n",
                     std::chrono::duration<double, std::milli>(t1 - t0).count(),
                     std::chrono::duration<double, std::milli>(t2 - t1).count(), double(held_after_open) / 1e6);
    return ok ? 0 : 1;
}

double median_of(std::vector<double> v);

void BM_OpenExport(benchmark::State& state) {
    const std::filesystem::path in = temp_folder() / "open-export.jpg";
    const std::filesystem::path ours_out = temp_folder() / "open-export-ours.jpg";
    const std::string vips_out = (temp_folder() / "open-export-vips.jpg").string() + "[Q=90]";
    const std::filesystem::path report = temp_folder() / "open-export-run.txt";
    write_file(in, decode_file(2));
    double load_start = 0;
    getloadavg(&load_start, 1);
    std::vector<double> mine, peer, ratios;
    double mine_peak = 0, peer_peak = 0;
    for (auto _ : state) {
        // The pool's idle threads of the decode inputs' encoding stop spinning first.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const orvane::bench::MeasuredRun a = orvane::bench::time_program_with_peak(
            {"/proc/self/exe", "--open-export", in.string(), ours_out.string()}, report);
        const orvane::bench::MeasuredRun b = orvane::bench::time_program_with_peak({"vips", "copy", in.string(), vips_out}, report);
        if (a.seconds < 0 || b.seconds < 0) {
            state.SkipWithError(a.seconds < 0 ? "open-then-export failed" : "vips did not run");
            return;
        }
        state.SetIterationTime(a.seconds);
        mine.push_back(a.seconds);
        peer.push_back(b.seconds);
        ratios.push_back(a.seconds / b.seconds);
        mine_peak = std::max(mine_peak, a.peak_bytes), peer_peak = std::max(peer_peak, b.peak_bytes);
    }
    double load_end = 0;
    getloadavg(&load_end, 1);
    const double pixels = double(kWidth) * kHeight;
    state.counters["ours_ms"] = 1000.0 * median_of(mine);
    state.counters["vips_ms"] = 1000.0 * median_of(peer);
    state.counters["ratio_ours_to_vips"] = median_of(ratios);
    state.counters["ours_peak_bytes_per_pixel"] = mine_peak / pixels;
    state.counters["vips_peak_bytes_per_pixel"] = peer_peak / pixels;
    state.counters["load_start"] = load_start;
    state.counters["load_end"] = load_end;
}
BENCHMARK(BM_OpenExport)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);

// Keeps each run's real time per name (the median when repeated) so that the ratios can be
// printed afterwards.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            const bool repeated = r.repetitions > 1;
            if (!repeated || (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")) {
                times_[r.run_name.str()] = r.GetAdjustedRealTime();
                const auto own_median = r.counters.find("own_median_ms");
                if (own_median != r.counters.end()) times_[r.run_name.str()] = own_median->second.value;
                for (const char* counter : {"djpeg_ms", "cjpeg_ms"}) {
                    const auto peer = r.counters.find(counter);
                    if (peer != r.counters.end())
                        times_[r.run_name.str() + "/" + std::string(counter, 5)] = peer->second.value;
                }
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void print_ratio(const std::string& label, const std::string& own, const std::string& ref,
                     const char* peer) const {
        auto a = times_.find(own), b = times_.find(ref);
        if (a == times_.end() || b == times_.end() || b->second <= 0) return;
        std::printf("%-58s %8.1f ms %8.1f ms %6.2f × %s\n", label.c_str(), a->second, b->second,
                    a->second / b->second, peer);
    }

private:
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::string(argv[1]) == orvane::bench::kPeakLauncherFlag)
        return orvane::bench::peak_launcher_main(argc, argv);
    if (argc == 4 && std::string(argv[1]) == "--open-export") return open_export_child(argv[2], argv[3]);
    // The decode inputs as files (decode0.jpg … decode4.jpg), for a profiler run of either side.
    if (argc == 3 && std::string(argv[1]) == "--write-decode-inputs") {
        for (int kind = 0; kind < kDecodeKinds; ++kind)
            write_file(std::filesystem::path(argv[2]) / ("decode" + std::to_string(kind) + ".jpg"), decode_file(kind));
        return 0;
    }
    // "--decode file workers times": the own decoder alone on a file, for a profiler run.
    if (argc == 5 && std::string(argv[1]) == "--decode") {
        std::ifstream f(argv[2], std::ios::binary);
        const std::vector<uint8_t> file((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        std::optional<orvane::ScopedPoolSize> pool;
        if (std::stoi(argv[3]) > 0) pool.emplace(size_t(std::stoi(argv[3])));
        for (int i = 0, n = std::stoi(argv[4]); i < n; ++i) {
            auto r = orvane::decode_jpeg_rgb8(file);
            if (!r.ok() || !r->has_value()) return 1;
        }
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nOwn codec against the peer on the same input, 6000 × 4000 (own, peer, ratio):\n");
    for (int kind = 0; kind < kDecodeKinds; ++kind) {
        const std::string k = std::to_string(kind);
        for (const char* pool : {"0", "1"}) {
            const std::string own = "BM_OwnDecode/" + k + "/" + pool + "/real_time";
            const std::string label =
                std::string("decode ") + kDecodeKindNames[kind] + (pool[0] == '0' ? ", whole pool" : ", one worker");
            reporter.print_ratio(label, own, "BM_TurboDecode/" + k + "/real_time", "libjpeg-turbo (djpeg's calls)");
            reporter.print_ratio(label, own, "BM_DjpegProgram/" + k + "/manual_time", "the djpeg program");
        }
    }
    std::printf("\nThe same, the own decoder and djpeg in turn within each iteration (own, djpeg, ratio):\n");
    for (int kind = 0; kind < kDecodeKinds; ++kind)
        for (const char* pool : {"0", "1"}) {
            const std::string own = "BM_DecodeBesideDjpeg/" + std::to_string(kind) + "/" + pool + "/iterations:3/manual_time";
            const std::string label =
                std::string("decode ") + kDecodeKindNames[kind] + (pool[0] == '0' ? ", whole pool" : ", one worker");
            reporter.print_ratio(label, own, own + "/djpeg", "the djpeg program, in turn");
        }
    const char* const encode_names[3] = {"baseline 4:4:4", "baseline 4:2:0", "own progressive 4:2:0 vs baseline"};
    for (int kind = 0; kind < 3; ++kind) {
        const std::string k = std::to_string(kind), peer = std::to_string(std::min(kind, 1));
        for (const char* pool : {"0", "1"}) {
            const std::string own = "BM_OwnEncode/" + k + "/" + pool + "/real_time";
            const std::string label =
                std::string("encode ") + encode_names[kind] + (pool[0] == '0' ? ", whole pool" : ", one worker");
            reporter.print_ratio(label, own, "BM_TurboEncode/" + peer + "/real_time", "libjpeg-turbo (cjpeg's calls)");
            reporter.print_ratio(label, own, "BM_CjpegProgram/" + std::to_string(kind) + "/manual_time",
                                 kind == 2 ? "the cjpeg program, -progressive" : "the cjpeg program");
        }
    }
    std::printf("\nThe own encoder and cjpeg -optimize in turn within each iteration, medians of 5 (own, cjpeg, ratio):\n");
    const char* const beside_names[3] = {"baseline 4:4:4", "baseline 4:2:0", "progressive 4:2:0 (cjpeg -progressive)"};
    for (int kind = 0; kind < 3; ++kind)
        for (const char* pool : {"0", "1"}) {
            const std::string own = "BM_EncodeBesideCjpeg/" + std::to_string(kind) + "/" + pool + "/iterations:5/manual_time";
            const std::string label =
                std::string("encode ") + beside_names[kind] + (pool[0] == '0' ? ", whole pool" : ", one worker");
            reporter.print_ratio(label, own, own + "/cjpeg", "the cjpeg program, in turn");
        }
    std::printf("\nFile sizes at the same tables and sampling (own / libjpeg-turbo):\n");
    for (int kind = 0; kind < 3; ++kind) {
        const auto own = file_sizes().find("own" + std::to_string(kind));
        const auto ref = file_sizes().find("turbo" + std::to_string(std::min(kind, 1)));
        if (own == file_sizes().end() || ref == file_sizes().end() || ref->second <= 0) continue;
        std::printf("%-58s %10.0f B %10.0f B %6.3f\n", encode_names[kind], own->second, ref->second,
                    own->second / ref->second);
    }
    std::filesystem::remove_all(temp_folder());
    benchmark::Shutdown();
    return 0;
}
