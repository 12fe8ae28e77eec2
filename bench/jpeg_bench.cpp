// Decode and encode of a synthetic 24-megapixel photo-like image with the own JPEG codec,
// beside libjpeg-turbo on the same data; the own/turbo time ratios are printed at the end.
// libjpeg-turbo is loaded at run time (libjpeg.so.62) so that the benchmark needs no link
// option of its own; without it the turbo rows are skipped.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "io/jpeg/jpeg_decode.h"
#include "io/jpeg/jpeg_encode.h"
#include "base/parallel.h"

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

// Own files: baseline with optimised tables at quality 10 (4:4:4), progressive script C at
// quality 5 (4:2:0).
const std::vector<uint8_t>& own_file(int kind) {
    static const std::vector<uint8_t> baseline =
        *orvane::encode_jpeg(photo(), kWidth, kHeight, 10, 1, 0, std::nullopt, false, false);
    static const std::vector<uint8_t> progressive =
        *orvane::encode_jpeg(photo(), kWidth, kHeight, 5, 2, 5, std::nullopt, false, false);
    return kind == 0 ? baseline : progressive;
}

std::vector<uint8_t> turbo_encode(int quality, bool subsample) {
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
    t.set_quality(&c, quality, TRUE);
    c.optimize_coding = TRUE;
    c.comp_info[0].h_samp_factor = c.comp_info[0].v_samp_factor = subsample ? 2 : 1;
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

// Arg 0: the file kind (0 baseline 4:4:4, 1 progressive 4:2:0); arg 1: pool size (0 = all).
void BM_OwnDecode(benchmark::State& state) {
    const std::vector<uint8_t>& file = own_file(int(state.range(0)));
    std::optional<orvane::ScopedPoolSize> pool;
    if (state.range(1) > 0) pool.emplace(size_t(state.range(1)));
    for (auto _ : state) {
        auto r = orvane::decode_jpeg_rgb8(file);
        if (!r.ok() || !r->has_value()) state.SkipWithError("own decoder declined its own file");
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
}
BENCHMARK(BM_OwnDecode)->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1})->Unit(benchmark::kMillisecond);

void BM_TurboDecode(benchmark::State& state) {
    if (!turbo().ok) {
        state.SkipWithError("libjpeg.so.62 not found");
        return;
    }
    const std::vector<uint8_t>& file = own_file(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(turbo_decode(file));
    state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
}
BENCHMARK(BM_TurboDecode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Arg 0: 0 baseline optimised at quality 10 (4:4:4), 1 progressive at quality 5 (4:2:0);
// arg 1: pool size (0 = all).
void BM_OwnEncode(benchmark::State& state) {
    std::optional<orvane::ScopedPoolSize> pool;
    if (state.range(1) > 0) pool.emplace(size_t(state.range(1)));
    const bool progressive = state.range(0) == 1;
    const std::vector<uint8_t>& px = photo();
    size_t bytes = 0;
    for (auto _ : state) {
        auto r = orvane::encode_jpeg(px, kWidth, kHeight, progressive ? 5 : 10, progressive ? 2 : 1, 5, std::nullopt,
                                     false, false);
        bytes = r.ok() ? r->size() : 0;
        benchmark::DoNotOptimize(r);
    }
    state.counters["bytes"] = double(bytes);
    state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
}
BENCHMARK(BM_OwnEncode)->Args({0, 0})->Args({0, 1})->Args({1, 0})->Unit(benchmark::kMillisecond);

// Quality 90 at 4:4:4 and 75 at 4:2:0, Huffman tables optimised, sequential.
void BM_TurboEncode(benchmark::State& state) {
    if (!turbo().ok) {
        state.SkipWithError("libjpeg.so.62 not found");
        return;
    }
    const bool subsample = state.range(0) == 1;
    size_t bytes = 0;
    for (auto _ : state) {
        auto r = turbo_encode(subsample ? 75 : 90, subsample);
        bytes = r.size();
        benchmark::DoNotOptimize(r);
    }
    state.counters["bytes"] = double(bytes);
    state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
}
BENCHMARK(BM_TurboEncode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Keeps each run's real time per name so that the ratios can be printed afterwards.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (!r.error_occurred) times_[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void print_ratio(const char* label, const std::string& own, const std::string& ref) const {
        auto a = times_.find(own), b = times_.find(ref);
        if (a == times_.end() || b == times_.end() || b->second <= 0) return;
        std::printf("%-52s %6.2f × libjpeg-turbo's time\n", label, a->second / b->second);
    }

private:
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nOwn codec time / libjpeg-turbo time, 6000 × 4000:\n");
    reporter.print_ratio("decode baseline 4:4:4, whole pool", "BM_OwnDecode/0/0", "BM_TurboDecode/0");
    reporter.print_ratio("decode baseline 4:4:4, one worker", "BM_OwnDecode/0/1", "BM_TurboDecode/0");
    reporter.print_ratio("decode progressive 4:2:0, whole pool", "BM_OwnDecode/1/0", "BM_TurboDecode/1");
    reporter.print_ratio("decode progressive 4:2:0, one worker", "BM_OwnDecode/1/1", "BM_TurboDecode/1");
    reporter.print_ratio("encode baseline 4:4:4 optimised, whole pool", "BM_OwnEncode/0/0", "BM_TurboEncode/0");
    reporter.print_ratio("encode baseline 4:4:4 optimised, one worker", "BM_OwnEncode/0/1", "BM_TurboEncode/0");
    reporter.print_ratio("encode progressive 4:2:0 (turbo: sequential)", "BM_OwnEncode/1/0", "BM_TurboEncode/1");
    benchmark::Shutdown();
    return 0;
}
