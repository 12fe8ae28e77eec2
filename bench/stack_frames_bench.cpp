// What each frame of a 1440 × 900 window at fit zoom spends on the canvas textures while
// the canvas follows an edit of a painter's 24-megapixel stack (painter_stack.h: a photo,
// an inverted copy with a drop shadow, a Levels adjustment layer): the copy's eye, its
// opacity, its style's OK and the Levels layer's eye, each with its undo. For each: the
// longest share one frame took on the GUI thread (`gui_frame_ms`, to be within a frame's
// tenth of a second), the time to the
// frame that shows the first picture (`first_ms`) and to the frame that shows the whole
// visible area exactly (`full_ms`), beside compositing the visible area and making the
// displayed level's texels alone (`display_level_ms`) and the first picture's own work, the
// visible area composited from the layers kept reduced to the level (`first_alone_ms`),
// medians; `ratio_gui_frame_to_display_level`, `ratio_gui_frame_to_first_alone`.
// `--write-document FILE` saves the stack as a native package (for a windowed run) and ends.
// `BM_StackWindowFrames`: whole frames of the editor (toolkit, panels, dialogs, canvas) on
// the stack, each timed on the GUI thread as the frame log times it, for the copy's eye, its
// undo, the Levels, Curves and Hue/Saturation previews of the photo, the Filter Gallery's
// opening and a Magic Wand click: the longest frame (`gui_frame_ms`) and the time until the
// whole result is shown (`full_ms`) beside the same work done alone (`alone_ms`).
#include <benchmark/benchmark.h>
#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "app/app.h"
#include "app/history_walk.h"
#include "app/selection_work.h"
#include "image/canvas_change.h"
#include "model/undo_steps_document.h"
#include "canvas/core_session.h"
#include "canvas/display_textures.h"
#include "canvas/doc_view.h"
#include "canvas/drag_picture.h"
#include "canvas/preview_texels.h"
#include "canvas/move_step_job.h"
#include "commands/core_startup.h"
#include "canvas/reduced_layers.h"
#include "composite/compositor.h"
#include "dialogs/filter_gallery_dialog.h"
#include "dialogs/operation_dialog.h"
#include "image/canvas_commands.h"
#include "image/canvas_rotation.h"
#include "layers/apply_op_to_layer_copy.h"
#include "ops/op_registry.h"
#include "settings/settings.h"
#include "shell/frame_log.h"
#include "tools/tool_commits.h"
#include "ui/windowless_host.h"
#include "image/crop.h"
#include "image/image_size.h"
#include "image/layer_transform.h"
#include "image/live_transform.h"
#include "native_document_file.h"
#include "painter_stack.h"
#include "styled_square.h"
#include "view_chunks.h"
#include "tools/canvas_overlays.h"
#include "ui/windowless_textures.h"

namespace orvane {
namespace {

using bench::document_of;
using bench::visible_area_current;
using bench::visible_rect;

using Clock = std::chrono::steady_clock;
double ms_since(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

constexpr float kCanvasWidth = bench::kViewCanvasWidth, kCanvasHeight = bench::kViewCanvasHeight;
constexpr double kFrameShareSeconds = 0.012;
constexpr double kFrameGapSeconds = 0.004;

const Document& shared_document() {
    static const Document doc = bench::painter_stack_document();
    return doc;
}

// The stack's commands refuse an edit past the memory an edit may claim (half of what is
// free): then no document is made, and its frames would wait for ever.
bool stack_made(benchmark::State& state) {
    start_core(CoreServices{});  // the commands the stack is made with
    if (shared_document().width != 0) return true;
    state.SkipWithError("the stack could not be made: too little free memory?");
    return false;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Shown {
    double first_ms = 0, full_ms = 0, longest_frame_ms = 0;
};

// The window's frames until the visible area shows the document again, each frame's
// texture work timed on this (the GUI) thread.
Shown frames_until_current(DocView& v, const std::shared_ptr<WindowlessTextureHost>& host, Clock::time_point edited) {
    const Rect visible = visible_rect(v);
    Shown shown;
    bool first = false;
    for (;;) {
        const uint64_t before = host->creations() + host->updates();
        const auto t0 = Clock::now();
        update_view_textures_within(v, host, visible, kFrameShareSeconds);
        shown.longest_frame_ms = std::max(shown.longest_frame_ms, ms_since(t0));
        if (host->creations() + host->updates() != before && !first) {
            first = true;
            shown.first_ms = ms_since(edited);
        }
        if (visible_area_current(v, visible)) {
            shown.full_ms = ms_since(edited);
            return shown;
        }
        std::this_thread::sleep_for(std::chrono::duration<double>(kFrameGapSeconds));
    }
}

// The window's frames after the view's first textures, until the layers are reduced ahead
// and nothing waits: every edit starts as one a user makes a while later.
void settle(DocView& v, const std::shared_ptr<WindowlessTextureHost>& host) {
    frames_until_current(v, host, Clock::now());
    for (int i = 0; i < 40; ++i) {
        update_view_textures_within(v, host, visible_rect(v), kFrameShareSeconds);
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
}

// A window's frames while a live edit's next layers are made beside them: each draws the
// textures within its share (its time into `gui`), until `job` is done.
template <typename Job>
void frames_until_made(const Job& job, DocView& v, const std::shared_ptr<WindowlessTextureHost>& host,
                       std::vector<double>& gui) {
    while (!job.done()) {
        const auto f0 = Clock::now();
        update_view_textures_within(v, host, visible_rect(v), kFrameShareSeconds);
        gui.push_back(ms_since(f0));
        std::this_thread::sleep_for(std::chrono::duration<double>(kFrameGapSeconds));
    }
}

// The frame that shows them, begun at `t0`: its time into `gui`.
void frame_showing_made(DocView& v, const std::shared_ptr<WindowlessTextureHost>& host, Clock::time_point t0,
                        std::vector<double>& gui) {
    v.mark_changed();
    update_view_textures_within(v, host, visible_rect(v), kFrameShareSeconds);
    gui.push_back(ms_since(t0));
}

double display_level_alone_ms(const DocView& v) {
    const Rect visible = visible_rect(v);
    const auto t0 = Clock::now();
    const DenseBuffer flat = composite_visible_layers(*v.session->document(), visible);
    const DisplayImage texels = display_texels_of(flat, visible.width, visible.height, texture_level_for_zoom(v.zoom));
    benchmark::DoNotOptimize(texels.rgba.data());
    return ms_since(t0);
}

// The first picture's own work: the visible area composited from the layers kept reduced to
// the level (reduced once before the clock starts) and turned into texels.
double first_picture_alone_ms(const DocView& v, ReducedLayers& reduced) {
    const uint8_t level = texture_level_for_zoom(v.zoom);
    reduced.document_at(*v.session->document(), level);
    const auto t0 = Clock::now();
    const std::optional<Document> at_level = reduced.document_at(*v.session->document(), level);
    if (!at_level) return 0.0;
    const DisplayImage texels = reduced_texels_of_rect(*at_level, visible_rect(v), level);
    benchmark::DoNotOptimize(texels.rgba.data());
    return ms_since(t0);
}

struct Edit {
    std::function<void(Document&)> apply;
    std::function<void(Document&)> undo;
};

Edit edit_for(int kind) {
    switch (kind) {
        case 0:  // the copy's eye
            return {[](Document& d) { d.layers[1].props.visible = false; },
                    [](Document& d) { d.layers[1].props.visible = true; }};
        case 1:  // the copy's opacity
            return {[](Document& d) { d.layers[1].props.opacity = 0.5f; },
                    [](Document& d) { d.layers[1].props.opacity = 1.f; }};
        case 2:  // the style's OK: a farther, larger shadow
            return {[](Document& d) {
                        LayerStyle s = bench::stack_copy_style();
                        s.drop_shadow->distance = 40.f;
                        s.drop_shadow->size = 20.f;
                        d.layers[1].style = s;
                    },
                    [](Document& d) { d.layers[1].style = bench::stack_copy_style(); }};
        default:  // the Levels layer's eye, as its undo puts it back
            return {[](Document& d) { d.layers[2].props.visible = false; },
                    [](Document& d) { d.layers[2].props.visible = true; }};
    }
}

void edit_frames(benchmark::State& state, const Document& doc, const Edit& edit) {
    start_core(CoreServices{});
    const auto host = std::make_shared<WindowlessTextureHost>();
    DocView v = open_document_view(std::make_unique<CoreDocumentSession>(doc.clone()), std::nullopt);
    v.fit_on_screen(kCanvasWidth, kCanvasHeight);
    settle(v, host);
    std::vector<double> gui, first, full, alone, first_alone;
    ReducedLayers reduced;
    for (auto _ : state) {
        for (const auto& step : {edit.apply, edit.undo}) {
            step(document_of(v));
            v.mark_changed();
            const Shown shown = frames_until_current(v, host, Clock::now());
            gui.push_back(shown.longest_frame_ms);
            first.push_back(shown.first_ms);
            full.push_back(shown.full_ms);
            settle(v, host);
            alone.push_back(display_level_alone_ms(v));
            first_alone.push_back(first_picture_alone_ms(v, reduced));
        }
    }
    const double g = median(gui), a = median(alone);
    state.counters["gui_frame_ms"] = g;
    state.counters["first_ms"] = median(first);
    state.counters["full_ms"] = median(full);
    state.counters["display_level_ms"] = a;
    state.counters["ratio_gui_frame_to_display_level"] = g / a;
    state.counters["first_alone_ms"] = median(first_alone);
    state.counters["ratio_gui_frame_to_first_alone"] = g / median(first_alone);
    state.counters["level"] = texture_level_for_zoom(v.zoom);
}

void BM_StackEditFrames(benchmark::State& state) {
    if (!stack_made(state)) return;
    edit_frames(state, shared_document(), edit_for(int(state.range(0))));
}
BENCHMARK(BM_StackEditFrames)->ArgName("edit")->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The copy's eye clicked again while the first click's exact picture is being composited
// (its first picture shown, the job 200 ms into its bands), as a painter flicks a layer on
// and off: the frame that finds the second click (`gui_frame_ms`), the longest frame until
// the exact picture (`longest_frame_ms`) and the time to it (`full_ms`), beside the exact
// composite and texels alone (`display_level_ms`), medians.
void BM_StackEditDuringExactJob(benchmark::State& state) {
    if (!stack_made(state)) return;
    start_core(CoreServices{});
    const auto host = std::make_shared<WindowlessTextureHost>();
    DocView v = open_document_view(std::make_unique<CoreDocumentSession>(shared_document().clone()), std::nullopt);
    v.fit_on_screen(kCanvasWidth, kCanvasHeight);
    settle(v, host);
    const Rect visible = visible_rect(v);
    std::vector<double> gui, longest, full, alone;
    for (auto _ : state) {
        document_of(v).layers[1].props.visible = false;
        v.mark_changed();
        while (!v.texture_job) {
            update_view_textures_within(v, host, visible, kFrameShareSeconds);
            std::this_thread::sleep_for(std::chrono::duration<double>(kFrameGapSeconds));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        document_of(v).layers[1].props.visible = true;
        v.mark_changed();
        const auto t0 = Clock::now();
        update_view_textures_within(v, host, visible, kFrameShareSeconds);
        gui.push_back(ms_since(t0));
        const Shown shown = frames_until_current(v, host, t0);
        longest.push_back(std::max(gui.back(), shown.longest_frame_ms));
        full.push_back(shown.full_ms);
        settle(v, host);
        alone.push_back(display_level_alone_ms(v));
    }
    state.counters["gui_frame_ms"] = median(gui);
    state.counters["longest_frame_ms"] = median(longest);
    state.counters["full_ms"] = median(full);
    state.counters["display_level_ms"] = median(alone);
    state.counters["ratio_gui_frame_to_display_level"] = median(gui) / median(alone);
    double load = 0;
    state.counters["load"] = getloadavg(&load, 1) == 1 ? load : -1.0;
}
BENCHMARK(BM_StackEditDuringExactJob)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// A change of the canvas's geometry on the stack (range 0: 0 a crop, 1 Canvas Size about the
// centre, 2 a quarter turn clockwise, 3 a flip, 4 a turned crop, 5 the undo of a crop, 6 its
// redo), each frame of the window drawing the textures within its share: the longest GUI
// share of a frame (`gui_frame_ms`), the frames that drew neither the old picture nor the
// new one (`empty_frames`, the bare checkerboard), the time to the frame that shows the new
// visible area whole (`full_ms`), beside compositing that area and making its texels alone
// (`display_level_ms`), and the change's own work in its frame (`change_ms`), medians.
// `kept:0` forgets where the change put the pixels, as before the old picture was kept.
// `apart:1` works the change out beside the frames as a window does (app/selection_work.h):
// each frame until it is ready draws the old picture and the frame that finds it recorded
// counts too; `change_ms` is then the time until it is recorded, and `alone_change_ms` the
// same change made alone in one frame (`ratio_gui_frame_to_change_alone`), the frame that
// records it (`record_frame_ms`); the redo list is freed before each, outside the timing.
using GeometryChange = std::function<Status(EditSession&)>;
using GeometryWork = std::function<Result<CanvasChangeWork>(const EditSession&)>;

struct GeometryBench {
    GeometryChange before;  // made and drawn first (the crop an undo takes back)
    GeometryChange change;
    GeometryChange back;  // undone after each run
    GeometryWork work;    // the change's work apart from its recording (none for undo, redo)
};

Status undone(EditSession& s) {
    Result<bool> r = s.undo();
    if (!r.ok()) return std::move(r).error();
    return {};
}
Status redone(EditSession& s) {
    Result<bool> r = s.redo();
    if (!r.ok()) return std::move(r).error();
    return {};
}

GeometryBench geometry_bench(int64_t kind) {
    const Rect crop{bench::kStackWidth / 3, bench::kStackHeight / 3, bench::kStackWidth / 3, bench::kStackHeight / 3};
    const auto crop_it = [crop](EditSession& s) { return crop_to_rect(s, crop, true); };
    const auto in_frame = [](GeometryWork work) {
        return [work](EditSession& s) { return run_canvas_change(s, work(s)); };
    };
    GeometryWork work;
    switch (kind) {
        case 1:
            work = [](const EditSession& s) {
                return resize_canvas_work(s, bench::kStackWidth - 700, bench::kStackHeight + 300, 4, std::nullopt);
            };
            return {nullptr, in_frame(work), undone, work};
        case 2:
            work = [](const EditSession& s) { return rotate_canvas_work(s, 3, "Rotate 90° Clockwise"); };
            return {nullptr, in_frame(work), undone, work};
        case 3:
            work = [](const EditSession& s) { return rotate_canvas_work(s, 0, "Flip Canvas Horizontal"); };
            return {nullptr, in_frame(work), undone, work};
        case 4:
            work = [](const EditSession& s) {
                return crop_canvas_work(s, bench::kStackWidth * 0.5f, bench::kStackHeight * 0.5f, 2400, 1800, 15.f,
                                        RotatedCropFill{});
            };
            return {nullptr, in_frame(work), undone, work};
        case 5: return {crop_it, undone, redone, nullptr};
        case 6:
            return {[crop_it](EditSession& s) -> Status {
                        ORVANE_TRY(crop_it(s));
                        return undone(s);
                    },
                    redone, undone, nullptr};
        default:
            work = [crop](const EditSession& s) { return crop_to_rect_work(s, crop, true); };
            return {nullptr, in_frame(work), undone, work};
    }
}

// The change begun beside the frames as a window begins it (app/canvas_change_work.cpp).
void start_apart(SelectionWork& beside, Result<CanvasChangeWork> work) {
    beside.start(1, 0, "change", [work = std::move(*work)]() -> Result<WorkCommit> {
        Result<CanvasChange> change = work();
        if (!change.ok()) return std::move(change).error();
        auto held = std::make_shared<CanvasChange>(std::move(*change));
        return WorkCommit([held](EditSession& session) { return record_canvas_change(session, std::move(*held)); });
    }, kWorkingOutCanvas);
}

void BM_StackGeometryFrames(benchmark::State& state) {
    if (!stack_made(state)) return;
    start_core(CoreServices{});
    const auto host = std::make_shared<WindowlessTextureHost>();
    DocView v = open_document_view(std::make_unique<CoreDocumentSession>(shared_document().clone()), std::nullopt);
    EditSession& session = static_cast<CoreDocumentSession&>(*v.session).session();
    const GeometryBench how = geometry_bench(state.range(0));
    const bool apart = state.range(2) != 0;
    if (apart && !how.work) {
        state.SkipWithError("an undo or redo has no work apart");
        return;
    }
    const auto redraw = [&] {
        v.mark_changed();
        v.fit_on_screen(kCanvasWidth, kCanvasHeight);
        settle(v, host);
    };
    if (how.before && !how.before(session).ok()) {
        state.SkipWithError("the change before failed");
        return;
    }
    redraw();
    std::vector<double> gui, full, alone, empty, work, change_alone, record;
    // The change undone last time waits in the redo list, which the next step frees in its
    // frame: a small step recorded and undone first frees it outside the timing, so that
    // each change is timed alone.
    const auto free_redo = [&] {
        const bool freed = session.execute(std::make_unique<DocInfoStep>("Bench", session.document.info)).ok() &&
                           session.undo().ok();
        if (!freed) state.SkipWithError("freeing the redo list failed");
        return freed;
    };
    for (auto _ : state) {
        if (apart) {
            // The same change alone in its frame, for the ratio, then taken back.
            if (!free_redo()) return;
            const auto t0 = Clock::now();
            if (!how.change(session).ok() || (change_alone.push_back(ms_since(t0)), !how.back(session).ok())) {
                state.SkipWithError("the change alone failed");
                return;
            }
            redraw();
        }
        if (apart && !free_redo()) return;
        const auto edited = Clock::now();
        double longest = 0;
        if (apart) {
            SelectionWork beside;
            start_apart(beside, how.work(session));
            longest = ms_since(edited);
            const Rect before = visible_rect(v);
            for (;;) {
                const auto t0 = Clock::now();
                std::optional<FinishedSelection> done = beside.take();
                if (done && !(done->commit.ok() && (*done->commit)(session).ok())) {
                    state.SkipWithError("the change apart failed");
                    return;
                }
                if (done) record.push_back(ms_since(t0));
                if (!done) update_view_textures_within(v, host, before, kFrameShareSeconds);
                longest = std::max(longest, ms_since(t0));
                if (done) break;
                std::this_thread::sleep_for(std::chrono::duration<double>(kFrameGapSeconds));
            }
        } else if (!how.change(session).ok()) {
            state.SkipWithError("the change failed");
            return;
        }
        work.push_back(ms_since(edited));
        if (!state.range(1)) session.document.canvas_moves.recent.clear();
        v.mark_changed();
        v.fit_on_screen(kCanvasWidth, kCanvasHeight);
        const Rect visible = visible_rect(v);
        int blank = 0;
        for (;;) {
            const auto t0 = Clock::now();
            update_view_textures_within(v, host, visible, kFrameShareSeconds);
            longest = std::max(longest, ms_since(t0));
            if (visible_area_current(v, visible) && !v.outgoing_picture) break;
            if (!v.outgoing_picture) ++blank;
            std::this_thread::sleep_for(std::chrono::duration<double>(kFrameGapSeconds));
        }
        full.push_back(ms_since(edited));
        gui.push_back(longest);
        empty.push_back(blank);
        settle(v, host);
        alone.push_back(display_level_alone_ms(v));
        if (!how.back(session).ok()) {
            state.SkipWithError("taking the change back failed");
            return;
        }
        redraw();
    }
    const double g = median(gui), a = median(alone);
    state.counters["gui_frame_ms"] = g;
    state.counters["empty_frames"] = median(empty);
    state.counters["full_ms"] = median(full);
    state.counters["display_level_ms"] = a;
    state.counters["change_ms"] = median(work);
    state.counters["ratio_gui_frame_to_display_level"] = g / a;
    if (apart) {
        state.counters["alone_change_ms"] = median(change_alone);
        state.counters["record_frame_ms"] = median(record);
        state.counters["ratio_gui_frame_to_change_alone"] = g / median(change_alone);
    }
    double load = 0;
    state.counters["load"] = getloadavg(&load, 1) == 1 ? load : -1;
}
BENCHMARK(BM_StackGeometryFrames)
    ->ArgNames({"change", "kept", "apart"})
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6}, {0, 1}, {0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(BM_StackGeometryFrames)
    ->ArgNames({"change", "kept", "apart"})
    ->ArgsProduct({{0, 1, 2, 3, 4}, {1}, {1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// The stack fitted in the window with its textures drawn, the inverted copy the active and
// only selected layer (the one a Move or a transform drags).
DocView stack_view_with_the_copy_active(const std::shared_ptr<WindowlessTextureHost>& host) {
    DocView v = open_document_view(std::make_unique<CoreDocumentSession>(shared_document().clone()), std::nullopt);
    v.fit_on_screen(kCanvasWidth, kCanvasHeight);
    settle(v, host);
    EditSession& session = static_cast<CoreDocumentSession&>(*v.session).session();
    session.active_layer = session.document.layers[1].id;
    session.selected_layers = {session.document.layers[1].id};
    return v;
}

// A Move drag of the stack's inverted copy (styled, under the Levels layer, so no texture
// stands in for it): each frame shifts the copy from its snapshot by one more pixel, as the
// tool's step does, and draws the textures. The longest GUI share of a frame
// (`gui_frame_ms`: the shift plus the textures), the shift's part (`shift_ms`), beside the
// copy's tiles shifted alone (`shifted_alone_ms`, `TileMap::shifted`), medians. `beside:1`
// makes each offset beside the frames as a window does (`shift_ms` is then the showing).
void BM_StackMoveFrames(benchmark::State& state) {
    if (!stack_made(state)) return;
    start_core(CoreServices{});
    const auto host = std::make_shared<WindowlessTextureHost>();
    DocView v = stack_view_with_the_copy_active(host);
    EditSession& session = static_cast<CoreDocumentSession&>(*v.session).session();
    std::vector<double> gui, shift, alone;
    const Rect visible = visible_rect(v);
    for (auto _ : state) {
        if (!begin_layers_move(session).ok()) {
            state.SkipWithError("the move did not begin");
            return;
        }
        for (int32_t step = 1; step <= 8; ++step) {
            const auto t0 = Clock::now();
            if (state.range(0)) {
                // As a window does: the offset made beside the frames, shown once made.
                MoveStepJob job(session.tool_state<MoveInProgress>()->snapshots, 3 * step, 2 * step);
                frames_until_made(job, v, host, gui);
                const auto t1 = Clock::now();
                std::vector<std::pair<LayerId, TileMap>> layers = job.take();
                if (!show_shifted_move(session, layers).ok()) {
                    state.SkipWithError("the move's step failed");
                    return;
                }
                drop_beside_frames(std::move(layers));
                shift.push_back(ms_since(t1));
                frame_showing_made(v, host, t1, gui);
                std::this_thread::sleep_for(std::chrono::duration<double>(kFrameGapSeconds));
                continue;
            }
            if (!preview_layers_move(session, 3 * step, 2 * step).ok()) {
                state.SkipWithError("the move's step failed");
                return;
            }
            v.mark_changed();
            shift.push_back(ms_since(t0));
            update_view_textures_within(v, host, visible, kFrameShareSeconds);
            gui.push_back(ms_since(t0));
            std::this_thread::sleep_for(std::chrono::duration<double>(kFrameGapSeconds));
        }
        cancel_layers_move(session);
        v.mark_changed();
        settle(v, host);
        const TileMap& tiles = *session.document.layers[1].tiles();
        const auto t0 = Clock::now();
        const TileMap moved = tiles.shifted(25, 17);
        benchmark::DoNotOptimize(&moved);
        alone.push_back(ms_since(t0));
    }
    state.counters["gui_frame_ms"] = *std::max_element(gui.begin(), gui.end());
    state.counters["gui_frame_median_ms"] = median(gui);
    state.counters["shift_ms"] = median(shift);
    state.counters["shifted_alone_ms"] = median(alone);
    state.counters["ratio_shift_to_shifted_alone"] = median(shift) / median(alone);
}
BENCHMARK(BM_StackMoveFrames)->ArgName("beside")->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// A Distort drag of the stack's inverted copy: four frames each put the box's corner
// further out and draw the textures; then the commit. `beside:0` warps the copy onto each
// box in the frame (`update_live_transform`, as windowless runs do) and the commit warps it
// again; `beside:1` makes each box beside the frames as a window does (`LayerStepJob`,
// shown once made) and the commit takes the box shown. The longest GUI share of a frame
// (`gui_frame_ms`), the commit's frame (`commit_ms`), beside the copy warped onto one box
// alone (`warped_alone_ms`, `live_transform_layers`), medians.
void BM_StackTransformFrames(benchmark::State& state) {
    if (!stack_made(state)) return;
    start_core(CoreServices{});
    const auto host = std::make_shared<WindowlessTextureHost>();
    DocView v = stack_view_with_the_copy_active(host);
    EditSession& session = static_cast<CoreDocumentSession&>(*v.session).session();
    std::vector<double> gui, commit, alone;
    const Rect visible = visible_rect(v);
    for (auto _ : state) {
        Result<Rect> box = begin_live_transform(session);
        if (!box.ok()) {
            state.SkipWithError("the transform did not begin");
            return;
        }
        QuadPoints quad = box_corners(*box);
        for (int step = 1; step <= 4; ++step) {
            quad[2] = MeshPoint{quad[2].x + 40.f, quad[2].y + 25.f};
            const auto t0 = Clock::now();
            if (state.range(0)) {
                LayerStepJob job(
                    session.tool_state<TransformInProgress>()->snapshots,
                    [quad](const LayerSnapshots& held) { return live_transform_layers(held, quad); }, "bench-transform");
                frames_until_made(job, v, host, gui);
                const auto t1 = Clock::now();
                Result<MadeLayers> made = job.take();
                if (!made.ok() || !show_made_layers(session, std::move(*made))) {
                    state.SkipWithError("the box was not shown");
                    return;
                }
                frame_showing_made(v, host, t1, gui);
            } else {
                if (!update_live_transform(session, quad).ok()) {
                    state.SkipWithError("the box was not shown");
                    return;
                }
                v.mark_changed();
                update_view_textures_within(v, host, visible, kFrameShareSeconds);
                gui.push_back(ms_since(t0));
            }
            std::this_thread::sleep_for(std::chrono::duration<double>(kFrameGapSeconds));
        }
        const auto c0 = Clock::now();
        const LiveTransformShows shows = state.range(0) ? LiveTransformShows::Committed : LiveTransformShows::Other;
        if (!commit_live_transform(session, quad, shows).ok()) {
            state.SkipWithError("the commit failed");
            return;
        }
        commit.push_back(ms_since(c0));
        state.PauseTiming();
        if (!session.undo().ok()) {
            state.SkipWithError("the undo failed");
            return;
        }
        // The undone transform waits in the redo list: a small step recorded and undone frees it.
        if (!session.execute(std::make_unique<DocInfoStep>("Bench", session.document.info)).ok() ||
            !session.undo().ok()) {
            state.SkipWithError("freeing the redo list failed");
            return;
        }
        v.mark_changed();
        settle(v, host);
        state.ResumeTiming();
        LayerSnapshots one;
        one.bounds = *box;
        one.snapshots.emplace_back(session.document.layers[1].id, *session.document.layers[1].tiles());
        const auto a0 = Clock::now();
        Result<MadeLayers> warped = live_transform_layers(one, quad);
        benchmark::DoNotOptimize(&warped);
        alone.push_back(ms_since(a0));
    }
    state.counters["gui_frame_ms"] = *std::max_element(gui.begin(), gui.end());
    state.counters["gui_frame_median_ms"] = median(gui);
    state.counters["commit_ms"] = median(commit);
    state.counters["warped_alone_ms"] = median(alone);
    state.counters["ratio_gui_frame_to_warped_alone"] = *std::max_element(gui.begin(), gui.end()) / median(alone);
}
BENCHMARK(BM_StackTransformFrames)->ArgName("beside")->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The box corners turned by `degrees` about the box's centre.
QuadPoints turned_box(const Rect& box, float degrees) {
    const float cx = float(box.x) + float(box.width) / 2.f, cy = float(box.y) + float(box.height) / 2.f;
    const float a = degrees * 3.14159265f / 180.f, c = std::cos(a), sn = std::sin(a);
    QuadPoints q = box_corners(box);
    for (MeshPoint& p : q) {
        const float x = p.x - cx, y = p.y - cy;
        p = MeshPoint{cx + x * c - y * sn, cy + x * sn + y * c};
    }
    return q;
}

// Where a drag of the stack's styled copy spends its time, and the drag's pictures at the
// canvas's level that stand in for it now. `kind:0` a Move, `kind:1` a Free Transform turn.
// Before: each new place made whole beside the frames (the copy shifted, `MoveStepJob`, or
// warped, `LayerStepJob`: `made_ms`), then the canvas's pictures of the changed layer: the
// first at the level (the copy reduced again and the stack composited there, `first_ms`) and
// the exact one (`full_ms`), each from the place's making on. Now: the picture's layers made
// once at the drag's start (the layers below composited at the level, `picture_start_ms`),
// then each place's picture (`picture_ms`: the copy's reduced pixels shifted or warped, the
// stack composited at the level, texels) and the share of the frame that shows it
// (`show_frame_ms`), and the same picture made a level further as a busy machine's window makes
// it (`picture_further_ms`); `ratio_picture_to_first` beside the first picture of before. Medians.
void BM_StackDragPictures(benchmark::State& state) {
    if (!stack_made(state)) return;
    start_core(CoreServices{});
    const auto host = std::make_shared<WindowlessTextureHost>();
    DocView v = stack_view_with_the_copy_active(host);
    EditSession& session = static_cast<CoreDocumentSession&>(*v.session).session();
    const bool turn = state.range(0) == 1;
    const uint8_t level = v.texture_level;
    std::vector<double> made_ms, first, full, start_ms, picture_ms, further_ms, show_ms;
    for (auto _ : state) {
        // Before: one place made whole, then the canvas's pictures of it.
        if (turn) {
            Result<Rect> box = begin_live_transform(session);
            if (!box.ok()) {
                state.SkipWithError("the transform did not begin");
                return;
            }
            const auto t0 = Clock::now();
            LayerStepJob job(
                session.tool_state<TransformInProgress>()->snapshots,
                [quad = turned_box(*box, 12.f)](const LayerSnapshots& held) { return live_transform_layers(held, quad); },
                "bench-transform");
            job.wait();
            made_ms.push_back(ms_since(t0));
            Result<MadeLayers> made = job.take();
            if (!made.ok() || !show_made_layers(session, std::move(*made))) {
                state.SkipWithError("the box was not shown");
                return;
            }
            v.mark_changed();
            const Shown shown = frames_until_current(v, host, t0);
            first.push_back(shown.first_ms);
            full.push_back(shown.full_ms);
            cancel_live_transform(session);
        } else {
            if (!begin_layers_move(session).ok()) {
                state.SkipWithError("the move did not begin");
                return;
            }
            const auto t0 = Clock::now();
            MoveStepJob job(session.tool_state<MoveInProgress>()->snapshots, 240, 160);
            while (!job.done()) std::this_thread::sleep_for(std::chrono::microseconds(200));
            made_ms.push_back(ms_since(t0));
            std::vector<std::pair<LayerId, TileMap>> layers = job.take();
            if (!show_shifted_move(session, layers).ok()) {
                state.SkipWithError("the move's step failed");
                return;
            }
            v.mark_changed();
            const Shown shown = frames_until_current(v, host, t0);
            first.push_back(shown.first_ms);
            full.push_back(shown.full_ms);
            cancel_layers_move(session);
        }
        v.mark_changed();
        settle(v, host);
        // Now: the drag's pictures at the level.
        const Layer& copy = session.document.layers[1];
        const std::optional<Rect> bounds = copy.tiles()->alpha_bounds();
        const auto s0 = Clock::now();
        std::optional<Document> reduced = v.reduced_layers->kept_document_at(session.document, level);
        if (!reduced || !bounds) {
            state.SkipWithError("the reduced layers were not kept");
            return;
        }
        std::optional<DragPicture> picture =
            DragPicture::make(std::move(*reduced), copy.id, *bounds, level, {session.document.width, session.document.height});
        if (!picture) {
            state.SkipWithError("no drag picture");
            return;
        }
        start_ms.push_back(ms_since(s0));
        const std::optional<DragPicture> further = picture->coarser();
        for (int step = 1; step <= 8; ++step) {
            DragPlace place{30 * step, 20 * step, std::nullopt};
            if (turn) place = DragPlace{0, 0, turned_box(*bounds, 1.5f * float(step))};
            const auto p0 = Clock::now();
            Result<std::shared_ptr<PreviewTexels>> texels = picture->picture(place);
            if (!texels.ok()) {
                state.SkipWithError("the picture failed");
                return;
            }
            picture_ms.push_back(ms_since(p0));
            const auto c0 = Clock::now();
            if (further && further->picture(place).ok()) further_ms.push_back(ms_since(c0));
            const auto f0 = Clock::now();
            show_preview_texels(v, std::move(*texels));
            update_view_textures_within(v, host, visible_rect(v), kFrameShareSeconds);
            show_ms.push_back(ms_since(f0));
            std::this_thread::sleep_for(std::chrono::duration<double>(kFrameGapSeconds));
        }
        drop_preview_texels(v);
        settle(v, host);
    }
    state.counters["level"] = level;
    state.counters["made_ms"] = median(made_ms);
    state.counters["first_ms"] = median(first);
    state.counters["full_ms"] = median(full);
    state.counters["picture_start_ms"] = median(start_ms);
    state.counters["picture_ms"] = median(picture_ms);
    state.counters["picture_max_ms"] = *std::max_element(picture_ms.begin(), picture_ms.end());
    state.counters["picture_further_ms"] = further_ms.empty() ? 0.0 : median(further_ms);
    state.counters["show_frame_ms"] = *std::max_element(show_ms.begin(), show_ms.end());
    state.counters["ratio_picture_to_first"] = median(picture_ms) / median(first);
    double load = 0;
    if (getloadavg(&load, 1) == 1) state.counters["load"] = load;
}
BENCHMARK(BM_StackDragPictures)->ArgName("kind")->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The editor's whole frames on the stack in a 1440 × 900 window, drawn windowless but
// behaving as a window does (work beside the frames, first pictures): each frame timed on
// this thread from the toolkit's new frame to its draw data, as the frame log times one.
struct WindowFrames {
    WindowFrames() {
        start_core(CoreServices{});
        ImGui::CreateContext();
        (void)host.start_toolkit();
        Settings settings = default_settings();
        settings.test_run = true;
        settings.lang = "en";
        app = std::make_unique<App>(App::make(settings, false));
        auto session = std::make_unique<CoreDocumentSession>(shared_document().clone());
        session->session().active_layer = session->session().document.layers[1].id;
        app->add_document(open_document_view(std::move(session), std::nullopt));
        until([&] { return current(); }, 600.0);
    }
    ~WindowFrames() {
        app.reset();
        ImGui::DestroyContext();
    }
    double frame() {
        const auto t0 = Clock::now();
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(1440.f, 900.f);
        io.DeltaTime = 1.f / 60.f;
        ImGui::NewFrame();
        run_frame_timed(*app, &host);
        ImGui::Render();
        host.texture_host->end_frame();
        const double ms = ms_since(t0);
        std::this_thread::sleep_for(std::chrono::duration<double>(kFrameGapSeconds));
        return ms;
    }
    DocView& view() { return *app->active_view(); }
    EditSession& session() { return static_cast<CoreDocumentSession&>(*view().session).session(); }
    // Every chunk of the fitted document drawn exactly, no job left.
    bool current() {
        DocView& v = view();
        return !v.texture_job && !v.first_picture_area &&
               visible_area_current(v, Rect{0, 0, bench::kStackWidth, bench::kStackHeight});
    }
    // Frames until `done` (asked after each), at least two; the longest frame and the time
    // to the frame that found it done, or none after `limit_s` seconds.
    template <class Done>
    std::optional<Shown> until(Done&& done, double limit_s = 120.0) {
        Shown shown;
        const auto t0 = Clock::now();
        for (int n = 0;; ++n) {
            const double ms = frame();
            if (ms > shown.longest_frame_ms) longest_phases = app->timing.phase_times;
            shown.longest_frame_ms = std::max(shown.longest_frame_ms, ms);
            if (n >= 1 && done()) {
                shown.full_ms = ms_since(t0);
                return shown;
            }
            if (ms_since(t0) > limit_s * 1e3) return std::nullopt;
        }
    }
    WindowlessHost host;
    std::unique_ptr<App> app;
    // The phases of the longest frame `until` saw (with ORVANE_FRAME_LOG set).
    std::vector<PhaseTime> longest_phases;
};

WindowFrames& shared_window_frames() {
    static WindowFrames* shared = new WindowFrames;  // made once: opening the stack takes seconds
    return *shared;
}

struct WindowCase {
    const char* name;
    const char* op;  // a preview's operation
    ParamMap values;
};

const WindowCase& window_case(int kind) {
    static const std::vector<WindowCase> cases = {
        {"eye", "", {}},
        {"undo", "", {}},
        {"levels", "image.adjust.levels", {{"in_black", 45.f}, {"rgb_in_black", 45.f}}},
        {"curves", "image.adjust.curves", {{"p25", 90.f}, {"p75", 220.f}}},
        {"hue_saturation", "image.adjust.hue_saturation", {{"hue", 30.f}, {"master_hue", 30.f}}},
        {"gallery", "", {}},
        {"magic_wand", "", {}},
    };
    return cases.at(size_t(kind));
}

// The operation alone on the photo's full-resolution tiles: what the full preview computes.
double op_alone_ms(const Document& doc, const std::string& op, const ParamMap& values) {
    LayerOpInputs inputs;
    inputs.context.rect = Rect{0, 0, int32_t(doc.width), int32_t(doc.height)};
    const auto t0 = Clock::now();
    const Result<TileMap> out = apply_op_to_layer_copy(inputs, op, *doc.layers[0].tiles(), values);
    const double ms = ms_since(t0);
    benchmark::DoNotOptimize(&out);
    return out.ok() ? ms : -1.0;
}

// The click worked out in its frame alone, as a windowless run does.
double wand_alone_ms(const Document& doc) {
    Settings settings = default_settings();
    settings.test_run = true;
    settings.lang = "en";
    App alone = App::make(settings, true);
    alone.add_document(open_document_view(std::make_unique<CoreDocumentSession>(doc.clone()), std::nullopt));
    alone.set_active_tool("magic_wand");
    const auto t0 = Clock::now();
    handle_fill_retouch_tools(alone, "magic_wand", ViewPoint{3000.5f, 2000.5f}, 0);
    return ms_since(t0);
}

void BM_StackWindowFrames(benchmark::State& state) {
    if (!stack_made(state)) return;
    const WindowCase& c = window_case(int(state.range(0)));
    WindowFrames& w = shared_window_frames();
    const double load_start = [] {
        double l = 0;
        return getloadavg(&l, 1) == 1 ? l : -1.0;
    }();
    std::vector<double> gui, full, alone;
    const std::string kind = c.name;
    state.SetLabel(c.name);
    auto fail = [&](const char* what) { state.SkipWithError(what); };
    for (auto _ : state) {
        std::optional<Shown> shown;
        w.session().active_layer = w.session().document.layers[kind == "eye" || kind == "undo" ? 1 : 0].id;
        w.session().selected_layers = {*w.session().active_layer};
        if (kind == "eye" || kind == "undo") {
            w.app->input.pending_commands.push_back("layer.hide");
            shown = w.until([&] { return w.current(); });
            if (kind == "undo" && shown) {
                w.app->input.pending_commands.push_back("edit.undo");
                shown = w.until([&] { return w.current(); });
            } else if (shown) {
                w.app->input.pending_commands.push_back("edit.undo");
                w.until([&] { return w.current(); });
            }
            alone.push_back(display_level_alone_ms(w.view()));
        } else if (!std::string(c.op).empty()) {
            const std::optional<OpSpec> entry = find_op_spec(c.op);
            if (!entry) return fail("no such operation");
            w.app->prepare_filter_dialog(*entry, std::nullopt);
            auto* dialog = dynamic_cast<OperationDialog*>(w.app->dialogs.top());
            if (!dialog) return fail("no dialog");
            auto previewed = [&] {
                return !dialog->preview_in_progress() && !dialog->shows_first_picture(w.view()) && w.current();
            };
            if (!w.until(previewed)) return fail("the dialog's first preview never came");
            for (const auto& [key, value] : c.values) dialog->state().values[key] = value;
            dialog->state().changed = true;
            shown = w.until(previewed);
            w.app->dialogs.answer(*w.app, *dialog, DialogAnswer::Cancel);
            w.until([&] { return w.current(); });
            // The full preview's work: the operation on the photo, then the stack composited.
            alone.push_back(op_alone_ms(w.session().document, c.op, resolve_op_params(entry->params, c.values)) +
                            display_level_alone_ms(w.view()));
        } else if (kind == "gallery") {
            w.app->input.pending_commands.push_back("filter.gallery");
            ParamMap stack;
            shown = w.until([&] {
                auto* g = dynamic_cast<FilterGalleryDialog*>(w.app->dialogs.find("filter.gallery"));
                if (!g || g->preview_in_progress() || g->state().preview_count == 0) return false;
                stack = gallery_dialog_params(g->state());
                return true;
            });
            if (auto* g = w.app->dialogs.find("filter.gallery")) w.app->dialogs.answer(*w.app, *g, DialogAnswer::Cancel);
            w.until([&] { return w.current(); });
            alone.push_back(op_alone_ms(w.session().document, "filter.gallery", stack) +
                            display_level_alone_ms(w.view()));
        } else {
            w.app->set_active_tool("magic_wand");
            handle_fill_retouch_tools(*w.app, "magic_wand", ViewPoint{3000.5f, 2000.5f}, 0);
            shown = w.until([&] { return !w.app->selection_work.running(); });
            // The click's own frame is the one that started the work.
            w.app->input.pending_commands.push_back("edit.undo");
            w.until([&] { return w.current(); });
            alone.push_back(wand_alone_ms(w.session().document));
        }
        if (!shown) return fail("the result never came");
        gui.push_back(shown->longest_frame_ms);
        full.push_back(shown->full_ms);
    }
    const double g = median(gui), a = median(alone);
    state.counters["gui_frame_ms"] = g;
    state.counters["full_ms"] = median(full);
    state.counters["alone_ms"] = a;
    state.counters["ratio_gui_frame_to_alone"] = a > 0 ? g / a : 0.0;
    state.counters["ratio_full_to_alone"] = a > 0 ? median(full) / a : 0.0;
    state.counters["load_start"] = load_start;
}
BENCHMARK(BM_StackWindowFrames)->ArgName("case")->DenseRange(0, 6)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// A jump back over a Move of the stack's inverted copy (25, 17 pixels) in the History panel,
// and forward again, in the editor's whole frames: `beside:0` takes the step in the frame
// as the panel did before (the shift of the 24-megapixel copy and the freeing of its tiles
// in the frame that asks), `beside:1` as the window does now (app/history_walk.h: the
// shift made beside the frames, the frame that finds it made exchanging tile maps). The
// longest frame (`gui_frame_ms`), the frame that takes the step made beside them
// (`landing_frame_ms`) and the time to the frame that shows the whole result (`full_ms`),
// medians, beside the copy's shift alone (`shifted_alone_ms`) and the freeing
// of a shifted copy's tiles alone (`free_alone_ms`); with ORVANE_FRAME_LOG set, the longest
// frame's phases (`phase_<name>_ms`; `phase_asked_step_ms` is the step taken in the asking
// frame with `beside:0`). Run both for the ratio.
void BM_StackHistoryJumpFrames(benchmark::State& state) {
    if (!stack_made(state)) return;
    WindowFrames& w = shared_window_frames();
    const bool beside = state.range(0) != 0;
    const double load_start = [] {
        double l = 0;
        return getloadavg(&l, 1) == 1 ? l : -1.0;
    }();
    std::vector<double> gui, full, alone, freeing, landing;
    std::vector<PhaseTime> phases;
    double longest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        EditSession& session = w.session();
        session.active_layer = session.document.layers[1].id;
        session.selected_layers = {*session.active_layer};
        if (!nudge_active_layers(session, 25, 17).ok()) return state.SkipWithError("the move failed");
        w.view().mark_changed();
        w.until([&] { return w.current(); });
        state.ResumeTiming();
        for (const bool undoing : {true, false}) {
            const size_t count = session.history.undo_count();
            const std::string jump = "history.state." + std::to_string(undoing ? count - 1 : count + 1);
            double asked_ms = 0;
            if (beside) {
                w.app->input.pending_commands.push_back(jump);
            } else {
                // The panel's step as it was, in the frame that asks for it.
                const auto t0 = Clock::now();
                if (w.view().session->run_command(undoing ? "edit.undo" : "edit.redo").kind != CommandOutcome::Kind::Done)
                    return state.SkipWithError("the step failed");
                w.view().mark_changed();
                asked_ms = ms_since(t0);
            }
            // The frame that asks (with the step taken before it, as in its commands phase).
            const double asking_ms = asked_ms + w.frame();
            std::vector<PhaseTime> asking_phases = w.app->timing.phase_times;
            if (!beside) asking_phases.push_back({"asked_step", float(asked_ms)});
            // The frame that finds the shift made and takes the step.
            double landing_ms = 0, waiting_ms = 0;
            for (int n = 0; n < 100000 && history_walk_running(*w.app); ++n) {
                landing_ms = w.frame();
                waiting_ms = std::max(waiting_ms, landing_ms);
            }
            if (beside) landing.push_back(landing_ms);
            std::optional<Shown> shown = w.until([&] { return w.current(); });
            if (!shown) return state.SkipWithError("the jump never showed");
            const double frame_ms = std::max({shown->longest_frame_ms, asking_ms, waiting_ms});
            gui.push_back(frame_ms);
            full.push_back(shown->full_ms + asking_ms);
            if (frame_ms > longest) {
                longest = frame_ms;
                phases = asking_ms >= shown->longest_frame_ms ? asking_phases : w.longest_phases;
            }
            if (session.history.undo_count() != (undoing ? count - 1 : count + 1))
                return state.SkipWithError("the jump did not land");
        }
        state.PauseTiming();
        const TileMap& copy = *session.document.layers[1].tiles();
        const auto a0 = Clock::now();
        std::optional<TileMap> moved = copy.shifted(-25, -17);
        alone.push_back(ms_since(a0));
        const auto f0 = Clock::now();
        moved.reset();
        freeing.push_back(ms_since(f0));
        state.ResumeTiming();
    }
    state.counters["gui_frame_ms"] = median(gui);
    state.counters["gui_frame_longest_ms"] = *std::max_element(gui.begin(), gui.end());
    state.counters["full_ms"] = median(full);
    if (!landing.empty()) state.counters["landing_frame_ms"] = median(landing);
    state.counters["shifted_alone_ms"] = median(alone);
    state.counters["free_alone_ms"] = median(freeing);
    state.counters["ratio_gui_frame_to_shifted_alone"] = median(gui) / median(alone);
    for (const PhaseTime& p : phases)
        if (p.ms >= 1.f) state.counters[std::string("phase_") + p.name + "_ms"] = p.ms;
    state.counters["load_start"] = load_start;
}
BENCHMARK(BM_StackHistoryJumpFrames)->ArgName("beside")->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

const Document& square_document() {
    static const Document doc = bench::styled_square_document();
    return doc;
}

// The styled layer's eye (0) and its style's OK with a narrower stroke (1).
Edit square_edit_for(int kind) {
    if (kind == 0)
        return {[](Document& d) { d.layers[1].props.visible = false; },
                [](Document& d) { d.layers[1].props.visible = true; }};
    return {[](Document& d) { d.layers[1].style = bench::square_style(200.f); },
            [](Document& d) { d.layers[1].style = bench::square_style(250.f); }};
}

void BM_StyledSquareEditFrames(benchmark::State& state) {
    edit_frames(state, square_document(), square_edit_for(int(state.range(0))));
}
BENCHMARK(BM_StyledSquareEditFrames)->ArgName("edit")->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
}  // namespace orvane

int main(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--write-document") == 0 || std::strcmp(argv[i], "--write-square") == 0) {
            orvane::start_core(orvane::CoreServices{});
            const orvane::Document& doc = std::strcmp(argv[i], "--write-document") == 0 ? orvane::shared_document()
                                                                                         : orvane::square_document();
            return orvane::bench::write_native_document(doc, argv[i + 1]) ? 0 : 1;
        }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
