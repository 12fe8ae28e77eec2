// The canvas's frame-bound overlays, each against the 16 ms of one frame: the rulers of
// a 1600 × 1000 canvas at three zooms, the marching ants of 60,000 outline segments (the
// most that are drawn) and the rebuild of Liquify's freeze picture for a 6000 × 4000
// layer (capped at 4096 pixels a side). Counters give the time and its share of 16 ms.
// A warp drag frame of a 6000 × 4000 layer through its preview picture beside the frame
// that re-renders the layer through the mesh and rebuilds the display textures; a crop
// commit of that layer beside `vips crop` of the same pixels (the peer reads and writes
// vips' own format); the bounds of that layer's content beside `vips find_trim`. Each takes
// the median of 5 runs each side and prints the ratio.
#include <benchmark/benchmark.h>

#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app_frame.h"
#include "canvas/content_bounds.h"
#include "canvas/core_session.h"
#include "canvas/display_textures.h"
#include "canvas/doc_view.h"
#include "canvas/rulers.h"
#include "image/crop.h"
#include "image/live_transform.h"
#include "peer_run.h"
#include "photo_picture.h"
#include "tools/canvas_overlays.h"
#include "tools/freeze_overlay.h"
#include "tools/tool_session.h"
#include "tools/warp_preview.h"
#include "tools/warp_session.h"
#include "ui/windowless_textures.h"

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

constexpr int32_t kLargeWidth = 6000, kLargeHeight = 4000;
constexpr int kRuns = 5;

double seconds_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// A document whose one layer is the photo picture over all of it.
Document large_document() {
    static const Document doc = [] {
        Document d = make_new_document("bench", kLargeWidth, kLargeHeight, {0, 0, 0, 0}, 72.f);
        *d.layers[0].tiles() = bench::photo_tiles(kLargeWidth, kLargeHeight);
        return d;
    }();
    return doc.clone();
}

// One drag step of a warp of the whole layer, point 5 moved by `step`: re-rendered into
// the layer with the textures rebuilt, against the new mesh drawn through the picture.
void BM_WarpDragFramePreviewAgainstRerender(benchmark::State& state) {
    bench::FrameContext context(ImVec2(1600.f, 1000.f));
    App app = bench::windowless_english_app();
    auto host = std::make_shared<WindowlessTextureHost>();
    app.canvas.textures = host;
    app.add_document(open_document_view(std::make_unique<CoreDocumentSession>(large_document()), std::nullopt));
    DocView& view = *app.active_view();
    view.zoom = 0.25f;
    view.pan = {0.f, 0.f};
    EditSession& session = *edit_session_of(view);
    update_view_textures(view, host);
    begin_warp(app);
    if (!app.warp_session) return state.SkipWithError("the warp did not begin");
    WarpSession& warp = *app.warp_session;
    const WarpGrid start = warp.mesh;
    auto t0 = std::chrono::steady_clock::now();
    start_warp_preview(app, view, warp);
    const double made = seconds_since(t0);
    if (warp.preview.empty()) return state.SkipWithError("no preview picture was made");
    update_view_textures(view, host);
    const CanvasRect canvas{{0.f, 0.f}, {1600.f, 1000.f}};
    std::vector<double> rerendered, previewed;
    float step = 0.f;
    for (auto _ : state) {
        for (int run = 0; run < kRuns; ++run) {
            step += 7.f;
            WarpGrid moved = start;
            moved[5] = {start[5].x + step, start[5].y + step};
            WarpMesh mesh;
            for (size_t i = 0; i < 16; ++i) mesh.points[i] = MeshPoint{moved[i].x, moved[i].y};
            t0 = std::chrono::steady_clock::now();
            if (!update_live_warp(session, mesh).ok()) return state.SkipWithError("the re-render failed");
            view.mark_changed();
            update_view_textures(view, host);
            rerendered.push_back(seconds_since(t0));

            ImGui::NewFrame();
            t0 = std::chrono::steady_clock::now();
            warp.mesh = moved;
            draw_warp_preview(warp, view, *ImGui::GetForegroundDrawList(), canvas);
            update_view_textures(view, host);  // nothing changed in the document
            previewed.push_back(seconds_since(t0));
            ImGui::Render();
        }
    }
    const double live = median(rerendered), shown = median(previewed);
    state.counters["rerender_ms"] = live * 1e3;
    state.counters["preview_ms"] = shown * 1e3;
    state.counters["preview_of_16ms"] = shown / kFrameSeconds;
    state.counters["rerender_of_16ms"] = live / kFrameSeconds;
    state.counters["ratio_rerender_to_preview"] = live / shown;
    state.counters["picture_made_ms"] = made * 1e3;
    app.warp_session.reset();
}
BENCHMARK(BM_WarpDragFramePreviewAgainstRerender)->Unit(benchmark::kMillisecond)->Iterations(1);

// The crop of the layer to (1000, 500, 4000 × 3000), deleting what lies outside, beside
// `vips crop` of the same rectangle.
void BM_CropCommitBesideVipsCrop(benchmark::State& state) {
    static const std::string picture = bench::photo_image_file("crop", kLargeWidth, kLargeHeight, true);
    if (picture.empty()) return state.SkipWithError("vips could not convert the input (libvips-tools)");
    const std::string out = (bench::temp_folder() / "cropped.v").string();
    std::vector<double> ours, peer;
    for (auto _ : state) {
        for (int run = 0; run < kRuns; ++run) {
            CoreDocumentSession document(large_document());
            EditSession& session = document.session();
            const auto t0 = std::chrono::steady_clock::now();
            if (!crop_to_rect(session, Rect{1000, 500, 4000, 3000}, true).ok()) return state.SkipWithError("crop failed");
            ours.push_back(seconds_since(t0));
            const double theirs = bench::time_vips({"crop", picture, out, "1000", "500", "4000", "3000"});
            if (theirs < 0) return state.SkipWithError("vips crop did not run");
            peer.push_back(theirs);
        }
    }
    const double mine = median(ours), theirs = median(peer);
    state.counters["ours_ms"] = mine * 1e3;
    state.counters["vips_ms"] = theirs * 1e3;
    state.counters["ratio_ours_to_vips"] = mine / theirs;
}
BENCHMARK(BM_CropCommitBesideVipsCrop)->Unit(benchmark::kMillisecond)->Iterations(1);

// The bounds of the opaque layer's content, which the Properties panel shows for the active
// layer in every frame, against the frame and beside `vips find_trim` of the same pixels
// (the peer reads vips' own format).
void BM_LayerBoundsBesideVipsFindTrim(benchmark::State& state) {
    static const std::string picture = bench::photo_image_file("bounds", kLargeWidth, kLargeHeight, true);
    if (picture.empty()) return state.SkipWithError("vips could not convert the input (libvips-tools)");
    const Document doc = large_document();
    std::vector<double> ours, peer;
    for (auto _ : state) {
        for (int run = 0; run < kRuns; ++run) {
            const auto t0 = std::chrono::steady_clock::now();
            const std::optional<Rect> bounds = raster_content_bounds(doc.layers[0]);
            ours.push_back(seconds_since(t0));
            if (!bounds || bounds->width != kLargeWidth) return state.SkipWithError("wrong bounds");
            const double theirs = bench::time_vips({"find_trim", picture});
            if (theirs < 0) return state.SkipWithError("vips find_trim did not run");
            peer.push_back(theirs);
        }
    }
    const double mine = median(ours), theirs = median(peer);
    state.counters["ours_ms"] = mine * 1e3;
    state.counters["of_16ms"] = mine / kFrameSeconds;
    state.counters["vips_ms"] = theirs * 1e3;
    state.counters["ratio_ours_to_vips"] = mine / theirs;
}
BENCHMARK(BM_LayerBoundsBesideVipsFindTrim)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace orvane
