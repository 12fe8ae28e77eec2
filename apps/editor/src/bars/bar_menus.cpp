/*
 * Draws three icon cells in a row and turns picks from two popup menus into queued command ids.
 * Each cell reports its click, the click opens a popup by name, and the popup is then submitted
 * every frame until it closes. A menu hands back an id only in the frame of a pick, and that id
 * joins the app's pending commands instead of running in the middle of the drawing.
 */
#include "bars/bar_menus.h"

#include <imgui.h>

#include <optional>
#include <string>

#include "base/text/text_lookup.h"
#include "handlers/command_palette.h"
#include "ui/colours.h"
#include "ui/icon_colours.h"
#include "ui/ui_icon.h"
#include "ui/popup_placement.h"

namespace orvane {

namespace {

constexpr float kCellWidth = 26.f, kCellHeight = 24.f, kGap = 8.f, kCorner = 3.f;

// An icon cell: hover fill, the icon over the whole cell, the tooltip. True when clicked.
bool icon_cell(const char* id, const char* icon, const char* tooltip, ImU32 colour, bool fill_on_hover) {
    // The button comes first because the rectangle, hover and click queries below all refer to the
    // last submitted item.
    ImGui::InvisibleButton(id, ImVec2(kCellWidth, kCellHeight));
    const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
    ImDrawList& dl = *ImGui::GetWindowDrawList();
    const bool hovered = ImGui::IsItemHovered();
    if (hovered && fill_on_hover) dl.AddRectFilled(a, b, ui::kIconHoverFill, kCorner);
    ui::draw_ui_icon(dl, a, b, icon, colour);
    // Going through %s keeps a percent sign in a translated text from being read as a format.
    if (hovered) ImGui::SetTooltip("%s", translate(tooltip).c_str());
    return ui::item_clicked();
}

// Without a pick the optional is empty and the queue stays as it is.
void queue(App& app, const std::optional<std::string>& id) {
    if (id) app.input.pending_commands.push_back(*id);
}

}  // namespace

void draw_workspace_help_search_menus(App& app) {
    // OpenPopup and BeginPopup must use the same name at the same ID level, or the menu would
    // never show.
    if (icon_cell("##workspace", "workspace", "Workspace", ui::kIconIdle, true)) ImGui::OpenPopup("##workspace_menu");
    ui::limit_next_popup_height("##workspace_menu", 0.f);
    if (ImGui::BeginPopup("##workspace_menu")) {
        queue(app, ui::draw_workspace_menu(app));
        ImGui::EndPopup();
    }
    ImGui::SameLine(0.f, kGap);
    // Help only answers the pointer's rest with its tooltip.
    icon_cell("##help", "help", "Help", ui::kIconDim, false);
    ImGui::SameLine(0.f, kGap);
    if (icon_cell("##search", "search", "Search", ui::kIconIdle, true)) ImGui::OpenPopup("##search_menu");
    ui::limit_next_popup_height("##search_menu", 0.f);
    if (ImGui::BeginPopup("##search_menu")) {
        if (auto id = ui::draw_search_menu(app)) {
            // The next opening starts from an empty field.
            app.menu.command_search.clear();
            queue(app, id);
        }
        ImGui::EndPopup();
    }
}

}  // namespace orvane
