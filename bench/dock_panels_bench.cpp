// The dock's flyout panels: the Histogram's refresh of a 6000 × 4000 document beside
// `vips thumbnail … 512` with a numpy bincount of the levels (the same work by peers), and
// one steady frame with the Histogram (bins cached), the Info panel over 1,000 layers and
// the Navigator painting 24 texture chunks, each against the 16 ms budget. The counters
// print the times and the ratios.
#include <benchmark/benchmark.h>

#include <imgui.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "app/app.h"
#include "canvas/core_session.h"
#include "commands/core_startup.h"
#include "io/flat/png_file.h"
#include "panels/histogram_panel.h"
#include "panels/info_panel.h"
#include "panels/navigator_panel.h"
#include "settings/settings.h"
#include "ui/windowless_textures.h"

namespace orvane {
namespace {

constexpr int32_t kBigWidth = 6000, kBigHeight = 4000;
constexpr double kBudgetMs = 16.0;
// The Histogram's mean refresh time, for the peer's ratio (the refresh runs first).
double histogram_ms = 0.0;

double ms_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

struct FrameContext {
    FrameContext() {
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(1600.f, 1000.f);
        io.DeltaTime = 1.f / 60.f;
        io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    }
    ~FrameContext() { ImGui::DestroyContext(); }
};

Document big_document() {
    Document doc = make_new_document("big", kBigWidth, kBigHeight, {1, 1, 1, 1}, 72.f);
    TileMap& tiles = *doc.layers[0].tiles();
    for (int32_t y = 0; y < kBigHeight; y += 7)
        for (int32_t x = 0; x < kBigWidth; x += 5)
            tiles.write_pixel(x, y, Rgba{float(x) / kBigWidth, float(y) / kBigHeight, 0.5f, 1.f});
    return doc;
}

void BM_HistogramRefresh(benchmark::State& state) {
    start_core(CoreServices{});
    const Document doc = big_document();
    double total = 0.0;
    size_t runs = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(compute_document_histogram(doc));
        total += ms_since(t0);
        ++runs;
    }
    histogram_ms = total / double(runs ? runs : 1);
    state.counters["ms"] = histogram_ms;
}

// The peer: vips shrinks the same picture to 512 and numpy counts its levels.
void BM_VipsThumbnailAndBincount(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "orvane-dock-bench";
    std::filesystem::create_directories(dir);
    const std::string in = (dir / "big.png").string(), out = (dir / "small.png").string();
    if (!std::filesystem::exists(in) &&
        std::system(("convert -size 6000x4000 gradient:red-blue " + in + " >/dev/null 2>&1").c_str()) != 0) {
        state.SkipWithError("convert is needed for the peer's picture");
        return;
    }
    const std::string run = "vips thumbnail " + in + " " + out + " 512 && /usr/bin/python3 -c \"import numpy as np;"
                            "from PIL import Image;a=np.asarray(Image.open('" + out + "').convert('RGB'));"
                            "[np.bincount(a[:,:,c].ravel(),minlength=256) for c in range(3)]\"";
    double total = 0.0;
    size_t runs = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        if (std::system(run.c_str()) != 0) {
            state.SkipWithError("vips or python3 with numpy and PIL is needed");
            return;
        }
        total += ms_since(t0);
        ++runs;
    }
    const double ms = total / double(runs ? runs : 1);
    state.counters["ms"] = ms;
    state.counters["histogram_over_peer"] = histogram_ms / ms;
}

App app_for_frames() {
    start_core(CoreServices{});
    Settings settings = default_settings();
    settings.test_run = true;
    settings.lang = "en";
    App app = App::make(settings, true);
    Document doc = make_new_document("layers", 2000, 1500, {1, 1, 1, 1}, 72.f);
    for (size_t i = 1; i < 1000; ++i) {
        Layer l = doc.new_raster_layer("Layer " + std::to_string(i + 1));
        l.tiles()->write_pixel(int32_t(i % 2000), int32_t(i % 1500), Rgba{0.8f, 0.2f, 0.1f, 1.f});
        doc.layers.push_back(std::move(l));
    }
    app.add_document(open_document_view(std::make_unique<CoreDocumentSession>(std::move(doc)), std::nullopt));
    app.canvas.textures = std::make_shared<WindowlessTextureHost>();
    DocView& view = *app.active_view();
    // 24 chunks of 6 × 4, each a small texture.
    std::vector<uint8_t> texels(64 * 64 * 4, 200);
    for (int32_t cy = 0; cy < 4; ++cy)
        for (int32_t cx = 0; cx < 6; ++cx) {
            TextureChunk chunk;
            chunk.cell = Rect{cx * 334, cy * 375, 334, 375};
            chunk.width = chunk.height = 64;
            chunk.name = "tile" + std::to_string(cx) + "_" + std::to_string(cy);
            chunk.texture = platform::OwnedTexture(app.canvas.textures, app.canvas.textures->create(64, 64, texels.data(), {}));
            view.textures.push_back(std::move(chunk));
        }
    app.canvas.pointer = ViewPoint{500.f, 400.f};
    app.layout.canvas_size = {1000.f, 800.f};
    return app;
}

double panels_frame_ms(App& app, HistogramPanel& histogram, InfoPanel& info, NavigatorPanel& navigator) {
    const auto t0 = std::chrono::steady_clock::now();
    ImGui::NewFrame();
    auto flyout = [](const char* id, float y, float w, float h, Panel& panel, App& a) {
        ImGui::SetNextWindowPos(ImVec2(1000.f, y));
        ImGui::SetNextWindowSize(ImVec2(w, h));
        ImGui::Begin(id, nullptr, ImGuiWindowFlags_NoDecoration);
        panel.draw(a);
        ImGui::End();
    };
    flyout("##histogram", 0.f, 320.f, 194.f, histogram, app);
    flyout("##info", 200.f, 280.f, 336.f, info, app);
    flyout("##navigator", 540.f, 260.f, 254.f, navigator, app);
    ImGui::Render();
    return ms_since(t0);
}

void BM_SteadyPanelsFrame(benchmark::State& state) {
    FrameContext context;
    App app = app_for_frames();
    HistogramPanel histogram;
    InfoPanel info;
    NavigatorPanel navigator;
    panels_frame_ms(app, histogram, info, navigator);  // the bins are made once
    double total = 0.0;
    size_t runs = 0;
    for (auto _ : state) {
        total += panels_frame_ms(app, histogram, info, navigator);
        ++runs;
    }
    const double ms = total / double(runs ? runs : 1);
    state.counters["ms"] = ms;
    state.counters["budget_ratio"] = ms / kBudgetMs;
}

// The frame after an edit of a 6000 × 4000 document in a window: the Histogram starts its
// count on the pool and draws first counts of the document sampled at one point per pixel
// of its 512-px rendering (`frame_ms`, against the 16 ms budget; `first_counts` 1 when the
// frame drew them; those counts alone, `sampled_counts_ms`), and the exact counts arrive a few polled frames later
// (`counts_ready_ms`, beside the count made in the frame, `ready_over_refresh`).
void BM_HistogramFrameAfterAnEdit(benchmark::State& state) {
    FrameContext context;
    start_core(CoreServices{});
    Settings settings = default_settings();
    settings.test_run = true;
    settings.lang = "en";
    App app = App::make(settings, true);
    app.run.settings_frozen = false;  // a window's frames do not wait for the counts
    app.add_document(open_document_view(std::make_unique<CoreDocumentSession>(big_document()), std::nullopt));
    HistogramPanel histogram;
    const auto frame = [&] {
        const auto t0 = std::chrono::steady_clock::now();
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(1000.f, 0.f));
        ImGui::SetNextWindowSize(ImVec2(320.f, 194.f));
        ImGui::Begin("##histogram", nullptr, ImGuiWindowFlags_NoDecoration);
        histogram.draw(app);
        ImGui::End();
        ImGui::Render();
        return ms_since(t0);
    };
    const auto settle = [&] {
        do {
            frame();
            if (histogram.refreshing()) std::this_thread::sleep_for(std::chrono::microseconds(500));
        } while (histogram.refreshing());
    };
    settle();
    double frames = 0.0, ready = 0.0, sampling = 0.0;
    size_t runs = 0, first_counts = 0;
    for (auto _ : state) {
        ++app.active_view()->change_counter;
        const auto t0 = std::chrono::steady_clock::now();
        frames += frame();
        const Document& doc = *app.active_view()->session->document();
        const auto s0 = std::chrono::steady_clock::now();
        const std::optional<HistogramBins> sampled = sampled_document_histogram(doc);
        sampling += ms_since(s0);
        if (histogram.refreshing() && histogram.bins() == sampled) ++first_counts;
        settle();
        ready += ms_since(t0);
        ++runs;
    }
    const double n = double(runs ? runs : 1);
    state.counters["frame_ms"] = frames / n;
    state.counters["of_16ms"] = frames / n / kBudgetMs;
    state.counters["first_counts"] = double(first_counts) / n;
    state.counters["sampled_counts_ms"] = sampling / n;
    state.counters["counts_ready_ms"] = ready / n;
    if (histogram_ms > 0.0) state.counters["ready_over_refresh"] = ready / n / histogram_ms;
}

BENCHMARK(BM_HistogramRefresh)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_VipsThumbnailAndBincount)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_HistogramFrameAfterAnEdit)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SteadyPanelsFrame)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace
}  // namespace orvane
