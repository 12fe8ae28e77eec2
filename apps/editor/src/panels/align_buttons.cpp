/*
 * Draws one row of align buttons, as many as fit, and a last button that opens a menu with the
 * remaining align commands and all of Distribute. draw_align_distribute_buttons counts the buttons
 * it has shown, and that count is the index in kAlign from which draw_distribute_menu goes on, so
 * each align command is offered in one place or the other. Both ways end in push, which appends
 * the command to app.input.pending_commands. Whether a command is enabled is asked anew on each
 * draw.
 */
#include "panels/align_buttons.h"

#include <imgui.h>

#include <iterator>
#include <string>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "panels/command_menu.h"
#include "panels/panel_menus.h"
#include "ui/align_icon.h"
#include "ui/colours.h"
#include "ui/control_rects.h"
#include "ui/icon_colours.h"
#include "ui/ui_icon.h"

namespace orvane {

namespace {

// The inset leaves an icon box of 24 - 2 * 5 = 14 px inside the button.
constexpr float kButton = 24.f, kIconInset = 5.f, kCorner = 3.f;

struct AlignEntry {
    const char* kind;
    const char* name;
    const char* command;
};

// The order matters twice: buttons run left to right in it, and entries from the end are the first
// to move into the menu.
constexpr AlignEntry kAlign[] = {
    {"left", "Left Edges", "layer.align.left"},          {"hcenter", "Horizontal Centers", "layer.align.hcenter"},
    {"right", "Right Edges", "layer.align.right"},       {"top", "Top Edges", "layer.align.top"},
    {"vcenter", "Vertical Centers", "layer.align.vcenter"}, {"bottom", "Bottom Edges", "layer.align.bottom"},
};

// The kind is empty because these entries appear only as menu items, and command_menu_item does
// not read it.
constexpr AlignEntry kDistribute[] = {
    {"", "Top Edges", "layer.distribute.top"},          {"", "Vertical Centers", "layer.distribute.vcenter"},
    {"", "Bottom Edges", "layer.distribute.bottom"},    {"", "Left Edges", "layer.distribute.left"},
    {"", "Horizontal Centers", "layer.distribute.hcenter"}, {"", "Right Edges", "layer.distribute.right"},
};

void push(App& app, const char* command) { app.input.pending_commands.emplace_back(command); }

// The menu item of one command, under `lead`; true when chosen.
void command_menu_item(App& app, const std::string& lead, const AlignEntry& e) {
    const bool enabled = command_menu_entry_enabled(app, e.command);
    // The text after "##" is not displayed but counts for the item's id, so two items stay
    // distinct even if their translated names are equal.
    const std::string label = lead + translate(e.name) + "##" + e.command;
    if (ImGui::MenuItem(label.c_str(), nullptr, false, enabled) && enabled) {
        push(app, e.command);
        ImGui::CloseCurrentPopup();
    }
}

// The align commands whose buttons did not fit (from `first_hidden` on), then Distribute.
void draw_distribute_menu(App& app, size_t first_hidden) {
    // A closed menu returns here, without the end_panel_menu call that belongs to an open one.
    if (!begin_panel_menu("##distribute_menu")) return;
    if (first_hidden < std::size(kAlign)) {
        const std::string align = translate("Align") + " \u00B7 ";
        for (size_t i = first_hidden; i < std::size(kAlign); ++i) command_menu_item(app, align, kAlign[i]);
        ImGui::Separator();
    }
    const std::string lead = translate("Distribute") + " \u00B7 ";
    for (const AlignEntry& e : kDistribute) command_menu_item(app, lead, e);
    end_panel_menu();
}

}  // namespace

void draw_align_distribute_buttons(App& app, std::string_view place) {
    ImDrawList& dl = *ImGui::GetWindowDrawList();
    // In a narrow row the align buttons that would be cut go into the Distribute menu,
    // the rightmost first, keeping room for its button; nothing is drawn half.
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    // Ends up as the number of buttons drawn, which is also the index of the first entry left for
    // the menu.
    size_t shown = 0;
    for (const AlignEntry& e : kAlign) {
        // Room is needed for this button, the spacing and the menu's button. With a spacing of 8
        // px that is 56 px: a row of 200 px has 72 px left before the fifth button and 40 px
        // before the sixth, so five are drawn and "bottom" goes into the menu.
        if (ImGui::GetContentRegionAvail().x < 2.f * kButton + spacing) break;
        ++shown;
        const bool enabled = command_menu_entry_enabled(app, e.command);
        ImGui::InvisibleButton((std::string("##") + e.command).c_str(), ImVec2(kButton, kButton));
        const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
        const bool hovered = ImGui::IsItemHovered();
        if (hovered && enabled) dl.AddRectFilled(a, b, ui::kIconHoverFill, kCorner);
        ui::draw_align_icon(dl, ImVec2(a.x + kIconInset, a.y + kIconInset), ImVec2(b.x - kIconInset, b.y - kIconInset),
                            e.kind, enabled ? ui::kIconIdle : ui::kIconDim);
        if (hovered) ImGui::SetTooltip("%s: %s", translate("Align").c_str(), translate(e.name).c_str());
        if (enabled && ui::item_clicked()) push(app, e.command);
        note_control_rect(std::string(place) + ".align." + e.kind);
        ImGui::SameLine();
    }
    if (ImGui::GetContentRegionAvail().x < kButton) {
        // Ends the line that the SameLine after the last align button would otherwise hold open
        // for whatever is drawn next.
        ImGui::NewLine();  // not even the menu's button fits: the row ends here
        return;
    }
    ImGui::InvisibleButton("##distribute", ImVec2(kButton, kButton));
    note_control_rect(std::string(place) + ".align.more");
    const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
    if (ImGui::IsItemHovered()) {
        dl.AddRectFilled(a, b, ui::kIconHoverFill, kCorner);
        // The tooltip is left out while the menu is open, so it does not cover the items.
        if (!ImGui::IsPopupOpen("##distribute_menu")) ImGui::SetTooltip("%s", translate("Distribute").c_str());
    }
    ui::draw_ui_icon(dl, a, b, "more", ui::kIconIdle);
    if (ui::item_clicked()) ImGui::OpenPopup("##distribute_menu");
    // Called on each draw and not only on the click, because OpenPopup merely marks the popup as
    // open. The items follow the current width, as the count is made afresh each time.
    draw_distribute_menu(app, shown);
}

}  // namespace orvane
