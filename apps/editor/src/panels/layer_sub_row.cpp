/*
 * Draws one sub-row and reports what the pointer did to it, leaving the meaning to the caller. A
 * single invisible button spans the row and supplies hover, clicks and drags; the eye has no item
 * of its own and is told apart by where the press began. The painting goes straight to the draw
 * list and submits no item, so the item queries after it still refer to that button.
 */
#include "panels/layer_sub_row.h"

#include <algorithm>

#include "panels/dock_metrics.h"
#include "ui/colours.h"

namespace orvane {

namespace {

constexpr float kSubRowText = 11.5f;

ImU32 col(uint32_t rgb) { return ImGui::GetColorU32(ui::rgb_hex(rgb)); }

bool inside(ImVec2 p, ImVec2 a, ImVec2 b) { return p.x >= a.x && p.x <= b.x && p.y >= a.y && p.y <= b.y; }

}  // namespace

SubRowResponse draw_layer_sub_row(const char* id, float item_offset, const std::string& text, bool section_on,
                                  bool item_on, float text_shift) {
    const ImVec2 tl = ImGui::GetCursorScreenPos();
    // InvisibleButton asserts on a zero size, so a list with no room left still gets 1 px.
    const float width = std::max(1.f, ImGui::GetContentRegionAvail().x);
    ImGui::InvisibleButton(id, ImVec2(width, kEffectRowHeight));
    const bool hovered = ImGui::IsItemHovered();
    const bool clicked = ui::item_clicked();
    const bool double_clicked = hovered && ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left);
    ImDrawList* dl = ImGui::GetWindowDrawList();
    SubRowResponse r;
    r.left = tl.x;
    r.right = tl.x + width;
    r.top = tl.y;
    r.bottom = tl.y + kEffectRowHeight;
    r.cy = tl.y + kEffectRowHeight / 2.f;
    const float x = tl.x + item_offset;
    r.item_x = x;
    if (hovered) dl->AddRectFilled(tl, ImVec2(r.right, r.bottom), col(kHoverFill));
    if (item_on) {
        dl->AddCircle(ImVec2(x, r.cy), 3.5f, col(kNormalText), 12, 1.f);
        dl->AddCircleFilled(ImVec2(x, r.cy), 1.4f, col(kNormalText), 8);
    }
    dl->AddText(ImGui::GetFont(), kSubRowText, ImVec2(x + 15.f + text_shift, r.cy - kSubRowText / 2.f),
                col(section_on && item_on ? kNormalText : kDimmedText), text.c_str());
    // This is the last left press, wherever it fell, so it means something only together with a
    // left click or double click on this row.
    r.pointer = ImGui::GetIO().MouseClickedPos[ImGuiMouseButton_Left];
    const bool in_eye = inside(r.pointer, ImVec2(x - 9.f, r.cy - 9.f), ImVec2(x + 9.f, r.cy + 9.f));
    r.clicked = clicked;
    r.eye_clicked = clicked && in_eye;
    // Leaving out the eye box lets two quick eye clicks stay two toggles.
    r.double_clicked = double_clicked && !in_eye;
    r.right_clicked = ui::item_clicked(ImGuiMouseButton_Right);
    r.drag_started = ImGui::IsItemActive() && ImGui::IsMouseDragging(ImGuiMouseButton_Left);
    return r;
}

}  // namespace orvane
