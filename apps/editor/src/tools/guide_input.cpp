#include "tools/guide_input.h"

#include <imgui.h>

#include <array>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "app/app.h"
#include "app/view_commands.h"
#include "base/numeric.h"
#include "canvas/guide_snapping.h"
#include "canvas/view_geometry.h"

namespace orvane {
namespace {

// The ruler bands along the canvas's left and top edges, in screen points.
constexpr float kRulerBandPoints = 16.f;
// How close, in screen points, a dragged guide comes to an edge or the centre to land on it.
constexpr float kGuideBoundsSnapPoints = 6.f;

bool in_left_band(const CanvasRect& canvas, ViewPoint p) { return p.x < canvas.min.x + kRulerBandPoints; }
bool in_top_band(const CanvasRect& canvas, ViewPoint p) { return p.y < canvas.min.y + kRulerBandPoints; }

void set_cursor_for(bool vertical) { ImGui::SetMouseCursor(vertical ? ImGuiMouseCursor_ResizeEW : ImGuiMouseCursor_ResizeNS); }

float along_axis(ViewPoint doc_point, bool vertical) { return vertical ? doc_point.x : doc_point.y; }

// The dragged guide's position: an edge or the centre of the document when snapping to
// the bounds and within reach (exact, so a centre may be a half pixel), else a whole pixel.
float guide_position(const App& app, const DocView& view, float c, bool vertical) {
    const ViewPrefs& prefs = app.run.settings.view;
    if (prefs.snap && prefs.snap_bounds) {
        const float d = float(vertical ? view.doc_width() : view.doc_height());
        const float scale = view.zoom / view.pixels_per_point;
        for (float candidate : {0.f, d / 2.f, d})
            if (std::fabs(candidate - c) * scale <= kGuideBoundsSnapPoints) return candidate;
    }
    return round_half_away(c);
}

bool released_outside(const App& app, const CanvasRect& canvas, const std::optional<ViewPoint>& pointer) {
    if (!pointer) return true;
    const ViewPoint p = *pointer;
    if (p.x < canvas.min.x || p.y < canvas.min.y || p.x > canvas.max.x || p.y > canvas.max.y) return true;
    return app.canvas.flags.show_rulers && (in_left_band(canvas, p) || in_top_band(canvas, p));
}

// The guide list after the drag and its step's label; none when nothing is recorded.
std::optional<std::pair<std::vector<Guide>, const char*>> committed_guides(const DocView& view, const GuideDrag& drag,
                                                                           bool outside) {
    const Document* doc = view.session ? view.session->document() : nullptr;
    if (!doc) return std::nullopt;
    std::vector<Guide> guides = doc->guides;
    if (drag.kind == GuideDrag::Kind::Move && drag.index < guides.size()) {
        if (outside) {
            guides.erase(guides.begin() + std::ptrdiff_t(drag.index));
            return std::pair{std::move(guides), "Delete Guide"};
        }
        guides[drag.index].pos = drag.position;
        return std::pair{std::move(guides), "Move Guide"};
    }
    // A new guide, or one whose place in the list is gone meanwhile.
    if (outside) return std::nullopt;
    guides.push_back(Guide{drag.vertical, drag.position});
    return std::pair{std::move(guides), "New Guide"};
}

// One frame of a running guide drag: follow the pointer, and commit when it ends.
void update_guide_drag(App& app, DocView& view, const CanvasRect& canvas, const CanvasResponse& response) {
    GuideDrag& drag = *app.tool_input.guide_drag;
    set_cursor_for(drag.vertical);
    const std::optional<ViewPoint> pointer = response.interact_pos ? response.interact_pos : response.hover_pos;
    if (pointer) {
        const ViewPoint doc_point = view_screen_point_to_document(view, canvas.min, *pointer);
        drag.position = guide_position(app, view, along_axis(doc_point, drag.vertical), drag.vertical);
    }
    const bool ended = response.drag_stopped || (!response.dragged && !response.pointer_down);
    if (!ended) return;
    const GuideDrag done = drag;
    app.tool_input.guide_drag.reset();
    // The stored position, not the release point, is what lands.
    if (auto result = committed_guides(view, done, released_outside(app, canvas, pointer)))
        set_document_guides(app, std::move(result->first), result->second);
}

bool may_move_guides(const CanvasResponse& response, const std::string& effective_tool) {
    return effective_tool == "move" || response.ctrl;
}

// A drag that starts on exactly one ruler band pulls out a new guide; one that starts on a
// guide with the move tool or Ctrl moves it.
std::optional<GuideDrag> guide_drag_at_press(App& app, const DocView& view, const CanvasRect& canvas,
                                             const CanvasResponse& response, const std::string& effective_tool) {
    const ViewPoint press = response.press_origin ? *response.press_origin
                                                  : response.hover_pos ? *response.hover_pos : ViewPoint{0.f, 0.f};
    if (app.canvas.flags.show_rulers) {
        const bool left = in_left_band(canvas, press), top = in_top_band(canvas, press);
        if (left != top) {
            const bool vertical = left;
            const ViewPoint doc_point = view_screen_point_to_document(view, canvas.min, press);
            app.run.settings.view.show_guides = true;
            return GuideDrag{GuideDrag::Kind::New, 0, vertical, round_half_away(along_axis(doc_point, vertical))};
        }
    }
    if (!may_move_guides(response, effective_tool)) return std::nullopt;
    const GuideHit hit = hit_test_guide(view, app.run.settings.view, canvas.min, press);
    if (!hit.hit) return std::nullopt;
    const Guide& guide = view.session->document()->guides[hit.index];
    return GuideDrag{GuideDrag::Kind::Move, hit.index, guide.vertical, guide.pos};
}

}  // namespace

bool handle_guide_input(App& app, const CanvasRect& canvas, const CanvasResponse& response,
                        const std::string& effective_tool) {
    DocView* view = app.active_view();
    if (!view) return false;
    if (!app.tool_input.guide_drag && response.drag_started)
        app.tool_input.guide_drag = guide_drag_at_press(app, *view, canvas, response, effective_tool);
    if (app.tool_input.guide_drag) {
        update_guide_drag(app, *view, canvas, response);
        return true;
    }
    if (!response.hovered || !response.hover_pos) return false;
    const ViewPoint hover = *response.hover_pos;
    // No tool takes the pointer over the rulers, the corner square included.
    if (app.canvas.flags.show_rulers && (in_left_band(canvas, hover) || in_top_band(canvas, hover))) {
        ImGui::SetMouseCursor(ImGuiMouseCursor_Arrow);
        return true;
    }
    if (may_move_guides(response, effective_tool)) {
        const GuideHit hit = hit_test_guide(*view, app.run.settings.view, canvas.min, hover);
        if (hit.hit) {
            set_cursor_for(view->session->document()->guides[hit.index].vertical);
            return true;
        }
    }
    return false;
}

}  // namespace orvane
