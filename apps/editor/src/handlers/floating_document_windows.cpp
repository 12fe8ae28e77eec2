#include "handlers/floating_document_windows.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "app/app.h"
#include "canvas/document_windows.h"
#include "canvas/tab_label.h"
#include "handlers/document_pane_frame.h"
#include "handlers/floating_window_geometry.h"
#include "tools/free_transform_session.h"
#include "ui/toolkit_label.h"
#include "ui/window_border.h"

namespace orvane::ui {
namespace {

bool floats(const App& app, uint64_t view_id) {
    const auto& f = app.layout.floating_views;
    return std::find(f.begin(), f.end(), view_id) != f.end();
}

// The toolkit's name of a view's window: its identity follows the view alone, so the
// window keeps its place and size while its title changes with the zoom.
std::string window_id(uint64_t view_id) { return "floating" + std::to_string(view_id); }

ImGuiWindow* window_of(uint64_t view_id) { return ImGui::FindWindowByName(("###" + window_id(view_id)).c_str()); }

// The document area the windows float over: the one below the tab bar, else the screen.
std::array<float, 4> document_area(const App& app) {
    if (app.layout.document_area) return *app.layout.document_area;
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    return {vp->Pos.x, vp->Pos.y, vp->Pos.x + vp->Size.x, vp->Pos.y + vp->Size.y};
}

// The floating view whose window lies under a press made this frame, if any.
std::optional<uint64_t> pressed_window(const App& app) {
    const ImGuiIO& io = ImGui::GetIO();
    bool pressed = false;
    for (int button = 0; button < ImGuiMouseButton_COUNT; ++button)
        pressed = pressed || (io.MouseClicked[button] && ImGui::IsMousePosValid(&io.MouseClickedPos[button]));
    const ImGuiWindow* hovered = GImGui->HoveredWindow;
    if (!pressed || !hovered) return std::nullopt;
    for (const uint64_t id : app.layout.floating_views)
        if (const ImGuiWindow* w = window_of(id); w && hovered->RootWindow == w) return id;
    return std::nullopt;
}

void activate(App& app, size_t index) {
    if (index == app.docs.active_document) return;
    finish_transforms(app, true);
    app.docs.active_document = index;
    take_document_into_view(app.docs.documents, index);
}

}  // namespace

bool active_window_floats(const App& app) {
    const DocView* v = app.docs.documents.empty() ? nullptr : &app.docs.documents[app.docs.active_document];
    return v && floats(app, v->view_id);
}

void draw_floating_document_windows(App& app,
                                    const std::function<void(DocView&, ImVec2, ImVec2, bool)>& draw_active_canvas) {
    WorkspaceLayout& l = app.layout;
    std::erase_if(l.floating_window_rects, [&](const auto& e) { return !floats(app, e.first); });
    const std::array<float, 4> area = document_area(app);
    if (l.bring_floating_to_front) {
        l.bring_floating_to_front = false;
        for (const uint64_t id : l.floating_views)
            if (ImGuiWindow* w = window_of(id)) ImGui::BringWindowToDisplayFront(w);
    }
    // A press on a floating window, its title bar included, makes its document active
    // before the windows are drawn, so the window comes to the front in the same frame.
    if (const std::optional<uint64_t> id = pressed_window(app))
        if (const std::optional<size_t> index = app.index_of_view(*id)) activate(app, *index);
    const std::array<float, 2> first_size = default_floating_window_size(area[2] - area[0], area[3] - area[1]);
    const ImGuiIO& io = ImGui::GetIO();
    const bool pointer_known = ImGui::IsMousePosValid(&io.MousePos);
    const BorderGrab grab = window_border_grab(0.f);
    std::optional<uint64_t> closed;
    for (const uint64_t id : std::vector<uint64_t>(l.floating_views)) {
        const std::optional<size_t> index = app.index_of_view(id);
        if (!index) continue;
        // A place asked for by Float or Cascade is taken once; after that the window stays
        // where it was moved, always inside the document area.
        const ImGuiWindow* known = window_of(id);
        std::optional<std::array<float, 2>> at;
        if (const auto wanted = l.floating_positions.find(id); wanted != l.floating_positions.end()) {
            at = wanted->second;
            l.floating_positions.erase(wanted);
        } else if (known) {
            at = std::array<float, 2>{known->Pos.x, known->Pos.y};
        }
        // Its right and bottom edges stop at the area's when the window is resized.
        ImVec2 most(std::max(area[2] - area[0], kFloatingWindowLeastWidth),
                    std::max(area[3] - area[1], kFloatingWindowLeastHeight));
        if (at) {
            const std::array<float, 2> size = known ? std::array<float, 2>{known->Size.x, known->Size.y} : first_size;
            const std::array<float, 2> inside = floating_window_place_inside(*at, size, area);
            if (!known || inside[0] != known->Pos.x || inside[1] != known->Pos.y)
                ImGui::SetNextWindowPos(ImVec2(inside[0], inside[1]));
            most = ImVec2(std::max(std::min(most.x, area[2] - inside[0]), kFloatingWindowLeastWidth),
                          std::max(std::min(most.y, area[3] - inside[1]), kFloatingWindowLeastHeight));
        }
        ImGui::SetNextWindowSize(ImVec2(first_size[0], first_size[1]), ImGuiCond_Once);
        ImGui::SetNextWindowSizeConstraints(ImVec2(kFloatingWindowLeastWidth, kFloatingWindowLeastHeight), most);
        const DocView& doc = app.docs.documents[*index];
        // The border is judged against last frame's body, as the toolkit resizes from it
        // before this frame's body is known.
        const auto last = l.floating_window_rects.find(id);
        const bool on_border = pointer_known && last != l.floating_window_rects.end() &&
                               pointer_on_window_border(last->second, io.MousePos.x, io.MousePos.y, grab);
        const std::string title =
            toolkit_label(document_tab_text(document_window_title(app.docs.documents, *index), doc.zoom), window_id(id));
        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.f, 0.f));
        ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.f);
        bool keep = true;
        const bool open = ImGui::Begin(title.c_str(), &keep, ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoCollapse |
                                                                  ImGuiWindowFlags_NoSavedSettings |
                                                                  ImGuiWindowFlags_NoScrollWithMouse);
        ImGui::PopStyleVar(2);
        if (!keep) closed = id;
        // The active document's window lies over the other floating windows, every frame.
        if (*index == app.docs.active_document) ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
        if (open) {
            const ImVec2 origin = ImGui::GetCursorScreenPos(), avail = ImGui::GetContentRegionAvail();
            const ImVec2 body(std::max(avail.x, kFloatingWindowLeastWidth), std::max(avail.y, 100.f));
            l.floating_window_rects[id] = {origin.x, origin.y, origin.x + body.x, origin.y + body.y};
            if (*index == app.docs.active_document) {
                take_document_into_view(app.docs.documents, *index);
                draw_active_canvas(app.docs.documents[*index], origin, body, !on_border);
            } else {
                draw_document_pane(app, *index, PaneRect{origin.x, origin.y, origin.x + body.x, origin.y + body.y});
            }
        }
        ImGui::End();
    }
    // A closed window docks its document back as the active tab, fitted to its new place.
    if (closed)
        if (const std::optional<size_t> index = app.index_of_view(*closed)) {
            std::erase(l.floating_views, *closed);
            l.floating_positions.erase(*closed);
            l.floating_window_rects.erase(*closed);
            l.arrangement = Arrangement::Tabs;
            app.docs.active_document = *index;
            take_document_into_view(app.docs.documents, *index);
            app.docs.documents[*index].needs_fit = true;
        }
}

}  // namespace orvane::ui
