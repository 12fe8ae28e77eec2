// A warp drag on a 6000 × 4000 document at fit zoom in the canvas of a 1440 × 900 window:
// the photo picture on a layer over a white background, Edit > Transform > Warp, then a
// drag of mesh point 5 through the toolkit's pointer input and the warp's tool input, each
// frame as a window's (the textures within the frame's share, the canvas's response, the
// tool, the overlays). From the press to the end of the first frame that shows the warped
// preview (the layer's picture drawn through the moved mesh over textures that no longer
// show the layer: `first_ms`), beside the same warp alone on the displayed level: the
// layer reduced to the level (beforehand), the mesh scaled to it, the layer warped through
// it and composited over the reduced background, turned into texels (`display_level_ms`).
// The commit (Warp's one step over the full-resolution layer) to the frame that shows the
// exact picture with no job left (`full_ms`), beside the same with first pictures off, as
// windows showed an edit before them (`full_before_ms`; the drag's first frame then in
// `first_before_ms`). Five alternated pairs, medians, ratios `ratio_first_to_display_level`
// and `ratio_full_to_before`; the load at the start and the end.
#include <benchmark/benchmark.h>

#include <imgui.h>

#include <array>
#include <vector>

#include "app_frame.h"
#include "commands/core_startup.h"
#include "composite/compositor.h"
#include "live_window.h"
#include "pixels/level_reduce.h"
#include "pixels/mesh_warp.h"
#include "tools/canvas_response_reader.h"
#include "tools/tool_input.h"
#include "tools/transform_overlays.h"

namespace orvane {
namespace {

using bench::Clock;
using bench::ms_since;

constexpr size_t kDragged = 5;              // an inner point of the mesh
constexpr float kStepPoints = 4.f;          // the pointer's move a frame, screen points
constexpr int kDragFrames = 12;

// White background, the photo picture over the whole document on a layer of its own.
Document photo_over_background(LayerId& photo) {
    Document doc = make_new_document("warp", bench::kLiveWidth, bench::kLiveHeight, {1.f, 1.f, 1.f, 1.f}, 72.f);
    Layer layer = doc.new_raster_layer("Photo");
    *layer.tiles() = bench::live_photo();
    photo = layer.id;
    doc.layers.push_back(std::move(layer));
    return doc;
}

struct Pointer {
    ViewPoint at;
    bool down = false;
};

// One window frame at the canvas (at the window's origin): the textures, the canvas's
// response to the pointer, the tool's input, the overlays.
void window_frame(bench::LiveWindow& w, const Pointer& pointer) {
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = ImVec2(pointer.at.x, pointer.at.y);
    io.MouseDown[0] = pointer.down;
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0.f, 0.f));
    ImGui::SetNextWindowSize(io.DisplaySize);
    ImGui::Begin("##window", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove);
    update_view_textures_within(w.view(), w.host, w.visible(), bench::kFrameShareSeconds);
    ImGui::SetCursorScreenPos(ImVec2(0.f, 0.f));
    ImGui::InvisibleButton("##canvas_input", ImVec2(bench::kCanvasWidth, bench::kCanvasHeight),
                           ImGuiButtonFlags_MouseButtonLeft);
    const CanvasResponse r = read_canvas_response(w.app.tool_input.canvas_dragging);
    const CanvasRect canvas{{0.f, 0.f}, {bench::kCanvasWidth, bench::kCanvasHeight}};
    handle_tool_input(w.app, canvas, r);
    draw_transform_overlays(w.app, w.view(), *ImGui::GetWindowDrawList(), canvas);
    ImGui::End();
    ImGui::Render();
    w.host->end_frame();
}

// Whether the textures drawn in the frame that just ran show the document as it is now:
// no change left unseen, the visible area exact or in an edit's first picture.
bool textures_show_document(bench::LiveWindow& w) {
    const DocView& v = w.view();
    return !v.dirty_rect && (w.visible_current() || (v.first_picture_area && *v.first_picture_area == w.visible()));
}

// From the press on mesh point 5 to the end of the first frame that draws the layer's
// picture through the moved mesh over textures that no longer show the layer; the drag
// then goes on to its end and is let go. -1 when the drag never showed it.
double drag_to_first_preview(bench::LiveWindow& w, WarpGrid& shown_mesh) {
    const CanvasRect canvas{{0.f, 0.f}, {bench::kCanvasWidth, bench::kCanvasHeight}};
    const WarpSession& s = *w.app.warp_session;
    const WarpGrid untouched = s.mesh;
    Pointer p{overlay_point_on_screen(w.view(), canvas, untouched[kDragged]), false};
    window_frame(w, p);  // the pointer over the point
    const auto t0 = Clock::now();
    p.down = true;
    window_frame(w, p);  // the press
    double first = -1;
    for (int k = 1; first < 0 || k <= kDragFrames; ++k) {
        // The layer was emptied for its picture before this frame's textures were drawn.
        const bool emptied = w.app.warp_session && !w.app.warp_session->preview.empty();
        if (k > 1) bench::frame_gap();
        if (k <= kDragFrames) p.at = {p.at.x + kStepPoints, p.at.y + kStepPoints * 0.5f};
        window_frame(w, p);
        if (!w.app.warp_session) return -1;
        const WarpSession& now = *w.app.warp_session;
        const bool moved = now.mesh[kDragged].x != untouched[kDragged].x;
        if (first < 0 && emptied && moved && !now.preview.empty() && textures_show_document(w)) {
            first = ms_since(t0);
            shown_mesh = now.mesh;
        }
        if (k > 1000) return -1;
    }
    p.down = false;
    window_frame(w, p);  // the release
    window_frame(w, p);
    return first;
}

// From the commit to the frame that shows the exact picture, no job left.
double commit_to_exact(bench::LiveWindow& w) {
    const auto t0 = Clock::now();
    w.app.run_command(nullptr, "transform.commit");
    for (;;) {
        w.textures_frame();
        if (w.visible_current() && !w.view().texture_job) return ms_since(t0);
        bench::frame_gap();
    }
}

// The same warp alone on the displayed level: the reduced layer warped through the mesh at
// the level, composited over the reduced background and turned into texels.
double display_level_alone_ms(const Document& at_level, size_t photo_index, const Rect& box, const WarpGrid& mesh,
                              uint8_t level) {
    const float f = 1.f / float(1u << level);
    WarpMesh scaled;
    for (size_t i = 0; i < 16; ++i) scaled.points[i] = MeshPoint{mesh[i].x * f, mesh[i].y * f};
    const int32_t step = 1 << level;
    const Rect box_at_level{box.x / step, box.y / step, (box.width + step - 1) / step, (box.height + step - 1) / step};
    Document d = at_level.clone();
    const TileMap reduced = *d.layers[photo_index].tiles();
    const Rect r{0, 0, int32_t(d.width), int32_t(d.height)};
    const auto t0 = Clock::now();
    *d.layers[photo_index].tiles() = mesh_warp_raster(reduced, box_at_level, scaled);
    const DisplayImage texels = display_texels_of(composite_visible_layers(d, r), r.width, r.height, 0);
    benchmark::DoNotOptimize(texels.rgba.data());
    return ms_since(t0);
}

void BM_WarpDragAtFitZoom(benchmark::State& state) {
    bench::FrameContext context(ImVec2(1440.f, 900.f));
    // Each drag presses where the one before did, a few toolkit frames later: no double
    // click (which ends the warp) between them.
    ImGui::GetIO().MouseDoubleClickTime = 0.f;
    start_core(CoreServices{});
    LayerId photo;
    const Document doc = photo_over_background(photo);
    bench::LiveWindow w(doc.clone(), photo);
    const uint8_t level = w.level();
    Document at_level = doc.clone();
    at_level.width = size_at_level(doc.width, level);
    at_level.height = size_at_level(doc.height, level);
    for (Layer& l : at_level.layers)
        if (TileMap* tiles = l.tiles()) *tiles = reduce_tiles_to_level(*tiles, doc.width, doc.height, level);
    const size_t photo_index = at_level.layers.size() - 1;
    w.settle();
    bench::PairedFigures f;
    std::vector<double> first_before;
    const double load_start = bench::load_average();
    for (auto _ : state) {
        for (int pair = 0; pair < bench::kPairs; ++pair) {
            for (const bool first_pictures : pair % 2 ? std::array{false, true} : std::array{true, false}) {
                set_first_pictures(first_pictures);
                w.app.run_command(nullptr, "edit.transform.warp");
                if (!w.app.warp_session) return state.SkipWithError("the warp did not begin");
                const Rect box = w.app.warp_session->rect;
                w.settle();
                WarpGrid mesh{};
                const double shown = drag_to_first_preview(w, mesh);
                if (shown < 0) return state.SkipWithError("the drag showed no warped preview");
                w.settle();
                const double committed = commit_to_exact(w);
                if (w.session().history.undo_list().empty()) return state.SkipWithError("no Warp step");
                if (first_pictures) {
                    f.first.push_back(shown);
                    f.full.push_back(committed);
                    f.alone.push_back(display_level_alone_ms(at_level, photo_index, box, mesh, level));
                } else {
                    first_before.push_back(shown);
                    f.before.push_back(committed);
                }
                w.app.run_command(nullptr, "edit.undo");
                w.settle();
            }
            f.close_pair();
        }
        state.SetIterationTime(bench::median(f.first) / 1e3);
    }
    set_first_pictures(true);
    f.report(state, level, load_start);
    state.counters["first_before_ms"] = bench::median(first_before);
}
BENCHMARK(BM_WarpDragAtFitZoom)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace
}  // namespace orvane
