// The Filter Gallery on the painter's 24-megapixel stack (bench/painter_stack.h) with the
// inverted copy active: the gallery opened (its default Cutout) and then switched to
// Photocopy, each driven as a window's frames (the dialog drawn and previewed in a toolkit
// frame, its textures through a windowless host, 4 ms between frames) until the stack's
// preview is on the layer and whole in the pane. Printed: the GUI thread's longest frame,
// the time until that full preview, beside the same work done in one frame alone (as a
// windowless run does it), their ratio, the frames counted and the machine's load. Then the
// first picture's time beside the exact preview's on a 24-megapixel photo, filter by filter
// (BM_GalleryFirstPreview/<id>), and on the painter's stack (BM_GalleryFirstPreviewOnTheStack/<id>).
#include <benchmark/benchmark.h>
#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/app.h"
#include "app_frame.h"
#include "canvas/core_session.h"
#include "canvas/doc_view.h"
#include "dialogs/filter_gallery_dialog.h"
#include "canvas/display_textures.h"
#include "painter_stack.h"
#include "photo_picture.h"
#include "platform/texture_host.h"
#include "settings/settings.h"
#include "ui/windowless_textures.h"

namespace orvane {
namespace {

using Clock = std::chrono::steady_clock;
double ms_since(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

double load_average() {
    double load = 0;
    return getloadavg(&load, 1) == 1 ? load : -1;
}

const Document& stack() {
    start_core(CoreServices{});  // the stack is made through the document commands
    static const Document doc = bench::painter_stack_document();
    return doc;
}

// An App on `doc` with its layer `active` active and textures through a windowless host.
App document_app(Document doc, size_t active, bool windowless) {
    start_core(CoreServices{});
    Settings settings = default_settings();
    settings.test_run = true;
    settings.lang = "en";
    App app = App::make(settings, windowless);
    auto session = std::make_unique<CoreDocumentSession>(std::move(doc));
    session->session().active_layer = session->session().document.layers[active].id;
    app.add_document(open_document_view(std::move(session), std::nullopt));
    app.canvas.textures = std::make_shared<WindowlessTextureHost>();
    return app;
}

App stack_app(bool windowless) { return document_app(stack().clone(), 1, windowless); }  // the inverted copy active

EditSession& stack_session(App& app) { return dynamic_cast<CoreDocumentSession&>(*app.active_view()->session).session(); }

FilterGalleryDialog* gallery(App& app) {
    return dynamic_cast<FilterGalleryDialog*>(app.dialogs.find("filter.gallery"));
}

// One frame of the open gallery: drawn in a toolkit frame, then previewed; its time.
double gallery_frame(App& app, bool open_first) {
    const auto t0 = Clock::now();
    ImGui::NewFrame();
    if (open_first) open_filter_gallery(app, std::nullopt, std::nullopt);
    ImGui::SetNextWindowPos(ImVec2(40.f, 40.f));
    ImGui::SetNextWindowSize(ImVec2(1300.f, 760.f));
    ImGui::Begin("##gallery_bench", nullptr, ImGuiWindowFlags_NoDecoration);
    if (FilterGalleryDialog* dialog = gallery(app)) {
        (void)dialog->draw(app);
        dialog->preview(app);
    }
    ImGui::End();
    ImGui::Render();
    app.canvas.textures->end_frame();
    app.ending_threads.join_ended();
    return ms_since(t0);
}

// Whether the stack's preview is on the layer and whole in the pane.
bool preview_whole(App& app) {
    const FilterGalleryDialog* dialog = gallery(app);
    return dialog && !dialog->state().dirty && !dialog->preview_in_progress() && dialog->state().preview_count > 0 &&
           dialog->state().preview_pane.texture;
}

struct Run {
    double longest_ms = 0, full_ms = 0;
    int frames = 0;
};

// Frames until the preview is whole, `change` made in the first one.
template <class Change>
Run frames_until_whole(App& app, Change&& change) {
    Run run;
    const auto t0 = Clock::now();
    bool first = true;
    do {
        const auto f0 = Clock::now();
        if (first) change();
        (void)gallery_frame(app, false);
        run.longest_ms = std::max(run.longest_ms, ms_since(f0));
        ++run.frames;
        first = false;
        if (preview_whole(app)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
    } while (ms_since(t0) < 120000.0);
    run.full_ms = ms_since(t0);
    return run;
}

void BM_GalleryOnTheStackFrames(benchmark::State& state) {
    bench::FrameContext context(ImVec2(1440.f, 900.f));
    const double load_start = load_average();
    std::vector<double> open_gui, open_full, open_alone, pick_gui, pick_full, pick_alone;
    int open_frames = 0, pick_frames = 0;
    for (auto _ : state) {
        {
            // Alone: a windowless app does the opening and the switch each in one frame.
            App alone = stack_app(true);
            auto t0 = Clock::now();
            gallery_frame(alone, true);
            gallery_frame(alone, false);  // the pane follows the preview of the first frame
            open_alone.push_back(ms_since(t0));
            if (!preview_whole(alone)) return state.SkipWithError("the windowless gallery made no preview");
            t0 = Clock::now();
            apply_gallery_action(gallery(alone)->state(), stack_session(alone),
                                 "pick.filter.sketch.photocopy", ImGui::GetTime());
            gallery_frame(alone, false);
            gallery_frame(alone, false);
            pick_alone.push_back(ms_since(t0));
            alone.dialogs.find("filter.gallery")->cancel(alone);
        }
        App app = stack_app(false);
        const Run open = frames_until_whole(app, [&] { open_filter_gallery(app, std::nullopt, std::nullopt); });
        if (!preview_whole(app)) return state.SkipWithError("the gallery made no preview");
        const Run pick = frames_until_whole(app, [&] {
            apply_gallery_action(gallery(app)->state(), stack_session(app),
                                 "pick.filter.sketch.photocopy", ImGui::GetTime());
        });
        gallery(app)->cancel(app);
        open_gui.push_back(open.longest_ms);
        open_full.push_back(open.full_ms);
        pick_gui.push_back(pick.longest_ms);
        pick_full.push_back(pick.full_ms);
        open_frames = open.frames;
        pick_frames = pick.frames;
        state.SetIterationTime((open.full_ms + pick.full_ms) / 1e3);
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    state.counters["open_gui_frame_ms"] = median(open_gui);
    state.counters["open_full_preview_ms"] = median(open_full);
    state.counters["open_alone_ms"] = median(open_alone);
    state.counters["open_ratio_gui_frame_to_alone"] = median(open_gui) / median(open_alone);
    state.counters["open_frames"] = open_frames;
    state.counters["pick_gui_frame_ms"] = median(pick_gui);
    state.counters["pick_full_preview_ms"] = median(pick_full);
    state.counters["pick_alone_ms"] = median(pick_alone);
    state.counters["pick_ratio_gui_frame_to_alone"] = median(pick_gui) / median(pick_alone);
    state.counters["pick_frames"] = pick_frames;
    state.counters["load_start"] = load_start;
    state.counters["load_end"] = load_average();
}

BENCHMARK(BM_GalleryOnTheStackFrames)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// The canvas drawn whole, then two seconds of a window's frames over it, in which the window
// reduces its layers ahead as it does while a person looks at the picture before opening the
// gallery.
void settle_canvas(DocView& view, const std::shared_ptr<platform::TextureHost>& host) {
    update_view_textures(view, host);
    const Document& doc = *view.session->document();
    const Rect whole{0, 0, int32_t(doc.width), int32_t(doc.height)};
    const auto t0 = Clock::now();
    while (ms_since(t0) < 2000.0) {
        (void)update_view_textures_within(view, host, whole, 0.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// The gallery opened on one filter in a window's frames, the canvas at the level a 1440 × 900
// window fits the 6000 × 4000 picture at (2): the time until its first picture (the stack on
// the layer reduced to that level) is on the canvas and in the pane, counted from the opening
// of the gallery over a settled canvas, beside the time until the exact preview is on the
// layer and whole in the pane, and the GUI thread's longest frame. The first picture wanted
// within 2 s. BM_GalleryFirstPreview/<id> runs on a photo
// (bench/photo_picture.h), BM_GalleryFirstPreviewOnTheStack/<id> on the painter's stack with
// its styled copy active, where the first picture is composited with the shadow and Levels.
void first_preview_run(benchmark::State& state, const std::function<App()>& make_app, const std::string& filter) {
    bench::FrameContext context(ImVec2(1440.f, 900.f));
    const double load_start = load_average();
    std::vector<double> first_ms, exact_ms, longest_ms;
    for (auto _ : state) {
        App app = make_app();
        DocView& view = *app.active_view();
        view.zoom = 0.18f;  // the picture fitted in the window's canvas
        settle_canvas(view, app.canvas.textures);
        double first = -1, longest = 0;
        const auto t0 = Clock::now();
        bool opening = true;
        while (!preview_whole(app) && ms_since(t0) < 120000.0) {
            const auto f0 = Clock::now();
            if (opening) open_filter_gallery(app, filter, std::nullopt);
            opening = false;
            (void)gallery_frame(app, false);
            longest = std::max(longest, ms_since(f0));
            const FilterGalleryDialog* dialog = gallery(app);
            if (first < 0 && dialog && (dialog->shows_first_picture(view) || dialog->state().preview_count > 0) &&
                dialog->state().preview_pane.texture)
                first = ms_since(t0);
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
        }
        if (!preview_whole(app)) return state.SkipWithError("the gallery made no preview");
        const double exact = ms_since(t0);
        gallery(app)->cancel(app);
        first_ms.push_back(first);
        exact_ms.push_back(exact);
        longest_ms.push_back(longest);
        state.SetIterationTime(exact / 1e3);
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    state.counters["first_preview_ms"] = median(first_ms);
    state.counters["exact_preview_ms"] = median(exact_ms);
    state.counters["ratio_first_to_exact"] = median(first_ms) / median(exact_ms);
    state.counters["gui_frame_ms"] = median(longest_ms);
    state.counters["load_start"] = load_start;
    state.counters["load_end"] = load_average();
}

void BM_GalleryFirstPreview(benchmark::State& state, std::string filter) {
    static const TileMap photo = bench::photo_tiles(6000, 4000);
    first_preview_run(
        state,
        [] {
            Document doc = make_new_document("photo", 6000, 4000, {1.f, 1.f, 1.f, 1.f}, 72.f);
            *doc.layers.front().tiles() = photo;
            return document_app(std::move(doc), 0, false);
        },
        filter);
}

void BM_GalleryFirstPreviewOnTheStack(benchmark::State& state, std::string filter) {
    first_preview_run(state, [] { return stack_app(false); }, filter);
}

const bool first_preview_registered = [] {
    for (const char* id : {"filter.artistic.dry_brush", "filter.artistic.cutout", "filter.brush_strokes.angled_strokes",
                           "filter.brush_strokes.dark_strokes", "filter.artistic.underpainting",
                           "filter.brush_strokes.crosshatch", "filter.artistic.palette_knife", "filter.sketch.chrome",
                           "filter.sketch.photocopy"})
        for (const auto& [name, run] :
             {std::pair<std::string, void (*)(benchmark::State&, std::string)>{"BM_GalleryFirstPreview/",
                                                                              BM_GalleryFirstPreview},
              std::pair<std::string, void (*)(benchmark::State&, std::string)>{"BM_GalleryFirstPreviewOnTheStack/",
                                                                              BM_GalleryFirstPreviewOnTheStack}})
            benchmark::RegisterBenchmark((name + std::string(id)).c_str(), run, std::string(id))
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime()
                ->Iterations(1);
    return true;
}();

}  // namespace
}  // namespace orvane
