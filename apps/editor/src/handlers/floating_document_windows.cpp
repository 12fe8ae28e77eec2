#include "handlers/floating_document_windows.h"

#include <imgui.h>

#include <algorithm>
#include <optional>
#include <string>

#include "app/app.h"
#include "canvas/document_windows.h"
#include "handlers/document_pane_frame.h"
#include "ui/toolkit_label.h"

namespace orvane::ui {
namespace {

constexpr float kFirstWidth = 420.f, kFirstHeight = 320.f;

bool floats(const App& app, uint64_t view_id) {
    const auto& f = app.layout.floating_views;
    return std::find(f.begin(), f.end(), view_id) != f.end();
}

}  // namespace

bool active_window_floats(const App& app) {
    const DocView* v = app.docs.documents.empty() ? nullptr : &app.docs.documents[app.docs.active_document];
    return v && floats(app, v->view_id);
}

void draw_floating_document_windows(App& app, const std::function<void(DocView&, ImVec2, ImVec2)>& draw_active_canvas) {
    WorkspaceLayout& l = app.layout;
    std::erase_if(l.floating_placed, [&](const auto& e) { return !floats(app, e.first); });
    const bool raise = l.bring_floating_to_front;
    l.bring_floating_to_front = false;
    std::optional<size_t> pressed;
    for (const uint64_t id : std::vector<uint64_t>(l.floating_views)) {
        const std::optional<size_t> index = app.index_of_view(id);
        if (!index) continue;
        // A window goes where Float or Cascade put it; after that the user moves it, and
        // the place it was dragged to is kept as its position.
        const auto wanted = l.floating_positions.find(id);
        const auto placed = l.floating_placed.find(id);
        if (wanted != l.floating_positions.end() && (placed == l.floating_placed.end() || placed->second != wanted->second))
            ImGui::SetNextWindowPos(ImVec2(wanted->second[0], wanted->second[1]));
        ImGui::SetNextWindowSize(ImVec2(kFirstWidth, kFirstHeight), ImGuiCond_Once);
        if (raise) ImGui::SetNextWindowFocus();
        const std::string title = toolkit_label(document_title(app.docs.documents[*index]), "floating" + std::to_string(id));
        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.f, 0.f));
        const bool open = ImGui::Begin(title.c_str(), nullptr, ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoCollapse |
                                                                    ImGuiWindowFlags_NoSavedSettings |
                                                                    ImGuiWindowFlags_NoScrollWithMouse);
        ImGui::PopStyleVar();
        const ImVec2 at = ImGui::GetWindowPos();
        l.floating_positions[id] = l.floating_placed[id] = {at.x, at.y};
        if (open) {
            const ImVec2 origin = ImGui::GetCursorScreenPos(), avail = ImGui::GetContentRegionAvail();
            if (*index == app.docs.active_document) {
                take_document_into_view(app.docs.documents, *index);
                draw_active_canvas(app.docs.documents[*index], origin, avail);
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
    if (pressed) {
        app.docs.active_document = *pressed;
        take_document_into_view(app.docs.documents, *pressed);
    }
}

}  // namespace orvane::ui
