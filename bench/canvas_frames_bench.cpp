// The canvas's frame-bound overlays, each against the 16 ms of one frame: the rulers of
// a 1600 × 1000 canvas at three zooms, the marching ants of 60,000 outline segments (the
// most that are drawn) and the rebuild of Liquify's freeze picture for a 6000 × 4000
// layer (capped at 4096 pixels a side). Counters give the time and its share of 16 ms.
#include <benchmark/benchmark.h>

#include <imgui.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "app_frame.h"
#include "canvas/doc_view.h"
#include "canvas/rulers.h"
#include "tools/canvas_overlays.h"
#include "tools/freeze_overlay.h"

namespace orvane {
namespace {

constexpr double kFrameSeconds = 0.016;

void report_against_frame(benchmark::State& state, double seconds) {
    const double per = seconds / double(state.iterations());
    state.counters["ms"] = per * 1e3;
    state.counters["of_16ms"] = per / kFrameSeconds;
}

template <typename Body>
void timed_frames(benchmark::State& state, Body body) {
    bench::FrameContext context(ImVec2(1600.f, 1000.f));
    double total = 0;
    for (auto _ : state) {
        ImGui::NewFrame();
        ImDrawList* dl = ImGui::GetForegroundDrawList();
        const auto t0 = std::chrono::steady_clock::now();
        body(*dl);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ImGui::Render();
    }
    report_against_frame(state, total);
}

void BM_RulersFrame(benchmark::State& state) {
    DocView view;
    view.zoom = float(state.range(0)) / 100.f;
    view.pan = {-350.f, -120.f};
    const CanvasRect canvas{{0.f, 0.f}, {1600.f, 1000.f}};
    timed_frames(state, [&](ImDrawList& dl) { draw_rulers(view, dl, canvas, ViewPoint{800.f, 500.f}); });
}
BENCHMARK(BM_RulersFrame)->Arg(5)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

// 60,000 unit steps of a staircase outline: a white line and its black dashes each.
void BM_MarchingAntsFrame(benchmark::State& state) {
    std::vector<OverlaySegment> shapes;
    timed_frames(state, [&](ImDrawList& dl) {
        shapes.clear();
        for (int i = 0; i < int(kMaxAntSegments); ++i) {
            const float x = float(i / 2) * 2.f + 20.f, y = float((i + 1) / 2) * 2.f + 20.f;
            const float x1 = i % 2 ? x : x + 2.f, y1 = i % 2 ? y + 2.f : y;
            shapes.push_back({{x, y}, {x1, y1}, IM_COL32_WHITE});
            push_dashed_line(shapes, x, y, x1, y1, 3.f);
        }
        for (const OverlaySegment& s : shapes) dl.AddLine(ImVec2(s.a.x, s.a.y), ImVec2(s.b.x, s.b.y), s.color, 1.f);
    });
}
BENCHMARK(BM_MarchingAntsFrame)->Unit(benchmark::kMillisecond);

void BM_FreezeOverlayRebuild(benchmark::State& state) {
    constexpr uint32_t kW = 6000, kH = 4000;
    std::vector<uint8_t> mask(size_t(kW) * kH, 0);
    for (uint32_t y = 1000; y < 3000; ++y)
        for (uint32_t x = 1500; x < 4500; ++x) mask[size_t(y) * kW + x] = uint8_t((x + y) & 0xFF);
    double total = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        FreezeOverlayPixels picture = freeze_overlay_pixels(mask, kW, kH);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        benchmark::DoNotOptimize(picture);
    }
    report_against_frame(state, total);
}
BENCHMARK(BM_FreezeOverlayRebuild)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvane
