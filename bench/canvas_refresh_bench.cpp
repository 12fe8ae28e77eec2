// How soon the canvas shows an edit of a 24-megapixel document of ten layers with a group,
// Dissolve and layer effects (styled_document.h), at fit zoom in the canvas of a 1440 × 900
// window: an eye toggle, an opacity change, a layer style's OK and an undo, each timed from
// the edit to the frame whose textures show the whole visible area anew (`ours_ms`; in
// `frames` the frames that changed the textures on the way, 1 when shown whole at once), beside compositing the visible area and turning it into the
// texels of the displayed level alone (`display_level_ms`), in turn within each iteration;
// `ratio_ours_to_display_level`; `first_ms` to the frame that shows the edit's first picture
// (the layers reduced to the level, shown whole; the first frame that changes the textures),
// `ratio_first_to_display_level`. `BM_FirstEditAfterOpening`: the same for the first eye
// toggle after a window made the view's textures. `BM_PanAfterEdit`: the frame of a pan right
// after an edit's first picture, beside its new band's composite alone. `--no-first-picture` shows the exact picture alone, as
// windows did before first pictures. `--write-document FILE` saves the document as a native
// package (for a windowed run) and ends. `--whole-effect-rect` works every layer effect over
// its whole working rectangle, as renders did before they were limited to the part the
// effects change (the same bytes, for a before-and-after figure in one build).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "canvas/core_session.h"
#include "canvas/display_textures.h"
#include "canvas/doc_view.h"
#include "commands/core_startup.h"
#include "composite/compositor.h"
#include "composite/effect_region.h"
#include "styled_document.h"
#include "view_chunks.h"
#include "tools/canvas_overlays.h"
#include "ui/windowless_textures.h"
#include "native_document_file.h"

namespace orvane {
namespace {

using bench::document_of;
using bench::visible_area_current;
using bench::visible_rect;

using Clock = std::chrono::steady_clock;
double ms_since(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// The canvas of a 1440 × 900 window beside the toolbox, bars and panel column.
constexpr float kCanvasWidth = bench::kViewCanvasWidth, kCanvasHeight = bench::kViewCanvasHeight;
// What a frame of the window leaves for the textures.
constexpr double kFrameShareSeconds = 0.012;
// A window's frame between two texture updates (the rest of the frame: drawing, swapping).
constexpr double kFrameGapSeconds = 0.004;

const Document& shared_document() {
    static const Document doc = bench::styled_document();
    return doc;
}

DocView fitted_view() {
    DocView v = open_document_view(std::make_unique<CoreDocumentSession>(shared_document().clone()), std::nullopt);
    v.fit_on_screen(kCanvasWidth, kCanvasHeight);
    return v;
}

struct Shown {
    double first_ms = 0;  // to the first frame that changed the textures
    double exact_ms = 0;  // to the frame that shows the document again
    int frames = 0;       // the frames that changed the textures on the way
};

// The middle of the figures taken (the upper one of two middles).
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Frames of the window until the visible area shows the document again.
Shown frames_until_current(DocView& v, const std::shared_ptr<WindowlessTextureHost>& host,
                                            Clock::time_point edited) {
    const Rect visible = visible_rect(v);
    Shown shown;
    for (;;) {
        const uint64_t before = host->creations() + host->updates();
        update_view_textures_within(v, host, visible, kFrameShareSeconds);
        if (host->creations() + host->updates() != before && shown.frames++ == 0) shown.first_ms = ms_since(edited);
        if (visible_area_current(v, visible)) {
            shown.exact_ms = ms_since(edited);
            return shown;
        }
        std::this_thread::sleep_for(std::chrono::duration<double>(kFrameGapSeconds));
    }
}

// The whole document drawn once, as the view's first frames do.
void settle(DocView& v, const std::shared_ptr<WindowlessTextureHost>& host) {
    update_view_textures(v, host);
    host->end_frame();
}

double display_level_alone_ms(const DocView& v) {
    const Rect visible = visible_rect(v);
    const auto t0 = Clock::now();
    const DenseBuffer flat = composite_visible_layers(*v.session->document(), visible);
    const DisplayImage texels = display_texels_of(flat, visible.width, visible.height, texture_level_for_zoom(v.zoom));
    benchmark::DoNotOptimize(texels.rgba.data());
    return ms_since(t0);
}

Layer& layer_named(Document& doc, const std::string& name) {
    std::function<Layer*(LayerChildren&)> find = [&](LayerChildren& list) -> Layer* {
        for (Layer& l : list) {
            if (l.props.name == name) return &l;
            if (LayerChildren* c = l.children())
                if (Layer* f = find(*c)) return f;
        }
        return nullptr;
    };
    return *find(doc.layers);
}

// One edit of the document as the view learns of it; `undo` puts it back.
struct Edit {
    std::function<void(Document&)> apply;
    std::function<void(Document&)> undo;
};

Edit edit_for(int kind) {
    switch (kind) {
        case 0:
            return {[](Document& d) { layer_named(d, "Dissolve").props.visible = false; },
                    [](Document& d) { layer_named(d, "Dissolve").props.visible = true; }};
        case 1:
            return {[](Document& d) { layer_named(d, "Group").props.opacity = 0.5f; },
                    [](Document& d) { layer_named(d, "Group").props.opacity = 1.f; }};
        case 2:
            return {[](Document& d) {
                        LayerStyle s = bench::shadow_and_stroke_style();
                        s.stroke->color = Rgb{1.f, 1.f, 1.f};
                        s.stroke->size = 8.f;
                        layer_named(d, "Styled").style = s;
                    },
                    [](Document& d) { layer_named(d, "Styled").style = bench::shadow_and_stroke_style(); }};
        default:  // an undo of the style's OK: the style of before comes back
            return {[](Document& d) { layer_named(d, "Styled").style = bench::shadow_and_stroke_style(); },
                    [](Document& d) {
                        LayerStyle s = bench::shadow_and_stroke_style();
                        s.stroke->size = 8.f;
                        layer_named(d, "Styled").style = s;
                    }};
    }
}

void BM_EditShownAtFitZoom(benchmark::State& state) {
    start_core(CoreServices{});
    const auto host = std::make_shared<WindowlessTextureHost>();
    DocView v = fitted_view();
    const Edit edit = edit_for(int(state.range(0)));
    if (state.range(0) == 3) edit.undo(document_of(v));
    settle(v, host);
    std::vector<double> ours, first, alone;
    double frames = 0;
    for (auto _ : state) {
        // The edit, then its undo: each one an edit the canvas follows.
        for (const auto& step : {edit.apply, edit.undo}) {
            step(document_of(v));
            v.mark_changed();
            const Shown shown = frames_until_current(v, host, Clock::now());
            ours.push_back(shown.exact_ms);
            first.push_back(shown.first_ms);
            frames += shown.frames;
            settle(v, host);  // the off-screen rest, so that every edit starts alike
            alone.push_back(display_level_alone_ms(v));
        }
    }
    const double o = median(ours), f = median(first), a = median(alone);
    state.counters["first_ms"] = f;
    state.counters["ratio_first_to_display_level"] = f / a;
    state.counters["ours_ms"] = o;
    state.counters["display_level_ms"] = a;
    state.counters["ratio_ours_to_display_level"] = o / a;
    state.counters["frames"] = frames / double(ours.size());
    state.counters["level"] = texture_level_for_zoom(v.zoom);
}
BENCHMARK(BM_EditShownAtFitZoom)
    ->ArgName("edit")
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// The first edit of a document just opened in a window: the view's textures made by the
// window's frames, a second left for the user to reach the eye, then the eye toggle
// (`first_ms`, `ours_ms` as above), beside the same display-level composite; a view made
// anew in each iteration.
void BM_FirstEditAfterOpening(benchmark::State& state) {
    start_core(CoreServices{});
    const auto host = std::make_shared<WindowlessTextureHost>();
    const Edit edit = edit_for(0);
    std::vector<double> ours, first, alone;
    for (auto _ : state) {
        DocView v = fitted_view();
        frames_until_current(v, host, Clock::now());
        for (int i = 0; i < 10; ++i) {  // the frames after the first picture: the off-screen rest
            update_view_textures_within(v, host, visible_rect(v), kFrameShareSeconds);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        edit.apply(document_of(v));
        v.mark_changed();
        const Shown shown = frames_until_current(v, host, Clock::now());
        ours.push_back(shown.exact_ms);
        first.push_back(shown.first_ms);
        alone.push_back(display_level_alone_ms(v));
    }
    const double o = median(ours), f = median(first), a = median(alone);
    state.counters["first_ms"] = f;
    state.counters["ours_ms"] = o;
    state.counters["display_level_ms"] = a;
    state.counters["ratio_first_to_display_level"] = f / a;
}
BENCHMARK(BM_FirstEditAfterOpening)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// A pan right after an edit's first picture at zoom 1/2 (level 1; the canvas shows about a
// ninth of the document, centred): the frame that brings a quarter of the canvas's width of
// new document on screen, which gets the first picture while the edit's job goes on
// (`pan_frame_ms`), beside the new band composited and turned into texels alone
// (`display_level_ms`); medians of five.
void BM_PanAfterEdit(benchmark::State& state) {
    start_core(CoreServices{});
    const auto host = std::make_shared<WindowlessTextureHost>();
    const Edit edit = edit_for(0);
    DocView v = fitted_view();
    v.zoom = 0.5f;
    const float scale = v.zoom / v.pixels_per_point;
    const ViewPoint centred{(kCanvasWidth - float(v.doc_width()) * scale) * 0.5f,
                            (kCanvasHeight - float(v.doc_height()) * scale) * 0.5f};
    std::vector<double> pan, alone;
    for (auto _ : state) {
        v.pan = centred;
        settle(v, host);
        const Rect before = visible_rect(v);
        edit.apply(document_of(v));
        v.mark_changed();
        update_view_textures_within(v, host, before, kFrameShareSeconds);  // the first picture
        v.pan.x -= kCanvasWidth * 0.25f;
        const Rect after = visible_rect(v);
        const uint64_t drawn = host->creations() + host->updates();
        const auto t0 = Clock::now();
        update_view_textures_within(v, host, after, kFrameShareSeconds);
        pan.push_back(ms_since(t0));
        if (host->creations() + host->updates() == drawn || !v.texture_job) {
            state.SkipWithError("the pan frame drew nothing, or the edit's job was already done");
            return;
        }
        const int32_t x0 = before.x + before.width;
        const Rect band{x0, after.y, after.x + after.width - x0, after.height};
        const auto t1 = Clock::now();
        const DenseBuffer flat = composite_visible_layers(*v.session->document(), band);
        const DisplayImage texels = display_texels_of(flat, band.width, band.height, texture_level_for_zoom(v.zoom));
        benchmark::DoNotOptimize(texels.rgba.data());
        alone.push_back(ms_since(t1));
        edit.undo(document_of(v));
        v.mark_changed();
    }
    const double p = median(pan), a = median(alone);
    state.counters["pan_frame_ms"] = p;
    state.counters["display_level_ms"] = a;
    state.counters["ratio_pan_frame_to_display_level"] = p / a;
}
BENCHMARK(BM_PanAfterEdit)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
}  // namespace orvane

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--no-first-picture") == 0) {
            orvane::set_first_pictures(false);
            for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
            --argc;
            break;
        }
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--whole-effect-rect") == 0) {
            orvane::set_effect_rect_limiting(false);
            for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
            --argc;
            break;
        }
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--write-document") == 0) {
            orvane::start_core(orvane::CoreServices{});
            return orvane::bench::write_native_document(orvane::shared_document(), argv[i + 1]) ? 0 : 1;
        }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
