/*
 * Turns one frame's wheel or pinch into a zoom or pan of the view, and a resize drag into a brush
 * size and hardness. Wheel input edits the DocView in place, while the brush functions are pure
 * and leave storing the result to their caller.
 */
#include "canvas/canvas_input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "base/numeric.h"
#include "canvas/view_geometry.h"

namespace orvane {

void apply_canvas_wheel(DocView& view, const WheelInput& in) {
    float new_zoom = view.zoom;
    if (in.zoom_factor != 1.f) {
        // A gesture factor outranks everything else, so any scroll in the same input is dropped.
        new_zoom = view.zoom * in.zoom_factor;
    } else if (in.delta.x == 0.f && in.delta.y == 0.f) {
        return;
    } else if (in.alt) {
        // A step in never goes below the present zoom, even past the top of the steps.
        new_zoom = in.delta.y > 0.f ? std::max(zoom_in_step(view.zoom), view.zoom) : zoom_out_step(view.zoom);
    } else if (in.shift) {
        view.pan.x += in.delta.x + in.delta.y;
        return;
    } else {
        view.pan.x += in.delta.x;
        view.pan.y += in.delta.y;
        return;
    }
    zoom_view_about(view, new_zoom, in.anchor.x, in.anchor.y);
}

bool tool_has_brush_size(const std::string& tool) {
    static constexpr std::array<std::string_view, 20> kTools = {
        "brush",     "pencil",      "eraser",   "heal",          "blur",          "sharpen",    "smudge",
        "dodge",     "burn",        "sponge",   "clone_stamp",   "spot_heal",     "remove",     "history_brush",
        "quick_select", "mixer_brush", "pattern_stamp", "art_history", "color_replacement", "background_eraser"};
    return std::find(kTools.begin(), kTools.end(), tool) != kTools.end();
}

BrushSizeAndHardness brush_resize_at(const BrushResize& g, ViewPoint p, float zoom, float ppp, bool pencil) {
    // Dividing by screen points per document pixel lets the brush's edge follow the pointer: at
    // zoom 2 and one pixel per point, 30 points right add 2 * 30 / 2 = 30 to the size.
    const float s = std::max(zoom / ppp, 0.001f);
    const float dx = p.x - g.start.x, dy = p.y - g.start.y;
    const float size = std::clamp(round_half_away(2.f * dx / s + g.start_size), 1.f, 5000.f);
    const float hardness = pencil ? g.start_hardness : std::clamp(g.start_hardness - dy / 200.f, 0.f, 1.f);
    return {size, hardness};
}

}  // namespace orvane
