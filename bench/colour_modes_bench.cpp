// The colour-mode conversions, Trap and Defringe on a 6000 × 4000 picture. Grayscale,
// CMYK and Convert to Profile run beside `vips colourspace` and `vips icc_transform` on
// vips' own format; Indexed Color beside `pngquant 256` and Bitmap beside ImageMagick's
// Floyd–Steinberg `-monochrome` on the same picture as an 8-bit PNG. Each iteration times
// both; the counters give each one's milliseconds and their ratio (peer 0 when it
// did not run). Trap (width 10) and Defringe (width 200) have no peer: their time only.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <string>

#include "commands/core_startup.h"
#include "io/icc/icc_working_space.h"
#include "io/icc/icc_writer.h"
#include "io/raster_export.h"
#include "model/document.h"
#include "model/edit_session.h"
#include "ops/dialog_command_runner.h"
#include "commands/document_commands.h"
#include "peer_run.h"

namespace orvane {
namespace {

// Times seven editing commands on one generated picture, five of them against an outside program
// doing a comparable job. The picture is built once as a document, and the vips and PNG copies are
// derived from the same pixels the first time a peer asks for them. Each benchmark is a pair of
// callables passed to race, which owns the loop, the timing and the counters. Peers write their
// results to the temporary folder, and those files are not read back here.
constexpr int32_t kWidth = 6000, kHeight = 4000;

void pixel_at(int32_t x, int32_t y, float* p) {
    p[0] = float((x * 3 + y) % 256) / 255.f;
    p[1] = float((y * 5) % 256) / 255.f;
    p[2] = 0.5f + 0.4f * std::sin(float(x) * 0.01f) * std::cos(float(y) * 0.013f);
    // A soft-edged disc, so the matting commands have edges to work on.
    const float dx = float(x - kWidth / 2), dy = float(y - kHeight / 2);
    // Alpha is 1500 minus the distance from the centre, held to 0..1: full up to 1499 pixels out,
    // 0.6 at 1499.4 and clear from 1500 on. The ramp is one pixel wide, and the disc fits the
    // height, covering rows from about 500 to 3500.
    p[3] = std::clamp(1500.f - std::sqrt(dx * dx + dy * dy), 0.f, 1.f);
}

const Document& picture() {
    static const Document doc = [] {
        Document d;
        d.width = kWidth;
        d.height = kHeight;
        Layer layer = d.new_raster_layer("Layer 1");
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x) {
                float p[4];
                pixel_at(x, y, p);
                layer.tiles()->write_pixel(x, y, {p[0], p[1], p[2], p[3]});
            }
        d.layers.push_back(std::move(layer));
        return d;
    }();
    return doc;
}

const std::filesystem::path& vips_picture() {
    static const std::filesystem::path v = bench::float_rgba_image("modes", kWidth, kHeight, pixel_at, true);
    return v;
}

const std::filesystem::path& png_picture() {
    static const std::filesystem::path png = [] {
        const auto path = bench::temp_folder() / "modes.png";
        // The result is kept for the whole run, so a failed export leaves an empty path that is
        // not tried again.
        return export_document_default(picture(), path).ok() ? path : std::filesystem::path();
    }();
    return png;
}

// Runs `ours` on a fresh clone of the picture in each iteration, so no command sees a document
// already converted by the one before. An empty `peer` means there is nothing to compare with, and
// its counters are left out.
void race(benchmark::State& state, const std::function<Status(EditSession&)>& ours,
          const std::function<double()>& peer) {
    start_core(CoreServices{});
    double mine = 0, theirs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        EditSession session(picture().clone());
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        const Status done = ours(session);
        const auto t1 = std::chrono::steady_clock::now();
        state.PauseTiming();
        if (!done.ok()) state.SkipWithError(done.error().text().c_str());
        mine += std::chrono::duration<double>(t1 - t0).count();
        // The peer measures itself and returns seconds. It runs while the framework's clock is
        // stopped, so neither its work nor the first-time writing of its input file reaches the
        // framework's time. A negative result is counted as 0.
        if (peer) theirs += std::max(peer(), 0.0);
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["ours_ms"] = 1e3 * mine / n;
    if (peer) {
        state.counters["peer_ms"] = 1e3 * theirs / n;
        state.counters["ratio_ours_to_peer"] = theirs > 0 ? mine / theirs : 0.0;
    }
}

// Turns a command's outcome into the Status that race expects: Done gives an empty one, and every
// other kind becomes an error carrying the outcome's message.
Status document_command(EditSession& s, const char* id) {
    const CommandOutcome outcome = run_document_command(s, id, {});
    if (outcome.kind == CommandOutcome::Kind::Done) return {};
    return CoreError::message(outcome.error_message);
}

std::string out_file(const char* name) { return (bench::temp_folder() / name).string(); }

void BM_Grayscale(benchmark::State& state) {
    race(state, [](EditSession& s) { return document_command(s, "image.mode.grayscale"); },
         [] { return bench::time_vips({"colourspace", vips_picture().string(), out_file("grey.v"), "b-w"}); });
}

void BM_Cmyk(benchmark::State& state) {
    race(state, [](EditSession& s) { return document_command(s, "image.mode.cmyk"); },
         [] { return bench::time_vips({"colourspace", vips_picture().string(), out_file("cmyk.v"), "cmyk"}); });
}

void BM_ConvertToProfile(benchmark::State& state) {
    // Static, so the profile is written once and the peer lambda below can use the path without
    // capturing it.
    static const std::filesystem::path p3 = [] {
        const auto path = bench::temp_folder() / "p3.icc";
        const auto bytes = build_rgb_icc_profile(WorkingSpace::DisplayP3);
        // The stream is a temporary that closes at the end of this statement, so the profile is
        // complete before vips opens it.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    std::streamsize(bytes.size()));
        return path;
    }();
    race(state, [](EditSession& s) { return run_dialog_command(s, "edit.convert_profile", {{"profile", 1}}); },
         [] {
             // The source profile is named outright as vips' built-in sRGB, so the conversion has
             // a defined starting point.
             return bench::time_vips({"icc_transform", vips_picture().string(), out_file("p3.v"), p3.string(),
                                      "--input-profile", "srgb"});
         });
}

void BM_IndexedAdaptive256(benchmark::State& state) {
    race(state, [](EditSession& s) { return run_dialog_command(s, "image.mode.indexed", {}); },
         [] {
             // Each iteration writes the same output name, and without --force pngquant refuses to
             // replace the file left by the one before.
             return bench::time_program(
                 {"pngquant", "256", "--force", "--output", out_file("quant.png"), png_picture().string()});
         });
}

void BM_BitmapDiffusion(benchmark::State& state) {
    race(state, [](EditSession& s) { return run_dialog_command(s, "image.mode.bitmap", {}); },
         [] {
             // ImageMagick applies its arguments in order, so the dither method must come before
             // -monochrome, the step that uses it.
             return bench::time_program({"convert", png_picture().string(), "-dither", "FloydSteinberg", "-monochrome",
                                         out_file("mono.png")});
         });
}

void BM_TrapWidth10(benchmark::State& state) {
    // The empty braces become an empty std::function, which race takes as no peer.
    race(state, [](EditSession& s) { return run_dialog_command(s, "image.trap", {{"width", 10}}); }, {});
}

void BM_DefringeWidth200(benchmark::State& state) {
    race(state, [](EditSession& s) { return run_dialog_command(s, "layer.matting.defringe", {{"width", 200}}); },
         {});
}

BENCHMARK(BM_Grayscale)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Cmyk)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ConvertToProfile)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_IndexedAdaptive256)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_BitmapDiffusion)->Unit(benchmark::kMillisecond)->Iterations(2);
// With one iteration the counter is a single measurement, not a mean, so expect more noise than in
// the runs above.
BENCHMARK(BM_TrapWidth10)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DefringeWidth200)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace orvane
