// The canvas tools' hot paths, each beside a peer on the same input, ratios printed as
// counters. The machine may be shared: run with --benchmark_repetitions=3.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>

#include "app/app.h"
#include "canvas/core_session.h"
#include "commands/core_startup.h"
#include "peer_run.h"
#include "photo_picture.h"
#include "settings/settings.h"
#include "tools/tool_commits.h"

namespace orvane {
namespace {

// ---- The Magic Wand with Sample All Layers -------------------------------------------
// One click on a 6000 × 4000 document of two layers (the photo-like picture under a
// half-transparent copy of it shifted in colour) flattens both and grows the region from
// the click; beside it `vips composite2 … over` of the same two layers, the flattening
// alone, in vips' own format.

constexpr int32_t kWandWidth = 6000, kWandHeight = 4000;

// The upper layer: the picture's channels turned round, its alpha a slow wave.
void wand_top_pixel(int32_t x, int32_t y, float* p) {
    p[0] = bench::photo_sample(x, y, 2);
    p[1] = bench::photo_sample(x, y, 0);
    p[2] = bench::photo_sample(x, y, 1);
    p[3] = 0.5f + 0.45f * std::sin(float(x) * 0.002f + float(y) * 0.003f);
}

App wand_app() {
    Settings settings = default_settings();
    settings.test_run = true;
    settings.lang = "en";
    App app = App::make(settings, true);
    Document d;
    d.name = "wand";
    d.width = kWandWidth;
    d.height = kWandHeight;
    Layer bottom = d.new_raster_layer("Layer 1");
    *bottom.tiles() = bench::photo_tiles(kWandWidth, kWandHeight);
    Layer top = d.new_raster_layer("Layer 2");
    TileMap& tiles = *top.tiles();
    for (int32_t y = 0; y < kWandHeight; ++y)
        for (int32_t x = 0; x < kWandWidth; ++x) {
            float p[4];
            wand_top_pixel(x, y, p);
            tiles.write_pixel(x, y, Rgba{p[0], p[1], p[2], p[3]});
        }
    d.layers.push_back(std::move(bottom));
    d.layers.push_back(std::move(top));
    app.add_document(open_document_view(std::make_unique<CoreDocumentSession>(std::move(d)), std::nullopt));
    app.set_active_tool("magic_wand");
    app.tool_input.select_fill.sample_all_layers = true;
    return app;
}

void BM_MagicWandSampleAllLayers(benchmark::State& state) {
    start_core(CoreServices{});
    static const std::string base = bench::photo_image_file("wand_base", kWandWidth, kWandHeight, true);
    static const std::string overlay =
        bench::float_rgba_image("wand_top", uint32_t(kWandWidth), uint32_t(kWandHeight), wand_top_pixel, true).string();
    if (base.empty() || overlay.empty()) return state.SkipWithError("vips could not convert the input (libvips-tools)");
    App app = wand_app();
    const std::string out = (bench::temp_folder() / "wand_out.v").string();
    double mine = 0, theirs = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        handle_fill_retouch_tools(app, "magic_wand", ViewPoint{3000.5f, 2000.5f}, 0);
        const double ours = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (!app.messages.alerts.empty()) return state.SkipWithError(app.messages.alerts.front().c_str());
        const double peer = bench::time_vips({"composite2", base, overlay, out, "over"});
        if (peer < 0) return state.SkipWithError("vips did not run");
        mine += ours;
        theirs += peer;
        state.SetIterationTime(ours);
    }
    const double n = double(state.iterations());
    state.counters["ours_ms"] = 1e3 * mine / n;
    state.counters["vips_ms"] = 1e3 * theirs / n;
    state.counters["ratio_ours_to_vips"] = theirs > 0 ? mine / theirs : 0.0;
}

BENCHMARK(BM_MagicWandSampleAllLayers)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// ---- end of the Magic Wand ------------------------------------------------------------

}  // namespace
}  // namespace orvane
