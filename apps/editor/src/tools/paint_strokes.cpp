#include "tools/paint_strokes.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string_view>

#include "app/brush_in_use.h"
#include "base/rect.h"
#include "base/text/text_lookup.h"
#include "canvas/beside_frames.h"
#include "layers/brush_library.h"
#include "model/fade_record.h"
#include "model/pattern_library.h"
#include "paint/brush_stroke.h"
#include "paint/eraser_target.h"
#include "paint/smart_filter_refresh.h"
#include "paint/stroke_picture_area.h"
#include "tools/tool_session.h"

namespace orvane {

namespace {

constexpr std::array<std::string_view, 17> kBrushEngineTools = {
    "brush", "pencil", "eraser", "blur", "sharpen", "smudge", "dodge", "burn", "sponge", "history_brush",
    "art_history", "mixer_brush", "pattern_stamp", "color_replacement", "background_eraser", "clone_stamp", "heal"};

bool is_clone_tool(const std::string& tool) { return tool == "heal" || tool == "clone_stamp"; }

// The label the canvas gives the step instead of the engine's.
std::optional<std::string> renamed_label(const std::string& tool) {
    if (tool == "pencil") return std::string("Pencil");
    if (tool == "eraser") return std::string("Eraser");
    return std::nullopt;
}

Status finish_view_stroke(App& app, DocView& view) {
    if (!view.stroke) return {};
    BrushStroke stroke = std::move(*view.stroke);
    view.stroke.reset();
    EditSession* session = edit_session_of(view);
    if (!session) return {};
    Document& doc = session->document;
    const std::optional<std::string> rename = renamed_label(app.tools.tool);
    // The next stroke goes on with the paint left on the brush, dry or not.
    if (stroke.params.kind == BrushToolKind::MixerBrush) app.tool_input.mixer_load = stroke.paint_color;
    // A stroke that wrote no pixel (all its dabs on the pasteboard) leaves no step behind.
    if (stroke.snapshots.empty()) {
        view.mark_changed();
        return {};
    }
    const LayerId layer = stroke.layer_id;
    const Rect dabs = stroke.dirty_rect;
    // Fails only when the layer is gone, dabs and all.
    auto step = std::move(stroke).finish(doc);
    if (!step) {
        view.mark_changed();
        return step.error();
    }
    Result<TileMap> fade = (*step)->pixels_before(doc);
    const std::string engine_label = (*step)->name();
    // A step execute cannot record it takes back, so no dab stays.
    if (Status done = session->execute(std::move(*step)); !done.ok()) {
        view.mark_changed();
        return done;
    }
    std::string label = engine_label;
    if (rename && *rename != engine_label) {
        session->merge_last_steps(1, *rename);
        label = *rename;
    }
    if (fade.ok()) remember_fade_source(*session, layer, std::move(*fade), label);
    // The frames drew the dabs as they came: what the layer's styles reach around them is
    // drawn again beside the frames, the picture shown meanwhile, so that the release's
    // frame composites nothing.
    if (const std::optional<Rect> area = stroke_picture_area(doc, layer, dabs))
        mark_rect_redrawn_beside_frames(view, *area);
    else
        view.mark_changed();
    return {};
}

}  // namespace

void finish_open_strokes(App& app) {
    for (DocView& v : app.docs.documents)
        if (v.stroke)
            if (Status s = finish_view_stroke(app, v); !s.ok()) app.queue_message(s.error().user_message());
}

bool paints_through_brush_engine(const std::string& tool, int32_t spot_heal_type) {
    if (tool == "spot_heal") return spot_heal_type == 1;
    return std::find(kBrushEngineTools.begin(), kBrushEngineTools.end(), tool) != kBrushEngineTools.end();
}

BrushParams current_brush(const App& app) {
    BrushParams p;
    p.dynamics = current_brush_dynamics(app);
    if (app.tool_input.sampled_tip)
        if (auto tip = brush_library_get(*app.tool_input.sampled_tip))
            p.tip = std::make_shared<const SampledBrush>(std::move(*tip));
    p.size = app.tool_options.brush[0];
    p.hardness = app.tool_options.brush[1];
    p.spacing = app.tools.brush_spacing;
    p.smoothing = app.tools.brush_smoothing;
    return p;
}

std::optional<std::string> begin_paint_stroke(App& app, const std::string& tool, ViewPoint at) {
    const auto fg = app.tools.foreground, bg = app.tools.background;
    ToolInputState& ti = app.tool_input;
    std::array<float, 2> offset{0.f, 0.f};
    if (is_clone_tool(tool)) {
        if (!ti.clone_source) return translate("Alt-click to set the source point for cloning.");
        if (!app.tools.aligned) {
            ti.clone_offset_fixed = false;
            offset = {ti.clone_source->x - at.x, ti.clone_source->y - at.y};
        } else if (ti.clone_offset_fixed) {
            offset = {ti.clone_offset.x, ti.clone_offset.y};
        } else {
            ti.clone_offset = {ti.clone_source->x - at.x, ti.clone_source->y - at.y};
            ti.clone_offset_fixed = true;
            offset = {ti.clone_offset.x, ti.clone_offset.y};
        }
    }
    BrushParams p = current_brush(app);
    p.kind = brush_tool_kind_for_tool(tool);
    if (p.kind == BrushToolKind::PatternStamp)
        if (auto pattern = find_library_pattern("")) p.pattern = std::make_shared<const Pattern>(std::move(*pattern));
    p.opacity = app.tool_options.paint[0];
    p.flow = app.tool_options.paint[1];
    if (tool == "pencil") p.hardness = p.flow = 1.f;
    p.tolerance = std::clamp(app.tool_options.tolerance / 255.f, 0.f, 1.f);
    if (!(p.spacing > 0.01f)) p.spacing = 0.01f;
    p.foreground = fg;
    p.background = bg;
    p.mixer_color = ti.mixer_load;
    if (p.kind == BrushToolKind::CloneStamp || p.kind == BrushToolKind::Healing) p.source_offset = offset;

    // An unfinished stroke is recorded before the next one paints.
    finish_open_strokes(app);
    DocView* view = app.active_view();
    EditSession* session = view ? edit_session_of(*view) : nullptr;
    if (!session) return translate("Select a layer first.");
    auto layer_id = session->active_layer_id();
    if (!layer_id) return translate("Select a layer first.");
    const Layer* layer = session->document.find_layer(*layer_id);
    if (layer && layer->smart)
        return CoreError::message("smart object: rasterize the layer before editing its pixels").user_message();
    std::shared_ptr<const TileMap> history;
    if (p.kind == BrushToolKind::HistoryBrush || p.kind == BrushToolKind::ArtHistory)
        history = session->history_state_for(*layer_id);
    p = brush_for_target_layer(*session, *layer_id, p);
    const StrokeSample first{at.x, at.y, 1.f};
    auto stroke = BrushStroke::prepare(session->document, *layer_id, p, first, history);
    if (!stroke) return stroke.error().user_message();
    // Fade applies to the last operation only, and an earlier one's pixels would keep the
    // layer's tiles shared, so that the stroke could not write them in place.
    session->tool_state<FadeRecord>().reset();
    if (auto placed = stroke->add_point(session->document, first); !placed) return placed.error().user_message();
    refresh_smart_filter_rect(*session, *layer_id, stroke->dirty_rect);
    view->mark_rect_changed(stroke->dirty_rect);
    view->stroke = std::move(*stroke);
    return std::nullopt;
}

void paint_stroke_step(App& app, ViewPoint at) {
    DocView* view = app.active_view();
    EditSession* session = view ? edit_session_of(*view) : nullptr;
    if (!session || !view->stroke) return;
    auto touched = view->stroke->add_point(session->document, StrokeSample{at.x, at.y, 1.f});
    if (!touched) return app.queue_message(touched.error().user_message());
    refresh_smart_filter_rect(*session, view->stroke->layer_id, *touched);
    view->mark_rect_changed(*touched);
}

Status finish_paint_stroke(App& app) {
    Status result;
    if (DocView* active = app.active_view(); active && active->stroke) result = finish_view_stroke(app, *active);
    // A stroke left open on another view (the active one changed under the drag).
    for (DocView& v : app.docs.documents)
        if (v.stroke)
            if (Status s = finish_view_stroke(app, v); !s.ok() && result.ok()) result = s;
    return result;
}

void set_clone_source(App& app, ViewPoint at) {
    app.tool_input.clone_source = at;
    app.tool_input.clone_offset_fixed = false;
    app.messages.status = translate("Clone source set.");
}

}  // namespace orvane
