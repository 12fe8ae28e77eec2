// The vector tools' work in a frame and a large shape. One pen hover over a path of
// 10,000 anchors (the tool a click acts as, worked out through the full view mapping)
// and the brush picker's list with 500 saved presets, each against the 16 ms a frame
// has; and a 4000 × 4000 star painted by the Shapes panel's rasteriser beside
// ImageMagick's `convert -draw polygon` of the same points; the Brush Settings preview
// strip painted again after a change (a plain round brush, and one scattered with size
// jitter) against the frame and beside `convert -draw polyline` of the same wave. Counters
// give the times and their ratios. The machine may be shared: run with --benchmark_repetitions=3.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <filesystem>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/brush_preview.h"
#include "canvas/core_session.h"
#include "canvas/view_geometry.h"
#include "commands/core_startup.h"
#include "layers/brush_library.h"
#include "peer_run.h"
#include "presets/builtin_brush_tips.h"
#include "settings/brush_picker_list.h"
#include "settings/brush_sets.h"
#include "settings/settings.h"
#include "tools/pen_geometry.h"
#include "ui/shape_polygons.h"

namespace orvane {
namespace {

constexpr double kFrameMs = 16.0;

double ms_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void report_against_frame(benchmark::State& state, double total_ms, int64_t n) {
    state.counters["ours_ms"] = total_ms / double(n);
    state.counters["frame_ms"] = kFrameMs;
    state.counters["ratio_ours_to_frame"] = total_ms / double(n) / kFrameMs;
}

// One run of ImageMagick's `convert`, its time added to `total_ms`; false (the benchmark
// skipped) when it did not run.
bool add_convert_run(benchmark::State& state, const std::vector<std::string>& convert, double& total_ms) {
    const double seconds = bench::time_program(convert);
    if (seconds < 0) {
        state.SkipWithError("convert did not run (imagemagick)");
        return false;
    }
    total_ms += seconds * 1000.0;
    return true;
}

void report_beside_convert(benchmark::State& state, double ours_ms, double convert_ms, int64_t n) {
    state.counters["convert_ms"] = convert_ms / double(n);
    state.counters["ratio_ours_to_convert"] = ours_ms / convert_ms;
}

App& app_with_long_path() {
    static App* app = [] {
        start_core(CoreServices{});
        Settings s = default_settings();
        s.test_run = true;
        s.lang = "en";
        auto* a = new App(App::make(s, true));
        Document doc = make_new_document("bench", 4000, 3000, {1.f, 1.f, 1.f, 1.f}, 72.f);
        SubPath sub;
        for (int k = 0; k < 10000; ++k) {
            const float t = float(k) / 10000.f * 6.2831853f;
            const Point2f p{2000.f + 1800.f * std::cos(t), 1500.f + 1300.f * std::sin(3.f * t)};
            sub.anchors.push_back(Anchor{p, p, p});
        }
        doc.paths.push_back(VecPath{"Work Path", {std::move(sub)}});
        a->add_document(open_document_view(std::make_unique<CoreDocumentSession>(std::move(doc)), std::nullopt));
        a->active_view()->zoom = 0.25f;
        a->active_view()->view_angle = 30.f;
        return a;
    }();
    return *app;
}

void BM_PenHoverOverTenThousandAnchors(benchmark::State& state) {
    App& app = app_with_long_path();
    const DocView& view = *app.active_view();
    const ViewPoint origin{48.f, 80.f};
    const ScreenMapping map = DocumentToScreen(view, origin);
    double total = 0.0;
    int64_t n = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        // Far from every anchor: every anchor and the whole outline are searched.
        benchmark::DoNotOptimize(effective_pen_tool(app, "pen", false, false, {5.f, 5.f}, map));
        total += ms_since(t0);
        ++n;
    }
    report_against_frame(state, total, n);
}
BENCHMARK(BM_PenHoverOverTenThousandAnchors)->Unit(benchmark::kMillisecond);

void BM_PickerListWithFiveHundredPresets(benchmark::State& state) {
    ensure_brush_library();
    std::vector<BrushPreset> saved;
    for (int k = 0; k < 500; ++k) {
        BrushPreset p;
        p.name = "Preset " + std::to_string(k);
        if (k % 2) p.tip = "Chalk";
        p.size = float(10 + k);
        saved.push_back(std::move(p));
    }
    const std::vector<std::string> open{"General Brushes", "Dry Media Brushes", "Wet Media Brushes",
                                        "Special Effects Brushes"};
    double total = 0.0;
    int64_t n = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const auto rows = build_brush_list(brush_library_names(), saved, open, brush_search_query(" pre "));
        benchmark::DoNotOptimize(brush_list_height(rows));
        total += ms_since(t0);
        ++n;
    }
    report_against_frame(state, total, n);
}
BENCHMARK(BM_PickerListWithFiveHundredPresets)->Unit(benchmark::kMillisecond);

void BM_StarAt4000BesideConvertDrawPolygon(benchmark::State& state) {
    constexpr uint32_t kSide = 4000;
    const ui::ShapePolygons star = ui::builtin_shape_polygon(5);
    // The same points as ImageMagick draws them: p × (side − 2) + 1, less half a pixel
    // (its coordinates name pixel centres).
    std::string points;
    for (const Point2f& p : star[0])
        points += std::to_string(p.x * float(kSide - 2) + 0.5f) + "," + std::to_string(p.y * float(kSide - 2) + 0.5f) + " ";
    const auto out = std::filesystem::temp_directory_path() / "orvane-bench-star.png";
    const std::vector<std::string> convert{"convert", "-size", std::to_string(kSide) + "x" + std::to_string(kSide),
                                           "xc:none", "-fill", "black", "-draw", "polygon " + points, out.string()};
    double ours = 0.0, peer = 0.0;
    int64_t n = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(ui::rasterize_shape(star, kSide, {0.f, 0.f, 0.f}));
        ours += ms_since(t0);
        if (!add_convert_run(state, convert, peer)) return;
        ++n;
    }
    state.counters["ours_ms"] = ours / double(n);
    report_beside_convert(state, ours, peer, n);
}
BENCHMARK(BM_StarAt4000BesideConvertDrawPolygon)->Unit(benchmark::kMillisecond)->Iterations(3);

// The strip as the flyout at 1600 × 1000 lays it: 542 px wide.
constexpr uint32_t kStripWidth = 542;

// The preview's wave as ImageMagick draws it: the same 61 points, a round-capped line of
// the brush's size.
std::vector<std::string> convert_preview_wave(float size, const std::filesystem::path& out) {
    std::string points;
    for (int i = 0; i <= 60; ++i) {
        const float t = float(i) / 60.f;
        const float x = 16.f + (float(kStripWidth) - 32.f) * t;
        const float y = 42.f - std::sin(2.f * std::numbers::pi_v<float> * t) * 84.f * 0.22f;
        points += std::to_string(x) + "," + std::to_string(y) + " ";
    }
    return {"convert", "-size", std::to_string(kStripWidth) + "x84", "xc:white", "-stroke", "black",
            "-strokewidth", std::to_string(size), "-fill", "none", "-draw",
            "stroke-linecap round stroke-linejoin round polyline " + points, out.string()};
}

// Arg 0: the fresh start's Hard Round 30 px; 1: the same scattered 300 % both axes, two
// dabs a spot with 50 % size jitter.
void BM_BrushPreviewRepaintBesideConvertPolyline(benchmark::State& state) {
    App& app = app_with_long_path();
    app.tools.dynamics = BrushDynamics{};
    if (state.range(0) == 1) {
        app.tools.dynamics.shape = true;
        app.tools.dynamics.size_jitter = 0.5f;
        app.tools.dynamics.scattering = true;
        app.tools.dynamics.scatter = 3.f;
        app.tools.dynamics.both_axes = true;
        app.tools.dynamics.count = 2;
    }
    const BrushParams params = brush_preview_params(app);
    const auto out = std::filesystem::temp_directory_path() / "orvane-bench-wave.png";
    const std::vector<std::string> convert = convert_preview_wave(params.size, out);
    double ours = 0.0, peer = 0.0;
    int64_t n = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        Result<ThumbnailImage> painted = paint_brush_preview(params, kStripWidth);
        ours += ms_since(t0);
        if (!painted.ok()) {
            state.SkipWithError("the preview was not painted");
            return;
        }
        if (!add_convert_run(state, convert, peer)) return;
        ++n;
    }
    report_against_frame(state, ours, n);
    report_beside_convert(state, ours, peer, n);
}
BENCHMARK(BM_BrushPreviewRepaintBesideConvertPolyline)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace orvane
