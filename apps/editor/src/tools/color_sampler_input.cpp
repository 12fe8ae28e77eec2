/*
 * Keeps the samplers as document points in the view: input converts the pointer from screen to
 * document, and drawing converts back every frame, so the marks follow zoom and pan. A press
 * erases, grabs or adds a sampler; a grabbed one is remembered by index in the app's tool input
 * and follows the pointer on later frames until the release. The options row leaves the points
 * alone and only queues a command.
 */
#include "tools/color_sampler_input.h"

#include <imgui.h>

#include <cmath>
#include <string>

#include "base/text/text_lookup.h"
#include "canvas/view_geometry.h"
#include "tools/canvas_overlays.h"
#include "tools/crop_tool.h"
#include "tools/tool_cursor.h"
#include "tools/tool_entry_points.h"
#include "ui/bar_separator.h"

namespace orvane {

namespace {

constexpr float kHitReach = 8.f;
constexpr ImU32 kShadow = IM_COL32(0, 0, 0, 200);
constexpr ImU32 kBlack = IM_COL32(0, 0, 0, 255);
constexpr ImU32 kWhite = IM_COL32(255, 255, 255, 255);
constexpr float kRing = 5.f, kArm = 9.f, kLabelSize = 10.f;

void draw_mark(ImDrawList& dl, ImVec2 p, ImU32 colour, float width) {
    dl.AddCircle(p, kRing, colour, 0, width);
    dl.AddLine(ImVec2(p.x - kArm, p.y), ImVec2(p.x + kArm, p.y), colour, width);
    dl.AddLine(ImVec2(p.x, p.y - kArm), ImVec2(p.x, p.y + kArm), colour, width);
}

}  // namespace

std::optional<size_t> sampler_at(const DocView& view, ViewPoint p) {
    const float zr = crop_zoom_ratio(view);
    for (size_t i = 0; i < view.samplers.size(); ++i) {
        const ViewPoint s = view.samplers[i];
        // The distance is measured in document pixels and scaled to the screen: at a ratio of 2, a
        // sampler 4 pixels away comes to 8 and is still hit. Where marks overlap, the lowest index
        // wins, not the nearest.
        if (std::hypot(s.x - p.x, s.y - p.y) * zr <= kHitReach) return i;
    }
    return std::nullopt;
}

void color_sampler_input(App& app, ViewPoint origin, const CanvasResponse& r) {
    if (r.hovered) show_tool_cursor(app, tool_cursor_kind("color_sampler", false));
    DocView* view = app.active_view();
    if (!view || !view->session) return;
    ToolInputState::SamplerDrag& drag = app.tool_input.sampler_drag;
    if (r.primary_pressed && r.press_origin) {
        const ViewPoint l = view_screen_point_to_document(*view, origin, *r.press_origin);
        if (const std::optional<size_t> hit = sampler_at(*view, l)) {
            // The samplers after the erased one move down an index, and so does their drawn
            // number: without the second, the third is labelled 2.
            if (r.alt) view->samplers.erase(view->samplers.begin() + std::ptrdiff_t(*hit));
            else drag = {true, *hit};
            return;
        }
        if (view->samplers.size() >= kMaxColorSamplers) app.messages.status = translate("Up to four color samplers");
        else view->samplers.push_back(l);
        return;
    }
    const std::optional<ViewPoint> screen = r.interact_pos ? r.interact_pos : r.latest_pointer;
    // The index is checked again each frame because the list may have become shorter since the
    // press. The move comes before the release test below, so the release position is applied too.
    if (drag.active && screen && drag.index < view->samplers.size())
        view->samplers[drag.index] = view_screen_point_to_document(*view, origin, *screen);
    if (r.primary_released) drag.active = false;
}

void draw_color_samplers(const DocView& v, ImDrawList& dl, const CanvasRect& canvas) {
    for (size_t i = 0; i < v.samplers.size(); ++i) {
        const ViewPoint s = overlay_point_on_screen(v, canvas, v.samplers[i]);
        const ImVec2 p(s.x, s.y);
        // The wider dark mark goes first and leaves a rim of 0.75 points on either side of the
        // white lines.
        draw_mark(dl, p, kShadow, 3.f);
        draw_mark(dl, p, kWhite, 1.5f);
        const std::string label = std::to_string(i + 1);
        const ImVec2 at(p.x + 7.f, p.y - 16.f);
        for (const ImVec2 d : {ImVec2(-1, 0), ImVec2(1, 0), ImVec2(0, -1), ImVec2(0, 1)})
            dl.AddText(ImGui::GetFont(), kLabelSize, ImVec2(at.x + d.x, at.y + d.y), kBlack, label.c_str());
        dl.AddText(ImGui::GetFont(), kLabelSize, at, kWhite, label.c_str());
    }
}

void draw_color_sampler_options(App& app) {
    const DocView* view = app.active_view();
    const size_t count = view && view->session ? view->samplers.size() : 0;
    const std::string label = translate("Color Sampler") + ": " + std::to_string(count) + "/4";
    ImGui::TextColored(ImVec4(0xD6 / 255.f, 0xD6 / 255.f, 0xD6 / 255.f, 1.f), "%s", label.c_str());
    ui::bar_separator();
    ImGui::TextDisabled("%s", translate("Click to add a sampler (up to four); Alt-click removes one").c_str());
    ui::bar_separator();
    ImGui::BeginDisabled(count == 0);
    if (ImGui::Button((translate("Clear") + "##sampler clear").c_str()))
        app.input.pending_commands.emplace_back("sampler.clear");
    ImGui::EndDisabled();
}

}  // namespace orvane
