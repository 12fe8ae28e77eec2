/*
 * Draws a small picture of the active document with a frame around the part the canvas shows, and
 * changes that view's pan and zoom. The picture and the frame share one scale and origin, and the
 * mouse is mapped back through the same two values. The zoom row collects at most one new zoom per
 * frame and applies it at the end through zoom_view_about_centre. View zoom counts physical
 * pixels, while pan and canvas size are in points, so the code divides the zoom by
 * pixels_per_point before mixing them.
 */
#include "panels/navigator_panel.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "canvas/view_geometry.h"
#include "panels/dock_metrics.h"
#include "ui/colours.h"
#include "ui/control_rects.h"
#include "ui/exact_line.h"
#include "ui/zoom_icon_button.h"

namespace orvane {

namespace {

constexpr float kInset = 8.f, kRowRoom = 38.f, kRowHeight = 22.f, kRowGap = 6.f, kZoomCell = 48.f;
constexpr float kSliderRoom = 112.f, kSliderMin = 40.f;
constexpr float kLogHighest = 3.50515f;  // log10(3200): the slider runs 1 % … 3200 %
constexpr ImU32 kBoxFill = IM_COL32(0x0F, 0x0F, 0x0F, 255);
constexpr ImU32 kViewFrame = IM_COL32(0xF2, 0x33, 0x33, 255);

}  // namespace

std::string navigator_zoom_text(float zoom) {
    const double p = 100.0 * double(zoom);
    char text[48];
    // The tolerance is half of the last decimal shown: 50.004 would print as "50.00%" and is
    // written "50%" instead.
    if (std::fabs(p - std::round(p)) < 0.005) std::snprintf(text, sizeof text, "%.0f%%", std::round(p));
    else std::snprintf(text, sizeof text, "%.2f%%", p);
    return text;
}

float navigator_slider_value(float zoom) {
    // Holding the percentage to 1 before the logarithm keeps a zoom of zero finite. A zoom of 1
    // gives log10(100) / 3.50515, about 0.57.
    return std::clamp(std::log10(std::max(100.f * zoom, 1.f)) / kLogHighest, 0.f, 1.f);
}

void zoom_view_about_centre(DocView& view, float zoom, float canvas_w, float canvas_h) {
    const float ppp = std::max(view.pixels_per_point, 1e-3f);
    const float next = std::clamp(zoom, 0.002f, 32.f);
    // Old and new scale in points per document pixel; the lower bound keeps the division by z
    // below finite.
    const float z = std::max(view.zoom / ppp, 1e-6f), z2 = next / ppp;
    const float cx = canvas_w / 2.f, cy = canvas_h / 2.f;
    // (cx - pan.x) / z is the document point at the canvas centre, and the new pan puts it back
    // there. With a canvas 800 wide, pan 100 and a scale going from 1 to 2, that point is 300 and
    // the new pan is 400 - 2 × 300 = -200.
    const float px = cx - z2 * (cx - view.pan.x) / z, py = cy - z2 * (cy - view.pan.y) / z;
    // At 2 pixels per point a pan of 10.3 becomes 20.6 pixels, rounds to 21 and is stored as 10.5.
    view.pan.x = std::round(px * ppp) / ppp;
    view.pan.y = std::round(py * ppp) / ppp;
    view.zoom = next;
}

void NavigatorPanel::draw(App& app) {
    DocView* view = app.active_view();
    if (!view) return;
    const ImVec2 origin = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
    const ImVec2 body_min(origin.x, ImGui::GetCursorScreenPos().y), body_max(origin.x + size.x, origin.y + size.y);
    const ImVec2 box_min(body_min.x + kInset, body_min.y + kInset), box_max(body_max.x - kInset, body_max.y - kRowRoom);
    // With no room for the box the zoom row is left out as well.
    if (box_max.x <= box_min.x || box_max.y <= box_min.y) return;
    // At least 1, since both sizes are divisors below.
    const float W = float(std::max(view->doc_width(), 1u)), H = float(std::max(view->doc_height(), 1u));
    const float bw = box_max.x - box_min.x, bh = box_max.y - box_min.y;
    // The smaller ratio makes the whole document fit: 1000 × 500 in a box of 200 × 150 gives 0.2,
    // a picture of 200 × 100 with 25 px free above and below.
    const float s = std::min(bw / W, bh / H);
    const ImVec2 image(box_min.x + (bw - W * s) / 2.f, box_min.y + (bh - H * s) / 2.f);
    const ImVec2 image_end(image.x + W * s, image.y + H * s);
    ImDrawList& dl = *ImGui::GetWindowDrawList();
    dl.AddRectFilled(box_min, box_max, kBoxFill);
    dl.PushClipRect(box_min, box_max, true);
    dl.AddRectFilled(image, image_end, IM_COL32_WHITE);
    for (const TextureChunk& chunk : view->textures) {
        const ImVec2 a(image.x + float(chunk.cell.x) * s, image.y + float(chunk.cell.y) * s);
        const ImVec2 b(a.x + float(chunk.cell.width) * s, a.y + float(chunk.cell.height) * s);
        // Chunks wholly outside the box, or without a texture yet, leave the white page showing.
        if (b.x < box_min.x || b.y < box_min.y || a.x > box_max.x || a.y > box_max.y || !chunk.texture.handle()) continue;
        dl.AddImage(ImTextureID(chunk.texture.handle()), a, b);
    }
    const float ppp = std::max(view->pixels_per_point, 1e-3f);
    const float z = std::max(view->zoom / ppp, 1e-6f);
    const auto& canvas = app.layout.canvas_size;
    // The document point at the canvas's top left corner: a pan of -200 at scale 2 gives 100.
    const float ax = -view->pan.x / z, ay = -view->pan.y / z;
    // The frame is held to the picture. When the canvas shows no part of the document, B does not
    // lie beyond A and no frame is drawn.
    const ImVec2 A(std::max(image.x + ax * s, image.x), std::max(image.y + ay * s, image.y));
    const ImVec2 B(std::min(image.x + (ax + canvas[0] / z) * s, image_end.x), std::min(image.y + (ay + canvas[1] / z) * s, image_end.y));
    // The 1.5-px stroke's centre line 0.75 inside the view's edges: it covers them from A to B.
    if (B.x > A.x && B.y > A.y)
        ui::add_exact_rect(dl, ImVec2(A.x + 0.75f, A.y + 0.75f), ImVec2(B.x - 0.75f, B.y - 0.75f), kViewFrame, 1.5f);
    note_control_rect("navigator.view", {A.x, A.y, B.x, B.y});
    dl.PopClipRect();

    ImGui::SetCursorScreenPos(box_min);
    ImGui::InvisibleButton("navigator", ImVec2(bw, bh));
    const ImVec2 mouse = ImGui::GetIO().MousePos;
    // The button stays active while the mouse is held, so a drag goes on outside the box.
    if (ImGui::IsItemActive() && ImGui::IsMousePosValid(&mouse)) {
        // Brings the document point under the mouse to the canvas centre. The frame above was
        // drawn with the old pan and follows in the next frame.
        view->pan.x = canvas[0] / 2.f - z * ((mouse.x - image.x) / s);
        view->pan.y = canvas[1] / 2.f - z * ((mouse.y - image.y) / s);
    }

    // The zoom row.
    const float start_zoom = view->zoom;
    std::optional<float> zoom;
    ImGui::SetCursorScreenPos(ImVec2(body_min.x + kInset, body_max.y - 30.f));
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(kRowGap, 0.f));
    const std::string percent = navigator_zoom_text(start_zoom);
    const ImVec2 cell = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(kZoomCell, kRowHeight));
    dl.AddText(ImVec2(cell.x, cell.y + (kRowHeight - ImGui::GetFontSize()) / 2.f), ImGui::GetColorU32(ui::rgb_hex(kNormalText)),
               percent.c_str());
    ImGui::SameLine();
    ImGui::SetCursorScreenPos(ImVec2(ImGui::GetCursorScreenPos().x, cell.y + 1.f));
    if (ui::zoom_icon_button("zoom out", false, translate("Zoom Out"))) zoom = zoom_out_step(start_zoom);
    ImGui::SameLine();
    ImGui::SetCursorScreenPos(ImVec2(ImGui::GetCursorScreenPos().x, cell.y));
    float t = navigator_slider_value(start_zoom);
    // A box 300 px wide leaves 188 px for the slider; below 152 px the slider keeps its 40.
    ImGui::SetNextItemWidth(std::max(bw - kSliderRoom, kSliderMin));
    if (ImGui::SliderFloat("##navigator zoom", &t, 0.f, 1.f, ""))
        zoom = std::pow(10.f, t * kLogHighest) / 100.f;
    ImGui::SameLine();
    ImGui::SetCursorScreenPos(ImVec2(ImGui::GetCursorScreenPos().x, cell.y + 1.f));
    if (ui::zoom_icon_button("zoom in", true, translate("Zoom In"))) zoom = zoom_in_step(start_zoom);
    ImGui::PopStyleVar();
    if (zoom) zoom_view_about_centre(*view, *zoom, canvas[0], canvas[1]);
}

}  // namespace orvane
