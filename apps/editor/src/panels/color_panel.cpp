/*
 * Edits the foreground and background colours of the tool state in place. Each frame turns the
 * foreground into hue, saturation and value, paints the squares, the field and the strip from
 * them, and then reads the drags, whose result shows in the next frame. The hue also lives in the
 * panel, since a grey or black colour carries none and the field and strip would lose their
 * position without it.
 */
#include "panels/color_panel.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "app/app.h"
#include "ui/colour_routines.h"
#include "ui/colours.h"
#include "ui/control_rects.h"
#include "ui/drag_rect_position.h"

namespace orvane {

namespace {

constexpr float kSquaresRoom = 44.f;   // left of the field
constexpr float kStripGap = 16.f, kStripWidth = 18.f;
// The background square spans 12 to 34 and the foreground 2 to 24, so they overlap and both fit in
// the 44 kept left of the field.
constexpr float kSquareSide = 22.f, kForegroundInset = 2.f, kBackgroundInset = 12.f;
// Cells along each side of the field and along the strip. As a multiple of 6 it puts a strip
// corner on every pure and mixed primary, where the hue ramp bends; other counts would blend
// across those points.
constexpr int kMeshSteps = 12;
constexpr float kHighestHue = 0.9999f;  // the strip's top: red just short of a full turn
constexpr ImU32 kSquareOutline = IM_COL32(0x8C, 0x8C, 0x8C, 255);

ImU32 hsv32(float h, float s, float v) {
    const auto c = ui::hsv_to_rgb(h, s, v);
    return ui::rgb_to_color32(c[0], c[1], c[2]);
}

void draw_square(ImDrawList& dl, ImVec2 min, const std::array<float, 3>& c) {
    const ImVec2 max(min.x + kSquareSide, min.y + kSquareSide);
    dl.AddRectFilled(min, max, ui::rgb_to_color32(c[0], c[1], c[2]));
    dl.AddRect(min, max, kSquareOutline, 0.f, 0, 1.f);
}

bool inside(ImVec2 p, ImVec2 min, ImVec2 max) { return p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y; }

}  // namespace

// A width of 270 gives 192. Below 158 the side stays at 80, so the field and strip then need more
// than the width offered; above 338 it stays at 260.
float color_field_side(float available_width) {
    return std::clamp(available_width - kSquaresRoom - kStripGap - kStripWidth, 80.f, 260.f);
}

// Black (value 0) and greys (saturation 0) leave the remembered hue alone. After pure blue it is
// about 0.667, and it stays so when the colour goes to white.
float color_tab_hue(const std::array<float, 3>& foreground, float& remembered_hue) {
    const auto [h, s, v] = ui::rgb_to_hsv(foreground);
    if (v > 0.f && s > 0.f) remembered_hue = h;
    return remembered_hue;
}

void ColorPanel::draw(App& app) {
    auto& tools = app.tools;
    const auto hsv = ui::rgb_to_hsv(tools.foreground);
    const float s = hsv[1], v = hsv[2];
    const float h = color_tab_hue(tools.foreground, remembered_hue_);
    const float width = ImGui::GetContentRegionAvail().x;
    const float side = color_field_side(width);
    const ImVec2 m = ImGui::GetCursorScreenPos();
    ImDrawList& dl = *ImGui::GetWindowDrawList();

    const ImVec2 fg_min(m.x + kForegroundInset, m.y + kForegroundInset);
    const ImVec2 fg_max(fg_min.x + kSquareSide, fg_min.y + kSquareSide);
    const ImVec2 bg_min(m.x + kBackgroundInset, m.y + kBackgroundInset);
    // The background goes first so that the foreground covers the overlap.
    draw_square(dl, bg_min, tools.background);
    draw_square(dl, fg_min, tools.foreground);
    ImGui::SetCursorScreenPos(bg_min);
    ImGui::InvisibleButton("bg square", ImVec2(kSquareSide, kSquareSide));
    if (ui::item_clicked()) {
        const ImVec2 mouse = ImGui::GetIO().MousePos;
        // The button also covers the overlap with the foreground square, so a click there is
        // ignored. A click without a valid mouse position has no place to test and swaps.
        if (!ImGui::IsMousePosValid(&mouse) || !inside(mouse, fg_min, fg_max)) std::swap(tools.foreground, tools.background);
    }

    const ImVec2 field_min(m.x + kSquaresRoom, m.y), field_max(field_min.x + side, m.y + side);
    const float cell = side / float(kMeshSteps);
    for (int r = 0; r < kMeshSteps; ++r) {
        for (int c = 0; c < kMeshSteps; ++c) {
            // Columns run along saturation and rows down from full value: corner (0, 0) is white,
            // (12, 0) the full hue, and the whole of row 12 black.
            auto corner = [&](int cc, int rr) { return hsv32(h, float(cc) / kMeshSteps, 1.f - float(rr) / kMeshSteps); };
            ui::push_color_quad(dl, ImVec2(field_min.x + c * cell, field_min.y + r * cell),
                                ImVec2(field_min.x + (c + 1) * cell, field_min.y + (r + 1) * cell),
                                {corner(c, r), corner(c + 1, r), corner(c + 1, r + 1), corner(c, r + 1)});
        }
    }
    const ImVec2 strip_min(field_max.x + kStripGap, m.y), strip_max(strip_min.x + kStripWidth, m.y + side);
    for (int k = 0; k < kMeshSteps; ++k) {
        // The strip runs from hue 1 at the top to 0 at the bottom. The wrap turns the 1 of the
        // first step into 0, which is the same red.
        const ImU32 top = hsv32(std::fmod(1.f - float(k) / kMeshSteps, 1.f), 1.f, 1.f);
        const ImU32 bottom = hsv32(std::fmod(1.f - float(k + 1) / kMeshSteps, 1.f), 1.f, 1.f);
        ui::push_color_quad(dl, ImVec2(strip_min.x, m.y + k * cell), ImVec2(strip_max.x, m.y + (k + 1) * cell),
                            {top, top, bottom, bottom});
    }
    // On a side of 200, saturation 0.25 and value 0.75 put the mark 50 right of and 50 below the
    // field's corner.
    const ImVec2 mark(field_min.x + s * side, field_min.y + (1.f - v) * side);
    dl.AddCircle(mark, 5.f, IM_COL32(0, 0, 0, 255), 0, 1.5f);
    dl.AddCircle(mark, 4.f, IM_COL32(255, 255, 255, 255), 0, 1.f);
    const float hy = strip_min.y + (1.f - h) * side;
    dl.AddTriangleFilled(ImVec2(strip_min.x - 1.f, hy), ImVec2(strip_min.x - 7.f, hy - 5.f),
                         ImVec2(strip_min.x - 7.f, hy + 5.f), IM_COL32(255, 255, 255, 255));

    note_control_rect("color.field", {field_min.x, field_min.y, field_max.x, field_max.y});
    note_control_rect("color.strip", {strip_min.x, strip_min.y, strip_max.x, strip_max.y});
    // Uses the hue shown this frame, not one read back from the colour, so dragging through grey
    // or black and out again keeps it.
    if (auto f = ui::drag_rect_position("sv field", field_min, field_max)) tools.foreground = ui::hsv_to_rgb(h, f->x, 1.f - f->y);
    if (auto f = ui::drag_rect_position("hue strip", strip_min, strip_max)) {
        // A full turn would be plain red, which reads back as hue 0 and would throw the marker
        // from the top of the strip to the bottom.
        remembered_hue_ = std::clamp(1.f - f->y, 0.f, kHighestHue);
        // A grey looks the same at every hue, so only the remembered hue changes; the next drag in
        // the field uses it.
        if (s > 0.f) tools.foreground = ui::hsv_to_rgb(remembered_hue_, s, v);
    }
    // The field's line is laid last, from its top, so that the tab ends where the field
    // does and not a line's spacing below it.
    ImGui::SetCursorScreenPos(m);
    ImGui::Dummy(ImVec2(std::max(width, 1.f), side));
}

}  // namespace orvane
