// The picture of a windowless run: the last 1440 × 900 frame over a 6000 × 4000 photo-like
// document at the fitted zoom, painted by the software rasteriser and compressed as the
// snapshot PNG (in memory), beside `vips pngsave … --compression 1` writing the same frame
// from vips' own format. The atomic write of the file (its fsync) is timed apart
// (`write_ms`), as the disk's share. The machine may be shared: run with
// --benchmark_repetitions=5 (the ratios of the medians).
#include <benchmark/benchmark.h>

#include <imgui.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "canvas/core_session.h"
#include "commands/core_startup.h"
#include "io/atomic_file.h"
#include "io/flat/png_file.h"
#include "peer_run.h"
#include "photo_picture.h"
#include "settings/settings.h"
#include "shell/frame_log.h"
#include "ui/frame_capture.h"
#include "ui/windowless_host.h"

namespace orvane {
namespace {

constexpr int32_t kWidth = 6000, kHeight = 4000;
constexpr float kScreenWidth = 1440.f, kScreenHeight = 900.f;

Document photo_document() {
    Document d;
    d.name = "photo";
    d.width = kWidth;
    d.height = kHeight;
    d.bit_depth = 8;
    Layer layer = d.new_raster_layer("Background");
    *layer.tiles() = bench::photo_tiles(kWidth, kHeight);
    d.layers.push_back(std::move(layer));
    return d;
}

// A toolkit context and the app after the frames of a windowless run, its last frame's
// draw data kept.
struct LastFrame {
    LastFrame() {
        start_core(CoreServices{});
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        (void)host.start_toolkit();
        Settings settings = default_settings();
        settings.test_run = true;
        settings.lang = "en";
        app = std::make_unique<App>(App::make(settings, true));
        app->add_document(open_document_view(std::make_unique<CoreDocumentSession>(photo_document()), std::nullopt));
        for (int i = 0; i < 6; ++i) {
            io.DisplaySize = ImVec2(kScreenWidth, kScreenHeight);
            io.DeltaTime = i == 0 ? 1.f / 60.f : 0.1f;
            ImGui::NewFrame();
            run_frame_timed(*app, &host);
            ImGui::Render();
            if (i < 5) host.texture_host->end_frame();
        }
    }
    ~LastFrame() {
        app.reset();
        ImGui::DestroyContext();
    }
    WindowlessHost host;
    std::unique_ptr<App> app;
};

double seconds_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_SnapshotCaptureAndEncode(benchmark::State& state) {
    static LastFrame frame;
    const ImDrawData& draw = *ImGui::GetDrawData();
    const std::filesystem::path png = bench::temp_folder() / "frame.png";
    const std::filesystem::path frame_v = bench::temp_folder() / "frame.v";
    {
        auto image = capture_frame(draw, frame.host.texture_host->store(), kScreenWidth, kScreenHeight);
        if (!image || !save_captured_image(*image, png).ok()) return state.SkipWithError("the capture failed");
        if (bench::time_vips({"copy", png.string(), frame_v.string()}) < 0)
            return state.SkipWithError("vips could not read the frame (libvips-tools)");
    }
    const std::string vips_out = (bench::temp_folder() / "frame-vips.png").string();
    double mine = 0, writes = 0, peer = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        auto image = capture_frame(draw, frame.host.texture_host->store(), kScreenWidth, kScreenHeight);
        if (!image) return state.SkipWithError("the capture failed");
        PngEncodeInput in;
        in.width = image->width;
        in.height = image->height;
        in.samples8 = image->rgba;
        auto bytes = encode_png(in, PngCompression::Fast);
        if (!bytes) return state.SkipWithError("the encoding failed");
        const double ours = seconds_since(t0);
        const auto w0 = std::chrono::steady_clock::now();
        if (!write_file_atomically(png, *bytes).ok()) return state.SkipWithError("the write failed");
        writes += seconds_since(w0);
        const double theirs = bench::time_vips({"pngsave", frame_v.string(), vips_out, "--compression", "1"});
        if (theirs < 0) return state.SkipWithError("vips did not run");
        mine += ours;
        peer += theirs;
        state.SetIterationTime(ours);
    }
    bench::report_beside_vips(state, mine, peer);
    state.counters["write_ms"] = 1e3 * writes / double(state.iterations());
}

BENCHMARK(BM_SnapshotCaptureAndEncode)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace
}  // namespace orvane
