/*
 * Draws one document window into a given rectangle and tells whether it was pressed. The
 * document's record is borrowed for the length of the call: textures, picture, overlays and the
 * button's id all read it, so it goes back to its holder as the last step. Nothing here changes
 * which window is active.
 */
#include "handlers/document_pane_frame.h"

#include <imgui.h>

#include <algorithm>
#include <optional>
#include <string>

#include "app/app.h"
#include "canvas/canvas_picture.h"
#include "canvas/display_textures.h"
#include "canvas/document_windows.h"
#include "tools/view_overlays.h"

namespace orvane::ui {

bool draw_document_pane(App& app, size_t index, const PaneRect& pane) {
    std::vector<DocView>& views = app.docs.documents;
    if (index >= views.size()) return false;
    // The document's record comes into this window for the drawing and goes back after,
    // so the window that held it (the active one, as a rule) keeps working on it.
    const std::optional<size_t> holder = document_holder_of(views, index);
    take_document_into_view(views, index);
    DocView& v = views[index];
    const ImVec2 min(pane.x0, pane.y0), max(pane.x1, pane.y1);
    const float w = pane.x1 - pane.x0, h = pane.y1 - pane.y0;
    v.pixels_per_point = 1.f;
    // A pane no wider than 10 points is not fitted to; the flag stays set, so the fit happens on a
    // later frame with more room.
    if (v.needs_fit && w > 10.f) {
        v.fit_on_screen(w, h);
        v.needs_fit = false;
    }
    CanvasState& c = app.canvas;
    update_view_textures(v, c.textures);
    ensure_checker_texture(c.checker_texture, c.textures);

    ImDrawList* dl = ImGui::GetWindowDrawList();
    // The last argument intersects this with the clip already in force, so the picture cannot
    // spill past the pane or the window around it.
    dl->PushClipRect(min, max, true);
    dl->AddRectFilled(min, max, IM_COL32(0x0F, 0x0F, 0x0F, 255));
    draw_canvas_picture(v, *dl,
                        {min, max, c.checker_texture.handle(), c.flags.show_pattern_preview,
                         !c.textures || c.textures->wraps_coordinates(), nullptr});
    const CanvasRect canvas{{min.x, min.y}, {max.x, max.y}};
    draw_grid(app, v, *dl, canvas);
    draw_view_overlays(app, v, *dl, canvas, OverlayView::Passive);
    dl->PopClipRect();
    // Drawn after the picture and overlays so that they do not cover it.
    dl->AddRect(ImVec2(min.x + 0.5f, min.y + 0.5f), ImVec2(max.x - 0.5f, max.y - 0.5f), IM_COL32(0x3C, 0x3C, 0x3C, 255),
                0.f, 0, 1.f);

    ImGui::SetCursorScreenPos(min);
    // The id comes from the view, not from the index, so a button keeps its identity when tabs
    // before it close.
    const std::string id = "##pane" + std::to_string(v.view_id);
    // The toolkit does not accept a button of zero size, so each side is at least 1.
    ImGui::InvisibleButton(id.c_str(), ImVec2(std::max(w, 1.f), std::max(h, 1.f)),
                           ImGuiButtonFlags_MouseButtonLeft | ImGuiButtonFlags_MouseButtonRight |
                               ImGuiButtonFlags_MouseButtonMiddle);
    // Refers to the item submitted last, so it has to follow the button directly; it is true only
    // in the frame the press begins.
    const bool pressed = ImGui::IsItemActivated();
    if (holder) take_document_into_view(views, *holder);
    return pressed;
}

}  // namespace orvane::ui
