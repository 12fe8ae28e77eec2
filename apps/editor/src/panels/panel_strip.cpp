/*
 * Draws the column of icon buttons and turns clicks into changes of the app's layout: the toggle
 * flips panels_collapsed, a panel button sets or clears flyout. A panel is known here by its kind,
 * a number that selects its icon, its title in strip_panels() and its flyout.
 */
#include "panels/panel_strip.h"

#include <imgui.h>

#include <vector>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "panels/dock_metrics.h"
#include "panels/panel_list.h"
#include "ui/colours.h"
#include "ui/panel_icon.h"

namespace orvane {

namespace {

constexpr float kStripTop = 4.f, kToggleSide = 18.f, kPanelSide = 30.f;
// These kinds, 0 to 3, get a button whatever app.layout.docked holds.
constexpr uint8_t kFixedPanels = 4;  // History, Navigator, Histogram, Info

}  // namespace

// The invisible button takes the input and advances the layout; fill and icon are painted over its
// square. Selection outranks hovering for the fill, while either one brightens the icon.
bool dock_panel_icon_button(const char* id, float side, bool selected, const std::string& tooltip, StripIcon icon,
                            uint8_t kind, bool collapsed) {
    const ImVec2 at = ImGui::GetCursorScreenPos(), end(at.x + side, at.y + side);
    ImGui::InvisibleButton(id, ImVec2(side, side));
    const bool hovered = ImGui::IsItemHovered();
    ImDrawList& dl = *ImGui::GetWindowDrawList();
    if (selected) dl.AddRectFilled(at, end, ImGui::GetColorU32(ui::rgb_hex(kSelectedFill)), 3.f);
    else if (hovered) dl.AddRectFilled(at, end, ImGui::GetColorU32(ui::rgb_hex(kHoverFill)), 3.f);
    const ImU32 ink = ImGui::GetColorU32(ui::rgb_hex(selected || hovered ? kEmphasisText : kNormalText));
    const ImVec2 c(at.x + side / 2.f, at.y + side / 2.f);
    if (icon == StripIcon::Toggle) ui::paint_collapse_chevrons(dl, c, collapsed, ink);
    else ui::paint_panel_icon(dl, c, kind, ink);
    // Passed through "%s" so that a percent sign in the text is not read as a format.
    if (hovered) ImGui::SetTooltip("%s", tooltip.c_str());
    return ui::item_clicked();
}

void draw_panel_strip(App& app) {
    const float left = ImGui::GetCursorScreenPos().x, width = ImGui::GetContentRegionAvail().x;
    // The buttons stack edge to edge.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0.f, 0.f));
    // Centres the toggle: in a strip 40 px wide it starts (40 - 18) / 2 = 11 px in. It covers 4 to
    // 22 px from the top, and the first panel button follows at 22.
    ImGui::SetCursorScreenPos(ImVec2(left + (width - kToggleSide) / 2.f, ImGui::GetCursorScreenPos().y + kStripTop));
    const bool collapsed = app.layout.panels_collapsed;
    const std::string toggle = translate(collapsed ? "Expand Panels" : "Collapse to Icons");
    if (dock_panel_icon_button("panels toggle", kToggleSide, false, toggle, StripIcon::Toggle, 0, collapsed))
        app.layout.panels_collapsed = !collapsed;
    std::vector<uint8_t> kinds;
    for (uint8_t k = 0; k < kFixedPanels; ++k) kinds.push_back(k);
    for (PanelId p : app.layout.docked) kinds.push_back(uint8_t(p));
    const std::vector<StripPanel>& panels = strip_panels();
    for (size_t i = 0; i < kinds.size(); ++i) {
        const uint8_t kind = kinds[i];
        ImGui::SetCursorScreenPos(ImVec2(left + (width - kPanelSide) / 2.f, ImGui::GetCursorScreenPos().y));
        // A kind past the end of strip_panels() keeps its button but has an empty title.
        const std::string title = kind < panels.size() ? translate(panels[kind].title()) : std::string();
        // flyout holds one kind or none, so opening a panel replaces the open one, and clicking
        // the open panel's button clears it.
        const bool open = app.layout.flyout == kind;
        // The buttons share the id "panel"; the index tells them apart.
        ImGui::PushID(int(i));
        if (dock_panel_icon_button("panel", kPanelSide, open, title, StripIcon::Panel, kind, false))
            app.layout.flyout = open ? std::nullopt : std::optional<uint8_t>(kind);
        ImGui::PopID();
    }
    ImGui::PopStyleVar();
}

}  // namespace orvane
