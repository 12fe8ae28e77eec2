// JPEG Options' size estimate of a 6000 × 4000 photo-like picture: the sample taken once
// as the dialog opens (about a million pixels), then one estimate per changed choice,
// beside `cjpeg -quality 85` encoding the same sample from a PPM file, in turn within
// each iteration; both times and their ratio are printed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "io/flat/export_prepare.h"
#include "peer_run.h"

namespace {

// Unsigned 32-bit values; their product, 24,000,000 pixels, still fits, but sizes and offsets are
// widened to size_t before the multiplication by 3 bytes per pixel.
constexpr uint32_t kWidth = 6000, kHeight = 4000;

// The fixed seed makes every run produce the same picture, so timings and estimated sizes can be
// compared between runs.
std::vector<uint8_t> photo_rgb() {
    std::vector<uint8_t> p(size_t(kWidth) * kHeight * 3);
    uint32_t seed = 7;
    for (uint32_t y = 0; y < kHeight; ++y)
        for (uint32_t x = 0; x < kWidth; ++x) {
            // Unsigned arithmetic wraps modulo 2^32, which this generator relies on; a signed seed
            // would overflow.
            seed = seed * 1103515245u + 12345u;
            // Takes the better-mixed high bits: the remainder 0 to 8 becomes noise from -4 to 4.
            const int noise = int((seed >> 16) % 9) - 4;
            const double ripple = 30 * std::sin(x * 0.011) * std::cos(y * 0.017);
            uint8_t* q = &p[(size_t(y) * kWidth + x) * 3];
            // The three channels share one noise value, so the grain changes brightness more than
            // hue. Red at x = 3000 is about 140, plus or minus 30 of ripple and 4 of noise.
            q[0] = uint8_t(std::clamp(int(80 + 120.0 * x / kWidth + ripple) + noise, 0, 255));
            q[1] = uint8_t(std::clamp(int(60 + 140.0 * y / kHeight - ripple) + noise, 0, 255));
            q[2] = uint8_t(std::clamp(int(170 - ripple) + noise, 0, 255));
        }
    return p;
}

const orvane::JpegPreparedImage& sample() {
    // Built on the first call and kept; the 72 MB source picture is freed when the lambda returns.
    static const orvane::JpegPreparedImage s = [] {
        const std::vector<uint8_t> rgb = photo_rgb();
        return orvane::jpeg_estimate_sample(rgb, kWidth, kHeight, std::nullopt);
    }();
    return s;
}

std::string sample_ppm() {
    const orvane::JpegPreparedImage& s = sample();
    const auto path = orvane::bench::temp_folder() / "sample.ppm";
    // The stream is closed as the function returns, so the file is flushed before cjpeg opens it.
    std::ofstream f(path, std::ios::binary);
    f << "P6\n" << s.width << " " << s.height << "\n255\n";
    f.write(reinterpret_cast<const char*>(s.pixels.data()), std::streamsize(s.pixels.size()));
    return path.string();
}

// Quality 10 of 12, baseline optimized: the dialog's defaults.
void BM_EstimateBesideCjpeg(benchmark::State& state) {
    const orvane::JpegPreparedImage& s = sample();
    const std::string ppm = sample_ppm();
    const std::string out = (orvane::bench::temp_folder() / "peer.jpg").string();
    double ours = 0.0, peer = 0.0;
    uint64_t bytes = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto estimate = orvane::estimate_jpeg_size(s, 10, 1, 3);
        // The clock stops before the result is checked, and cjpeg starts later, so neither counts
        // towards our time.
        ours += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!estimate) {
            state.SkipWithError("the estimate failed");
            return;
        }
        bytes = *estimate;
        // Gives seconds, or a negative value on failure. cjpeg also reads the PPM and writes a
        // JPEG, while the estimate works from memory.
        const double t = orvane::bench::time_program({"cjpeg", "-quality", "85", "-optimize", "-outfile", out, ppm});
        if (t < 0) {
            state.SkipWithError("cjpeg did not run (libjpeg-turbo-progs)");
            return;
        }
        peer += t;
    }
    const double n = double(state.iterations());
    state.counters["sample_pixels"] = double(s.width) * s.height;
    state.counters["estimate_bytes"] = double(bytes);
    state.counters["ours_ms"] = 1e3 * ours / n;
    state.counters["cjpeg_ms"] = 1e3 * peer / n;
    state.counters["ratio_ours_to_cjpeg"] = ours / peer;
}
// Without manual timing, the time column covers both programs; the counters separate them.
BENCHMARK(BM_EstimateBesideCjpeg)->Unit(benchmark::kMillisecond)->Iterations(5);

// The sample itself, taken once per dialog.
void BM_SampleOfTheDocument(benchmark::State& state) {
    const std::vector<uint8_t> rgb = photo_rgb();
    // The source picture is built before the loop, and DoNotOptimize keeps the unused result from
    // being discarded.
    for (auto _ : state) benchmark::DoNotOptimize(orvane::jpeg_estimate_sample(rgb, kWidth, kHeight, std::nullopt));
}
BENCHMARK(BM_SampleOfTheDocument)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
