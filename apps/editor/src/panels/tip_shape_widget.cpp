/*
 * Shows the brush tip as an ellipse in a round well and lets the mouse edit it. An invisible
 * button takes the drag, which changes the angle or the roundness first; the shape is then drawn
 * from the new values, so the picture keeps up within the same frame. Hit test and drawing share
 * the same axes and radii, so the handles are grabbed where they appear.
 */
#include "panels/tip_shape_widget.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "ui/colours.h"
#include "ui/control_rects.h"
#include "ui/exact_line.h"

namespace orvane {

namespace {

constexpr float kSide = 72.f;
constexpr float kInset = 4.f;
constexpr float kEllipseScale = 0.8f;
constexpr int kEllipsePoints = 48;
constexpr float kHandleRadius = 3.f;
// Wider than the drawn radius of 3, so a handle can be caught from a little beside it.
constexpr float kHandleReach = 8.f;
constexpr ImU32 kWell = IM_COL32(0x1E, 0x1E, 0x1E, 255);
constexpr ImU32 kWellRim = IM_COL32(0x6E, 0x6E, 0x6E, 255);
constexpr ImU32 kInk = IM_COL32(0xD6, 0xD6, 0xD6, 255);
// Brighter than its alpha, it lightens what lies under it (white at 0x32 once straight).
constexpr ImU32 kTipFill = ui::straight_from_premultiplied(0x7A, 0x7A, 0x7A, 0x32);

// The tip's axes on the screen for an angle in degrees (screen y grows downwards).
struct TipAxes {
    ImVec2 u, v;
};
// `u` runs along the tip and `v` across it, both of length 1. At 0 degrees `u` points right and
// `v` down; at 90 degrees `u` points up and `v` right.
TipAxes tip_axes(float degrees) {
    const float a = degrees * std::numbers::pi_v<float> / 180.f;
    return {ImVec2(std::cos(a), -std::sin(a)), ImVec2(std::sin(a), std::cos(a))};
}

}  // namespace

void draw_tip_shape_widget(BrushDynamics& dynamics) {
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::InvisibleButton("##tip_shape", ImVec2(kSide, kSide));
    note_control_rect("brush.tip_shape");
    const ImVec2 c(at.x + kSide * 0.5f, at.y + kSide * 0.5f);
    const float r = kSide * 0.5f - kInset;
    // The long half-axis: r is 36 - 4 = 32, so this is 25.6 whatever the roundness. The short one
    // is this times the roundness, 12.8 at 0.5.
    const float along = kEllipseScale * r;

    // A drag picks roundness near a handle, angle elsewhere, anew every frame.
    if (ImGui::IsItemActive()) {
        const TipAxes ax = tip_axes(dynamics.angle);
        const float across = along * dynamics.roundness;
        const ImVec2 p = ImGui::GetIO().MousePos;
        const float d1 = std::hypot(p.x - (c.x + across * ax.v.x), p.y - (c.y + across * ax.v.y));
        const float d2 = std::hypot(p.x - (c.x - across * ax.v.x), p.y - (c.y - across * ax.v.y));
        // Roundness is the mouse's distance from the centre measured along `v`, as a share of the
        // long half-axis: 15 px at right angles to the tip gives 15 / 25.6, about 0.59. The lower
        // bound of 0.01 keeps the ellipse from collapsing to a line.
        if (d1 < kHandleReach || d2 < kHandleReach)
            dynamics.roundness = std::clamp(std::fabs((p.x - c.x) * ax.v.x + (p.y - c.y) * ax.v.y) / along, 0.01f, 1.f);
        else
            dynamics.angle = std::round(std::atan2(-(p.y - c.y), p.x - c.x) * 180.f / std::numbers::pi_v<float>);
    }

    // Worked out again because the drag may just have changed the angle or the roundness.
    const TipAxes ax = tip_axes(dynamics.angle);
    const float across = along * dynamics.roundness;
    ImDrawList* dl = ImGui::GetWindowDrawList();
    dl->AddCircleFilled(c, r, kWell, 48);
    dl->AddCircle(c, r, kWellRim, 48, 1.f);
    ImVec2 ring[kEllipsePoints];
    // The points run clockwise on the screen at any angle, as ImGui's anti-aliased fill expects.
    // The first point is not repeated at the end, since the outline is drawn closed.
    for (int i = 0; i < kEllipsePoints; ++i) {
        const float t = float(i) / float(kEllipsePoints) * 2.f * std::numbers::pi_v<float>;
        const float cu = along * std::cos(t), sv = across * std::sin(t);
        ring[i] = ImVec2(c.x + ax.u.x * cu + ax.v.x * sv, c.y + ax.u.y * cu + ax.v.y * sv);
    }
    dl->AddConvexPolyFilled(ring, kEllipsePoints, kTipFill);
    dl->AddPolyline(ring, kEllipsePoints, kInk, ImDrawFlags_Closed, 1.f);
    // From exactly the centre, where the ellipse and the handles are centred too.
    ui::add_exact_line(*dl, c, ImVec2(c.x + r * ax.u.x, c.y + r * ax.u.y), kInk, 1.5f);
    dl->AddCircleFilled(ImVec2(c.x - across * ax.v.x, c.y - across * ax.v.y), kHandleRadius, kInk);
    dl->AddCircleFilled(ImVec2(c.x + across * ax.v.x, c.y + across * ax.v.y), kHandleRadius, kInk);
}

}  // namespace orvane
