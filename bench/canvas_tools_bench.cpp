// The canvas tools' heavy moments. The move preview's image of a 6000 × 3000 layer at
// zoom 0.25 (a 1500-pixel side) and at zoom 4 (the 4096-pixel cap) beside `vips resize`
// of the same pixels to the same size, run as a child in the same iteration; and one
// frame of a live move of that layer (the layers re-rendered at the offset and the
// display textures rebuilt at zoom 0.25) against one frame of the preview (the offset
// stored and the texture's quad drawn). Counters give both times and their ratio. The
// machine may be shared: run with --benchmark_repetitions=3.
// And a Magic Wand click with Sample All Layers beside `vips composite2` of its layers, and
// the GUI thread's share of the same click in a window, where the region is worked out
// beside the frames, beside the click worked out in its frame alone; the same for a Paint
// Bucket click, a Magic Eraser click and a Quick Selection stroke of a 500-pixel brush on a
// 6000 × 4000 photo.
#include <benchmark/benchmark.h>

#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/app.h"
#include "canvas/canvas_picture.h"
#include "canvas/core_session.h"
#include "canvas/display_textures.h"
#include "canvas/move_preview.h"
#include "commands/core_startup.h"
#include "image/layer_transform.h"
#include "peer_run.h"
#include "photo_picture.h"
#include "settings/settings.h"
#include "tools/selection_commits.h"
#include "tools/selection_work_frame.h"
#include "tools/tool_commits.h"
#include "ui/windowless_textures.h"

namespace orvane {
namespace {

constexpr int32_t kWidth = 6000, kHeight = 3000;

// A transparent document whose one layer is the photo picture.
const Document& document() {
    static const Document doc = [] {
        Document d = make_new_document("bench", kWidth, kHeight, {0, 0, 0, 0}, 72.f);
        *d.layers[0].tiles() = bench::photo_tiles(kWidth, kHeight);
        return d;
    }();
    return doc;
}

const std::string& document_v() {
    static const std::string path = bench::photo_image_file("tools", kWidth, kHeight, true);
    return path;
}

double seconds_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void preview_image_beside_vips(benchmark::State& state, uint32_t side) {
    if (document_v().empty()) {
        state.SkipWithError("vips could not convert the input (libvips-tools)");
        return;
    }
    const Document& doc = document();
    const LayerId layer = doc.layers[0].id;
    const std::string scale = std::to_string(double(side) / kWidth);
    double ours = 0, peer = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        auto image = render_move_preview_image(doc, layer, Rect{0, 0, kWidth, kHeight}, side);
        const double mine = seconds_since(t0);
        benchmark::DoNotOptimize(image);
        const double theirs =
            bench::time_vips({"resize", document_v(), (bench::temp_folder() / "resized.v").string(), scale});
        if (theirs < 0) {
            state.SkipWithError("vips did not run");
            return;
        }
        ours += mine;
        peer += theirs;
        state.SetIterationTime(mine);
    }
    bench::report_beside_vips(state, ours, peer);
}

void BM_MovePreviewImageAtZoomQuarter(benchmark::State& state) { preview_image_beside_vips(state, 1500); }
void BM_MovePreviewImageAtZoomFour(benchmark::State& state) { preview_image_beside_vips(state, 4096); }

// One live frame (the move shown in the layers, the textures rebuilt) against one preview
// frame (the offset stored, the quad drawn) of the same drag step.
void BM_LiveMoveFrameAgainstPreviewFrame(benchmark::State& state) {
    ImGuiContext* context = ImGui::CreateContext();
    ImGui::GetIO().DisplaySize = ImVec2(1600.f, 1000.f);
    DocView v = open_document_view(std::make_unique<CoreDocumentSession>(document().clone()), std::nullopt);
    v.zoom = 0.25f;
    EditSession& session = dynamic_cast<CoreDocumentSession&>(*v.session).session();
    auto host = std::make_shared<WindowlessTextureHost>();
    update_view_textures(v, host);
    if (!begin_layers_move(session).ok()) {
        state.SkipWithError("the move did not begin");
        ImGui::DestroyContext(context);
        return;
    }
    const LayerId layer = session.document.layers[0].id;
    const auto image = render_move_preview_image(session.document, layer, Rect{0, 0, kWidth, kHeight}, 1500);
    MovePreview preview;
    preview.texture = platform::OwnedTexture(host, host->create(image->width, image->height, image->rgba.data(), {}));
    preview.layer = layer;
    preview.width = kWidth;
    preview.height = kHeight;
    double live = 0, previewed = 0;
    int32_t step = 0;
    for (auto _ : state) {
        ++step;
        auto t0 = std::chrono::steady_clock::now();
        if (preview_layers_move(session, step, step).ok()) v.mark_changed();
        update_view_textures(v, host);
        const double live_frame = seconds_since(t0);

        t0 = std::chrono::steady_clock::now();
        preview.offset_x = preview.offset_y = step;
        ImDrawList painter(ImGui::GetDrawListSharedData());
        painter._ResetForNewFrame();
        painter.PushClipRectFullScreen();
        draw_move_preview(v, painter, ImVec2(0.f, 0.f), preview);
        update_view_textures(v, host);  // nothing is dirty: the composite stays as it was
        const double preview_frame = seconds_since(t0);
        live += live_frame;
        previewed += preview_frame;
        state.SetIterationTime(live_frame);
    }
    const double n = double(state.iterations());
    state.counters["live_ms"] = 1e3 * live / n;
    state.counters["preview_ms"] = 1e3 * previewed / n;
    state.counters["ratio_live_to_preview"] = live / previewed;
    ImGui::DestroyContext(context);
}

BENCHMARK(BM_MovePreviewImageAtZoomQuarter)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_MovePreviewImageAtZoomFour)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_LiveMoveFrameAgainstPreviewFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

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
    app.tool_options.sample_all_layers = true;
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

// The same click in a window: the region is worked out beside the frames. The GUI thread's
// share is the click's frame (the document copied, the work started) and the frame that
// finds the work done (the Select step and the ants' outline over the fitted view), beside
// the click worked out in its frame alone (as windowless runs do); and the time from the
// click to the selection.
void BM_MagicWandClickFrames(benchmark::State& state) {
    start_core(CoreServices{});
    App alone = wand_app();
    Settings settings = default_settings();
    settings.test_run = true;
    settings.lang = "en";
    App windowed = App::make(settings, false);
    windowed.add_document(open_document_view(
        std::make_unique<CoreDocumentSession>(alone.active_view()->session->document()->clone()), std::nullopt));
    windowed.set_active_tool("magic_wand");
    windowed.tool_options.sample_all_layers = true;
    DocView& view = *windowed.active_view();
    view.fit_on_screen(1440.f, 900.f);
    const Rect fitted{0, 0, kWandWidth, kWandHeight};
    std::vector<double> gui, ready, by_itself;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        handle_fill_retouch_tools(alone, "magic_wand", ViewPoint{3000.5f, 2000.5f}, 0);
        by_itself.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        if (!alone.messages.alerts.empty()) return state.SkipWithError(alone.messages.alerts.front().c_str());

        const auto t1 = std::chrono::steady_clock::now();
        handle_fill_retouch_tools(windowed, "magic_wand", ViewPoint{3000.5f, 2000.5f}, 0);
        const double click = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t1).count();
        if (!windowed.selection_work.running()) return state.SkipWithError("the click was worked out in its frame");
        double finish = 0;
        while (windowed.selection_work.running()) {
            const auto f0 = std::chrono::steady_clock::now();
            finish_selection_work(windowed);
            if (!windowed.selection_work.running()) (void)view.selection_outline(fitted);
            finish = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - f0).count();
            if (windowed.selection_work.running()) std::this_thread::sleep_for(std::chrono::milliseconds(4));
        }
        ready.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t1).count());
        gui.push_back(std::max(click, finish));
        if (!windowed.messages.alerts.empty()) return state.SkipWithError(windowed.messages.alerts.front().c_str());
        state.SetIterationTime(std::max(click, finish) / 1e3);
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    state.counters["gui_frame_ms"] = median(gui);
    state.counters["selection_ms"] = median(ready);
    state.counters["in_frame_alone_ms"] = median(by_itself);
    state.counters["ratio_gui_frame_to_in_frame"] = median(gui) / median(by_itself);
}

BENCHMARK(BM_MagicWandClickFrames)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// ---- end of the Magic Wand ------------------------------------------------------------

// ---- work beside the frames: the Paint Bucket, the Magic Eraser, Quick Selection -----

double load_now() {
    double load = -1;
    return getloadavg(&load, 1) == 1 ? load : -1;
}

double median_of(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// One 6000 × 4000 photo layer, the tool chosen; windowless (every step in its frame) or
// as in a window.
App photo_app(bool windowless, const std::string& tool) {
    Settings settings = default_settings();
    settings.test_run = true;
    settings.lang = "en";
    App app = App::make(settings, windowless);
    static const Document photo = [] {
        Document d;
        d.name = "photo";
        d.width = kWandWidth;
        d.height = kWandHeight;
        Layer layer = d.new_raster_layer("Layer 1");
        *layer.tiles() = bench::photo_tiles(kWandWidth, kWandHeight);
        d.layers.push_back(std::move(layer));
        return d;
    }();
    app.add_document(open_document_view(std::make_unique<CoreDocumentSession>(photo.clone()), std::nullopt));
    app.active_view()->fit_on_screen(1440.f, 900.f);
    app.set_active_tool(tool);
    return app;
}

EditSession& session_of(App& app) { return dynamic_cast<CoreDocumentSession&>(*app.active_view()->session).session(); }

struct FrameShares {
    double longest_ms = 0;  // the GUI thread's longest frame of the gesture
    double result_ms = 0;   // from the gesture's first frame until its result is set
};

// A gesture of `frames` frames (each calls `step(k)`), then frames until the work is done;
// each frame also sets what the work finished, as the frame loop does.
FrameShares gesture_frames(App& app, int frames, const std::function<void(int)>& step) {
    FrameShares out;
    const auto t0 = std::chrono::steady_clock::now();
    const auto frame = [&](const std::function<void()>& body) {
        const auto f0 = std::chrono::steady_clock::now();
        finish_selection_work(app);
        body();
        out.longest_ms = std::max(out.longest_ms, 1e3 * seconds_since(f0));
    };
    for (int k = 0; k < frames; ++k) {
        frame([&] { step(k); });
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    while (app.selection_work.running()) {
        frame([] {});
        if (app.selection_work.running()) std::this_thread::sleep_for(std::chrono::milliseconds(4));
    }
    out.result_ms = 1e3 * seconds_since(t0);
    return out;
}

// The gesture played windowless (alone in its frames) and in a window, alternated; the
// state put back between pairs.
void alternate(benchmark::State& state, const std::string& tool, int frames, const std::function<void(App&)>& setup,
               const std::function<void(App&, int)>& step) {
    start_core(CoreServices{});
    const double load_start = load_now();
    std::vector<double> gui, ready, alone, alone_total;
    for (auto _ : state) {
        App framed = photo_app(true, tool), apart = photo_app(false, tool);
        setup(framed);
        setup(apart);
        const FrameShares a = gesture_frames(framed, frames, [&](int k) { step(framed, k); });
        const FrameShares b = gesture_frames(apart, frames, [&](int k) { step(apart, k); });
        if (!framed.messages.alerts.empty()) return state.SkipWithError(framed.messages.alerts.front().c_str());
        if (!apart.messages.alerts.empty()) return state.SkipWithError(apart.messages.alerts.front().c_str());
        if (session_of(apart).history.undo_count() != 1 || session_of(framed).history.undo_count() != 1)
            return state.SkipWithError("the gesture did not leave one step");
        alone.push_back(a.longest_ms);
        alone_total.push_back(a.result_ms);
        gui.push_back(b.longest_ms);
        ready.push_back(b.result_ms);
        state.SetIterationTime(b.longest_ms / 1e3);
    }
    state.counters["gui_frame_ms"] = median_of(gui);
    state.counters["result_ms"] = median_of(ready);
    state.counters["in_frame_alone_ms"] = median_of(alone);
    state.counters["in_frame_result_ms"] = median_of(alone_total);
    state.counters["ratio_gui_frame_to_in_frame"] = median_of(gui) / std::max(median_of(alone), 1e-9);
    state.counters["load_start"] = load_start;
    state.counters["load_end"] = load_now();
}

void BM_PaintBucketClickFrames(benchmark::State& state) {
    alternate(
        state, "paint_bucket", 1, [](App& app) { app.tool_options.contiguous = false; },
        [](App& app, int) { handle_fill_retouch_tools(app, "paint_bucket", ViewPoint{3000.5f, 2000.5f}, 0); });
}

BENCHMARK(BM_PaintBucketClickFrames)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_MagicEraserClickFrames(benchmark::State& state) {
    alternate(
        state, "magic_eraser", 1, [](App& app) { app.tool_options.contiguous = false; },
        [](App& app, int) { handle_fill_retouch_tools(app, "magic_eraser", ViewPoint{3000.5f, 2000.5f}, 0); });
}

BENCHMARK(BM_MagicEraserClickFrames)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// A stroke of twelve dabs across the middle of the picture, then its release.
void BM_QuickSelectionStrokeFrames(benchmark::State& state) {
    constexpr int kDabs = 12;
    alternate(
        state, "quick_select", kDabs + 1,
        [](App& app) {
            app.tool_options.brush[0] = 500.f;
            app.tool_options.quick_select_mode = 1;
        },
        [](App& app, int k) {
            const int32_t x = 1500 + 250 * std::min(k, kDabs - 1), y = 2000 + 40 * std::min(k, kDabs - 1);
            run_quick_selection_step(app, x, y, false, k == kDabs);
        });
}

BENCHMARK(BM_QuickSelectionStrokeFrames)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace
}  // namespace orvane
