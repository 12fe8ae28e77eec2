#include "handlers/floating_document_windows.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <optional>
#include <string>

#include "app/app.h"
#include "canvas/document_windows.h"
#include "canvas/tab_label.h"
#include "handlers/document_pane_frame.h"
#include "tools/free_transform_session.h"
#include "ui/window_border.h"
#include "ui/toolkit_label.h"

namespace orvane::ui {
namespace {

constexpr float kLeastWidth = 160.f, kLeastHeight = 120.f;

bool floats(const App& app, uint64_t view_id) {
    const auto& f = app.layout.floating_views;
    return std::find(f.begin(), f.end(), view_id) != f.end();
}

// A new window's size for a document area of w × h: half its width and 55 % of its
// height within 320 × 240 … 900 × 700, no larger than the area less 40, and at least
// 160 × 120.
ImVec2 first_window_size(float w, float h) {
    float x = std::clamp(0.5f * w, 320.f, 900.f), y = std::clamp(0.55f * h, 240.f, 700.f);
    if (!std::isnan(w - 40.f)) x = std::min(x, w - 40.f);
    if (!std::isnan(h - 40.f)) y = std::min(y, h - 40.f);
    return ImVec2(std::max(x, kLeastWidth), std::max(y, kLeastHeight));
}

}  // namespace

bool active_window_floats(const App& app) {
    const DocView* v = app.docs.documents.empty() ? nullptr : &app.docs.documents[app.docs.active_document];
    return v && floats(app, v->view_id);
}

void draw_floating_document_windows(App& app,
                                    const std::function<void(DocView&, ImVec2, ImVec2, bool)>& draw_active_canvas) {
    WorkspaceLayout& l = app.layout;
    std::erase_if(l.floating_placed, [&](const auto& e) { return !floats(app, e.first); });
    std::erase_if(l.floating_window_rects, [&](const auto& e) { return !floats(app, e.first); });
    const bool raise = l.bring_floating_to_front;
    l.bring_floating_to_front = false;
    std::optional<size_t> pressed;
    std::optional<uint64_t> closed;
    const ImVec2 area = ImGui::GetMainViewport()->WorkSize;
    const ImVec2 first_size = first_window_size(area.x, area.y);
    const ImGuiIO& io = ImGui::GetIO();
    const bool pointer_known = ImGui::IsMousePosValid(&io.MousePos);
    const BorderGrab grab = window_border_grab(0.f);
    for (const uint64_t id : std::vector<uint64_t>(l.floating_views)) {
        const std::optional<size_t> index = app.index_of_view(id);
        if (!index) continue;
        // A window goes where Float or Cascade put it; after that the user moves it, and
        // the place it was dragged to is kept as its position.
        const auto wanted = l.floating_positions.find(id);
        const auto placed = l.floating_placed.find(id);
        if (wanted != l.floating_positions.end() && (placed == l.floating_placed.end() || placed->second != wanted->second))
            ImGui::SetNextWindowPos(ImVec2(wanted->second[0], wanted->second[1]));
        ImGui::SetNextWindowSize(first_size, ImGuiCond_Once);
        ImGui::SetNextWindowSizeConstraints(ImVec2(kLeastWidth, kLeastHeight), ImVec2(FLT_MAX, FLT_MAX));
        if (raise) ImGui::SetNextWindowFocus();
        const DocView& doc = app.docs.documents[*index];
        // The border is judged against last frame's body, as the toolkit resizes from it
        // before this frame's body is known.
        const auto last = l.floating_window_rects.find(id);
        const bool on_border = pointer_known && last != l.floating_window_rects.end() &&
                               pointer_on_window_border(last->second, io.MousePos.x, io.MousePos.y, grab);
        const std::string title = toolkit_label(document_tab_text(document_window_title(app.docs.documents, *index), doc.zoom), "floating" + std::to_string(id));
        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.f, 0.f));
        ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.f);
        bool keep = true;
        const bool open = ImGui::Begin(title.c_str(), &keep, ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoCollapse |
                                                                  ImGuiWindowFlags_NoSavedSettings |
                                                                  ImGuiWindowFlags_NoScrollWithMouse);
        ImGui::PopStyleVar(2);
        if (!keep) closed = id;
        // The active document's window lies over the other floating windows.
        if (*index == app.docs.active_document) ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
        const ImVec2 at = ImGui::GetWindowPos();
        l.floating_positions[id] = l.floating_placed[id] = {at.x, at.y};
        if (open) {
            const ImVec2 origin = ImGui::GetCursorScreenPos(), avail = ImGui::GetContentRegionAvail();
            l.floating_window_rects[id] = {origin.x, origin.y, origin.x + avail.x, origin.y + avail.y};
            if (*index == app.docs.active_document) {
                take_document_into_view(app.docs.documents, *index);
                draw_active_canvas(app.docs.documents[*index], origin, avail, !on_border);
            } else {
                const PaneRect rect{origin.x, origin.y, origin.x + avail.x, origin.y + avail.y};
                if (draw_document_pane(app, *index, rect)) pressed = *index;
            }
            // A press on the title bar activates the window as well.
            if (*index != app.docs.active_document && ImGui::IsWindowHovered(ImGuiHoveredFlags_RootAndChildWindows) &&
                (ImGui::IsMouseClicked(ImGuiMouseButton_Left) || ImGui::IsMouseClicked(ImGuiMouseButton_Right)))
                pressed = *index;
        }
        ImGui::End();
    }
    if (pressed && *pressed != app.docs.active_document) {
        finish_transforms(app, true);
        app.docs.active_document = *pressed;
        take_document_into_view(app.docs.documents, *pressed);
    }
    // A closed window docks its document back as the active tab, fitted to its new place.
    if (closed)
        if (const std::optional<size_t> index = app.index_of_view(*closed)) {
            std::erase(l.floating_views, *closed);
            l.floating_positions.erase(*closed);
            l.floating_placed.erase(*closed);
            l.floating_window_rects.erase(*closed);
            l.arrangement = Arrangement::Tabs;
            app.docs.active_document = *index;
            take_document_into_view(app.docs.documents, *index);
            app.docs.documents[*index].needs_fit = true;
        }
}

}  // namespace orvane::ui
