/*
 * Draws the main window's menu bar, document tabs, canvas area and status bar, and the modal
 * dialogs over them. Everything is rebuilt each frame from App, which also receives the results.
 * Menu items, tab close buttons and the start buttons only append a command id to
 * pending_commands, so no command runs in the middle of drawing. Dialog answers, in contrast,
 * change App directly.
 */
#include "ui/workspace.h"

#include <imgui.h>

#include "canvas/view_geometry.h"
#include "model/text_lookup.h"
#include "shell/app.h"
#include "ui/colours.h"
#include "ui/file_dialog.h"

namespace orvane::ui {

namespace {

// An item whose command is disabled is drawn greyed and cannot be chosen. The shortcut is only
// text beside the label: ImGui does not act on it, so the key itself has to be handled elsewhere.
void menu_item(App& app, const char* label, const char* id, const char* shortcut = nullptr) {
    bool enabled = is_command_enabled(app, id, true);
    if (ImGui::MenuItem(translate(label).c_str(), shortcut, false, enabled)) app.pending_commands.emplace_back(id);
}

void draw_menu_bar(App& app) {
    // EndMainMenuBar and EndMenu may be called only when their Begin returned true, unlike Begin
    // and End of a window, which always pair.
    if (!ImGui::BeginMainMenuBar()) return;
    if (ImGui::BeginMenu(translate("File").c_str())) {
        menu_item(app, "New...", "file.new", "Ctrl+N");
        menu_item(app, "Open...", "file.open", "Ctrl+O");
        menu_item(app, "Close", "file.close", "Ctrl+W");
        menu_item(app, "Save", "file.save", "Ctrl+S");
        menu_item(app, "Save As...", "file.save_as", "Shift+Ctrl+S");
        menu_item(app, "Revert", "file.revert");
        ImGui::Separator();
        menu_item(app, "Exit", "file.exit", "Ctrl+Q");
        ImGui::EndMenu();
    }
    if (ImGui::BeginMenu(translate("Image").c_str())) {
        menu_item(app, "Duplicate...", "image.duplicate");
        ImGui::EndMenu();
    }
    if (ImGui::BeginMenu(translate("Help").c_str())) {
        menu_item(app, "What's New", "help.whats_new");
        menu_item(app, "About Orvane", "app.about");
        ImGui::EndMenu();
    }
    ImGui::EndMainMenuBar();
}

}  // namespace

bool gui_available() { return ImGui::GetCurrentContext() != nullptr; }

void draw_workspace(App& app) {
    draw_menu_bar(app);
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    // The workspace gives up this height at the bottom and the status bar takes it. With a work
    // area 700 high and a bar of 24, the workspace covers 0 to 676 and the bar 676 to 700.
    const float status_h = ImGui::GetFrameHeight() + 4.f;
    ImGui::SetNextWindowPos(vp->WorkPos);
    ImGui::SetNextWindowSize(ImVec2(vp->WorkSize.x, vp->WorkSize.y - status_h));
    // Both windows share these flags. Without NoBringToFrontOnFocus a click on the workspace could
    // raise it over other windows.
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                             ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoSavedSettings;
    // Begin paints the background, so the colour has to be pushed before it.
    ImGui::PushStyleColor(ImGuiCol_WindowBg, rgb_hex(0x161616));
    ImGui::Begin("##workspace", nullptr, flags);
    if (!app.documents.empty() && ImGui::BeginTabBar("##documents")) {
        for (size_t i = 0; i < app.documents.size(); ++i) {
            DocView& v = app.documents[i];
            // ImGui shows only the part before ## but makes the tab's id from the whole label, so
            // two documents with the same title still get separate tabs.
            std::string label = document_title(v) + "##" + std::to_string(v.view_id);
            bool open = true;
            ImGuiTabItemFlags tf = 0;
            if (ImGui::BeginTabItem(label.c_str(), &open, tf)) {
                // BeginTabItem returns true for the selected tab alone, so the active document
                // follows the tab bar.
                app.active_document = i;
                ImGui::EndTabItem();
            }
            if (!open) app.pending_commands.emplace_back("file.close");
        }
        ImGui::EndTabBar();
    }
    // The canvas area.
    ImVec2 origin = ImGui::GetCursorScreenPos();
    // Measured after the tab bar, so this is the room left below the tabs.
    ImVec2 avail = ImGui::GetContentRegionAvail();
    app.canvas_size = {avail.x, avail.y};
    ImDrawList* dl = ImGui::GetWindowDrawList();
    dl->AddRectFilled(origin, ImVec2(origin.x + avail.x, origin.y + avail.y), ImGui::GetColorU32(rgb_hex(0x1c1c1c)));
    if (DocView* v = app.active_view()) {
        v->pixels_per_point = 1.f;
        // The fit waits for an area with a real size; until then needs_fit stays set and a later
        // frame tries again.
        if (v->needs_fit && avail.x > 0 && avail.y > 0) {
            v->fit_on_screen(avail.x, avail.y);
            v->needs_fit = false;
        }
        // The document is drawn from its four transformed corners, so its outline need not be an
        // upright rectangle.
        auto poly = view_rect_to_screen_polygon(*v, {origin.x, origin.y}, 0.f, 0.f, static_cast<float>(v->doc_width()),
                                                static_cast<float>(v->doc_height()));
        ImVec2 pts[4];
        for (int k = 0; k < 4; ++k) pts[k] = ImVec2(poly[k].x, poly[k].y);
        dl->AddConvexPolyFilled(pts, 4, IM_COL32(255, 255, 255, 255));
        dl->AddPolyline(pts, 4, ImGui::GetColorU32(rgb_hex(0x4c4c4c)), ImDrawFlags_Closed, 1.f);
    } else {
        const std::string hint = translate("Open a file or create a new document to begin.");
        ImVec2 ts = ImGui::CalcTextSize(hint.c_str());
        // Centred across and slightly above the middle: in an area 800 wide, a hint 300 wide
        // starts 250 from the left.
        ImGui::SetCursorScreenPos(ImVec2(origin.x + (avail.x - ts.x) * 0.5f, origin.y + (avail.y - ts.y) * 0.45f));
        ImGui::TextUnformatted(hint.c_str());
        // The pair is centred as 220 wide: two buttons of 105 and 10 for the gap. The height comes
        // from the cursor, which the hint has just moved to the next line.
        ImGui::SetCursorScreenPos(ImVec2(origin.x + (avail.x - 220.f) * 0.5f, ImGui::GetCursorScreenPos().y + 8.f));
        if (ImGui::Button(translate("New...").c_str(), ImVec2(105.f, 0.f))) app.pending_commands.emplace_back("file.new");
        ImGui::SameLine();
        if (ImGui::Button(translate("Open...").c_str(), ImVec2(105.f, 0.f))) app.pending_commands.emplace_back("file.open");
    }
    ImGui::End();
    ImGui::PopStyleColor();

    // The status bar.
    ImGui::SetNextWindowPos(ImVec2(vp->WorkPos.x, vp->WorkPos.y + vp->WorkSize.y - status_h));
    ImGui::SetNextWindowSize(ImVec2(vp->WorkSize.x, status_h));
    ImGui::Begin("##status", nullptr, flags);
    // A zoom of 0.5 reads 50%. SameLine puts the status text after the figures; with no document
    // it starts the line.
    if (const DocView* v = app.active_view()) {
        ImGui::Text("%.0f%%   %u × %u px", static_cast<double>(v->zoom * 100.f), v->doc_width(), v->doc_height());
        ImGui::SameLine();
    }
    ImGui::TextUnformatted(app.status.c_str());
    ImGui::End();
}

// The order is alerts, file dialog, new document, about. A dialog passed over keeps its state in
// App and is drawn again once those before it are gone.
void draw_dialogs(App& app) {
    // One modal element per frame: the first queued message, else an open dialog.
    if (!app.alerts.empty()) {
        // Asked for in every frame while a message waits: this leaves an open popup as it is, and
        // opens it again for the next message after OK closed it.
        ImGui::OpenPopup("Orvane##alert");
        // The pivot of one half puts the window's middle on that point, and Always keeps it there
        // when the automatic size changes.
        ImGui::SetNextWindowPos(ImGui::GetMainViewport()->GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
        if (ImGui::BeginPopupModal("Orvane##alert", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
            ImGui::PushTextWrapPos(480.f);
            ImGui::TextUnformatted(app.alerts.front().c_str());
            ImGui::PopTextWrapPos();
            if (ImGui::Button("OK", ImVec2(90.f, 0.f)) || ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter))) {
                // Removed only after its text was drawn above; the next message shows from the
                // following frame.
                app.alerts.pop_front();
                ImGui::CloseCurrentPopup();
            }
            ImGui::EndPopup();
        }
        return;
    }
    if (app.file_dialog) {
        draw_file_dialog(app);
        return;
    }
    if (app.new_document) {
        NewDocumentState& s = *app.new_document;
        const std::string title = translate("New Document") + "##new";
        ImGui::OpenPopup(title.c_str());
        ImGui::SetNextWindowPos(ImGui::GetMainViewport()->GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
        if (ImGui::BeginPopupModal(title.c_str(), nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
            char name[256];
            // The field edits a copy of at most 255 bytes, and the state takes it back only when
            // the user changes it.
            std::snprintf(name, sizeof name, "%s", s.name.c_str());
            if (ImGui::InputText(translate("Name:").c_str(), name, sizeof name)) s.name = name;
            ImGui::InputInt(translate("Width:").c_str(), &s.width);
            ImGui::InputInt(translate("Height:").c_str(), &s.height);
            ImGui::InputFloat(translate("Resolution:").c_str(), &s.resolution, 0.f, 0.f, "%.0f");
            // 0 is no answer yet, 1 accepts and 2 cancels. The keys count only if no button
            // answered in this frame.
            int answer = 0;
            if (ImGui::Button("OK", ImVec2(90.f, 0.f))) answer = 1;
            ImGui::SameLine();
            if (ImGui::Button(translate("Cancel").c_str(), ImVec2(90.f, 0.f))) answer = 2;
            if (!answer && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter))) answer = 1;
            if (!answer && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape))) answer = 2;
            if (answer == 1) {
                // 0 gives opaque white, 1 opaque black, and every other value full transparency.
                std::array<float, 4> bg = s.background == 0   ? std::array<float, 4>{1, 1, 1, 1}
                                          : s.background == 1 ? std::array<float, 4>{0, 0, 0, 1}
                                                              : std::array<float, 4>{0, 0, 0, 0};
                // The result holds either the new view or a message. The sizes go in as typed,
                // with no range applied here.
                auto made = new_document_view(s.name, s.width, s.height, bg, s.resolution);
                if (auto* view = std::get_if<DocView>(&made)) app.add_document(std::move(*view));
                else app.queue_message(std::get<std::string>(made));
            }
            if (answer) {
                // The reference s points into this state, so the reset must follow its last use.
                // The dialog closes after a failed creation too.
                app.new_document.reset();
                ImGui::CloseCurrentPopup();
            }
            ImGui::EndPopup();
        }
        return;
    }
    if (app.about) {
        ImGui::OpenPopup("Orvane##about");
        ImGui::SetNextWindowPos(ImGui::GetMainViewport()->GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
        if (ImGui::BeginPopupModal("Orvane##about", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
            ImGui::TextUnformatted("Orvane 0.1.0");
            if (ImGui::Button("OK", ImVec2(90.f, 0.f))) {
                // With the flag still set, the next frame would open the popup again.
                app.about = false;
                ImGui::CloseCurrentPopup();
            }
            ImGui::EndPopup();
        }
    }
}

}  // namespace orvane::ui
