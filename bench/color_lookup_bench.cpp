// Color Lookup through a loaded 33-point .cube table on a 6000 × 4000 picture, beside
// ffmpeg's lut3d filter (trilinear) with the same table on the same picture as raw 8-bit
// RGB (read from a file, written to the null muxer). Each iteration times both; the
// counters give each one's milliseconds and their ratio (peer 0 when it did not run).
// Our side works in 32-bit floats; ffmpeg's wall time includes its start-up and reading.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include "commands/core_startup.h"
#include "image/color_lookup/cube_lut.h"
#include "image/color_lookup/look_library.h"
#include "ops/apply_op.h"
#include "peer_run.h"
#include "photo_picture.h"

namespace orvane {
namespace {

constexpr int32_t kWidth = 6000, kHeight = 4000;

// A smooth, twisting colour map on a 33-point grid.
std::string twisted_cube() {
    std::string text = "LUT_3D_SIZE 33\n";
    char line[96];
    for (int b = 0; b < 33; ++b)
        for (int g = 0; g < 33; ++g)
            for (int r = 0; r < 33; ++r) {
                const double R = r / 32.0, G = g / 32.0, B = b / 32.0;
                std::snprintf(line, sizeof line, "%.6f %.6f %.6f\n", std::pow(G, 0.8), 0.5 * (R + B) * (1 - 0.3 * G),
                              0.5 + 0.5 * std::sin(3.0 * R - 2.0 * B));
                text += line;
            }
    return text;
}

const std::filesystem::path& cube_file() {
    static const std::filesystem::path path = [] {
        const auto p = bench::temp_folder() / "twist.cube";
        std::ofstream(p, std::ios::binary) << twisted_cube();
        return p;
    }();
    return path;
}

const std::filesystem::path& raw_picture() {
    static const std::filesystem::path path = [] {
        const auto p = bench::temp_folder() / "picture.rgb";
        std::ofstream out(p, std::ios::binary);
        std::string row(size_t(kWidth) * 3, '\0');
        for (int32_t y = 0; y < kHeight; ++y) {
            for (int32_t x = 0; x < kWidth; ++x)
                for (int32_t c = 0; c < 3; ++c)
                    row[size_t(x) * 3 + size_t(c)] = char(std::lround(bench::photo_sample(x, y, c) * 255.f));
            out.write(row.data(), std::streamsize(row.size()));
        }
        return p;
    }();
    return path;
}

void BM_ColorLookupCube33(benchmark::State& state) {
    start_core(CoreServices{});
    static const TileMap picture = bench::photo_tiles(kWidth, kHeight);
    auto lut = parse_cube_lut(twisted_cube());
    if (!lut.ok()) {
        state.SkipWithError(lut.error().text().c_str());
        return;
    }
    const size_t look = register_color_look("twist", std::move(lut).value());
    const ParamMap params{{"look", float(look)}, {"amount", 100.f}};
    const OpContext context{Rect{0, 0, kWidth, kHeight}, Rgb{}, Rgb{1.f, 1.f, 1.f}};
    const std::string size = std::to_string(kWidth) + "x" + std::to_string(kHeight);
    double mine = 0, theirs = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        ApplyOpResult result = apply_op("image.adjust.color_lookup", picture, nullptr, params, context);
        const auto t1 = std::chrono::steady_clock::now();
        state.PauseTiming();
        if (!result.ok()) state.SkipWithError(result.error().text().c_str());
        benchmark::DoNotOptimize(result);
        mine += std::chrono::duration<double>(t1 - t0).count();
        theirs += std::max(bench::time_program({"ffmpeg", "-loglevel", "error", "-y", "-f", "rawvideo", "-pix_fmt",
                                                "rgb24", "-s", size, "-i", raw_picture().string(), "-vf",
                                                "lut3d=file=" + cube_file().string() + ":interp=trilinear", "-f",
                                                "null", "-"}),
                           0.0);
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["ours_ms"] = 1e3 * mine / n;
    state.counters["ffmpeg_ms"] = 1e3 * theirs / n;
    state.counters["ratio_ours_to_ffmpeg"] = theirs > 0 ? mine / theirs : 0.0;
}
BENCHMARK(BM_ColorLookupCube33)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
}  // namespace orvane
